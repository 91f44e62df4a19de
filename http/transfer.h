// One WebAccess request carried over the platform's HTTP stack (libcurl on Linux, WinInet on
// Windows), hop by hop through redirects.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zerulin {

// Bytes are counted in 32 bits: a body holds at most 2^31 - 1 of them, and a longer one gives
// no body at all.
inline constexpr size_t kMaxBodyLength = 0x7FFFFFFF;

// Capacity of the raw header text in bytes, its terminating zero included.
inline constexpr int kRawHeaderCapacity = 5000;

// Waiting limits: how long a connection may take, and how long a transfer may go without
// receiving a byte. Mirrors the platform's defaults of 60 and 30 seconds.
struct TransferTimeouts {
  std::chrono::seconds connect{60};
  std::chrono::seconds stall{30};
};

// The waiting limits transfers keep to: TransferTimeouts{} unless a test has set others.
TransferTimeouts CurrentTransferTimeouts();

// Replaces the waiting limits of later transfers; for tests, which cannot wait 30 seconds.
void SetTransferTimeoutsForTesting(TransferTimeouts timeouts);

// Where one hop of a request goes.
struct HopTarget {
  bool https = false;
  std::string host;    // lower case, without port
  int port = 80;       // 1 to 65535
  std::string target;  // the request target, sent exactly as it stands
};

struct TransferRequest {
  HopTarget first;
  std::string verb;                      // "GET", "POST" or "HEAD"
  std::optional<std::string> body = {};  // sent with POST and HEAD; never with GET
  std::string agent;                     // the User-Agent unless a header line names one
  // Sent in order, each unchanged; Cookie and Authorization lines only to the first hop's
  // origin (scheme, host and port).
  std::vector<std::string> headerLines;
  std::string proxy;           // the proxy's host:port; empty for a direct connection
  bool proxyForHttps = false;  // false: https hops bypass the proxy
  bool followRedirects = true;
  bool useCookieStore = true;  // read and write the process-wide store
};

struct TransferResult {
  // The final response's status line and header lines, each ended by CR LF; absent when no
  // response arrived (refused, unresolvable, timed out before an answer, too many redirects,
  // an option libcurl would not take).
  std::optional<std::string> headers;
  // The final response's body; empty unless it arrived whole, in no transfer coding but
  // chunked, and within kMaxBodyLength bytes and the memory at hand.
  std::string body;
};

// The handles of one request: a libcurl easy handle, or WinInet's. Opening them never sends
// anything.
class Transfer {
 public:
  Transfer();
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // False when the HTTP stack could not be set up; Run must not be called then.
  bool IsOpen() const;

  // Sends the request, following redirects unless told not to, and reads the final answer.
  // A redirect from https to plain http is not followed: it is the final answer. More than
  // kMaxRedirects redirects is a loop, and the request fails as if no answer came.
  TransferResult Run(const TransferRequest& request);

  static constexpr int kMaxRedirects = 30;

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
};

}  // namespace zerulin
