// WinInet writes nothing of a request to disk: no cache entry, no cookie file, no temporary
// file, looked for in the real folders of the Wine prefix the test runs in.
#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "http/web_access.h"
#include "tests/http/transfer_backend.h"
#include "tests/support/printers.h"
#include "tests/support/raw_server.h"
#include "tests/support/win/profile_search.h"

namespace zerulin {
namespace {

using loopback::RawServer;

// A text no file of the prefix holds before this test process makes it.
std::string Marker() {
  return "zerulin" + std::to_string(GetCurrentProcessId()) + "x" + std::to_string(GetTickCount64());
}

std::string RequestPath(const std::string& request) {
  const size_t start = request.find(' ') + 1;
  return request.substr(start, request.find(' ', start) - start);
}

// A service whose answers a cache would keep and whose cookies last for years, HttpOnly or
// not, set by an answer and by a redirect; its pages and cookie names hold `marker`.
RawServer::Reply Answer(const std::string& marker, const std::string& request) {
  const std::string lasting = "; Expires=Fri, 01 Jan 2100 00:00:00 GMT; Path=/\r\n";
  const std::string path = RequestPath(request);
  if (path == "/login") {
    return {"HTTP/1.1 200 OK\r\nSet-Cookie: " + marker + "a=1" + lasting + "Set-Cookie: " + marker +
            "b=2; HttpOnly" + lasting + "Cache-Control: max-age=86400\r\n" +
            "Content-Length: " + std::to_string(marker.size()) + "\r\n\r\n" + marker};
  }
  if (path == "/moved") {
    return {"HTTP/1.1 302 Found\r\nLocation: /page\r\nSet-Cookie: " + marker +
            "c=3; Max-Age=99999" + "\r\nContent-Length: 0\r\n\r\n"};
  }
  const std::string page = "<td>" + marker + "</td>";
  return {
      "HTTP/1.1 200 OK\r\nCache-Control: max-age=86400\r\nLast-Modified: Thu, 01 Jan 2026 "
      "00:00:00 GMT\r\nContent-Length: " +
      std::to_string(page.size()) + "\r\n\r\n" + page};
}

TEST(NothingOnDiskTest, RequestsLeaveNoCacheEntryCookieOrTemporaryFile) {
  ForgetStoredCookies();
  const std::string marker = Marker();
  RawServer server([&](const std::string& request) { return Answer(marker, request); });
  WebAccess(server.Url("/login"), {.method = kPost, .postText = Text("qq=1")});
  WebAccess(server.Url("/login"), {.method = kHead, .postText = Text("qq=1")});
  const Bytes page = WebAccess(server.Url("/moved"));
  EXPECT_EQ(page, Bytes("<td>" + marker + "</td>"));

  // The cookies were kept, for this process only: they went with the requests after them.
  const std::vector<std::string> requests = server.Requests();
  ASSERT_EQ(requests.size(), 4u);
  const std::string cookies =
      "\r\nCookie: " + marker + "a=1; " + marker + "b=2; " + marker + "c=3\r\n";
  EXPECT_NE(requests.back().find(cookies), std::string::npos) << requests.back();

  EXPECT_EQ(UserFilesHolding(marker), std::set<std::string>());
  EXPECT_EQ(UserFilesHolding(server.Host()), std::set<std::string>());
}

}  // namespace
}  // namespace zerulin
