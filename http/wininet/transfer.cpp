// The transfer of WebAccess over WinInet: WinInet's own cookie store, cache and redirects,
// steered by the request flags.
#include "http/transfer.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

#include "http/redirect.h"

namespace zerulin {
namespace {

constexpr DWORD kReadSize = 1024;

DWORD RequestFlags(const TransferRequest& request) {
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NEED_FILE;
  if (!request.useCookieStore) flags |= INTERNET_FLAG_NO_COOKIES;
  if (!request.followRedirects) flags |= INTERNET_FLAG_NO_AUTO_REDIRECT;
  flags |= request.first.https ? INTERNET_FLAG_SECURE : INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS;
  return flags;
}

// The request's header lines as one block; without the credential lines unless
// `withCredentials`.
std::string HeaderBlock(const std::vector<std::string>& lines, bool withCredentials) {
  std::string block;
  for (const std::string& line : lines) {
    if (!withCredentials && IsCredentialLine(line)) continue;
    if (!block.empty()) block += "\r\n";
    block += line;
  }
  return block;
}

// The status code of the answer to `request`; 0 when none came.
int StatusCode(HINTERNET request) {
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                      nullptr)) {
    return 0;
  }
  return static_cast<int>(status);
}

// The text a WinInet call writes into a buffer of the size it asks for: tried with 256 bytes,
// then once more with the length it reports when that was too small. Absent when it fails.
template <typename Call>
std::optional<std::string> TextOf(Call call) {
  std::string text(256, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    DWORD length = static_cast<DWORD>(text.size());
    if (call(text.data(), &length)) {
      text.resize(length);
      return text;
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
    text.assign(length + 1, '\0');
  }
  return std::nullopt;
}

// The value of the header `info` names in the answer to `request`; absent when it has none.
std::optional<std::string> HeaderValue(HINTERNET request, DWORD info) {
  return TextOf([&](char* buffer, DWORD* length) {
    return HttpQueryInfoA(request, info, buffer, length, nullptr);
  });
}

// The body length the answer to `request` announces; absent when it announces none, a length
// that is no number, or comes in a transfer coding, whose own framing ends the body.
std::optional<uint64_t> AnnouncedLength(HINTERNET request) {
  if (HeaderValue(request, HTTP_QUERY_TRANSFER_ENCODING)) return std::nullopt;
  const std::optional<std::string> text = HeaderValue(request, HTTP_QUERY_CONTENT_LENGTH);
  if (!text || text->empty()) return std::nullopt;
  uint64_t length = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), length);
  if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
  return length;
}

// The hop a redirect answer leads to: its Location resolved against the current hop. Absent
// when it names no usable http or https address, or a redirect may not go there.
std::optional<HopTarget> RedirectTarget(const HopTarget& from, const std::string& location) {
  if (location.empty()) return std::nullopt;
  std::string base = Origin(from);
  base += from.target;
  const std::optional<std::string> url = TextOf([&](char* buffer, DWORD* length) {
    return InternetCombineUrlA(base.c_str(), location.c_str(), buffer, length, 0);
  });
  if (!url) return std::nullopt;
  URL_COMPONENTSA parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwSchemeLength = 1;  // non-zero lengths ask for pointers into `url`
  parts.dwHostNameLength = 1;
  parts.dwUrlPathLength = 1;
  parts.dwExtraInfoLength = 1;
  if (!InternetCrackUrlA(url->c_str(), static_cast<DWORD>(url->size()), 0, &parts)) {
    return std::nullopt;
  }
  std::string target(parts.lpszUrlPath, parts.dwUrlPathLength);
  target.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  return RedirectHop(from, std::string_view(parts.lpszScheme, parts.dwSchemeLength),
                     std::string(parts.lpszHostName, parts.dwHostNameLength), parts.nPort,
                     std::move(target));
}

}  // namespace

// The handles of one request: the internet handle for all of it, a connection and a request
// handle for each hop, closed most recent first.
struct Transfer::Handle {
  HINTERNET internet = nullptr;
  HINTERNET connection = nullptr;
  HINTERNET request = nullptr;

  ~Handle() { Close(); }
  void CloseHop() {
    for (HINTERNET* handle : {&request, &connection}) {
      if (*handle != nullptr) InternetCloseHandle(*handle);
      *handle = nullptr;
    }
  }
  void Close() {
    CloseHop();
    if (internet != nullptr) InternetCloseHandle(internet);
    internet = nullptr;
  }

  bool Open(const TransferRequest& request);
  bool Send(const HopTarget& hop, const std::string& verb, DWORD flags, const std::string& block,
            const std::string& body);
  TransferResult ReadAnswer(const std::string& verb);
};

bool Transfer::Handle::Open(const TransferRequest& request) {
  if (request.proxy.empty()) {
    internet = InternetOpenA(request.agent.c_str(), INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  } else {
    const std::string proxyName = request.proxyForHttps ? request.proxy : "http=" + request.proxy;
    internet =
        InternetOpenA(request.agent.c_str(), INTERNET_OPEN_TYPE_PROXY, proxyName.c_str(), "", 0);
  }
  if (internet == nullptr) return false;
  const TransferTimeouts timeouts = CurrentTransferTimeouts();
  for (auto [option, limit] : {std::pair{INTERNET_OPTION_CONNECT_TIMEOUT, timeouts.connect},
                               std::pair{INTERNET_OPTION_RECEIVE_TIMEOUT, timeouts.stall}}) {
    DWORD value = static_cast<DWORD>(std::chrono::milliseconds(limit).count());
    // Without its limits a request could wait without end: it does not go out at all.
    if (!InternetSetOptionA(internet, option, &value, sizeof value)) return false;
  }
  return true;
}

bool Transfer::Handle::Send(const HopTarget& hop, const std::string& verb, DWORD flags,
                            const std::string& block, const std::string& body) {
  CloseHop();
  connection = InternetConnectA(internet, hop.host.c_str(), static_cast<INTERNET_PORT>(hop.port),
                                nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  if (connection == nullptr) return false;
  request = HttpOpenRequestA(connection, verb.c_str(), hop.target.c_str(), "HTTP/1.1", nullptr,
                             nullptr, flags, 0);
  if (request == nullptr) return false;
  const bool withBody = verb != "GET" && !body.empty();
  return HttpSendRequestA(request, block.data(), static_cast<DWORD>(block.size()),
                          withBody ? const_cast<char*>(body.data()) : nullptr,
                          withBody ? static_cast<DWORD>(body.size()) : 0);
}

TransferResult Transfer::Handle::ReadAnswer(const std::string& verb) {
  // WinInet ends a body at the close of the connection without a word when fewer bytes came
  // than announced; such a body is not whole. Answers to HEAD, 204 and 304 have none.
  const int status = StatusCode(request);
  const std::optional<uint64_t> announced =
      verb == "HEAD" || status == 204 || status == 304 ? std::nullopt : AnnouncedLength(request);
  TransferResult result;
  bool whole = announced.value_or(0) <= kMaxBodyLength;
  char piece[kReadSize];
  while (whole) {
    DWORD read = 0;
    if (!InternetReadFile(request, piece, kReadSize, &read)) whole = false;
    if (read == 0) break;
    if (result.body.size() + read > kMaxBodyLength) {
      whole = false;
      break;
    }
    result.body.append(piece, read);
  }
  if (announced && result.body.size() != *announced) whole = false;
  if (!whole) result.body.clear();

  // Only a block that fits with its terminating zero and starts with a status line counts:
  // Wine reports success with a cut-off block when it does not fit, and with a bare CR LF when
  // no answer came.
  constexpr DWORD kCapacity = kRawHeaderCapacity;
  std::string raw(kCapacity, ' ');
  DWORD length = kCapacity;
  if (HttpQueryInfoA(request, HTTP_QUERY_RAW_HEADERS_CRLF, raw.data(), &length, nullptr) &&
      length < kCapacity && raw[length] == '\0' && raw.starts_with("HTTP/")) {
    raw.resize(length);
    result.headers = std::move(raw);
  }
  return result;
}

Transfer::Transfer() : handle_(std::make_unique<Handle>()) {}

Transfer::~Transfer() = default;

bool Transfer::IsOpen() const { return handle_ != nullptr; }

TransferResult Transfer::Run(const TransferRequest& request) {
  Handle& handle = *handle_;
  if (!handle.Open(request)) return TransferResult();

  // WinInet's own redirects carry every header line to whatever host a Location names and
  // follow https to plain http; a request where that matters takes its redirects one by one.
  const bool ownRedirects =
      request.followRedirects &&
      (request.first.https ||
       std::any_of(request.headerLines.begin(), request.headerLines.end(), IsCredentialLine));
  const DWORD flags = RequestFlags(request) | (ownRedirects ? INTERNET_FLAG_NO_AUTO_REDIRECT : 0);
  const std::string block = HeaderBlock(request.headerLines, true);
  const std::string blockElsewhere = HeaderBlock(request.headerLines, false);

  HopTarget hop = request.first;
  std::string verb = request.verb;
  std::string body = request.body.value_or("");
  TransferResult result;
  for (int redirects = 0;; ++redirects) {
    const std::string& hopBlock = SameOrigin(hop, request.first) ? block : blockElsewhere;
    if (!handle.Send(hop, verb, flags, hopBlock, body)) break;
    if (ownRedirects) {
      const int status = StatusCode(handle.request);
      if (IsFollowedRedirect(status)) {
        if (std::optional<HopTarget> next = RedirectTarget(
                hop, HeaderValue(handle.request, HTTP_QUERY_LOCATION).value_or(""))) {
          if (redirects == kMaxRedirects) break;
          if (DropsBodyOnRedirect(status, verb)) {
            if (verb == "POST") verb = "GET";
            body.clear();
          }
          hop = std::move(*next);
          continue;
        }
      }
    }
    result = handle.ReadAnswer(verb);
    break;
  }
  handle.Close();
  return result;
}

}  // namespace zerulin
