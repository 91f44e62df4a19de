#include "http/web_access.h"

#include <string>
#include <vector>

#include "http/cookies.h"
#include "http/request_headers.h"
#include "http/response_headers.h"
#include "http/transfer.h"
#include "http/url.h"
#include "text/case.h"

namespace zerulin {
namespace {

bool IsHttpsUrl(const Text& url) { return ToLowerCase(TextLeft(url, 5)) == Text("https"); }

// A server name that can be dialled as it stands: letters, digits, dots, hyphens, underscores.
bool IsUsableHost(std::string_view host) {
  if (host.empty()) return false;
  for (char c : host) {
    const bool usable =
        (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
    if (!usable) return false;
  }
  return true;
}

// The port `url` names: the digits after the last colon of its host part, which ends where a
// path, query or fragment begins ("/", "?" or "#"); they must name 1 to 65535, or the scheme's
// default when there are none. Absent for anything else: UrlPort reads "4294967376" as 80, as
// it reads "8x" as 8.
//   PortOf("http://h:81?q=1", false) == 81, PortOf("http://h?q=a:b", false) == 80
std::optional<int> PortOf(const Text& url, bool https) {
  const Text hostText = UrlHost(url, {}, /*keepPort=*/true);
  const std::string_view host = hostText.view().substr(0, hostText.view().find_first_of("?#"));
  const size_t colon = host.rfind(':');
  const std::string_view digits =
      colon == std::string_view::npos ? std::string_view() : host.substr(colon + 1);
  if (digits.empty()) return https ? 443 : 80;
  int port = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    port = port * 10 + (c - '0');
    if (port > 65535) return std::nullopt;
  }
  if (port == 0) return std::nullopt;
  return port;
}

// Host, port and path of `url`, or nothing when it cannot be requested safely: a line break
// anywhere would split the request line or the Referer line; a port that is not one would
// otherwise reach some other port.
std::optional<HopTarget> FirstHop(const Text& url) {
  if (url.view().find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
  HopTarget hop;
  hop.https = IsHttpsUrl(url);
  hop.host = UrlHost(url).str();
  const std::optional<int> port = PortOf(url, hop.https);
  if (!port || !IsUsableHost(hop.host)) return std::nullopt;
  hop.port = *port;
  hop.target = UrlPath(url).str();
  return hop;
}

// The block's lines. A CR or LF that is not part of a CR LF separator would let the server
// read the headers differently from the block, so such a block is not sent at all.
std::optional<std::vector<std::string>> HeaderLines(std::string_view block) {
  std::vector<std::string> lines;
  for (size_t begin = 0; begin <= block.size();) {
    size_t end = block.find("\r\n", begin);
    if (end == std::string_view::npos) end = block.size();
    const std::string_view line = block.substr(begin, end - begin);
    if (line.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
    if (!line.empty()) lines.emplace_back(line);
    begin = end + 2;
  }
  return lines;
}

// The agent string goes out as one header line: it ends at its first line break, which the
// fallback to the value after the block's first colon can take in.
std::string OneLine(std::string_view text) {
  return std::string(text.substr(0, text.find_first_of("\r\n")));
}

}  // namespace

bool IsRequestableHost(std::string_view host) {
  // One colon at most, and nothing a URL would read as the end of its host.
  if (host.empty() || host.find_first_of("/?#@\\") != std::string_view::npos ||
      host.find(':') != host.rfind(':')) {
    return false;
  }
  return FirstHop(ConcatText("http://", std::string(host), "/")).has_value();
}

Bytes WebAccess(const Text& url, const WebAccessOptions& options) {
  const int method = options.method.value_or(kGet);
  const char* const verb = method == kPost ? "POST" : method == kHead ? "HEAD" : "GET";

  const std::optional<HopTarget> first = FirstHop(url);
  if (!first) return Bytes();
  Transfer transfer;
  if (!transfer.IsOpen()) return Bytes();

  const Text callerHeaders = options.extraHeaders ? *options.extraHeaders : Text();
  const Text cookieLine = options.cookieText ? *options.cookieText : Text();
  const Text block = CompleteHeaderBlock(callerHeaders, url, cookieLine);
  std::optional<std::vector<std::string>> lines = HeaderLines(block.view());
  if (!lines) return Bytes();

  // From here on the request counts as sent, and the caller's variables are written.
  if (options.extraHeaders) *options.extraHeaders = block;
  TransferRequest request{
      .first = *first,
      .verb = verb,
      .agent = OneLine(AgentString(callerHeaders).view()),
      .headerLines = std::move(*lines),
      .proxy = options.proxy.value_or(Text()).str(),
      // A proxy named alone serves every scheme; for an http URL it is given as "http=" and so
      // serves plain http only, and an https hop after a redirect goes direct.
      .proxyForHttps = IsHttpsUrl(url),
      .followRedirects = !options.noRedirect.value_or(false),
      .useCookieStore = options.cookieText == nullptr,
  };
  if (method == kPost || method == kHead) {
    Bytes postBytes = options.postBytes ? *options.postBytes : Bytes();
    if (postBytes.empty()) {
      postBytes = TextToBytes(options.postText.value_or(Text()));
      if (options.postBytes) *options.postBytes = postBytes;
    }
    request.body = std::string(postBytes.view());
  }

  TransferResult answer = transfer.Run(request);

  const Text rawHeaders =
      answer.headers ? RawHeaderText(*answer.headers) : BlankText(kRawHeaderCapacity);
  if (options.rawHeaders) *options.rawHeaders = rawHeaders;
  Text returnedCookies = ReturnedCookies(rawHeaders);
  if (options.cookieText) MergeCookies(options.cookieText, &returnedCookies);
  if (options.returnedCookies) *options.returnedCookies = returnedCookies;
  return Bytes(std::move(answer.body));
}

}  // namespace zerulin
