#include "http/transfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <mutex>
#include <new>
#include <string_view>

#include "http/curl/body_buffer.h"
#include "http/curl/cookie_store.h"
#include "http/curl/trusted_certificates.h"
#include "http/redirect.h"
#include "text/ascii.h"

namespace zerulin {
namespace {

// libcurl's global set-up runs once, before any thread uses libcurl: the namespace-scope
// call below runs it while the program loads, before main can start a thread, and the
// function-local static keeps it to one call even if a static initialiser elsewhere gets
// here first. libcurl is never torn down, since requests may run until the process ends.
bool CurlReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}
[[maybe_unused]] const bool curlReadyAtLoad = CurlReady();

struct TrustedCertificates {
  std::mutex mutex;
  std::string path;  // a PEM file; empty: the system's
};

// Never destroyed: a request may still be running on another thread while the process exits.
TrustedCertificates& Trusted() {
  static auto* trusted = new TrustedCertificates();
  return *trusted;
}

struct SlistFree {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistFree>;

struct UrlFree {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using Url = std::unique_ptr<CURLU, UrlFree>;

struct CurlStringFree {
  void operator()(char* text) const { curl_free(text); }
};
using CurlString = std::unique_ptr<char, CurlStringFree>;

// Sets options one after the other; once libcurl refuses one, the rest are not set and the
// request must not go out: it would go out with a part of it missing.
class Options {
 public:
  explicit Options(CURL* curl) : curl_(curl) {}

  template <typename Value>
  Options& Set(CURLoption option, Value value) {
    if (ok_) ok_ = curl_easy_setopt(curl_, option, value) == CURLE_OK;
    return *this;
  }
  bool ok() const { return ok_; }

 private:
  CURL* curl_;
  bool ok_ = true;
};

// The three-digit code of a status line such as "HTTP/1.1 200 OK"; 0 when it has none.
int StatusCodeOf(std::string_view line) {
  const size_t space = line.find(' ');
  if (space == std::string_view::npos) return 0;
  const std::string_view code = line.substr(space + 1, 3);
  if (code.size() != 3 ||
      !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return 0;
  }
  return (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');
}

// An announced body length, absent when the value is no number; one too large to count is
// larger than any body may be.
std::optional<uint64_t> ContentLengthOf(std::string_view value) {
  uint64_t length = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
  if (error == std::errc::result_out_of_range) return UINT64_MAX;
  if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
  return length;
}

// Whether a Transfer-Encoding value lists chunked alone, the one coding libcurl may undo:
// any other would let a small answer unpack to an unbounded body.
bool OnlyChunked(std::string_view codings) {
  while (!codings.empty()) {
    const size_t comma = std::min(codings.find(','), codings.size());
    const std::string_view coding = TrimBlanks(codings.substr(0, comma));
    if (!coding.empty() && !EqualsIgnoringAsciiCase(coding, "chunked")) return false;
    codings.remove_prefix(std::min(comma + 1, codings.size()));
  }
  return true;
}

// The hop a redirect answer leads to: its Location resolved against the current hop. Absent
// when it names no usable http or https address, and from https to plain http, which would
// hand the request to anyone on the way.
std::optional<HopTarget> RedirectTarget(const HopTarget& from, const std::string& location) {
  if (location.empty()) return std::nullopt;
  Url url(curl_url());
  if (!url) return std::nullopt;
  const unsigned flags = CURLU_URLENCODE | CURLU_ALLOW_SPACE;
  if (curl_url_set(url.get(), CURLUPART_URL, (Origin(from) + from.target).c_str(), flags) !=
          CURLUE_OK &&
      curl_url_set(url.get(), CURLUPART_URL, (Origin(from) + "/").c_str(), 0) != CURLUE_OK) {
    return std::nullopt;
  }
  if (curl_url_set(url.get(), CURLUPART_URL, location.c_str(), flags) != CURLUE_OK) {
    return std::nullopt;
  }
  auto part = [&](CURLUPart which, unsigned getFlags = 0) -> std::string {
    char* text = nullptr;
    if (curl_url_get(url.get(), which, &text, getFlags) != CURLUE_OK) return std::string();
    return std::string(CurlString(text).get());
  };
  int port = 0;
  const std::string portText = part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
  if (std::from_chars(portText.data(), portText.data() + portText.size(), port).ec != std::errc()) {
    return std::nullopt;
  }
  std::string target = part(CURLUPART_PATH);
  if (const std::string query = part(CURLUPART_QUERY); !query.empty()) target += "?" + query;
  return RedirectHop(from, part(CURLUPART_SCHEME), part(CURLUPART_HOST), port, std::move(target));
}

// What one exchange with a server brought back.
struct HopResponse {
  const HopTarget* hop = nullptr;  // where the request went
  bool expectBody = true;       // false for a HEAD, whose answer announces a length it never sends
  bool stopAtHeaders = false;   // a HEAD sent with a body: no body follows the answer's headers
  bool followRedirects = true;  // then the body of a redirect is not read
  std::string headers;          // lines of the response being read, each ended by CR LF
  int status = 0;
  bool headersEnded = false;  // the header block of a final (not 1xx) response is complete
  bool stoppedAtHeaders = false;
  // The body is not read: it comes in a transfer coding other than chunked, it would pass the
  // length a body may have, or memory ran out.
  bool bodyRefused = false;
  std::string location;
  std::optional<uint64_t> contentLength;
  bool otherCoding = false;
  BodyBuffer body;
};

// What ends the header block of a final response: whether to read the body that follows.
bool ReadBodyAfterHeaders(HopResponse& response) {
  if (response.stopAtHeaders) {
    // libcurl thinks it sent a POST and would wait for a body that a HEAD answer never has.
    response.stoppedAtHeaders = true;
    return false;
  }
  if (response.followRedirects && IsFollowedRedirect(response.status) &&
      RedirectTarget(*response.hop, response.location)) {
    response.stoppedAtHeaders = true;  // the body of a redirect that is followed is not needed
    return false;
  }
  if (!response.expectBody) return true;
  if (response.otherCoding || response.contentLength > kMaxBodyLength ||
      !response.body.Expect(response.contentLength.value_or(0))) {
    response.bodyRefused = true;
    return false;
  }
  return true;
}

// libcurl hands over every header line of every response, interim ones and those of a proxy
// tunnel included; each status line starts the collection afresh, so what remains belongs to
// the last response. Trailers after the body are not kept. False stops the transfer.
bool ReadHeaderLine(std::string_view line, HopResponse& response) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.starts_with("HTTP/")) {
    response.headers.clear();
    response.location.clear();
    response.contentLength.reset();
    response.otherCoding = false;
    response.headersEnded = false;
    response.status = StatusCodeOf(line);
  } else if (line.empty()) {
    if (response.status < 200) return true;
    response.headersEnded = true;
    return ReadBodyAfterHeaders(response);
  } else if (response.headersEnded) {
    return true;
  }
  if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
    const std::string_view name = line.substr(0, colon);
    const std::string_view value = TrimBlanks(line.substr(colon + 1));
    if (EqualsIgnoringAsciiCase(name, "Location")) response.location = value;
    if (EqualsIgnoringAsciiCase(name, "Content-Length"))
      response.contentLength = ContentLengthOf(value);
    if (EqualsIgnoringAsciiCase(name, "Transfer-Encoding") && !OnlyChunked(value)) {
      response.otherCoding = true;
    }
  }
  response.headers.append(line).append("\r\n");
  return true;
}

size_t OnHeaderLine(char* data, size_t size, size_t count, void* context) noexcept {
  auto& response = *static_cast<HopResponse*>(context);
  const size_t length = size * count;
  try {
    return ReadHeaderLine(std::string_view(data, length), response) ? length : 0;
  } catch (const std::bad_alloc&) {
    response.bodyRefused = true;
    return 0;
  }
}

size_t OnBodyBytes(char* data, size_t size, size_t count, void* context) noexcept {
  auto& response = *static_cast<HopResponse*>(context);
  if (!response.bodyRefused && response.body.Append(data, size * count)) return size * count;
  response.bodyRefused = true;
  return 0;
}

// The header list handed to libcurl: the block's lines (without the credential lines unless
// `withCredentials`), then empty entries that stop libcurl from adding its own Accept,
// Content-Type, Expect or Proxy-Connection line.
Slist HeaderList(const std::vector<std::string>& lines, bool withCredentials) {
  constexpr std::array<std::string_view, 4> kSuppressed = {"Accept", "Content-Type", "Expect",
                                                           "Proxy-Connection"};
  std::vector<std::string> entries;
  std::array<bool, kSuppressed.size()> present{};
  for (const std::string& line : lines) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) continue;  // not a header line
    if (!withCredentials && IsCredentialLine(line)) continue;
    const std::string_view name = TrimBlanks(std::string_view(line).substr(0, colon));
    for (size_t i = 0; i < kSuppressed.size(); ++i) {
      if (EqualsIgnoringAsciiCase(name, kSuppressed[i])) present[i] = true;
    }
    // libcurl reads "Name:" with nothing after it as "remove Name"; "Name;" sends "Name:".
    const bool emptyValue = TrimBlanks(std::string_view(line).substr(colon + 1)).empty();
    entries.push_back(emptyValue ? line.substr(0, colon) + ";" : line);
  }
  for (size_t i = 0; i < kSuppressed.size(); ++i) {
    if (!present[i]) entries.push_back(std::string(kSuppressed[i]) + ":");
  }
  curl_slist* list = nullptr;
  for (const std::string& entry : entries) {
    curl_slist* longer = curl_slist_append(list, entry.c_str());
    if (longer == nullptr) {
      curl_slist_free_all(list);
      return nullptr;
    }
    list = longer;
  }
  return Slist(list);
}

// The address libcurl files and picks cookies by: the hop's origin and the path of its target,
// without query or fragment, every byte a URL may not hold as it stands percent-encoded. The
// request line still carries the target unchanged.
std::string CookieAddress(const HopTarget& hop) {
  constexpr std::string_view kKept =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~!$&'()*+,;=:@/%";
  std::string address = Origin(hop);
  const std::string_view path =
      std::string_view(hop.target).substr(0, hop.target.find_first_of("?#"));
  for (const char c : path) {
    if (kKept.find(c) != std::string_view::npos) {
      address += c;
    } else {
      const auto byte = static_cast<unsigned char>(c);
      address += {'%', AsciiUpper(HexDigit(byte >> 4)), AsciiUpper(HexDigit(byte))};
    }
  }
  return address;
}

// Hands libcurl those stored cookies for `host` that it was not given yet, and notes them in
// `loaded`; false when libcurl refuses one.
bool LoadStoredCookies(CURL* curl, const std::string& host, std::vector<std::string>& loaded) {
  for (std::string& line : cookie_store::Snapshot(host)) {
    if (std::find(loaded.begin(), loaded.end(), line) != loaded.end()) continue;
    if (curl_easy_setopt(curl, CURLOPT_COOKIELIST, line.c_str()) != CURLE_OK) return false;
    loaded.push_back(std::move(line));
  }
  return true;
}

std::vector<std::string> CookieLines(CURL* curl) {
  std::vector<std::string> lines;
  curl_slist* list = nullptr;
  if (curl_easy_getinfo(curl, CURLINFO_COOKIELIST, &list) != CURLE_OK) return lines;
  Slist owned(list);
  for (curl_slist* item = list; item != nullptr; item = item->next) lines.emplace_back(item->data);
  return lines;
}

// Ends a transfer once bytes have flowed and then none moved for the stall limit. libcurl's
// low-speed check averages over several seconds, so after a burst it would wait far longer.
struct StallWatch {
  std::chrono::seconds limit;
  curl_off_t moved = 0;
  std::chrono::steady_clock::time_point since = std::chrono::steady_clock::now();
};

int OnProgress(void* context, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent) {
  auto& watch = *static_cast<StallWatch*>(context);
  const auto now = std::chrono::steady_clock::now();
  if (received + sent != watch.moved) {
    watch.moved = received + sent;
    watch.since = now;
    return 0;
  }
  // Before the first byte the low-speed limit does the watching.
  return watch.moved > 0 && now - watch.since >= watch.limit;
}

}  // namespace

void SetTrustedCertificatesForTesting(std::string path) {
  TrustedCertificates& trusted = Trusted();
  std::lock_guard lock(trusted.mutex);
  trusted.path = std::move(path);
}

struct Transfer::Handle {
  CURL* curl = nullptr;
  ~Handle() {
    if (curl != nullptr) curl_easy_cleanup(curl);
  }

  // One exchange: sends `verb` (with `body` unless it is null) and `headers` to `hop` and
  // reads the answer. Returns false when the answer did not arrive whole and within bounds,
  // or when libcurl would not take an option and nothing was sent.
  bool Exchange(const HopTarget& hop, const std::string& verb, const std::string* body,
                curl_slist* headers, const TransferRequest& request, HopResponse& response) {
    const bool viaProxy = !request.proxy.empty() && (!hop.https || request.proxyForHttps);
    const std::string proxy = !viaProxy ? std::string()
                              : request.proxy.find("://") == std::string::npos
                                  ? "http://" + request.proxy
                                  : request.proxy;
    // A plain-http request through a proxy names the whole address; a tunnel does not.
    const std::string target = viaProxy && !hop.https ? Origin(hop) + hop.target : hop.target;
    const std::string address = CookieAddress(hop);

    Options options(curl);
    options.Set(CURLOPT_URL, address.c_str())
        .Set(CURLOPT_REQUEST_TARGET, target.c_str())
        .Set(CURLOPT_PROXY, proxy.c_str())  // "" also ignores proxy variables
        .Set(CURLOPT_HTTPHEADER, headers)
        .Set(CURLOPT_CUSTOMREQUEST, static_cast<char*>(nullptr));
    response.hop = &hop;
    response.followRedirects = request.followRedirects;
    response.expectBody = verb != "HEAD";
    if (verb == "GET") {
      options.Set(CURLOPT_HTTPGET, 1L);
    } else if (verb == "HEAD" && (body == nullptr || body->empty())) {
      options.Set(CURLOPT_NOBODY, 1L);
    } else {
      static const std::string kNoBody;
      const std::string& sent = body != nullptr ? *body : kNoBody;
      options.Set(CURLOPT_NOBODY, 0L)
          .Set(CURLOPT_POST, 1L)
          .Set(CURLOPT_POSTFIELDS, sent.data())
          .Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(sent.size()));
      if (verb == "HEAD") {
        // Sent as a POST renamed HEAD, the only way libcurl sends a body with it.
        options.Set(CURLOPT_CUSTOMREQUEST, "HEAD");
        response.stopAtHeaders = true;
      }
    }
    StallWatch watch{.limit = CurrentTransferTimeouts().stall};
    options.Set(CURLOPT_HEADERDATA, &response)
        .Set(CURLOPT_WRITEDATA, &response)
        .Set(CURLOPT_XFERINFODATA, &watch)
        .Set(CURLOPT_NOPROGRESS, 0L);
    if (!options.ok()) return false;

    const CURLcode result = curl_easy_perform(curl);
    if (response.bodyRefused) return false;
    return result == CURLE_OK || (result == CURLE_WRITE_ERROR && response.stoppedAtHeaders);
  }
};

Transfer::Transfer() {
  if (!CurlReady()) return;
  auto handle = std::make_unique<Handle>();
  handle->curl = curl_easy_init();
  if (handle->curl != nullptr) handle_ = std::move(handle);
}

Transfer::~Transfer() = default;

bool Transfer::IsOpen() const { return handle_ != nullptr; }

TransferResult Transfer::Run(const TransferRequest& request) {
  CURL* curl = handle_->curl;
  const Slist headers = HeaderList(request.headerLines, /*withCredentials=*/true);
  const Slist headersElsewhere = HeaderList(request.headerLines, /*withCredentials=*/false);
  if (!headers || !headersElsewhere) return TransferResult();

  std::string certificates;
  {
    TrustedCertificates& trusted = Trusted();
    std::lock_guard lock(trusted.mutex);
    certificates = trusted.path;
  }
  const TransferTimeouts timeouts = CurrentTransferTimeouts();
  Options options(curl);
  options.Set(CURLOPT_NOSIGNAL, 1L)
      .Set(CURLOPT_PROTOCOLS_STR, "http,https")
      .Set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1))
      .Set(CURLOPT_FOLLOWLOCATION, 0L)            // hops are followed below
      .Set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L)  // a tunnel answer is no answer
      // libcurl gives a request on a reused connection that the server has meanwhile closed
      // a fresh try, but only five in a handle's life: a server that closes after every
      // answer would end a longer redirect chain. One connection per exchange never needs it.
      .Set(CURLOPT_FORBID_REUSE, 1L)
      .Set(CURLOPT_USERAGENT, request.agent.c_str())
      .Set(CURLOPT_HEADERFUNCTION, OnHeaderLine)
      .Set(CURLOPT_WRITEFUNCTION, OnBodyBytes)
      .Set(CURLOPT_XFERINFOFUNCTION, OnProgress)
      .Set(CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeouts.connect.count()))
      .Set(CURLOPT_LOW_SPEED_LIMIT, 1L)
      .Set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(timeouts.stall.count()));
  if (!certificates.empty()) options.Set(CURLOPT_CAINFO, certificates.c_str());
  if (request.useCookieStore) options.Set(CURLOPT_COOKIEFILE, "");  // the cookie engine on
  if (!options.ok()) return TransferResult();

  TransferResult result;
  std::vector<std::string> storedBefore;
  HopTarget hop = request.first;
  std::string verb = request.verb;
  const std::string* body = request.body ? &*request.body : nullptr;
  for (int redirects = 0;; ++redirects) {
    if (request.useCookieStore && !LoadStoredCookies(curl, hop.host, storedBefore)) break;
    HopResponse response;
    curl_slist* hopHeaders =
        SameOrigin(hop, request.first) ? headers.get() : headersElsewhere.get();
    const bool whole = handle_->Exchange(hop, verb, body, hopHeaders, request, response);
    if (!response.headersEnded) break;  // no answer
    if (request.followRedirects && IsFollowedRedirect(response.status)) {
      if (std::optional<HopTarget> next = RedirectTarget(hop, response.location)) {
        if (redirects == kMaxRedirects) break;
        // As browsers do: 303 always, 301 and 302 for a POST, go on without the body.
        if (DropsBodyOnRedirect(response.status, verb)) {
          if (verb == "POST") verb = "GET";
          body = nullptr;
        }
        hop = std::move(*next);
        continue;
      }
    }
    result.headers = std::move(response.headers);
    if (whole) result.body = response.body.Take().value_or(std::string());
    break;
  }

  if (request.useCookieStore) cookie_store::Update(storedBefore, CookieLines(curl));
  return result;
}

}  // namespace zerulin
