// The transfer of WebAccess over WinInet: one internet, connection and request handle per
// request, WinInet's own cookie store, cache and redirects steered by the request flags.
#include <windows.h>
#include <wininet.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "http/transfer.h"

namespace zerulin {
namespace {

std::atomic<DWORD> connectTimeoutMs{60000};
std::atomic<DWORD> receiveTimeoutMs{30000};

// Largest body a Bytes value holds; a longer one does not arrive whole and gives no body.
constexpr uint64_t kMaxBody = INT32_MAX;

constexpr DWORD kReadSize = 1024;
constexpr DWORD kRawHeaderBuffer = 5000;

DWORD RequestFlags(const TransferRequest& request) {
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NEED_FILE;
  if (!request.useCookieStore) flags |= INTERNET_FLAG_NO_COOKIES;
  if (!request.followRedirects) flags |= INTERNET_FLAG_NO_AUTO_REDIRECT;
  flags |= request.first.https ? INTERNET_FLAG_SECURE : INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS;
  return flags;
}

std::string HeaderBlock(const std::vector<std::string>& lines) {
  std::string block;
  for (const std::string& line : lines) {
    if (!block.empty()) block += "\r\n";
    block += line;
  }
  return block;
}

}  // namespace

void SetTransferTimeoutsForTesting(TransferTimeouts timeouts) {
  connectTimeoutMs = static_cast<DWORD>(timeouts.connect.count() * 1000);
  receiveTimeoutMs = static_cast<DWORD>(timeouts.stall.count() * 1000);
}

// The three handles of one request, closed most recent first.
struct Transfer::Handle {
  HINTERNET internet = nullptr;
  HINTERNET connection = nullptr;
  HINTERNET request = nullptr;

  ~Handle() { Close(); }
  void Close() {
    for (HINTERNET* handle : {&request, &connection, &internet}) {
      if (*handle != nullptr) InternetCloseHandle(*handle);
      *handle = nullptr;
    }
  }
};

Transfer::Transfer() : handle_(std::make_unique<Handle>()) {}

Transfer::~Transfer() = default;

bool Transfer::IsOpen() const { return handle_ != nullptr; }

TransferResult Transfer::Run(const TransferRequest& request) {
  Handle& handle = *handle_;
  if (request.proxy.empty()) {
    handle.internet =
        InternetOpenA(request.agent.c_str(), INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  } else {
    const std::string proxyName = request.proxyForHttps ? request.proxy : "http=" + request.proxy;
    handle.internet =
        InternetOpenA(request.agent.c_str(), INTERNET_OPEN_TYPE_PROXY, proxyName.c_str(), "", 0);
  }
  if (handle.internet == nullptr) return TransferResult();
  for (auto [option, value] :
       {std::pair{INTERNET_OPTION_CONNECT_TIMEOUT, connectTimeoutMs.load()},
        std::pair{INTERNET_OPTION_RECEIVE_TIMEOUT, receiveTimeoutMs.load()}}) {
    InternetSetOptionA(handle.internet, option, &value, sizeof value);
  }

  handle.connection = InternetConnectA(handle.internet, request.first.host.c_str(),
                                       static_cast<INTERNET_PORT>(request.first.port), nullptr,
                                       nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  if (handle.connection == nullptr) {
    handle.Close();
    return TransferResult();
  }
  handle.request =
      HttpOpenRequestA(handle.connection, request.verb.c_str(), request.first.target.c_str(),
                       "HTTP/1.1", nullptr, nullptr, RequestFlags(request), 0);
  if (handle.request == nullptr) {
    handle.Close();
    return TransferResult();
  }

  std::string block = HeaderBlock(request.headerLines);
  std::string body = request.verb == "GET" ? std::string() : request.body.value_or("");
  HttpSendRequestA(handle.request, block.data(), static_cast<DWORD>(block.size()),
                   body.empty() ? nullptr : body.data(), static_cast<DWORD>(body.size()));

  TransferResult result;
  bool whole = true;
  char piece[kReadSize];
  for (;;) {
    DWORD read = 0;
    if (!InternetReadFile(handle.request, piece, kReadSize, &read)) whole = false;
    if (read == 0) break;
    if (result.body.size() + read > kMaxBody) {
      whole = false;
      break;
    }
    result.body.append(piece, read);
  }
  if (!whole) result.body.clear();

  // Only a block that fits with its terminating zero and starts with a status line counts:
  // Wine reports success with a cut-off block when it does not fit, and with a bare CR LF when
  // no answer came.
  std::string raw(kRawHeaderBuffer, ' ');
  DWORD length = kRawHeaderBuffer;
  if (HttpQueryInfoA(handle.request, HTTP_QUERY_RAW_HEADERS_CRLF, raw.data(), &length, nullptr) &&
      length < kRawHeaderBuffer && raw[length] == '\0' && raw.starts_with("HTTP/")) {
    raw.resize(length);
    result.headers = std::move(raw);
  }
  handle.Close();
  return result;
}

}  // namespace zerulin
