// WebAccess over WinInet, run under Wine against tests/support/recorder.py on 127.0.0.1:
// the exact bytes WinInet sent, and how the answers were read.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "http/transfer.h"
#include "http/web_access.h"
#include "tests/support/printers.h"
#include "tests/support/recorder_client.h"
#include "text/bytes.h"

namespace zerulin {
namespace {

using loopback::RecorderClient;

// The User-Agent expected on every request; Wire places it after Host and any Content-Length.
constexpr char kAgent[] = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

// The lines WebAccess is expected to add. Referer is the request's own URL, and Content-Type is
// sent even on a GET.
std::string DefaultBlock(const std::string& url) {
  return "Accept: */*\r\nReferer: " + url +
         "\r\nAccept-Language: zh-cn\r\nContent-Type: application/x-www-form-urlencoded";
}

class WinInetRequestTest : public ::testing::Test {
 protected:
  // A port of 0 means no recorder could be reached at ZERULIN_RECORDER, so every later check would
  // be meaningless.
  void SetUp() override { ASSERT_NE(recorder.port(), 0) << "no recorder in " ZERULIN_RECORDER; }

  // A path of this test's own, so that tests running at once do not see each other's requests.
  static std::string Path(const std::string& rest) {
    // For example, in DefaultBlockIsSentAndWrittenBack, Path("/p/Q?r=1") is
    // "/DefaultBlockIsSentAndWrittenBack/p/Q?r=1".
    return std::string("/") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
           rest;
  }
  std::string Url(const std::string& rest) const { return recorder.Url(Path(rest)); }
  // The loops below count on each call returning only the requests since the call before, one per
  // iteration.
  std::vector<std::string> Requests() const { return recorder.Requests(Path("")); }

  // The exact bytes of a request as WinInet sends it: request line, Host, the length of a
  // body, the agent, the header block unchanged, an empty line and the body.
  std::string Wire(const std::string& requestLine, const std::string& block,
                   const std::optional<std::string>& body = std::nullopt) const {
    // Builds the request in WinInet's order. Wire("POST /x HTTP/1.1", block, "q=1") gives Host,
    // then "Content-Length: 3", User-Agent, the block, an empty line and "q=1".
    std::string wire =
        requestLine + "\r\nHost: 127.0.0.1:" + std::to_string(recorder.port()) + "\r\n";
    // No body means no Content-Length line, but an empty body still gives "Content-Length: 0".
    if (body) wire += "Content-Length: " + std::to_string(body->size()) + "\r\n";
    return wire + "User-Agent: " + kAgent + "\r\n" + block + "\r\n\r\n" + body.value_or("");
  }

  RecorderClient recorder{ZERULIN_RECORDER};
};

TEST_F(WinInetRequestTest, DefaultBlockIsSentAndWrittenBack) {
  // An absent method and the numbers 5 and -1 are all expected to behave as 0 does.
  const std::optional<int> methods[] = {std::nullopt, 0, 5, -1};  // all of them GET
  for (const std::optional<int>& method : methods) {
    SCOPED_TRACE(method.value_or(99));
    const std::string url = Url("/p/Q?r=1");
    Text headers;
    EXPECT_EQ(WebAccess(url, {.method = method, .extraHeaders = &headers}), Bytes("ok"));
    // The caller's headers argument comes back holding exactly the block that was sent.
    EXPECT_EQ(headers, Text(DefaultBlock(url)));
    const std::vector<std::string> requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], Wire("GET " + Path("/p/Q?r=1") + " HTTP/1.1", DefaultBlock(url)));
  }
}

TEST_F(WinInetRequestTest, CallerBlockAndCookieTextGoOutUnchanged) {
  const std::string url = Url("/");
  Text headers = "X-Mode: text/html\r\nX-Empty: 1";
  Text cookies = "a=1";
  WebAccess(url, {.cookieText = &cookies, .extraHeaders = &headers});
  // The caller's lines come first and unchanged, then the default lines, then the cookie argument
  // as a Cookie line.
  const std::string block =
      "X-Mode: text/html\r\nX-Empty: 1\r\n" + DefaultBlock(url) + "\r\nCookie: a=1";
  EXPECT_EQ(headers, Text(block));
  const std::vector<std::string> requests = Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], Wire("GET " + Path("/") + " HTTP/1.1", block));
}

TEST_F(WinInetRequestTest, WinInetKeepsOneLinePerHeaderName) {
  // The presence tests are case-sensitive, so "accept:" gets an "Accept: */*" beside it; WinInet
  // reads names without case and sends only the later line. Listed in
  // docs/platform-differences.md.
  const std::string url = Url("/");
  Text headers = "accept: text/html";
  WebAccess(url, {.extraHeaders = &headers});
  // The argument still lists both Accept lines, although the wire below carries only the default
  // one.
  EXPECT_EQ(headers, Text("accept: text/html\r\n" + DefaultBlock(url)));
  const std::vector<std::string> requests = Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], Wire("GET " + Path("/") + " HTTP/1.1", DefaultBlock(url)));
}

TEST_F(WinInetRequestTest, BodiesOfGetPostAndHead) {
  const std::string big(3000, 'b');
  const struct {
    std::string name;
    int method;
    std::optional<Text> postText;
    Bytes postBytes;
    std::string verb;
    std::optional<std::string> sent;  // the body on the wire, absent when none is announced
    // Expected contents of the post-bytes argument afterwards: the body that went out for POST and
    // HEAD, untouched for GET.
    Bytes postBytesAfter;
  } cases[] = {
      {"GET sends neither", 0, Text("qq=1"), Bytes("keep"), "GET", std::nullopt, Bytes("keep")},
      {"POST sends the post text", 1, Text("qq=12345"), Bytes(""), "POST", "qq=12345",
       Bytes("qq=12345")},
      {"POST bytes win", 1, Text("ignored"), Bytes(std::string("a\0b", 3)), "POST",
       std::string("a\0b", 3), Bytes(std::string("a\0b", 3))},
      {"POST of nothing", 1, std::nullopt, Bytes(""), "POST", "", Bytes("")},
      {"POST of a big body", 1, Text(big), Bytes(""), "POST", big, Bytes(big)},
      {"HEAD with a body", 2, Text("x=1"), Bytes(""), "HEAD", "x=1", Bytes("x=1")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string url = Url("/f");
    Bytes postBytes = c.postBytes;
    const Bytes body =
        WebAccess(url, {.method = c.method, .postText = c.postText, .postBytes = &postBytes});
    // A HEAD answer has no body, so only GET and POST read "ok".
    EXPECT_EQ(body, Bytes(c.verb == "HEAD" ? "" : "ok"));
    EXPECT_EQ(postBytes, c.postBytesAfter);
    const std::vector<std::string> requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0],
              Wire(c.verb + " " + Path("/f") + " HTTP/1.1", DefaultBlock(url), c.sent));
  }
}

// The store's sid from the first answer rides on the second request. The third and fourth requests
// pass a cookie argument, so no stored cookie is sent with them.
TEST_F(WinInetRequestTest, CookiesGoThroughTheStoreUnlessTheCallerKeepsThem) {
  recorder.Script(
      Path("/index/ajax_lol.html"),
      "HTTP/1.1 200 OK\r\nSet-Cookie: sid=12345; Path=/\r\nContent-Length: 2\r\n\r\n{}");
  recorder.Script(Path("/own"),
                  "HTTP/1.1 200 OK\r\nSet-Cookie: b=3; path=/\r\nSet-Cookie: c=deleted\r\n"
                  "Set-Cookie: d = 4\r\nContent-Length: 0\r\n\r\n");
  WebAccess(Url("/index/ajax_lol.html"), {.method = 1, .postText = Text("qq=12345")});
  WebAccess(Url("/12345.html"));

  Text cookieText = "a=1; b=2; c=5";
  Text returned = "old";
  WebAccess(Url("/own"), {.cookieText = &cookieText, .returnedCookies = &returned});
  // New cookies come first and "a=1" stays behind them. "c=deleted" removes c, and "d = 4" loses
  // its spaces.
  EXPECT_EQ(cookieText, Text("b=3; d=4; a=1"));
  // The Set-Cookie values are collected with their attributes left out and joined by ';'.
  EXPECT_EQ(returned, Text("b=3;c=deleted;d=4"));
  Text empty;
  WebAccess(Url("/own"), {.cookieText = &empty});
  // An empty argument sends no Cookie line at all and gathers only the answer's cookies.
  EXPECT_EQ(empty, Text("b=3; d=4"));

  const std::vector<std::string> requests = Requests();
  ASSERT_EQ(requests.size(), 4u);
  // The store's cookie goes after the block; requests with a cookie argument send none of it.
  EXPECT_EQ(requests[1], Wire("GET " + Path("/12345.html") + " HTTP/1.1",
                              DefaultBlock(Url("/12345.html")) + "\r\nCookie: sid=12345"));
  EXPECT_EQ(requests[2], Wire("GET " + Path("/own") + " HTTP/1.1",
                              DefaultBlock(Url("/own")) + "\r\nCookie: a=1; b=2; c=5"));
  EXPECT_EQ(requests[3], Wire("GET " + Path("/own") + " HTTP/1.1", DefaultBlock(Url("/own"))));
}

TEST_F(WinInetRequestTest, SetCookieInAnyCaseIsRewrittenAndCollected) {
  recorder.Script(Path("/"),
                  "HTTP/1.1 200 OK\r\nset-cookie: a=1; path=/\r\nSET-COOKIE: b=2\r\n"
                  "Content-Length: 2\r\n\r\nok");
  Text raw, returned;
  // Lowercase and uppercase Set-Cookie names both come back in the raw block as "Set-Cookie", and
  // both values are collected.
  EXPECT_EQ(WebAccess(Url("/"), {.returnedCookies = &returned, .rawHeaders = &raw}), Bytes("ok"));
  // WinInet ends the raw block with the empty line that ended the headers.
  EXPECT_EQ(raw, Text("HTTP/1.1 200 OK\r\nSet-Cookie: a=1; path=/\r\nSet-Cookie: b=2\r\n"
                      "Content-Length: 2\r\n\r\n"));
  // Without a cookie argument, the collected values are joined by "; " and "path=/" is dropped.
  EXPECT_EQ(returned, Text("a=1; b=2"));
}

TEST_F(WinInetRequestTest, RedirectsAreFollowedUnlessToldNot) {
  recorder.Script(Path("/start"), "HTTP/1.1 302 Found\r\nLocation: " + Path("/final?x=1") +
                                      "\r\nContent-Length: 5\r\n\r\nmoved");
  recorder.Script(Path("/final"), "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\ndone");
  Text raw;
  EXPECT_EQ(WebAccess(Url("/start"), {.method = 1, .postText = Text("a=1"), .rawHeaders = &raw}),
            Bytes("done"));
  // After a redirect, the raw headers are those of the last answer, not the 302.
  EXPECT_EQ(raw, Text("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n"));
  std::vector<std::string> requests = Requests();
  ASSERT_EQ(requests.size(), 2u);
  // The POST to /start is followed by a bare GET, with the query of the Location kept.
  EXPECT_EQ(requests[1].substr(0, requests[1].find("\r\n")),
            "GET " + Path("/final?x=1") + " HTTP/1.1");

  // With noRedirect, the 302 itself is the answer: its body "moved" and its headers.
  EXPECT_EQ(WebAccess(Url("/start"), {.rawHeaders = &raw, .noRedirect = true}), Bytes("moved"));
  EXPECT_EQ(raw, Text("HTTP/1.1 302 Found\r\nLocation: " + Path("/final?x=1") +
                      "\r\nContent-Length: 5\r\n\r\n"));
  // Only /start is asked for this time.
  EXPECT_EQ(Requests().size(), 1u);
}

TEST_F(WinInetRequestTest, CallerCredentialsGoOnlyToTheFirstOrigin) {
  // 127.0.0.1 -> localhost (another origin) -> back to 127.0.0.1, the POST turning into a GET.
  const std::string elsewhere = "localhost:" + std::to_string(recorder.port());
  recorder.Script(Path("/a"), "HTTP/1.1 302 Found\r\nLocation: http://" + elsewhere + Path("/b") +
                                  "\r\nContent-Length: 0\r\n\r\n");
  // A 307 keeps the method, so the request that had already become a GET stays a GET.
  recorder.Script(Path("/b"), "HTTP/1.1 307 Temporary Redirect\r\nLocation: http://@" + Path("/c") +
                                  "\r\nContent-Length: 0\r\n\r\n");
  const std::string url = Url("/a");
  Text headers = "Authorization: Basic eDp5";
  Text cookies = "k=v";
  EXPECT_EQ(
      WebAccess(
          url,
          {.method = 1, .postText = Text("q=1"), .cookieText = &cookies, .extraHeaders = &headers}),
      Bytes("ok"));

  // The Authorization line and "Cookie: k=v" go with the first and last requests, which share an
  // origin, and are left out at localhost.
  const std::string credentials = "Authorization: Basic eDp5\r\n";
  const std::string block = DefaultBlock(url);
  const std::vector<std::string> requests = Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0], Wire("POST " + Path("/a") + " HTTP/1.1",
                              credentials + block + "\r\nCookie: k=v", "q=1"));
  // No body is expected here, since the 302 turned the POST into a GET.
  std::string atElsewhere = Wire("GET " + Path("/b") + " HTTP/1.1", block);
  atElsewhere.replace(atElsewhere.find("127.0.0.1"), 9, "localhost");
  EXPECT_EQ(requests[1], atElsewhere);
  EXPECT_EQ(requests[2],
            Wire("GET " + Path("/c") + " HTTP/1.1", credentials + block + "\r\nCookie: k=v"));
}

TEST_F(WinInetRequestTest, RedirectsOverTlsStayOnTls) {
  // Makes the loopback TLS certificate trusted, so TlsUrl requests can complete.
  SetTrustedCertificatesForTesting(ZERULIN_TLS_CERTIFICATE);
  recorder.Script(Path("/to-plain"), "HTTP/1.1 301 Moved Permanently\r\nLocation: http://@" +
                                         Path("/plain") + "\r\nContent-Length: 5\r\n\r\nmoved");
  recorder.Script(Path("/to-tls"), "HTTP/1.1 302 Found\r\nLocation: " + Path("/final") +
                                       "\r\nContent-Length: 0\r\n\r\n");
  recorder.Script(Path("/final"), "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\ndone");
  const struct {
    std::string name;
    std::string path;
    std::string body;
    // Request lines only are compared, since the rest of each request is checked by the tests
    // above.
    std::vector<std::string> paths;  // of the requests the recorder received, in order
  } cases[] = {
      {"https to https is followed", "/to-tls", "done", {"/to-tls", "/final"}},
      {"https to plain http is the answer", "/to-plain", "moved", {"/to-plain"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Text raw;
    EXPECT_EQ(WebAccess(recorder.TlsUrl(Path(c.path)), {.rawHeaders = &raw}), Bytes(c.body));
    const std::vector<std::string> requests = Requests();
    ASSERT_EQ(requests.size(), c.paths.size());
    for (size_t i = 0; i < requests.size(); ++i) {
      EXPECT_EQ(requests[i].substr(0, requests[i].find("\r\n")),
                "GET " + Path(c.paths[i]) + " HTTP/1.1");
    }
  }
}

TEST_F(WinInetRequestTest, BodiesArriveWholeAndInOrder) {
  std::string page;
  // Builds "0,1,2,..." until it is at least 100000 bytes long, so any lost or reordered chunk
  // changes the text.
  for (int k = 0; page.size() < 100000; ++k) page += std::to_string(k) + ",";
  recorder.Script(Path("/"), "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(page.size()) +
                                 "\r\n\r\n" + page);
  EXPECT_EQ(WebAccess(Url("/")), Bytes(page));
}

TEST_F(WinInetRequestTest, CutOrOversizedBodiesGiveNoBody) {
  const struct {
    std::string name;
    std::string contentLength;
  } cases[] = {
      {"closed after 1000 of 100000 bytes", "100000"},
      {"announced past 2^31 - 1 bytes", "2147483648"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + c.contentLength + "\r\n";
    recorder.Script(Path("/"), head + "\r\n" + std::string(1000, 'x'));
    Text raw;
    // The body is thrown away whole, yet the raw headers are still written.
    EXPECT_EQ(WebAccess(Url("/"), {.rawHeaders = &raw}), Bytes(""));
    EXPECT_EQ(raw, Text(head + "\r\n"));
  }
}

TEST_F(WinInetRequestTest, RawHeadersOver5000BytesBecomeSpaces) {
  // Several lines, since Wine cuts a single header line at 4096 bytes.
  const std::string pad = "X-Pad: " + std::string(2000, 'p') + "\r\n";
  // Each pad line is 2009 bytes, so the three together put the header block past 5000 bytes.
  recorder.Script(Path("/"), "HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nContent-Length: 2\r\n" + pad +
                                 pad + pad + "\r\nok");
  Text raw, returned = "old";
  EXPECT_EQ(WebAccess(Url("/"), {.returnedCookies = &returned, .rawHeaders = &raw}), Bytes("ok"));
  // The raw argument becomes 5000 blanks instead of a cut header block.
  EXPECT_EQ(raw, BlankText(5000));
  // No cookies are collected, even though a=1 was set, once the headers were too long.
  EXPECT_EQ(returned, Text(""));
}

TEST_F(WinInetRequestTest, UnansweredOrUnusableRequestsWriteNothing) {
  const int port = loopback::ClosedPort();
  ASSERT_NE(port, 0);
  const std::string closed = "http://127.0.0.1:" + std::to_string(port) + "/";
  Text raw = "old", returned = "old";
  EXPECT_EQ(WebAccess(closed, {.returnedCookies = &returned, .rawHeaders = &raw}), Bytes(""));
  // The collected cookies are emptied, just as when the headers are too long.
  EXPECT_EQ(raw, BlankText(5000));  // sent and unanswered
  EXPECT_EQ(returned, Text(""));

  // Refused before anything is sent: no argument is written.
  for (const std::string url : {"http://127.0.0.1:70000/", "http://127.0.0.1/a\r\nX: 1"}) {
    SCOPED_TRACE(url);
    Text headers = "X: 1";
    raw = "old";
    // Port 70000 lies past 65535, and the second URL holds CR LF. Both are refused before sending,
    // so headers and raw keep the values the caller gave.
    EXPECT_EQ(WebAccess(url, {.extraHeaders = &headers, .rawHeaders = &raw}), Bytes(""));
    EXPECT_EQ(headers, Text("X: 1"));
    EXPECT_EQ(raw, Text("old"));
  }
}

}  // namespace
}  // namespace zerulin
