// WebAccess against loopback servers, on whichever transfer backend the program was built with:
// the exact bytes the server received, and how the answers were read.
#include "http/web_access.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "http/transfer.h"
#include "tests/http/transfer_backend.h"
#include "tests/support/codings.h"
#include "tests/support/printers.h"
#include "tests/support/raw_server.h"
#include "tests/support/recorder_client.h"
#include "text/ascii.h"
#include "text/bytes.h"

namespace zerulin {
namespace {

using loopback::RawServer;
using loopback::RecorderClient;
using namespace std::chrono_literals;

constexpr char kAgent[] = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";
constexpr char kOk[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";

bool OnWinInet() { return ThisTransferBackend() == TransferBackend::kWinInet; }

std::string DefaultBlock(const std::string& url) {
  return "Accept: */*\r\nReferer: " + url +
         "\r\nAccept-Language: zh-cn\r\nContent-Type: application/x-www-form-urlencoded";
}

// The block as it goes out. WinInet keeps one line per header name, whatever its letter case
// (the last one, in its own place), and writes a space after the colon of an empty value.
std::string SentBlock(const std::string& block) {
  if (!OnWinInet()) return block;
  std::vector<std::string> lines;
  for (size_t begin = 0; begin <= block.size();) {
    const size_t end = std::min(block.find("\r\n", begin), block.size());
    lines.push_back(block.substr(begin, end - begin));
    begin = end + 2;
  }
  const auto name = [](const std::string& line) {
    return AsciiLowered(line.substr(0, line.find(':')));
  };
  std::string sent;
  for (size_t i = 0; i < lines.size(); ++i) {
    const bool repeated = std::any_of(lines.begin() + i + 1, lines.end(), [&](const auto& later) {
      return name(later) == name(lines[i]);
    });
    if (repeated) continue;
    sent += (sent.empty() ? "" : "\r\n") + lines[i] + (lines[i].ends_with(':') ? " " : "");
  }
  return sent;
}

// A request as the server should receive it.
struct Sent {
  std::string requestLine;
  std::string block;                                             // as WebAccess completed it
  std::optional<std::string> body = {};                          // absent: no length announced
  std::string agentLine = std::string("User-Agent: ") + kAgent;  // empty: none beside the block
  std::string storedCookies = {};  // the cookie store's Cookie value; empty: none
};

// The exact bytes of `sent` at `host`, in the order the backend writes the lines: libcurl puts
// its own lines before the block and the length after it, WinInet the length first and the
// store's cookies last. WinInet asks caches along the way not to answer a POST or HEAD, for
// which it writes nothing to its own.
std::string Wire(const Sent& sent, const std::string& host) {
  const std::string length =
      sent.body ? "Content-Length: " + std::to_string(sent.body->size()) + "\r\n" : "";
  const std::string agent =
      (sent.agentLine.empty() ? "" : sent.agentLine + "\r\n") +
      (OnWinInet() && !sent.requestLine.starts_with("GET ") ? "Cache-Control: no-cache\r\n" : "");
  const std::string stored =
      sent.storedCookies.empty() ? "" : "Cookie: " + sent.storedCookies + "\r\n";
  std::string wire = sent.requestLine + "\r\nHost: " + host + "\r\n";
  if (OnWinInet()) {
    wire += length + agent + SentBlock(sent.block) + "\r\n" + stored;
  } else {
    wire += agent + stored + sent.block + "\r\n" + length;
  }
  return wire + "\r\n" + sent.body.value_or("");
}

// The raw header text of an answer whose status and header lines are `lines`: WinInet hands
// on the empty line that ends them too.
Text RawHeaders(const std::string& lines) { return Text(OnWinInet() ? lines + "\r\n" : lines); }

std::string RequestPath(const std::string& request) {
  const size_t start = request.find(' ') + 1;
  return request.substr(start, request.find(' ', start) - start);
}

std::string RequestLine(const std::string& request) {
  return request.substr(0, request.find("\r\n"));
}

// The in/out arguments of a POST of "q=1" with a cookie text, each starting from a value that
// shows whether WebAccess wrote it.
struct OutArguments {
  explicit OutArguments(Text cookieText) : cookies(std::move(cookieText)) {}

  Text headers = "X: 1";
  Text raw = "old";
  Text returned = "old";
  Text cookies;
  Bytes postBytes;

  Bytes Post(const std::string& url) {
    return WebAccess(url, {.method = kPost,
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
  void SetUp() override { ForgetStoredCookies(); }
  void TearDown() override { SetTransferTimeoutsForTesting({}); }
};

TEST_F(WebAccessTest, DefaultBlockIsSentAndWrittenBack) {
  const std::optional<int> methods[] = {std::nullopt, kGet, 5, -1};  // all of them GET
  for (const std::optional<int>& method : methods) {
    SCOPED_TRACE(method.value_or(99));
    RawServer server(kOk);
    const std::string url = server.Url("/p/Q?r=1");
    Text headers;
    EXPECT_EQ(WebAccess(url, {.method = method, .extraHeaders = &headers}), Bytes("ok"));
    EXPECT_EQ(headers, Text(DefaultBlock(url)));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0],
              Wire({"GET /p/Q?r=1 HTTP/1.1", DefaultBlock(url)}, server.Host()));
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
    const std::string url = server.Url("") + c.rest;
    EXPECT_EQ(WebAccess(url), Bytes("ok"));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0],
              Wire({"GET " + c.target + " HTTP/1.1", DefaultBlock(url)}, server.Host()));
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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.block);
    RawServer server(kOk);
    const std::string url = server.Url("/");
    Text headers = c.block;
    WebAccess(url, {.extraHeaders = &headers});
    EXPECT_EQ(headers, Text(c.expected(url)));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0], Wire({"GET / HTTP/1.1", c.expected(url)}, server.Host()));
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
    Text headers = c.block;
    WebAccess(server.Url("/"), {.extraHeaders = &headers});
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0],
              Wire({"GET / HTTP/1.1", headers.str(), std::nullopt, c.agentLine}, server.Host()));
  }
}

TEST_F(WebAccessTest, CookieTextAddsACookieLineOnlyWhenNotEmpty) {
  for (const std::string cookies : {"a=1", ""}) {
    SCOPED_TRACE(cookies);
    RawServer server(kOk);
    const std::string url = server.Url("/");
    Text cookieText = cookies;
    WebAccess(url, {.cookieText = &cookieText});
    const std::string cookieLine = cookies.empty() ? "" : "\r\nCookie: " + cookies;
    EXPECT_EQ(server.Requests().at(0),
              Wire({"GET / HTTP/1.1", DefaultBlock(url) + cookieLine}, server.Host()));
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
    std::optional<std::string> sent;  // the body on the wire; absent when no length goes out
    Bytes postBytesAfter;
  } cases[] = {
      {"GET sends neither", kGet, Text("qq=1"), Bytes("keep"), "GET", std::nullopt, Bytes("keep")},
      {"POST sends the post text", kPost, Text("qq=12345"), Bytes(""), "POST", "qq=12345",
       Bytes("qq=12345")},
      {"POST bytes win", kPost, Text("ignored"), Bytes(std::string("a\0b", 3)), "POST",
       std::string("a\0b", 3), Bytes(std::string("a\0b", 3))},
      {"POST of nothing", kPost, std::nullopt, Bytes(""), "POST", "", Bytes("")},
      {"POST of a big body", kPost, Text(big), Bytes(""), "POST", big, Bytes(big)},
      {"HEAD with a body", kHead, Text("x=1"), Bytes(""), "HEAD", "x=1", Bytes("x=1")},
      // WinInet announces a length of 0.
      {"HEAD of nothing", kHead, std::nullopt, Bytes(""), "HEAD",
       OnWinInet() ? std::optional<std::string>("") : std::nullopt, Bytes("")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawServer server(kOk);
    const std::string url = server.Url("/f");
    Bytes postBytes = c.postBytes;
    const Bytes body =
        WebAccess(url, {.method = c.method, .postText = c.postText, .postBytes = &postBytes});
    EXPECT_EQ(body, Bytes(c.verb == "HEAD" ? "" : "ok"));
    EXPECT_EQ(postBytes, c.postBytesAfter);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0],
              Wire({c.verb + " /f HTTP/1.1", DefaultBlock(url), c.sent}, server.Host()));
  }
}

TEST_F(WebAccessTest, HeadWithABodyReturnsAtTheEndOfTheHeaders) {
  // A kept-alive connection that announces a length but sends no body, as a HEAD answer does.
  RawServer server("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n", RawServer::Then::kStall);
  Text raw;
  const auto start = std::chrono::steady_clock::now();
  const Bytes body =
      WebAccess(server.Url("/"), {.method = kHead, .postText = Text("x=1"), .rawHeaders = &raw});
  // Waiting for the 100 bytes would last until the 30-second stall limit.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  EXPECT_EQ(body, Bytes(""));
  EXPECT_EQ(raw, RawHeaders("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n"));
}

// A session cookie per test: the cookie store is the process's, and each test runs in a
// process of its own.
TEST_F(WebAccessTest, CookiesSetInAnswerToThePostGoWithTheGet) {
  RawServer server([](const std::string& request) -> RawServer::Reply {
    if (request.starts_with("POST ")) {
      return {"HTTP/1.1 200 OK\r\nSet-Cookie: sid=" + request.substr(request.find("qq=") + 3) +
              "; Path=/\r\nContent-Length: 2\r\n\r\n{}"};
    }
    return {"HTTP/1.1 200 OK\r\nContent-Length: 15\r\n\r\n<table></table>"};
  });
  WebAccess(server.Url("/index/ajax_lol.html"), {.method = kPost, .postText = Text("qq=12345")});
  EXPECT_EQ(WebAccess(server.Url("/12345.html")), Bytes("<table></table>"));
  const std::vector<std::string> requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1], Wire({.requestLine = "GET /12345.html HTTP/1.1",
                               .block = DefaultBlock(server.Url("/12345.html")),
                               .storedCookies = "sid=12345"},
                              server.Host()));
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
  WebAccess(server.Url("/fill"));  // the store now holds stored=1

  Text cookieText = "a=1; b=2; c=5";
  Text returned = "old";
  WebAccess(server.Url("/own"), {.cookieText = &cookieText, .returnedCookies = &returned});
  EXPECT_EQ(cookieText, Text("b=3; d=4; a=1"));
  EXPECT_EQ(returned, Text("b=3;c=deleted;d=4"));

  Text empty;
  WebAccess(server.Url("/own"), {.cookieText = &empty});
  EXPECT_EQ(empty, Text("b=3; d=4"));

  WebAccess(server.Url("/again"));  // the store saw none of the cookie-argument requests
  const std::vector<std::string> requests = server.Requests();
  ASSERT_EQ(requests.size(), 4u);
  const std::string own = DefaultBlock(server.Url("/own"));
  EXPECT_EQ(requests[1],
            Wire({"GET /own HTTP/1.1", own + "\r\nCookie: a=1; b=2; c=5"}, server.Host()));
  EXPECT_EQ(requests[2], Wire({"GET /own HTTP/1.1", own}, server.Host()));
  EXPECT_EQ(requests[3], Wire({.requestLine = "GET /again HTTP/1.1",
                               .block = DefaultBlock(server.Url("/again")),
                               .storedCookies = "stored=1"},
                              server.Host()));
}

TEST_F(WebAccessTest, SetCookieInAnyCaseIsRewrittenAndCollected) {
  RawServer server(
      "HTTP/1.1 200 OK\r\nset-cookie: a=1; path=/\r\nSET-COOKIE: b=2\r\nContent-Length: "
      "2\r\n\r\nok");
  Text raw, returned;
  WebAccess(server.Url("/"), {.returnedCookies = &returned, .rawHeaders = &raw});
  EXPECT_EQ(raw, RawHeaders("HTTP/1.1 200 OK\r\nSet-Cookie: a=1; path=/\r\nSet-Cookie: "
                            "b=2\r\nContent-Length: 2\r\n"));
  EXPECT_EQ(returned, Text("a=1; b=2"));

  RawServer plain(kOk);
  WebAccess(plain.Url("/"), {.returnedCookies = &returned, .rawHeaders = &raw});
  EXPECT_EQ(raw, RawHeaders("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n"));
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
  const struct {
    std::string path;
    std::string cookies;          // the Cookie line's value; empty for none
    bool byWinInetsRules = true;  // WinInet's own store (as Wine has it) matches paths otherwise
  } cases[] = {
      {"/a/y?z=1", "p=1"},    {"/a", "p=1"},       {"/a/", "p=1"},
      {"/ab", "", false},     {"/A/y", "", false}, {"/dir/x", "d=1", false},
      {"/dir", "d=1", false}, {"/dirx", ""},       {"/x/y", ""},
      {"/other", ""},         {"/", ""},           {"/a/\xD6\xD0x", "p=1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    if (OnWinInet() && !c.byWinInetsRules) continue;
    const std::string url = server.Url(c.path);
    WebAccess(url);
    // The request line carries the path exactly as given.
    EXPECT_EQ(server.Requests().back(), Wire({.requestLine = "GET " + c.path + " HTTP/1.1",
                                              .block = DefaultBlock(url),
                                              .storedCookies = c.cookies},
                                             server.Host()));
  }
}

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
    EXPECT_EQ(raw, RawHeaders(c.raw));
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
  EXPECT_EQ(WebAccess(url, {.method = kPost, .postText = Text("a=1"), .rawHeaders = &raw}),
            Bytes("done"));
  EXPECT_EQ(raw, RawHeaders("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n"));
  // The POST answered by 302 goes on as a GET without body, with the same header block and
  // the cookie the 302 set.
  std::vector<std::string> requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1], Wire({.requestLine = "GET /final?x=1 HTTP/1.1",
                               .block = DefaultBlock(url),
                               .storedCookies = "hop=1"},
                              server.Host()));

  EXPECT_EQ(WebAccess(url, {.rawHeaders = &raw, .noRedirect = true}), Bytes("moved"));
  EXPECT_EQ(raw, RawHeaders("HTTP/1.1 302 Found\r\nLocation: /final?x=1\r\nSet-Cookie: hop=1\r\n"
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
      {302, "next", kPost, "GET /dir/next"},  // relative to /dir/page; a POST becomes a GET
      {307, "/keep?q=1", kPost, "POST /keep?q=1+a=1"},
      {308, "/keep", kHead, "HEAD /keep+a=1"},
      {303, "/see", kHead, "HEAD /see"},  // the body is dropped, the HEAD stays
      {301, "@/abs?q", kGet, "GET /abs?q"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    RawServer elsewhere(kOk);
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
    const std::string requestLine = second.substr(0, second.find(" HTTP/1.1\r\n"));
    const std::string body = second.substr(second.find("\r\n\r\n") + 4);
    EXPECT_EQ(body.empty() ? requestLine : requestLine + "+" + body, c.secondRequest);
    // WinInet announces a length of 0 for a HEAD without a body.
    EXPECT_EQ(second.find("Content-Length") != std::string::npos,
              !body.empty() || (OnWinInet() && requestLine.starts_with("HEAD ")));
  }
}

TEST_F(WebAccessTest, RedirectLoopFailsLikeAnUnansweredRequest) {
  RawServer server("HTTP/1.1 302 Found\r\nLocation: /again\r\nContent-Length: 0\r\n\r\n");
  Text raw;
  EXPECT_EQ(WebAccess(server.Url("/"), {.rawHeaders = &raw}), Bytes(""));
  EXPECT_EQ(raw, BlankText(kRawHeaderCapacity));
  EXPECT_EQ(server.Requests().size(), 1u + Transfer::kMaxRedirects);
}

// Redirects to whatever follows "?to=" in the request path; answers anything else with kOk.
RawServer::Reply RedirectWhereAsked(const std::string& request) {
  const std::string path = RequestPath(request);
  const size_t to = path.find("?to=");
  if (to == std::string::npos) return {kOk};
  return {"HTTP/1.1 302 Found\r\nLocation: " + path.substr(to + 4) +
          "\r\nContent-Length: 0\r\n\r\n"};
}

TEST_F(WebAccessTest, CallersCredentialsGoOnlyToTheFirstOrigin) {
  for (const std::string where : {"same origin", "another port", "another port and back"}) {
    SCOPED_TRACE(where);
    RawServer first(RedirectWhereAsked);
    RawServer elsewhere(RedirectWhereAsked);
    const std::string to = where == "same origin" ? "/next"
                           : where == "another port"
                               ? elsewhere.Url("/next")
                               : elsewhere.Url("/bounce?to=") + first.Url("/back");
    Text cookies = "secret=1";
    Text headers = "Authorization: Basic dTpw";
    EXPECT_EQ(
        WebAccess(first.Url("/start?to=" + to), {.cookieText = &cookies, .extraHeaders = &headers}),
        Bytes("ok"));
    for (const std::string& request : first.Requests()) {
      EXPECT_NE(request.find("\r\nAuthorization: Basic dTpw\r\n"), std::string::npos) << request;
      EXPECT_NE(request.find("\r\nCookie: secret=1\r\n"), std::string::npos) << request;
    }
    for (const std::string& request : elsewhere.Requests()) {
      EXPECT_EQ(request.find("Authorization"), std::string::npos) << request;
      EXPECT_EQ(request.find("Cookie"), std::string::npos) << request;
    }
    EXPECT_EQ(first.Requests().size() + elsewhere.Requests().size(),
              where == "another port and back" ? 3u : 2u);
  }
}

// Against the loopback TLS recorder, which a test fixture starts; requests keep apart by a
// path of this test's own.
class TlsTest : public WebAccessTest {
 protected:
  void SetUp() override {
    WebAccessTest::SetUp();
    ASSERT_NE(recorder_.port(), 0) << "no recorder in " ZERULIN_RECORDER;
  }

  static std::string Path(const std::string& rest) {
    return std::string("/") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
           rest;
  }
  std::vector<std::string> Requests() const { return recorder_.Requests(Path("")); }

  RecorderClient recorder_{ZERULIN_RECORDER};
  TrustedLoopbackCertificate trusted_;
};

TEST_F(TlsTest, HttpsPagesAreNotHandedOverToPlainHttp) {
  RawServer plain(kOk);
  recorder_.Script(Path("/to-plain"),
                   "HTTP/1.1 301 Moved Permanently\r\nLocation: " + plain.Url("/plain") +
                       "\r\nContent-Length: 5\r\n\r\nmoved");
  recorder_.Script(Path("/to-tls"), "HTTP/1.1 302 Found\r\nLocation: " + Path("/final") +
                                        "\r\nContent-Length: 0\r\n\r\n");
  recorder_.Script(Path("/final"), "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\ndone");
  const struct {
    std::string name;
    std::string path;
    std::string body;
    std::string statusLine;
    std::vector<std::string> paths;  // of the requests the recorder received, in order
  } cases[] = {
      {"https to https is followed",
       "/to-tls",
       "done",
       "HTTP/1.1 200 OK\r\n",
       {"/to-tls", "/final"}},
      // The answer itself, as if redirects were not followed.
      {"https to plain http is the answer",
       "/to-plain",
       "moved",
       "HTTP/1.1 301 Moved Permanently\r\n",
       {"/to-plain"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Text raw;
    EXPECT_EQ(WebAccess(recorder_.TlsUrl(Path(c.path)), {.rawHeaders = &raw}), Bytes(c.body));
    EXPECT_TRUE(raw.view().starts_with(c.statusLine)) << raw.view();
    const std::vector<std::string> requests = Requests();
    ASSERT_EQ(requests.size(), c.paths.size());
    for (size_t i = 0; i < requests.size(); ++i) {
      EXPECT_EQ(RequestLine(requests[i]), "GET " + Path(c.paths[i]) + " HTTP/1.1");
    }
  }
  EXPECT_TRUE(plain.Requests().empty());
}

// A plain page that moved to https: the hop is made over TLS to the recorder's TLS listener,
// which only a TLS client gets a page from, with the POST turned into a GET.
TEST_F(TlsTest, AnHttpPageMovedToHttpsIsFetchedOverTls) {
  recorder_.Script(Path("/secure"), "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nsecure");
  RawServer plain("HTTP/1.1 302 Found\r\nLocation: " + recorder_.TlsUrl(Path("/secure")) +
                  "\r\nContent-Length: 0\r\n\r\n");
  Text raw;
  EXPECT_EQ(WebAccess(plain.Url("/form"),
                      {.method = kPost, .postText = Text("qq=1"), .rawHeaders = &raw}),
            Bytes("secure"));
  EXPECT_TRUE(raw.view().starts_with("HTTP/1.1 200 OK\r\n")) << raw.view();
  ASSERT_EQ(plain.Requests().size(), 1u);
  const std::vector<std::string> requests = Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(RequestLine(requests[0]), "GET " + Path("/secure") + " HTTP/1.1");
}

TEST_F(WebAccessTest, HttpsIsSpokenOnAnyPortAndAfterARedirect) {
  RawServer secure("");  // records the TLS hello, then hangs up
  const std::string secureUrl = "https://127.0.0.1:" + std::to_string(secure.port()) + "/s";
  RawServer plain("HTTP/1.1 302 Found\r\nLocation: " + secureUrl + "\r\nContent-Length: 0\r\n\r\n");

  Text raw;
  EXPECT_EQ(WebAccess(secureUrl, {.rawHeaders = &raw}), Bytes(""));
  EXPECT_EQ(raw, BlankText(kRawHeaderCapacity));
  WebAccess(plain.Url("/"));
  ASSERT_GE(secure.Requests().size(), 2u);
  for (const std::string& hello : secure.Requests()) {
    ASSERT_GE(hello.size(), 2u);
    EXPECT_EQ(hello.substr(0, 2), "\x16\x03");  // a TLS handshake record
  }
}

TEST_F(WebAccessTest, RawHeadersOver5000BytesBecomeSpaces) {
  // Several lines, since WinInet under Wine cuts a single header line at 4096 bytes.
  const std::string start = "HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nContent-Length: 2\r\n";
  const size_t room = kRawHeaderCapacity - 1 - start.size() - (OnWinInet() ? 2 : 0);
  for (const size_t length : {room, room + 1}) {
    SCOPED_TRACE(length);
    std::string lines = start;
    for (size_t left = length; left > 0;) {
      const size_t line = std::min<size_t>(left, 2000);
      lines += "X-Pad: " + std::string(line - 9, 'p') + "\r\n";
      left -= line;
    }
    RawServer server(lines + "\r\nok");
    Text raw, returned;
    EXPECT_EQ(WebAccess(server.Url("/"), {.returnedCookies = &returned, .rawHeaders = &raw}),
              Bytes("ok"));
    const bool fits = length == room;
    EXPECT_EQ(raw, fits ? RawHeaders(lines) : BlankText(kRawHeaderCapacity));
    EXPECT_EQ(returned, Text(fits ? "a=1" : ""));
  }
}

// Every byte value, zero included, in a pattern that does not repeat every 256 bytes.
std::string BodyOf(size_t length) {
  std::string bytes(length, '\0');
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) % 256);
  return bytes;
}

TEST_F(WebAccessTest, BodiesArriveWholeAndInOrder) {
  // Small bodies, and bodies past what an announced length reserves ahead.
  for (const size_t length : {size_t{3000}, size_t{3} << 20, size_t{20} << 20}) {
    const std::string bytes = BodyOf(length);
    const std::string replies[] = {
        "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n" + bytes,
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + loopback::Chunked(bytes, 700),
        "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + bytes,  // ended by the close
    };
    for (const std::string& reply : replies) {
      SCOPED_TRACE(reply.substr(0, reply.find("\r\n\r\n")));
      RawServer server(reply);
      const Bytes body = WebAccess(server.Url("/"));
      EXPECT_EQ(body.view().size(), length);
      EXPECT_TRUE(body.view() == bytes);
    }
  }
}

TEST_F(WebAccessTest, CutOrOversizedBodiesGiveNoBody) {
  const struct {
    std::string name;
    std::string head;
    RawServer::Then then;
  } cases[] = {
      {"closed after 1000 of 100000 bytes", "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n",
       RawServer::Then::kClose},
      {"reset after 1000 of 100000 bytes",
       "HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nContent-Length: 100000\r\n", RawServer::Then::kReset},
      {"announced past 2^31 - 1 bytes", "HTTP/1.1 200 OK\r\nContent-Length: 2147483648\r\n",
       RawServer::Then::kClose},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawServer server(c.head + "\r\n" + std::string(1000, 'x'), c.then);
    Text raw;
    EXPECT_EQ(WebAccess(server.Url("/"), {.rawHeaders = &raw}), Bytes(""));
    EXPECT_EQ(raw, RawHeaders(c.head));
  }
}

TEST_F(WebAccessTest, ProxyGetsTheWholeAddressOrATunnel) {
  RawServer proxy([](const std::string& request) -> RawServer::Reply {
    if (request.starts_with("CONNECT")) {
      return {"HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n"};
    }
    return {kOk};
  });
  const std::string url = "http://zerulin.invalid:8080/p?q=1";
  EXPECT_EQ(WebAccess(url, {.proxy = Text(proxy.Host())}), Bytes("ok"));
  // A refused tunnel: libcurl reads it as no answer, WinInet hands on the proxy's answer.
  Text raw;
  EXPECT_EQ(
      WebAccess("https://zerulin.invalid/s", {.rawHeaders = &raw, .proxy = Text(proxy.Host())}),
      Bytes(""));
  EXPECT_EQ(raw, OnWinInet() ? RawHeaders("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n")
                             : BlankText(kRawHeaderCapacity));

  const std::vector<std::string> requests = proxy.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0], Wire({"GET http://zerulin.invalid:8080/p?q=1 HTTP/1.1", DefaultBlock(url)},
                              "zerulin.invalid:8080"));
  EXPECT_TRUE(requests[1].starts_with("CONNECT zerulin.invalid:443 HTTP/1.1\r\n")) << requests[1];
}

TEST_F(WebAccessTest, ProxyOfAnHttpUrlServesPlainHttpOnly) {
  RawServer secure("");
  const std::string secureUrl = "https://127.0.0.1:" + std::to_string(secure.port()) + "/s";
  RawServer proxy("HTTP/1.1 302 Found\r\nLocation: " + secureUrl + "\r\nContent-Length: 0\r\n\r\n");
  WebAccess("http://zerulin.invalid/", {.proxy = Text(proxy.Host())});
  EXPECT_EQ(proxy.Requests().size(), 1u);
  ASSERT_GE(secure.Requests().size(), 1u);  // the https hop went straight to the server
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
    OutArguments out("a=1; a=2");
    EXPECT_EQ(out.Post(url), Bytes(""));
    EXPECT_EQ(out.headers, Text("X: 1\r\n" + DefaultBlock(url) + "\r\nCookie: a=1; a=2"));
    EXPECT_EQ(out.postBytes, Bytes("q=1"));
    EXPECT_EQ(out.raw, BlankText(kRawHeaderCapacity));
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
    OutArguments out(Text(c.cookies));
    EXPECT_EQ(out.Post(c.url), Bytes(""));
    EXPECT_EQ(out.headers, Text("X: 1"));
    EXPECT_EQ(out.postBytes, Bytes(""));
    EXPECT_EQ(out.raw, Text("old"));
    EXPECT_EQ(out.returned, Text("old"));
    EXPECT_EQ(out.cookies, Text(c.cookies));
  }
  EXPECT_TRUE(server.Requests().empty());
}

TEST(RequestableHostTest, HostsAndPortsARequestCanGoTo) {
  const struct {
    std::string host;
    bool requestable;
  } cases[] = {
      {"127.0.0.1", true},
      {"127.0.0.1:8936", true},
      {"Roles.Example.NET:1", true},
      {"a_b-c.d:65535", true},
      {"", false},
      {"h:", true},
      {"h:0", false},
      {"h:65536", false},
      {"h:8x", false},
      {"h:1:2", false},
      {"h/x", false},
      {"h?q=1", false},
      {"h#f", false},
      {"u@h", false},
      {"h\\x", false},
      {"h x", false},
      {"h\r\nX: 1", false},
      {"\xD6\xD0.cn", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(IsRequestableHost(c.host), c.requestable);
  }
}

// Servers that hold a request without end: the request gives up within the waiting limits,
// shortened here to a second, whatever the server sends meanwhile.
TEST_F(WebAccessTest, ServersThatHoldTheRequestAreGivenUp) {
  SetTransferTimeoutsForTesting({.connect = 1s, .stall = 1s});
  const Text none = BlankText(kRawHeaderCapacity);
  std::string pad;
  while (pad.size() < 1 << 16) pad += "X-Pad: 0123456789abcdef\r\n";
  const struct {
    std::string name;
    RawServer::Reply reply;
    Text raw;
  } cases[] = {
      {"no answer", {"", RawServer::Then::kStall}, none},
      {"stalls after the headers",
       {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n", RawServer::Then::kStall},
       RawHeaders("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n")},
      {"stalls mid-body",
       {"HTTP/1.1 200 OK\r\nContent-Length: 90000\r\n\r\n" + std::string(60000, 'x'),
        RawServer::Then::kStall},
       RawHeaders("HTTP/1.1 200 OK\r\nContent-Length: 90000\r\n")},
      // A byte now and then, each a little past the limit after the one before.
      {"drips its headers", {"HTTP/1.1 200 OK\r\n", {}, "X-Slow: 1\r\n", 1500ms}, none},
      {"drips its body",
       {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n", {}, "x", 1500ms},
       RawHeaders("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n")},
      // Headers without end, quick or slow.
      {"sends header lines without end", {"HTTP/1.1 200 OK\r\n", {}, pad}, none},
      {"sends one header line without end", {"HTTP/1.1 200 OK\r\nX-Long: ", {}, "x"}, none},
      {"sends interim answers without end", {"", {}, "HTTP/1.1 100 Continue\r\n\r\n"}, none},
      {"sends an interim answer each half second",
       {"", {}, "HTTP/1.1 102 Processing\r\n\r\n", 20ms},
       none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawServer server([&](const std::string&) { return c.reply; });
    Text raw;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WebAccess(server.Url("/"), {.rawHeaders = &raw}), Bytes(""));
    EXPECT_EQ(raw, c.raw);
    // Within the limit plus the next progress check, however much came before the silence.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  }
}

TEST_F(WebAccessTest, ServerThatTakesNoConnectionIsGivenUp) {
  SetTransferTimeoutsForTesting({.connect = 1s, .stall = 1s});
  loopback::UnconnectablePort nowhere;
  Text raw;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(
      WebAccess("http://127.0.0.1:" + std::to_string(nowhere.port()) + "/", {.rawHeaders = &raw}),
      Bytes(""));
  EXPECT_EQ(raw, BlankText(kRawHeaderCapacity));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST_F(WebAccessTest, TwentyRequestsAtOnceShareTheStore) {
  constexpr int kThreads = 20;
  RawServer server([](const std::string& request) -> RawServer::Reply {
    if (request.starts_with("POST ")) {
      const std::string n = request.substr(request.find("\r\n\r\n") + 4);
      return {"HTTP/1.1 200 OK\r\nSet-Cookie: c" + n + "=" + n +
              "; Path=/\r\nContent-Length: 0\r\n\r\n"};
    }
    const size_t line = request.find("\r\nCookie: ");
    const std::string cookies =
        line == std::string::npos
            ? ""
            : request.substr(line + 10, request.find("\r\n", line + 2) - line - 10);
    return {"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(cookies.size()) + "\r\n\r\n" +
            cookies};
  });
  std::vector<std::string> echoed(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      WebAccess(server.Url("/login"), {.method = kPost, .postText = Text(std::to_string(i))});
      echoed[i] = std::string(WebAccess(server.Url("/echo")).view());
    });
  }
  for (std::thread& thread : threads) thread.join();

  const std::string all = std::string(WebAccess(server.Url("/echo")).view()) + ";";
  for (int i = 0; i < kThreads; ++i) {
    const std::string cookie = "c" + std::to_string(i) + "=" + std::to_string(i);
    EXPECT_NE((echoed[i] + ";").find(cookie + ";"), std::string::npos) << echoed[i];
    EXPECT_NE(all.find(cookie + ";"), std::string::npos) << cookie;
  }
}

}  // namespace
}  // namespace zerulin
