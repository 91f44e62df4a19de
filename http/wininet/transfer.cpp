// The transfer of WebAccess over WinInet. The program takes every hop itself, keeps WinInet's
// cookie store in memory only and writes nothing to WinInet's cache, and a thread of the
// request's own makes the WinInet calls while the asking thread keeps the waiting limits
// (transfer_watch.h).
#include "http/transfer.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "http/redirect.h"
#include "http/wininet/session_cookie.h"
#include "http/wininet/transfer_watch.h"

namespace zerulin {
namespace {

constexpr DWORD kReadSize = 1024;

// Fetched from the server, never from or into the cache; no cookie handling of WinInet's own,
// which would write a cookie with a lifetime to disk; no redirect of WinInet's own, which
// rebuilds the request it leads to. TLS for an https hop, whatever its port.
DWORD HopFlags(const HopTarget& hop) {
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_COOKIES |
                INTERNET_FLAG_NO_AUTO_REDIRECT;
  if (hop.https) flags |= INTERNET_FLAG_SECURE;
  return flags;
}

std::string UrlOf(const HopTarget& hop) { return Origin(hop) + hop.target; }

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
// then, while that is too small, with the length it reports and at least twice the size before.
// The text may grow between two calls (the cookie store, which other requests fill as they
// go; Wine's InternetGetCookieExA even between its own two calls), so it has a few tries.
// Absent when it fails.
template <typename Call>
std::optional<std::string> TextOf(Call call) {
  constexpr int kTries = 8;
  std::string text(256, '\0');
  for (int attempt = 0; attempt < kTries; ++attempt) {
    DWORD length = static_cast<DWORD>(text.size());
    if (call(text.data(), &length)) {
      text.resize(length);
      return text;
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
    text.assign(std::max<size_t>(length + 1, 2 * text.size()), '\0');
  }
  return std::nullopt;
}

// The value of the header `info` names in the answer to `request`, its `index`-th when it
// occurs more than once; absent when there is no such one.
std::optional<std::string> HeaderValue(HINTERNET request, DWORD info, DWORD index = 0) {
  return TextOf([&](char* buffer, DWORD* length) {
    DWORD at = index;
    return HttpQueryInfoA(request, info, buffer, length, &at);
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

// The raw header block of the answer to `request`. Only a block that fits with its
// terminating zero and starts with a status line counts: Wine reports success with a cut-off
// block when it does not fit, and with a bare CR LF when no answer came.
std::optional<std::string> RawHeaders(HINTERNET request) {
  constexpr DWORD kCapacity = kRawHeaderCapacity;
  std::string raw(kCapacity, ' ');
  DWORD length = kCapacity;
  if (HttpQueryInfoA(request, HTTP_QUERY_RAW_HEADERS_CRLF, raw.data(), &length, nullptr) &&
      length < kCapacity && raw[length] == '\0' && raw.starts_with("HTTP/")) {
    raw.resize(length);
    return raw;
  }
  return std::nullopt;
}

// The hop a redirect answer leads to: its Location resolved against the current hop. Absent
// when it names no usable http or https address, or a redirect may not go there.
std::optional<HopTarget> RedirectTarget(const HopTarget& from, const std::string& location) {
  if (location.empty()) return std::nullopt;
  const std::string base = UrlOf(from);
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

// The address whose cookies go with a request for `hop`: WinInet picks a store's cookies for
// the folder an address names, so the path ends with a slash and "/a" finds the cookies of
// Path=/a, as the request for "/a" must carry them. The query plays no part.
std::string CookieUrl(const HopTarget& hop) {
  std::string url = Origin(hop) + hop.target.substr(0, hop.target.find_first_of("?#"));
  if (!url.ends_with('/')) url += '/';
  return url;
}

// The Cookie line the process's store has for `hop`, HttpOnly cookies included; empty when
// it has none.
std::string StoredCookieLine(const HopTarget& hop) {
  const std::string url = CookieUrl(hop);
  const std::optional<std::string> cookies = TextOf([&](char* buffer, DWORD* length) {
    return InternetGetCookieExA(url.c_str(), nullptr, buffer, length, INTERNET_COOKIE_HTTPONLY,
                                nullptr);
  });
  if (!cookies || cookies->empty()) return std::string();
  return "Cookie: " + *cookies;
}

// Puts the cookies the answer to `request` sets into the process's store, each without its
// lifetime, so that none is written to disk.
void StoreCookies(HINTERNET request, const HopTarget& hop) {
  const std::string url = UrlOf(hop);
  for (DWORD index = 0;; ++index) {
    const std::optional<std::string> setCookie = HeaderValue(request, HTTP_QUERY_SET_COOKIE, index);
    if (!setCookie) break;
    const std::string cookie = SessionCookie(*setCookie);
    InternetSetCookieExA(url.c_str(), nullptr, cookie.c_str(),
                         IsHttpOnlyCookie(*setCookie) ? INTERNET_COOKIE_HTTPONLY : 0, 0);
  }
}

// Whether `hop` goes through the caller's proxy: a proxy named for an http URL serves plain
// http only.
bool ViaProxy(const TransferRequest& request, const HopTarget& hop) {
  return !request.proxy.empty() && (!hop.https || request.proxyForHttps);
}

// The port the connection of `hop` goes to: the proxy's when the hop goes through it.
int PeerPort(const TransferRequest& request, const HopTarget& hop) {
  if (!ViaProxy(request, hop)) return hop.port;
  int port = 80;
  const size_t colon = request.proxy.rfind(':');
  if (colon != std::string::npos) {
    std::from_chars(request.proxy.data() + colon + 1, request.proxy.data() + request.proxy.size(),
                    port);
  }
  return port;
}

// What WinInet reports as a request goes: the connection is made when the request is about
// to be sent on it, whether new or kept from before.
void CALLBACK OnStatus(HINTERNET, DWORD_PTR context, DWORD status, LPVOID, DWORD) {
  if (status != INTERNET_STATUS_SENDING_REQUEST || context == 0) return;
  auto& sending = *reinterpret_cast<std::pair<TransferWatch*, int>*>(context);
  sending.first->Sending(sending.second);
}

// The handles of one request: an internet handle for all of its hops through the proxy and
// one for those without (Wine's WinInet sends an https request through a proxy named for
// http only), a connection and a request handle for each hop; closed most recent first.
class Handles {
 public:
  explicit Handles(const TransferRequest& request) : request_(request) {}
  ~Handles() { Close(); }

  // Opens the internet handle of the first hop; false when WinInet cannot be had.
  bool Open() { return Internet(request_.first) != nullptr; }

  // Opens `hop`'s handles and sends the request; `sending` is told when it goes out.
  bool Send(const HopTarget& hop, const std::string& verb, const std::string& block,
            const std::string& body, std::pair<TransferWatch*, int>* sending) {
    CloseHop();
    const HINTERNET internet = Internet(hop);
    if (internet == nullptr) return false;
    const auto context = reinterpret_cast<DWORD_PTR>(sending);
    connection_ = InternetConnectA(internet, hop.host.c_str(), static_cast<INTERNET_PORT>(hop.port),
                                   nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, context);
    if (connection_ == nullptr) return false;
    hopRequest_ = HttpOpenRequestA(connection_, verb.c_str(), hop.target.c_str(), "HTTP/1.1",
                                   nullptr, nullptr, HopFlags(hop), context);
    if (hopRequest_ == nullptr || !SetTimeouts()) return false;
    const bool withBody = verb != "GET" && !body.empty();
    return HttpSendRequestA(hopRequest_, block.data(), static_cast<DWORD>(block.size()),
                            withBody ? const_cast<char*>(body.data()) : nullptr,
                            withBody ? static_cast<DWORD>(body.size()) : 0);
  }

  HINTERNET request() const { return hopRequest_; }

  void Close() {
    CloseHop();
    for (HINTERNET* handle : {&direct_, &proxied_}) {
      if (*handle != nullptr) InternetCloseHandle(*handle);
      *handle = nullptr;
    }
  }

 private:
  // The internet handle `hop` goes through, opened at its first use, with the agent string and
  // the proxy, and told to report the request going out.
  HINTERNET Internet(const HopTarget& hop) {
    const bool viaProxy = ViaProxy(request_, hop);
    HINTERNET& internet = viaProxy ? proxied_ : direct_;
    if (internet != nullptr) return internet;
    if (viaProxy) {
      const std::string proxyName =
          request_.proxyForHttps ? request_.proxy : "http=" + request_.proxy;
      internet =
          InternetOpenA(request_.agent.c_str(), INTERNET_OPEN_TYPE_PROXY, proxyName.c_str(), "", 0);
    } else {
      internet =
          InternetOpenA(request_.agent.c_str(), INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    }
    if (internet != nullptr &&
        InternetSetStatusCallbackA(internet, OnStatus) == INTERNET_INVALID_STATUS_CALLBACK) {
      InternetCloseHandle(internet);
      internet = nullptr;
    }
    return internet;
  }

  // WinInet's own limits, on the request handle, where Wine heeds the receive and send ones:
  // a read or a send that waits for longer fails. (The watch keeps every limit anyway.)
  bool SetTimeouts() {
    const TransferTimeouts timeouts = CurrentTransferTimeouts();
    for (auto [option, limit] : {std::pair{INTERNET_OPTION_CONNECT_TIMEOUT, timeouts.connect},
                                 std::pair{INTERNET_OPTION_RECEIVE_TIMEOUT, timeouts.stall},
                                 std::pair{INTERNET_OPTION_SEND_TIMEOUT, timeouts.stall}}) {
      DWORD value = static_cast<DWORD>(std::chrono::milliseconds(limit).count());
      if (!InternetSetOptionA(hopRequest_, option, &value, sizeof value)) return false;
    }
    return true;
  }

  void CloseHop() {
    for (HINTERNET* handle : {&hopRequest_, &connection_}) {
      if (*handle != nullptr) InternetCloseHandle(*handle);
      *handle = nullptr;
    }
  }

  const TransferRequest& request_;
  HINTERNET proxied_ = nullptr;
  HINTERNET direct_ = nullptr;
  HINTERNET connection_ = nullptr;
  HINTERNET hopRequest_ = nullptr;
};

// Reads the final answer's body, each piece as soon as it is there so that the watch sees the
// body move. Empty unless it arrived whole.
std::string ReadBody(HINTERNET request, const std::string& verb, TransferWatch& watch) {
  // WinInet ends a body at the close of the connection without a word when fewer bytes came
  // than announced; such a body is not whole. Answers to HEAD, 204 and 304 have none.
  const int status = StatusCode(request);
  const std::optional<uint64_t> announced =
      verb == "HEAD" || status == 204 || status == 304 ? std::nullopt : AnnouncedLength(request);
  std::string body;
  bool whole = announced.value_or(0) <= kMaxBodyLength;
  char piece[kReadSize];
  while (whole && !watch.GivenUp()) {
    DWORD ready = 0;
    DWORD read = 0;
    if (!InternetQueryDataAvailable(request, &ready, 0, 0) ||
        (ready > 0 && !InternetReadFile(request, piece, std::min(ready, kReadSize), &read))) {
      whole = false;
    }
    if (read == 0) break;
    if (body.size() + read > kMaxBodyLength) {
      whole = false;
      break;
    }
    try {
      body.append(piece, read);
    } catch (const std::bad_alloc&) {  // a body past the memory at hand is none
      whole = false;
      break;
    }
    watch.BodyArrived(read);
  }
  if (announced && body.size() != *announced) whole = false;
  if (!whole || watch.GivenUp()) body.clear();
  return body;
}

// Sends the request and follows its redirects, hop by hop, reporting to `watch`.
TransferResult RunHops(const TransferRequest& request, TransferWatch& watch) {
  Handles handles(request);
  if (!handles.Open()) return TransferResult();
  const std::string block = HeaderBlock(request.headerLines, true);
  const std::string blockElsewhere = HeaderBlock(request.headerLines, false);

  HopTarget hop = request.first;
  std::string verb = request.verb;
  std::string body = request.body.value_or("");
  // The context of the hop's handles, which WinInet hands back as the request goes out.
  std::pair<TransferWatch*, int> sending{&watch, 0};
  for (int redirects = 0; !watch.GivenUp(); ++redirects) {
    std::string hopBlock = SameOrigin(hop, request.first) ? block : blockElsewhere;
    if (request.useCookieStore) {
      if (const std::string cookies = StoredCookieLine(hop); !cookies.empty()) {
        hopBlock += (hopBlock.empty() ? "" : "\r\n") + cookies;
      }
    }
    sending.second = PeerPort(request, hop);
    watch.Connecting();
    if (!handles.Send(hop, verb, hopBlock, body, &sending)) break;
    if (request.useCookieStore) StoreCookies(handles.request(), hop);
    // Wine hands on a 102 Processing as if it were the answer; it is only a sign of life.
    const int status = StatusCode(handles.request());
    if (status < 200) break;
    if (request.followRedirects && IsFollowedRedirect(status)) {
      if (std::optional<HopTarget> next = RedirectTarget(
              hop, HeaderValue(handles.request(), HTTP_QUERY_LOCATION).value_or(""))) {
        if (redirects == Transfer::kMaxRedirects) break;
        if (DropsBodyOnRedirect(status, verb)) {
          if (verb == "POST") verb = "GET";
          body.clear();
        }
        hop = std::move(*next);
        continue;
      }
    }
    TransferResult result;
    result.headers = RawHeaders(handles.request());
    watch.AnswerArrived(result.headers);
    result.body = ReadBody(handles.request(), verb, watch);
    return result;
  }
  return TransferResult();
}

}  // namespace

struct Transfer::Handle {};

Transfer::Transfer() : handle_(std::make_unique<Handle>()) {}

Transfer::~Transfer() = default;

bool Transfer::IsOpen() const { return handle_ != nullptr; }

TransferResult Transfer::Run(const TransferRequest& request) {
  auto watch = std::make_shared<TransferWatch>(CurrentTransferTimeouts());
  std::thread calls([watch, request] { watch->Finish(RunHops(request, *watch)); });
  if (watch->Await()) {
    calls.join();
  } else {
    calls.detach();  // it ends by itself once its cut connection fails it, or WinInet gives up
  }
  return watch->TakeResult();
}

}  // namespace zerulin
