// WebAccess over libcurl where it has rules of its own: the bounds of its cookie store, the
// options libcurl refuses, and hostile services, each run in a child process bounded in memory
// and time.
#include "http/web_access.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "http/curl/cookie_store.h"
#include "http/transfer.h"
#include "tests/support/codings.h"
#include "tests/support/printers.h"
#include "tests/support/raw_server.h"
#include "text/bytes.h"

namespace zerulin {
namespace {

using loopback::Chunked;
using loopback::Gzip;
using loopback::RawServer;

constexpr char kOk[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";

std::string RequestPath(const std::string& request) {
  const size_t start = request.find(' ') + 1;
  return request.substr(start, request.find(' ', start) - start);
}

class CurlWebAccessTest : public ::testing::Test {
 protected:
  void SetUp() override { cookie_store::ClearForTesting(); }
};

TEST_F(CurlWebAccessTest, StoreKeepsTheNewest50CookiesOfAHost) {
  RawServer server([](const std::string& request) -> RawServer::Reply {
    const std::string path = RequestPath(request);
    if (!path.starts_with("/set/")) return {kOk};
    const std::string n = path.substr(5);
    return {"HTTP/1.1 200 OK\r\nSet-Cookie: c" + n + "=" + n +
            "; Path=/\r\nContent-Length: 0\r\n\r\n"};
  });
  for (int n = 10; n < 70; ++n) WebAccess(server.Url("/set/" + std::to_string(n)));
  WebAccess(server.Url("/echo"));
  const std::string echo = server.Requests().back();
  const size_t line = echo.find("\r\nCookie: ") + 10;
  std::vector<std::string> sent;
  std::istringstream cookies(echo.substr(line, echo.find("\r\n", line) - line));
  for (std::string cookie; std::getline(cookies >> std::ws, cookie, ';');) sent.push_back(cookie);
  std::sort(sent.begin(), sent.end());
  std::vector<std::string> newest;
  for (int n = 20; n < 70; ++n) newest.push_back("c" + std::to_string(n) + "=" + std::to_string(n));
  EXPECT_EQ(sent, newest);
}

TEST_F(CurlWebAccessTest, AnOptionLibcurlRefusesKeepsTheRequestFromGoingOut) {
  RawServer server(kOk);
  Text raw;
  EXPECT_EQ(WebAccess(server.Url("/"), {.rawHeaders = &raw,
                                        .proxy = Text("127.0.0.1:1" + std::string(9 << 20, '1'))}),
            Bytes(""));
  EXPECT_EQ(raw, BlankText(kRawHeaderCapacity));
  EXPECT_TRUE(server.Requests().empty());
}

// A sanitizer's shadow memory does not fit under a memory limit.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kMemoryCanBeLimited = false;
#else
constexpr bool kMemoryCanBeLimited = true;
#endif
#elif defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kMemoryCanBeLimited = false;
#else
constexpr bool kMemoryCanBeLimited = true;
#endif

// Lets this process's data memory grow by `headroom` bytes at most from now on.
void LimitDataMemory(size_t headroom) {
  std::ifstream status("/proc/self/status");
  size_t kilobytes = 0;
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmData:")) kilobytes = std::stoul(line.substr(7));
  }
  const rlimit limit{kilobytes * 1024 + headroom, kilobytes * 1024 + headroom};
  if (kilobytes == 0 || setrlimit(RLIMIT_DATA, &limit) != 0) {
    std::fprintf(stderr, "cannot limit the memory\n");
    std::_Exit(2);
  }
}

struct HostileService {
  std::string does;
  // Makes the server's answers; runs before the bounds apply, so it may take memory.
  std::function<RawServer::Responder()> answers;
  int method;
  // What WebAccess must give.
  std::string body;
  std::string raw;
  // Bounds: time in seconds, and whether only the memory limit ends the request (without it
  // the row cannot run).
  unsigned seconds;
  bool endsByMemory = false;
};

// Sends one request to a server that does what `service` says, in a process whose data memory
// may grow by 64 MB and which SIGALRM ends after the time bound; exits 0 when the request gave
// what it must.
[[noreturn]] void RunBounded(const HostileService& service) {
  RawServer server(service.answers());
  if (kMemoryCanBeLimited) LimitDataMemory(size_t{64} << 20);
  alarm(service.seconds);
  Text raw;
  const Bytes body = WebAccess(
      server.Url("/"), {.method = service.method, .postText = Text("qq=1"), .rawHeaders = &raw});
  const bool given = body == Bytes(service.body) && raw == Text(service.raw);
  if (!given) {
    std::fprintf(stderr, "body of %zu bytes: %.100s\nraw headers: %.300s\n", body.view().size(),
                 std::string(body.view()).c_str(), raw.str().c_str());
  }
  std::_Exit(given ? 0 : 1);
}

RawServer::Responder Always(RawServer::Reply reply) {
  return [reply = std::move(reply)](const std::string&) { return reply; };
}

// Each row runs in a child process of its own, bounded in memory and time, so that a service
// that would take all the memory or never let go fails its row instead of the machine.
TEST_F(CurlWebAccessTest, HostileServicesEndWithinBounds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string xs(1 << 16, 'x');
  std::string oneByteChunks;
  while (oneByteChunks.size() < xs.size()) oneByteChunks += "1\r\nx\r\n";
  std::string pad;
  while (pad.size() < xs.size()) pad += "X-Pad: 0123456789abcdef\r\n";
  const std::string page = "<html>" + std::string(3000, 'p') + "</html>";

  const HostileService services[] = {
      {"sends an endless body",
       [&] {
         return Always({"HTTP/1.1 200 OK\r\n\r\n", {}, xs});
       },
       kGet, "", "HTTP/1.1 200 OK\r\n", 30, true},
      {"sends endless chunks of one byte",
       [&] {
         return Always(
             {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", {}, oneByteChunks});
       },
       kGet, "", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n", 60, true},
      {"answers the form post with an endless body",
       [&] {
         return Always({"HTTP/1.1 200 OK\r\n\r\n", {}, xs});
       },
       kPost, "", "HTTP/1.1 200 OK\r\n", 30, true},
      {"announces a body past 2^31 - 1 bytes",
       [&] {
         return Always({"HTTP/1.1 200 OK\r\nContent-Length: 2147483648\r\n\r\n", {}, xs});
       },
       kGet, "", "HTTP/1.1 200 OK\r\nContent-Length: 2147483648\r\n", 10},
      {"redirects with an endless body",
       [&] {
         return [&](const std::string& request) -> RawServer::Reply {
           if (RequestPath(request) == "/final") return {kOk};
           return {"HTTP/1.1 302 Found\r\nLocation: /final\r\n\r\n", {}, xs};
         };
       },
       kGet, "ok", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n", 10},
      {"closes each connection when the next request comes, over every redirect allowed",
       [] {
         return [](const std::string& request) -> RawServer::Reply {
           const std::string path = RequestPath(request);
           const int hop = path == "/" ? 0 : std::stoi(path.substr(1));
           if (hop == Transfer::kMaxRedirects) return {kOk};
           return {"HTTP/1.1 302 Found\r\nLocation: /" + std::to_string(hop + 1) +
                       "\r\nContent-Length: 0\r\n\r\n",
                   RawServer::Then::kCloseAtNextRequest};
         };
       },
       kGet, "ok", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n", 20},
      {"unpacks 128 kB into 128 MB with a gzip transfer coding",
       [] {
         return Always({"HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n" +
                        Chunked(Gzip(std::string(1 << 20, '\0'), 128), 1 << 16)});
       },
       kGet, "", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n", 10},
      // A content coding is the page's own business: its bytes are the body.
      {"sends a page with a gzip content coding",
       [&] { return Always({"HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n" + Gzip(page)}); },
       kGet, Gzip(page), "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n", 10},
      // libcurl bounds these two itself.
      {"sends endless header lines",
       [&] {
         return Always({"HTTP/1.1 200 OK\r\n", {}, pad});
       },
       kGet, "", BlankText(kRawHeaderCapacity).str(), 10},
      {"sends endless interim answers",
       [] {
         return Always({"", {}, "HTTP/1.1 100 Continue\r\n\r\n"});
       },
       kGet, "", BlankText(kRawHeaderCapacity).str(), 10},
  };
  for (const HostileService& service : services) {
    SCOPED_TRACE(service.does);
    if (service.endsByMemory && !kMemoryCanBeLimited) continue;
    EXPECT_EXIT(RunBounded(service), ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
}  // namespace zerulin
