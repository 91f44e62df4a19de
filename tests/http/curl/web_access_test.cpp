/*
 * Drives WebAccess against loopback servers. RawServer records each request's exact bytes and
 * answers with scripted replies, HttplibServer serves real routes, and Wire rebuilds the bytes a
 * request should carry so tests compare whole requests. WebAccessTest resets the shared cookie
 * store, transfer timeouts and trusted certificates before each test, since all three are
 * process-wide. The tests cover the header block written back, cookies from the store or from the
 * caller's text, redirects, raw header capture, failures before and after sending, and time and
 * memory bounds against misbehaving servers.
 */
#include "http/web_access.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "http/curl/cookie_store.h"
#include "http/transfer.h"
#include "tests/support/codings.h"
#include "tests/support/httplib_server.h"
#include "tests/support/printers.h"
#include "tests/support/raw_server.h"
#include "text/bytes.h"

namespace zerulin {
namespace {

using loopback::Chunked;
using loopback::Gzip;
using loopback::HttplibServer;
using loopback::RawServer;
using namespace std::chrono_literals;

// The agent line sent when the caller's block gives no agent; Wire's default expects it.
constexpr char kAgent[] = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";
// A complete minimal answer whose body is the two bytes "ok", so a successful call returns
// Bytes("ok").
constexpr char kOk[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";

// The four lines WebAccess adds to an empty block, in this order, joined by CR LF with none after
// the last. Referer is the request URL itself, fragment included.
std::string DefaultBlock(const std::string& url) {
  return "Accept: */*\r\nReferer: " + url +
         "\r\nAccept-Language: zh-cn\r\nContent-Type: application/x-www-form-urlencoded";
}

// The exact bytes of a request as the server should receive them: the request line, Host,
// the agent line (if any), the header block, then `tail` (lines ended by CR LF) and the body.
std::string Wire(const std::string& requestLine, int port, const std::string& block,
                 const std::string& agentLine = std::string("User-Agent: ") + kAgent,
                 const std::string& tail = "", const std::string& body = "") {
  // Host always carries the port, since every test server listens on a chosen port of 127.0.0.1.
  std::string wire = requestLine + "\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n";
  if (!agentLine.empty()) wire += agentLine + "\r\n";
  // The CR LF after the block ends its last line. The tail brings its own line ends, and the next
  // CR LF is the blank line before the body. For example, the tail "Content-Length: 3\r\n" with
  // body "abc" ends "...\r\nContent-Length: 3\r\n\r\nabc".
  return wire + block + "\r\n" + tail + "\r\n" + body;
}

// The second word of the request line. For example, "GET /a?b HTTP/1.1" gives "/a?b", query
// included.
std::string RequestPath(const std::string& request) {
  const size_t start = request.find(' ') + 1;
  return request.substr(start, request.find(' ', start) - start);
}

// The in/out arguments of a POST of "q=1" with a cookie text, each starting from a value that
// shows whether WebAccess wrote it.
struct OutArguments {
  explicit OutArguments(Text cookieText) : cookies(std::move(cookieText)) {}

  // Starting values WebAccess would not produce itself, so a test can tell a written argument from
  // one left alone.
  Text headers = "X: 1";
  Text raw = "old";
  Text returned = "old";
  Text cookies;
  // Starts empty. After a request goes out it holds the bytes posted ("q=1"), and when nothing is
  // sent it stays empty.
  Bytes postBytes;

  // Always a POST of "q=1" with every in/out pointer given, so one call shows what each argument
  // becomes.
  Bytes Post(const std::string& url) {
    return WebAccess(url, {.method = 1,
                           .postText = Text("q=1"),
                           .cookieText = &cookies,
                           .returnedCookies = &returned,
                           .extraHeaders = &headers,
                           .rawHeaders = &raw,
                           .postBytes = &postBytes});
  }
};

class WebAccessTest : public ::testing::Test {
 protected:
  // Reset with empty arguments so one test's cookies, shortened timeouts or trusted certificate
  // cannot reach the next.
  void SetUp() override {
    cookie_store::ClearForTesting();
    SetTransferTimeoutsForTesting({});
    SetTrustedCertificatesForTesting({});
  }
};

TEST_F(WebAccessTest, DefaultBlockIsSentAndWrittenBack) {
  const std::optional<int> methods[] = {std::nullopt, 0, 5, -1};  // all of them GET
  for (const std::optional<int>& method : methods) {
    // The absent method shows as 99 in the trace.
    SCOPED_TRACE(method.value_or(99));
    RawServer server(kOk);
    const std::string url = server.Url("/p/Q?r=1#f");
    Text headers;
    EXPECT_EQ(WebAccess(url, {.method = method, .extraHeaders = &headers}), Bytes("ok"));
    // WebAccess writes back the block it sent. Starting from an empty block, that is the full
    // default block.
    EXPECT_EQ(headers, Text(DefaultBlock(url)));
    ASSERT_EQ(server.Requests().size(), 1u);
    // The fragment "#f" stays in the request line exactly as the URL gives it.
    EXPECT_EQ(server.Requests()[0],
              Wire("GET /p/Q?r=1#f HTTP/1.1", server.port(), DefaultBlock(url)));
  }
}

// The port ends where the host part does, at "/", "?" or "#"; the path is what the URL's
// dissection reads after the host: "/" when no "/" follows it, the query and fragment left out.
TEST_F(WebAccessTest, PortEndsWhereTheHostPartEnds) {
  const struct {
    std::string rest;  // after "http://127.0.0.1:" and the port
    std::string target;
  } cases[] = {
      {"?q=1", "/"}, {"#f", "/"}, {"?q=a:b#c:d", "/"}, {"?q=1/x", "/x"}, {"/p?q=1", "/p?q=1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rest);
    RawServer server(kOk);
    // Url("") is the address without a path, so each case's rest follows the port directly. The
    // port stops at "?" or "#", yet the path begins at the first "/" after that, so "?q=1/x"
    // yields "/x" and drops the query before it.
    const std::string url = server.Url("") + c.rest;
    EXPECT_EQ(WebAccess(url), Bytes("ok"));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0],
              Wire("GET " + c.target + " HTTP/1.1", server.port(), DefaultBlock(url)));
  }
}

TEST_F(WebAccessTest, CallerBlocksGetOnlyTheDefaultLinesTheyLack) {
  const struct {
    std::string block;
    std::string (*expected)(const std::string& url);
  } cases[] = {
      {"accept: text/html",  // the presence tests are case-sensitive
       [](const std::string& url) { return "accept: text/html\r\n" + DefaultBlock(url); }},
      {"Accept: text/html",
       [](const std::string& url) {
         return "Accept: text/html\r\nReferer: " + url +
                "\r\nAccept-Language: zh-cn\r\nContent-Type: application/x-www-form-urlencoded";
       }},
      {"X-Accept: 1",  // holds "Accept:", so no Accept line goes out at all
       [](const std::string& url) {
         return "X-Accept: 1\r\nReferer: " + url +
                "\r\nAccept-Language: zh-cn\r\nContent-Type: application/x-www-form-urlencoded";
       }},
      {"Referer: http://r/",
       [](const std::string&) {
         return std::string(
             "Referer: http://r/\r\nAccept: */*\r\nAccept-Language: zh-cn"
             "\r\nContent-Type: application/x-www-form-urlencoded");
       }},
      {"referer: http://r/",
       [](const std::string& url) { return "referer: http://r/\r\n" + DefaultBlock(url); }},
      {"Accept-Language: en\r\nContent-Type: text/plain",
       [](const std::string& url) {
         return "Accept-Language: en\r\nContent-Type: text/plain\r\nAccept: */*\r\nReferer: " + url;
       }},
      {"content-type: text/plain\r\nX-Empty:",  // an empty value goes out as it stands
       [](const std::string& url) {
         return "content-type: text/plain\r\nX-Empty:\r\n" + DefaultBlock(url);
       }},
  };
  // Default lines the block lacks are appended after the caller's lines, in the default order. The
  // text written back and the block on the wire must be identical.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.block);
    RawServer server(kOk);
    const std::string url = server.Url("/");
    Text headers = c.block;
    WebAccess(url, {.extraHeaders = &headers});
    EXPECT_EQ(headers, Text(c.expected(url)));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0], Wire("GET / HTTP/1.1", server.port(), c.expected(url)));
  }
}

TEST_F(WebAccessTest, AgentStringComesFromTheBlock) {
  const struct {
    std::string block;
    std::string agentLine;  // what goes out beside the block
  } cases[] = {
      // Between "User-Agent:" and CR LF; the block's own line is no User-Agent header.
      {"X-User-Agent: Z\r\nA: b", "User-Agent: Z"},
      // Found only ignoring case, so the value after the first colon.
      {"x-user-agent: Y", "User-Agent: Y"},
      // The same from another line, cut at the line break so that it stays one line.
      {"Accept: y\r\nx-user-agent: Y", "User-Agent: y"},
      // A real User-Agent line in the block is the one header of that name sent.
      {"user-agent: X", ""},
      {"User-Agent: X\r\nAccept: y", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.block);
    RawServer server(kOk);
    const std::string url = server.Url("/");
    Text headers = c.block;
    WebAccess(url, {.extraHeaders = &headers});
    ASSERT_EQ(server.Requests().size(), 1u);
    // The block is sent and written back unchanged here. An empty agentLine tells Wire to add no
    // separate agent line.
    EXPECT_EQ(server.Requests()[0],
              Wire("GET / HTTP/1.1", server.port(), headers.str(), c.agentLine));
  }
}

TEST_F(WebAccessTest, CookieTextAddsACookieLineOnlyWhenNotEmpty) {
  // Each literal is copied into its own string for the trace and for the expected Cookie line.
  for (const std::string cookies : {"a=1", ""}) {
    SCOPED_TRACE(cookies);
    RawServer server(kOk);
    const std::string url = server.Url("/");
    Text cookieText = cookies;
    WebAccess(url, {.cookieText = &cookieText});
    // An empty cookie text adds no Cookie line at all, not even an empty one.
    const std::string cookieLine = cookies.empty() ? "" : "\r\nCookie: " + cookies;
    EXPECT_EQ(server.Requests().at(0),
              Wire("GET / HTTP/1.1", server.port(), DefaultBlock(url) + cookieLine));
  }
}

TEST_F(WebAccessTest, BodiesOfGetPostAndHead) {
  const std::string big(3000, 'b');  // past the size at which libcurl would ask to continue
  const struct {
    std::string name;
    int method;
    std::optional<Text> postText;
    Bytes postBytes;
    std::string verb;
    std::string sent;  // the body on the wire
    Bytes postBytesAfter;
  } cases[] = {
      {"GET sends neither", 0, Text("qq=1"), Bytes("keep"), "GET", "", Bytes("keep")},
      {"POST sends the post text", 1, Text("qq=12345"), Bytes(""), "POST", "qq=12345",
       Bytes("qq=12345")},
      {"POST bytes win", 1, Text("ignored"), Bytes(std::string("a\0b", 3)), "POST",
       std::string("a\0b", 3), Bytes(std::string("a\0b", 3))},
      {"POST of nothing", 1, std::nullopt, Bytes(""), "POST", "", Bytes("")},
      {"POST of a big body", 1, Text(big), Bytes(""), "POST", big, Bytes(big)},
      {"HEAD with a body", 2, Text("x=1"), Bytes(""), "HEAD", "x=1", Bytes("x=1")},
      {"HEAD of nothing", 2, std::nullopt, Bytes(""), "HEAD", "", Bytes("")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawServer server(kOk);
    const std::string url = server.Url("/f");
    Bytes postBytes = c.postBytes;
    // postBytes is an in/out argument. A non-empty value wins over postText, and afterwards it
    // holds the body actually sent (GET leaves it as it was).
    const Bytes body =
        WebAccess(url, {.method = c.method, .postText = c.postText, .postBytes = &postBytes});
    // The HEAD answer gives no body although kOk carries "ok".
    EXPECT_EQ(body, Bytes(c.verb == "HEAD" ? "" : "ok"));
    EXPECT_EQ(postBytes, c.postBytesAfter);
    // A POST always announces its length, a HEAD only when it carries a body.
    const bool announced = c.verb == "POST" || !c.sent.empty();
    const std::string length =
        announced ? "Content-Length: " + std::to_string(c.sent.size()) + "\r\n" : "";
    // The length line goes in the tail, after the agent line and the block.
    EXPECT_EQ(server.Requests().at(0),
              Wire(c.verb + " /f HTTP/1.1", server.port(), DefaultBlock(url),
                   std::string("User-Agent: ") + kAgent, length, c.sent));
  }
}

TEST_F(WebAccessTest, HeadWithABodyReturnsAtTheEndOfTheHeaders) {
  // A kept-alive connection that announces a length but sends no body, as a HEAD answer does.
  RawServer server("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n", RawServer::Then::kStall);
  // Raw headers hold the status and header lines, each ended by CR LF, without the blank line that
  // closes them.
  Text raw;
  const auto start = std::chrono::steady_clock::now();
  const Bytes body =
      WebAccess(server.Url("/"), {.method = 2, .postText = Text("x=1"), .rawHeaders = &raw});
  // Waiting for the 100 bytes would last until the 30-second stall limit.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  EXPECT_EQ(body, Bytes(""));
  // The announced length stays in the raw headers although no body was read.
  EXPECT_EQ(raw, Text("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n"));
}

TEST_F(WebAccessTest, CookiesSetInAnswerToThePostGoWithTheGet) {
  // The GET handler runs on a server thread, so the value it records is guarded for the read at
  // the end.
  std::mutex mutex;
  std::string cookieOfTheGet;
  HttplibServer server([&](httplib::Server& routes) {
    routes.Post("/index/ajax_lol.html",
                [](const httplib::Request& request, httplib::Response& response) {
                  // The cookie's value is the post body after "qq=": posting "qq=12345" sets
                  // sid=12345.
                  response.set_header("Set-Cookie", "sid=" + request.body.substr(3) + "; Path=/");
                  response.set_content("{}", "application/json");
                });
    routes.Get("/12345.html", [&](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex);
      cookieOfTheGet = request.get_header_value("Cookie");
      response.set_content("<table></table>", "text/html");
    });
  });
  // No cookie argument here, so the Set-Cookie of the answer lands in the shared store, and the
  // next GET to the same host carries it.
  WebAccess(server.Url("/index/ajax_lol.html"), {.method = 1, .postText = Text("qq=12345")});
  EXPECT_EQ(WebAccess(server.Url("/12345.html")), Bytes("<table></table>"));
  std::lock_guard lock(mutex);
  EXPECT_EQ(cookieOfTheGet, "sid=12345");
}

TEST_F(WebAccessTest, CookieArgumentReplacesTheStore) {
  RawServer server([](const std::string& request) -> RawServer::Reply {
    if (RequestPath(request) == "/fill") {
      return {"HTTP/1.1 200 OK\r\nSet-Cookie: stored=1; path=/\r\nContent-Length: 0\r\n\r\n"};
    }
    return {
        "HTTP/1.1 200 OK\r\nSet-Cookie: b=3; path=/\r\nSet-Cookie: c=deleted\r\n"
        "Set-Cookie: d = 4\r\nContent-Length: 0\r\n\r\n"};
  });
  // Request 0 of the four the server records.
  WebAccess(server.Url("/fill"));  // the store now holds stored=1

  Text cookieText = "a=1; b=2; c=5";
  Text returned = "old";
  WebAccess(server.Url("/own"), {.cookieText = &cookieText, .returnedCookies = &returned});
  // New cookies come first, then old ones with other names. c=deleted removes both c=5 and itself,
  // "d = 4" loses its spaces, a=1 stays, and b=2 gives way to b=3.
  EXPECT_EQ(cookieText, Text("b=3; d=4; a=1"));
  // The returned cookies are the received list as the merge rewrites it: joined by ";" with no
  // space.
  EXPECT_EQ(returned, Text("b=3;c=deleted;d=4"));

  Text empty;
  WebAccess(server.Url("/own"), {.cookieText = &empty});
  // Even an empty cookie text takes the merged result, and since it was empty the request carried
  // no Cookie line.
  EXPECT_EQ(empty, Text("b=3; d=4"));

  WebAccess(server.Url("/again"));  // the store saw none of the cookie-argument requests
  const std::vector<std::string> requests = server.Requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[1], Wire("GET /own HTTP/1.1", server.port(),
                              DefaultBlock(server.Url("/own")) + "\r\nCookie: a=1; b=2; c=5"));
  EXPECT_EQ(requests[2],
            Wire("GET /own HTTP/1.1", server.port(), DefaultBlock(server.Url("/own"))));
  // Only the cookie from /fill is sent: b and d, received under a cookie argument, never reached
  // the store.
  EXPECT_EQ(requests[3],
            Wire("GET /again HTTP/1.1", server.port(), DefaultBlock(server.Url("/again")),
                 std::string("User-Agent: ") + kAgent + "\r\nCookie: stored=1"));
}

TEST_F(WebAccessTest, SetCookieInAnyCaseIsRewrittenAndCollected) {
  RawServer server(
      "HTTP/1.1 200 OK\r\nset-cookie: a=1; path=/\r\nSET-COOKIE: b=2\r\nContent-Length: "
      "2\r\n\r\nok");
  Text raw, returned;
  WebAccess(server.Url("/"), {.returnedCookies = &returned, .rawHeaders = &raw});
  // Every casing of the header name is rewritten to "Set-Cookie" in the raw headers.
  EXPECT_EQ(raw, Text("HTTP/1.1 200 OK\r\nSet-Cookie: a=1; path=/\r\nSet-Cookie: "
                      "b=2\r\nContent-Length: 2\r\n"));
  // With no cookie argument the collected cookies come back joined by "; ", not by the ";" a merge
  // leaves.
  EXPECT_EQ(returned, Text("a=1; b=2"));

  RawServer plain(kOk);
  // The same out texts are reused: both are overwritten, and an answer without cookies empties
  // returned.
  WebAccess(plain.Url("/"), {.returnedCookies = &returned, .rawHeaders = &raw});
  EXPECT_EQ(raw, Text("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n"));
  EXPECT_EQ(returned, Text(""));
}

TEST_F(WebAccessTest, StoredCookiesGoWhereTheirPathLeads) {
  RawServer server([](const std::string& request) -> RawServer::Reply {
    if (RequestPath(request) == "/a/set") {
      return {"HTTP/1.1 200 OK\r\nSet-Cookie: p=1; Path=/a\r\nContent-Length: 0\r\n\r\n"};
    }
    if (RequestPath(request) == "/dir/set?to=/x/y") {  // no Path: the cookie is for /dir
      return {"HTTP/1.1 200 OK\r\nSet-Cookie: d=1\r\nContent-Length: 0\r\n\r\n"};
    }
    return {kOk};
  });
  WebAccess(server.Url("/a/set"));
  WebAccess(server.Url("/dir/set?to=/x/y"));
  // p=1 has Path=/a, so it matches /a and anything below it but not /ab or /A/y. Path matching is
  // case-sensitive and stops at segment boundaries. d=1 takes "/dir" from the request path; the
  // "/" inside its query does not count. The last case sends non-ASCII bytes and a space
  // unchanged.
  const struct {
    std::string path;
    std::string cookies;  // the Cookie line's value; empty for none
  } cases[] = {
      {"/a/y?z=1#f", "p=1"}, {"/a", "p=1"},     {"/a/", "p=1"},  {"/ab", ""},
      {"/A/y", ""},          {"/dir/x", "d=1"}, {"/dir", "d=1"}, {"/dirx", ""},
      {"/x/y", ""},          {"/other", ""},    {"/", ""},       {"/a/\xD6\xD0 x", "p=1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string url = server.Url(c.path);
    WebAccess(url);
    const std::string cookieLine = c.cookies.empty() ? "" : "\r\nCookie: " + c.cookies;
    // The request line carries the path exactly as given, fragment included.
    EXPECT_EQ(server.Requests().back(),
              Wire("GET " + c.path + " HTTP/1.1", server.port(), DefaultBlock(url),
                   std::string("User-Agent: ") + kAgent + cookieLine));
  }
}

// Sets c10 to c69 one per request, 60 in all. The echo request must carry exactly the 50 newest,
// c20 to c69.
TEST_F(WebAccessTest, StoreKeepsTheNewest50CookiesOfAHost) {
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
  // Adding 10 skips "\r\nCookie: " to reach the start of the value.
  const size_t line = echo.find("\r\nCookie: ") + 10;
  std::vector<std::string> sent;
  std::istringstream cookies(echo.substr(line, echo.find("\r\n", line) - line));
  // Splits the value on ";" after skipping the space before each cookie.
  for (std::string cookie; std::getline(cookies >> std::ws, cookie, ';');) sent.push_back(cookie);
  std::sort(sent.begin(), sent.end());
  std::vector<std::string> newest;
  for (int n = 20; n < 70; ++n) newest.push_back("c" + std::to_string(n) + "=" + std::to_string(n));
  EXPECT_EQ(sent, newest);
}

// Only the final answer counts. Lines ended by LF alone are rewritten to CR LF, interim answers
// and trailers are left out, and the cookie is still collected.
TEST_F(WebAccessTest, RawHeadersAreTheFinalAnswersLinesEndedByCrLf) {
  const struct {
    std::string name;
    std::string reply;
    std::string raw;
  } cases[] = {
      {"lines ended by LF alone", "HTTP/1.1 200 OK\nSet-Cookie: a=1\nContent-Length: 2\n\nok",
       "HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nContent-Length: 2\r\n"},
      {"an interim answer first",
       "HTTP/1.1 100 Continue\r\nX-Interim: 1\r\n\r\n"
       "HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nContent-Length: 2\r\n\r\nok",
       "HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nContent-Length: 2\r\n"},
      {"trailers after a chunked body",
       "HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nTransfer-Encoding: chunked\r\n\r\n"
       "2\r\nok\r\n0\r\nX-Trailer: 1\r\n\r\n",
       "HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nTransfer-Encoding: chunked\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawServer server(c.reply);
    Text raw, returned;
    EXPECT_EQ(WebAccess(server.Url("/"), {.returnedCookies = &returned, .rawHeaders = &raw}),
              Bytes("ok"));
    EXPECT_EQ(raw, Text(c.raw));
    EXPECT_EQ(returned, Text("a=1"));
  }
}

TEST_F(WebAccessTest, RedirectsAreFollowedUnlessToldNot) {
  RawServer server([](const std::string& request) -> RawServer::Reply {
    if (RequestPath(request) == "/start") {
      return {
          "HTTP/1.1 302 Found\r\nLocation: /final?x=1\r\nSet-Cookie: hop=1\r\n"
          "Content-Length: 5\r\n\r\nmoved"};
    }
    return {"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\ndone"};
  });
  const std::string url = server.Url("/start");
  Text raw;
  EXPECT_EQ(WebAccess(url, {.method = 1, .postText = Text("a=1"), .rawHeaders = &raw}),
            Bytes("done"));
  // After a followed redirect, the raw headers are the final answer's, not the 302's.
  EXPECT_EQ(raw, Text("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n"));
  // The POST answered by 302 goes on as a GET without body, with the same header block and
  // the cookie the 302 set.
  std::vector<std::string> requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1], Wire("GET /final?x=1 HTTP/1.1", server.port(), DefaultBlock(url),
                              std::string("User-Agent: ") + kAgent + "\r\nCookie: hop=1"));

  // With noRedirect the 302's own body and headers come back, and exactly one more request reaches
  // the server, three in all.
  EXPECT_EQ(WebAccess(url, {.rawHeaders = &raw, .noRedirect = true}), Bytes("moved"));
  EXPECT_EQ(raw, Text("HTTP/1.1 302 Found\r\nLocation: /final?x=1\r\nSet-Cookie: hop=1\r\n"
                      "Content-Length: 5\r\n"));
  EXPECT_EQ(server.Requests().size(), 3u);
}

TEST_F(WebAccessTest, RedirectedRequestsGoWhereTheLocationSays) {
  const struct {
    int status;
    std::string location;  // "@" stands for another server's address
    int method;
    std::string secondRequest;  // request line, then "+" and the body when one is sent
  } cases[] = {
      {302, "next", 1, "GET /dir/next"},  // relative to /dir/page; a POST becomes a GET
      {307, "/keep?q=1", 1, "POST /keep?q=1+a=1"},
      {308, "/keep", 2, "HEAD /keep+a=1"},
      {303, "/see", 2, "HEAD /see"},  // the body is dropped, the HEAD stays
      {301, "@/abs?q", 0, "GET /abs?q"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    RawServer elsewhere(kOk);
    // "@" cases point at the other server's full address, so the second request is found among its
    // requests.
    const std::string location =
        c.location.starts_with("@") ? elsewhere.Url(c.location.substr(1)) : c.location;
    RawServer server([&](const std::string& request) -> RawServer::Reply {
      if (RequestPath(request) != "/dir/page") return {kOk};
      return {"HTTP/1.1 " + std::to_string(c.status) + " R\r\nLocation: " + location +
              "\r\nContent-Length: 0\r\n\r\n"};
    });
    WebAccess(server.Url("/dir/page"), {.method = c.method, .postText = Text("a=1")});
    std::vector<std::string> requests = server.Requests();
    for (const std::string& request : elsewhere.Requests()) requests.push_back(request);
    ASSERT_EQ(requests.size(), 2u);
    const std::string& second = requests[1];
    // The request line without the version, with "+" and the body added when one was sent, is
    // compared with the case's expectation.
    const std::string requestLine = second.substr(0, second.find(" HTTP/1.1\r\n"));
    const std::string body = second.substr(second.find("\r\n\r\n") + 4);
    EXPECT_EQ(body.empty() ? requestLine : requestLine + "+" + body, c.secondRequest);
    // A Content-Length header goes out exactly when the redirected request carries a body.
    EXPECT_EQ(second.find("Content-Length") != std::string::npos, !body.empty());
  }
}

TEST_F(WebAccessTest, RedirectLoopFailsLikeAnUnansweredRequest) {
  RawServer server("HTTP/1.1 302 Found\r\nLocation: /again\r\nContent-Length: 0\r\n\r\n");
  Text raw;
  EXPECT_EQ(WebAccess(server.Url("/"), {.rawHeaders = &raw}), Bytes(""));
  // A failed call gives an empty body and raw headers of 5000 spaces, just as when no answer came.
  EXPECT_EQ(raw, BlankText(5000));
  EXPECT_EQ(server.Requests().size(), 31u);  // the request and 30 redirects
}

TEST_F(WebAccessTest, HttpsPagesAreNotHandedOverToPlainHttp) {
  // Trusting the loopback certificate lets the TLS server's handshake succeed.
  SetTrustedCertificatesForTesting(HttplibServer::LoopbackCertificate());
  RawServer plain(kOk);
  // Declared before the routes so the /to-https handler can ask the server for its own address.
  // That handler only runs once Tls has returned and `secure` is set.
  std::unique_ptr<HttplibServer> secure;
  secure = HttplibServer::Tls([&](httplib::Server& routes) {
    routes.Get("/to-http", [&](const httplib::Request&, httplib::Response& response) {
      response.set_redirect(plain.Url("/plain"));
      response.set_content("moved", "text/plain");
    });
    routes.Get("/to-https", [&](const httplib::Request&, httplib::Response& response) {
      response.set_redirect(secure->Url("/final"));
    });
    routes.Get("/final", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("secure", "text/plain");
    });
  });
  const struct {
    std::string path;
    std::string body;
    std::string statusLine;
  } cases[] = {
      {"/to-http", "moved", "HTTP/1.1 302 Found\r\n"},  // as if redirects were not followed
      {"/to-https", "secure", "HTTP/1.1 200 OK\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Text raw;
    EXPECT_EQ(WebAccess(secure->Url(c.path), {.rawHeaders = &raw}), Bytes(c.body));
    EXPECT_TRUE(raw.view().starts_with(c.statusLine)) << raw.view();
  }
  // The redirect to plain http was never followed.
  EXPECT_TRUE(plain.Requests().empty());
}

// Redirects to whatever follows "?to=" in the request path; answers anything else with kOk.
RawServer::Reply RedirectWhereAsked(const std::string& request) {
  const std::string path = RequestPath(request);
  const size_t to = path.find("?to=");
  if (to == std::string::npos) return {kOk};
  // Everything after "?to=" becomes the Location: "/start?to=/next" answers with "Location:
  // /next".
  return {"HTTP/1.1 302 Found\r\nLocation: " + path.substr(to + 4) +
          "\r\nContent-Length: 0\r\n\r\n"};
}

TEST_F(WebAccessTest, CallersCredentialsGoOnlyToTheFirstOrigin) {
  for (const std::string where : {"same origin", "another port", "another port and back"}) {
    SCOPED_TRACE(where);
    RawServer first(RedirectWhereAsked);
    RawServer elsewhere(RedirectWhereAsked);
    // A different port counts as a different origin. The third case leaves the first origin and
    // returns to it through /bounce.
    const std::string to = where == "same origin" ? "/next"
                           : where == "another port"
                               ? elsewhere.Url("/next")
                               : elsewhere.Url("/bounce?to=") + first.Url("/back");
    Text cookies = "secret=1";
    Text headers = "Authorization: Basic dTpw";
    EXPECT_EQ(
        WebAccess(first.Url("/start?to=" + to), {.cookieText = &cookies, .extraHeaders = &headers}),
        Bytes("ok"));
    // Every request to the first server carries the caller's cookie text and Authorization line,
    // including the /back request after the return.
    for (const std::string& request : first.Requests()) {
      EXPECT_NE(request.find("\r\nAuthorization: Basic dTpw\r\n"), std::string::npos) << request;
      EXPECT_NE(request.find("\r\nCookie: secret=1\r\n"), std::string::npos) << request;
    }
    for (const std::string& request : elsewhere.Requests()) {
      EXPECT_EQ(request.find("Authorization"), std::string::npos) << request;
      EXPECT_EQ(request.find("Cookie"), std::string::npos) << request;
    }
    // Start and next make two requests, and the bounce case adds a third.
    EXPECT_EQ(first.Requests().size() + elsewhere.Requests().size(),
              where == "another port and back" ? 3u : 2u);
  }
}

TEST_F(WebAccessTest, HttpsIsSpokenOnAnyPortAndAfterARedirect) {
  RawServer secure("");  // records the TLS hello, then hangs up
  const std::string secureUrl = "https://127.0.0.1:" + std::to_string(secure.port()) + "/s";
  RawServer plain("HTTP/1.1 302 Found\r\nLocation: " + secureUrl + "\r\nContent-Length: 0\r\n\r\n");

  Text raw;
  // An https URL is spoken as TLS even on a port without a usual https number. The hang-up after
  // the hello then fails like an unanswered request.
  EXPECT_EQ(WebAccess(secureUrl, {.rawHeaders = &raw}), Bytes(""));
  EXPECT_EQ(raw, BlankText(5000));
  WebAccess(plain.Url("/"));
  // One hello from the direct request, one from the redirect out of the plain server.
  ASSERT_EQ(secure.Requests().size(), 2u);
  for (const std::string& hello : secure.Requests()) {
    ASSERT_GE(hello.size(), 2u);
    EXPECT_EQ(hello.substr(0, 2), "\x16\x03");  // a TLS handshake record
  }
}

TEST_F(WebAccessTest, RawHeadersOver5000BytesBecomeSpaces) {
  for (const size_t length : {4999u, 5000u}) {
    SCOPED_TRACE(length);
    const std::string start = "HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nContent-Length: 2\r\nX-Pad: ";
    // `lines` is the whole header text, including the CR LF ending the padding line, so its size
    // is exactly `length`: start, then padding, then the two bytes CR LF.
    const std::string lines = start + std::string(length - start.size() - 2, 'p') + "\r\n";
    RawServer server(lines + "\r\nok");
    Text raw, returned;
    EXPECT_EQ(WebAccess(server.Url("/"), {.returnedCookies = &returned, .rawHeaders = &raw}),
              Bytes("ok"));
    // At 4999 bytes the headers are kept. At 5000 they become 5000 spaces, and no cookies are
    // reported.
    EXPECT_EQ(raw, length < 5000 ? Text(lines) : BlankText(5000));
    EXPECT_EQ(returned, Text(length < 5000 ? "a=1" : ""));
  }
}

// Every byte value, zero included, in a pattern that does not repeat every 256 bytes.
std::string BodyOf(size_t length) {
  std::string bytes(length, '\0');
  // Since 7 is odd, each 256-byte block holds every byte value, and each block is shifted by one
  // from the last. For example, i=0 gives 0 and i=256 gives (1792 + 1) % 256 = 1.
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) % 256);
  return bytes;
}

TEST_F(WebAccessTest, BodiesArriveWholeAndInOrder) {
  // Small bodies, and bodies past what an announced length reserves ahead.
  for (const size_t length : {size_t{3000}, size_t{3} << 20, size_t{20} << 20}) {
    const std::string bytes = BodyOf(length);
    const std::string replies[] = {
        "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n" + bytes,
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + Chunked(bytes, 700),
        "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + bytes,  // ended by the close
    };
    for (const std::string& reply : replies) {
      SCOPED_TRACE(reply.substr(0, reply.find("\r\n\r\n")));
      RawServer server(reply);
      const Bytes body = WebAccess(server.Url("/"));
      EXPECT_EQ(body.view().size(), length);
      // Compared as a boolean so a mismatch does not print megabytes of body.
      EXPECT_TRUE(body.view() == bytes);
    }
  }
}

TEST_F(WebAccessTest, ProxyGetsTheWholeAddressOrATunnel) {
  RawServer proxy([](const std::string& request) -> RawServer::Reply {
    if (request.starts_with("CONNECT"))
      return {"HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n"};
    return {kOk};
  });
  // The host zerulin.invalid never resolves, so only the proxy can answer these requests.
  const std::string address = "127.0.0.1:" + std::to_string(proxy.port());
  const std::string url = "http://zerulin.invalid:8080/p?q=1";
  EXPECT_EQ(WebAccess(url, {.proxy = Text(address)}), Bytes("ok"));
  Text raw;
  EXPECT_EQ(WebAccess("https://zerulin.invalid/s", {.rawHeaders = &raw, .proxy = Text(address)}),
            Bytes(""));
  // The CONNECT refused with 403 fails the https request like an unanswered one.
  EXPECT_EQ(raw, BlankText(5000));

  const std::vector<std::string> requests = proxy.Requests();
  ASSERT_EQ(requests.size(), 2u);
  // Plain http through a proxy sends the whole address in the request line, with Host naming the
  // target, not the proxy.
  EXPECT_EQ(requests[0],
            "GET http://zerulin.invalid:8080/p?q=1 HTTP/1.1\r\nHost: zerulin.invalid:8080\r\n"
            "User-Agent: " +
                std::string(kAgent) + "\r\n" + DefaultBlock(url) + "\r\n\r\n");
  EXPECT_TRUE(requests[1].starts_with("CONNECT zerulin.invalid:443 HTTP/1.1\r\n")) << requests[1];
}

TEST_F(WebAccessTest, ProxyOfAnHttpUrlServesPlainHttpOnly) {
  RawServer secure("");
  const std::string secureUrl = "https://127.0.0.1:" + std::to_string(secure.port()) + "/s";
  RawServer proxy("HTTP/1.1 302 Found\r\nLocation: " + secureUrl + "\r\nContent-Length: 0\r\n\r\n");
  WebAccess("http://zerulin.invalid/",
            {.proxy = Text("127.0.0.1:" + std::to_string(proxy.port()))});
  // The proxy saw only the first request.
  EXPECT_EQ(proxy.Requests().size(), 1u);
  ASSERT_EQ(secure.Requests().size(), 1u);  // the https hop went straight to the server
  EXPECT_TRUE(secure.Requests()[0].starts_with("\x16\x03"));
}

// A failed send still writes the block, the post bytes, 5000 spaces and no cookies.
TEST_F(WebAccessTest, RefusedOrUnresolvableIsASendFailure) {
  // A 64-byte label is refused by the resolver itself, so no query ever leaves the machine.
  const std::string urls[] = {
      "http://127.0.0.1:" + std::to_string(loopback::ClosedPort()) + "/x",
      "http://" + std::string(64, 'a') + ".zerulin.invalid/x",
  };
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    // A refused connection or an unresolvable name fails after the request was built, so the out
    // arguments show what would have gone out.
    OutArguments out("a=1; a=2");
    EXPECT_EQ(out.Post(url), Bytes(""));
    // The cookie text goes into the written-back block as a Cookie line after the default lines.
    EXPECT_EQ(out.headers, Text("X: 1\r\n" + DefaultBlock(url) + "\r\nCookie: a=1; a=2"));
    EXPECT_EQ(out.postBytes, Bytes("q=1"));
    EXPECT_EQ(out.raw, BlankText(5000));
    EXPECT_EQ(out.returned, Text(""));
    EXPECT_EQ(out.cookies, Text("a=1"));  // merged with nothing
  }
}

// Failures before sending: every argument keeps its value and nothing reaches the server.
TEST_F(WebAccessTest, UnusableRequestsAreNotSent) {
  RawServer server(kOk);
  const std::string base = server.Url("");
  const struct {
    std::string url;
    std::string cookies;
  } cases[] = {
      {base + "/a\r\nX-Injected: 1", "a=1"},  // a line break would split the request
      {base + "/a\nb", "a=1"},
      {base + "/a\rb", "a=1"},
      {base + "/ok", "a=1\rX-Injected: 1"},  // a lone CR inside the Cookie line
      {"http://127.0.0.1:70000/", "a=1"},    // would wrap around to port 4464
      {"http://127.0.0.1:-1/", "a=1"},
      // Ports that read as the server's own: past 2^32, and with a letter after the digits.
      {"http://127.0.0.1:" + std::to_string((int64_t{1} << 32) + server.port()) + "/", "a=1"},
      {base + "x/", "a=1"},
      {base + "x?q=1", "a=1"},
      {"http://127.0.0.1:0/", "a=1"},
      {"", "a=1"},
      {"http://w.a.b?q=1/", "a=1"},  // the host text "w.a.b?q=1" names no server
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url + " / " + c.cookies);
    // The cookie text is left exactly as given, lone CR included, which shows no merge ran.
    OutArguments out(Text(c.cookies));
    EXPECT_EQ(out.Post(c.url), Bytes(""));
    EXPECT_EQ(out.headers, Text("X: 1"));
    EXPECT_EQ(out.postBytes, Bytes(""));
    EXPECT_EQ(out.raw, Text("old"));
    EXPECT_EQ(out.returned, Text("old"));
    EXPECT_EQ(out.cookies, Text(c.cookies));
  }
  // Checked once after every case: the server received nothing.
  EXPECT_TRUE(server.Requests().empty());
}

// libcurl takes no text option longer than 8 MB. Set without a check, such an option would be
// left out: this request would go straight to the server, past the proxy it names.
TEST_F(WebAccessTest, AnOptionLibcurlRefusesKeepsTheRequestFromGoingOut) {
  RawServer server(kOk);
  Text raw;
  // The 9 MiB proxy text passes libcurl's limit.
  EXPECT_EQ(WebAccess(server.Url("/"), {.rawHeaders = &raw,
                                        .proxy = Text("127.0.0.1:1" + std::string(9 << 20, '1'))}),
            Bytes(""));
  EXPECT_EQ(raw, BlankText(5000));
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(WebAccessTest, StalledServerIsGivenUp) {
  // A one-second stall limit lets the three cases finish well inside the 5-second check below.
  SetTransferTimeoutsForTesting({.connect = 5s, .stall = 1s});
  const struct {
    std::string name;
    std::string reply;
    Text raw;
  } cases[] = {
      {"no answer", "", BlankText(5000)},
      {"stalls after the headers", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n",
       Text("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n")},
      {"stalls mid-body",
       "HTTP/1.1 200 OK\r\nContent-Length: 90000\r\n\r\n" + std::string(60000, 'x'),
       Text("HTTP/1.1 200 OK\r\nContent-Length: 90000\r\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawServer server(c.reply, RawServer::Then::kStall);
    Text raw;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WebAccess(server.Url("/"), {.rawHeaders = &raw}), Bytes(""));
    // The headers that arrived before the silence are still written back.
    EXPECT_EQ(raw, c.raw);
    // Within the limit plus the next progress check, however much came before the silence.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  }
}

TEST_F(WebAccessTest, ConnectionResetMidBodyGivesNoBody) {
  RawServer server("HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nContent-Length: 100000\r\n\r\n" +
                       std::string(1000, 'x'),
                   RawServer::Then::kReset);
  Text raw, returned;
  EXPECT_EQ(WebAccess(server.Url("/"), {.returnedCookies = &returned, .rawHeaders = &raw}),
            Bytes(""));
  // The body is dropped on the reset, yet the headers and the cookie already received are
  // reported.
  EXPECT_EQ(raw, Text("HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nContent-Length: 100000\r\n"));
  EXPECT_EQ(returned, Text("a=1"));
}

// A sanitizer's shadow memory does not fit under a memory limit.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kMemoryCanBeLimited = false;
#else
constexpr bool kMemoryCanBeLimited = true;
#endif
#elif defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC marks these sanitizers with macros instead of __has_feature.
constexpr bool kMemoryCanBeLimited = false;
#else
constexpr bool kMemoryCanBeLimited = true;
#endif

// Lets this process's data memory grow by `headroom` bytes at most from now on.
void LimitDataMemory(size_t headroom) {
  // VmData is the process's data segment size, in kilobytes.
  std::ifstream status("/proc/self/status");
  size_t kilobytes = 0;
  for (std::string line; std::getline(status, line);) {
    // std::stoul skips the spaces after the label and stops at the " kB" suffix.
    if (line.starts_with("VmData:")) kilobytes = std::stoul(line.substr(7));
  }
  // The soft and hard limits are both set, so the child cannot raise them again, and RLIMIT_DATA
  // then refuses allocations past the headroom.
  const rlimit limit{kilobytes * 1024 + headroom, kilobytes * 1024 + headroom};
  if (kilobytes == 0 || setrlimit(RLIMIT_DATA, &limit) != 0) {
    std::fprintf(stderr, "cannot limit the memory\n");
    // Exit code 2 fails the row, since the test expects 0. _Exit ends the child at once.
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
  // Rows that end by memory are skipped where the memory cannot be limited.
  bool endsByMemory = false;
};

// Sends one request to a server that does what `service` says, in a process whose data memory
// may grow by 64 MB and which SIGALRM ends after the time bound; exits 0 when the request gave
// what it must.
[[noreturn]] void RunBounded(const HostileService& service) {
  // The server and its answers are made before the limit, so their memory is not counted against
  // the request.
  RawServer server(service.answers());
  if (kMemoryCanBeLimited) LimitDataMemory(size_t{64} << 20);
  // SIGALRM's default action kills the child, which EXPECT_EXIT reports as not exiting with code
  // 0.
  alarm(service.seconds);
  Text raw;
  const Bytes body = WebAccess(
      server.Url("/"), {.method = service.method, .postText = Text("qq=1"), .rawHeaders = &raw});
  const bool given = body == Bytes(service.body) && raw == Text(service.raw);
  if (!given) {
    // Prints at most 100 bytes of the body and 300 of the raw headers, stopping earlier at a zero
    // byte.
    std::fprintf(stderr, "body of %zu bytes: %.100s\nraw headers: %.300s\n", body.view().size(),
                 std::string(body.view()).c_str(), raw.str().c_str());
  }
  // _Exit skips destructors and exit handlers, so the child ends without tearing down the server.
  std::_Exit(given ? 0 : 1);
}

RawServer::Responder Always(RawServer::Reply reply) {
  // Gives the same reply to every request.
  return [reply = std::move(reply)](const std::string&) { return reply; };
}

// Each row runs in a child process of its own, bounded in memory and time, so that a service
// that would take all the memory or never let go fails its row instead of the machine.
TEST_F(WebAccessTest, HostileServicesEndWithinBounds) {
  // The threadsafe style runs the child by re-executing the test binary instead of forking the
  // running, multi-threaded process.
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
       0, "", "HTTP/1.1 200 OK\r\n", 30, true},
      {"sends endless chunks of one byte",
       [&] {
         return Always(
             {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", {}, oneByteChunks});
       },
       0, "", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n", 60, true},
      {"answers the form post with an endless body",
       [&] {
         return Always({"HTTP/1.1 200 OK\r\n\r\n", {}, xs});
       },
       1, "", "HTTP/1.1 200 OK\r\n", 30, true},
      {"announces a body past 2^31 - 1 bytes",
       [&] {
         return Always({"HTTP/1.1 200 OK\r\nContent-Length: 2147483648\r\n\r\n", {}, xs});
       },
       0, "", "HTTP/1.1 200 OK\r\nContent-Length: 2147483648\r\n", 10},
      {"redirects with an endless body",
       [&] {
         return [&](const std::string& request) -> RawServer::Reply {
           if (RequestPath(request) == "/final") return {kOk};
           return {"HTTP/1.1 302 Found\r\nLocation: /final\r\n\r\n", {}, xs};
         };
       },
       0, "ok", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n", 10},
      {"closes each connection when the next request comes, over every redirect allowed",
       [] {
         return [](const std::string& request) -> RawServer::Reply {
           const std::string path = RequestPath(request);
           const int hop = path == "/" ? 0 : std::stoi(path.substr(1));
           // The last hop allowed answers with kOk, so reaching exactly Transfer::kMaxRedirects
           // still succeeds.
           if (hop == Transfer::kMaxRedirects) return {kOk};
           return {"HTTP/1.1 302 Found\r\nLocation: /" + std::to_string(hop + 1) +
                       "\r\nContent-Length: 0\r\n\r\n",
                   RawServer::Then::kCloseAtNextRequest};
         };
       },
       0, "ok", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n", 20},
      {"unpacks 128 kB into 128 MB with a gzip transfer coding",
       [] {
         return Always({"HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n" +
                        Chunked(Gzip(std::string(1 << 20, '\0'), 128), 1 << 16)});
       },
       0, "", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n", 10},
      // A content coding is the page's own business: its bytes are the body.
      {"sends a page with a gzip content coding",
       [&] { return Always({"HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n" + Gzip(page)}); },
       0, Gzip(page), "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n", 10},
      // libcurl bounds these two itself.
      {"sends endless header lines",
       [&] {
         return Always({"HTTP/1.1 200 OK\r\n", {}, pad});
       },
       0, "", BlankText(5000).str(), 10},
      {"sends endless interim answers",
       [] {
         return Always({"", {}, "HTTP/1.1 100 Continue\r\n\r\n"});
       },
       0, "", BlankText(5000).str(), 10},
  };
  for (const HostileService& service : services) {
    SCOPED_TRACE(service.does);
    if (service.endsByMemory && !kMemoryCanBeLimited) continue;
    // Passes when the child running RunBounded exits with code 0.
    EXPECT_EXIT(RunBounded(service), ::testing::ExitedWithCode(0), "");
  }
}

TEST_F(WebAccessTest, TwentyRequestsAtOnceShareTheStore) {
  constexpr int kThreads = 20;
  HttplibServer server([](httplib::Server& routes) {
    routes.Post("/login", [](const httplib::Request& request, httplib::Response& response) {
      response.set_header("Set-Cookie", "c" + request.body + "=" + request.body + "; Path=/");
    });
    routes.Get("/echo", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content(request.get_header_value("Cookie"), "text/plain");
    });
  });
  std::vector<std::string> echoed(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    // Each thread gets its own i. Its echo goes to its own element, so the vector needs no lock.
    threads.emplace_back([&, i] {
      WebAccess(server.Url("/login"), {.method = 1, .postText = Text(std::to_string(i))});
      echoed[i] = std::string(WebAccess(server.Url("/echo")).view());
    });
  }
  for (std::thread& thread : threads) thread.join();

  // The added ";" lets every cookie be found as "name=value;", so c1=1 cannot match inside c1=10.
  const std::string all = std::string(WebAccess(server.Url("/echo")).view()) + ";";
  for (int i = 0; i < kThreads; ++i) {
    const std::string cookie = "c" + std::to_string(i) + "=" + std::to_string(i);
    // Each thread's echo must carry its own cookie, whatever the other 19 requests did to the
    // store meanwhile.
    EXPECT_NE((echoed[i] + ";").find(cookie + ";"), std::string::npos) << echoed[i];
    EXPECT_NE(all.find(cookie + ";"), std::string::npos) << cookie;
  }
}

}  // namespace
}  // namespace zerulin
