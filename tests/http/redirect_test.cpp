/*
 * Checks the redirect helpers from http/redirect.h against fixed tables. RedirectHop builds the
 * next hop from a starting hop and a Location's parts; the test then checks the hop's Origin
 * string and target. SameOrigin, IsFollowedRedirect, DropsBodyOnRedirect and IsCredentialLine are
 * each checked on their own, with no shared state between tests.
 */
#include "http/redirect.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zerulin {
namespace {

// Starting hops for the table; kHttps is the one that shows a downgrade to plain http being
// refused.
const HopTarget kHttp{.https = false, .host = "a.example", .port = 80, .target = "/x"};
const HopTarget kHttps{.https = true, .host = "a.example", .port = 443, .target = "/x"};

TEST(RedirectHopTest, Table) {
  const struct {
    const char* name;
    // A reference is fine here because both starting hops are namespace constants that outlive the
    // case array.
    const HopTarget& from;
    std::string scheme;
    std::string host;
    int port;
    std::string target;
    std::optional<std::string> origin;  // of the hop made; absent when there is none
    // Only compared when a hop is made, so refused cases leave it empty.
    std::string targetAfter;
  } cases[] = {
      {"http to http", kHttp, "http", "b.example", 8080, "/y?q=1", "http://b.example:8080",
       "/y?q=1"},
      {"http to https", kHttp, "https", "b.example", 443, "/", "https://b.example", "/"},
      {"https to https", kHttps, "https", "b.example", 8443, "/y", "https://b.example:8443", "/y"},
      {"https to plain http is refused", kHttps, "http", "b.example", 80, "/y", std::nullopt, ""},
      {"the scheme in any case", kHttp, "HTTPS", "b.example", 443, "/", "https://b.example", "/"},
      {"the host lower-cased", kHttp, "http", "B.Example", 80, "/", "http://b.example", "/"},
      {"an empty target becomes /", kHttp, "http", "b.example", 80, "", "http://b.example", "/"},
      {"another scheme", kHttp, "ftp", "b.example", 21, "/", std::nullopt, ""},
      {"no host", kHttp, "http", "", 80, "/", std::nullopt, ""},
      {"port 0", kHttp, "http", "b.example", 0, "/", std::nullopt, ""},
      {"port 65536", kHttp, "http", "b.example", 65536, "/", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<HopTarget> hop = RedirectHop(c.from, c.scheme, c.host, c.port, c.target);
    // ASSERT rather than EXPECT, so a mismatch ends the test before *c.origin can be read while it
    // is empty.
    ASSERT_EQ(hop.has_value(), c.origin.has_value());
    if (hop) {
      // Per the table, the port is left out of Origin when it is the scheme's default (443 for
      // https) and kept otherwise (8080).
      EXPECT_EQ(Origin(*hop), *c.origin);
      EXPECT_EQ(hop->target, c.targetAfter);
    }
  }
}

TEST(RedirectTest, SameOriginComparesSchemeHostAndPort) {
  HopTarget otherPath = kHttp;
  otherPath.target = "/elsewhere";
  HopTarget otherPort = kHttp;
  otherPort.port = 81;
  HopTarget otherHost = kHttp;
  otherHost.host = "b.example";
  // Only the target differs here, and it does not count toward the origin.
  EXPECT_TRUE(SameOrigin(kHttp, otherPath));
  EXPECT_FALSE(SameOrigin(kHttp, otherPort));
  EXPECT_FALSE(SameOrigin(kHttp, otherHost));
  EXPECT_FALSE(SameOrigin(kHttp, kHttps));
}

// Per the table, 301 and 302 drop the body only for POST, 303 drops it for HEAD too, and 307 and
// 308 keep it; 300 and 304 are not followed.
TEST(RedirectTest, WhichRedirectsDropTheBody) {
  const struct {
    int status;
    const char* verb;
    bool followed;
    bool dropsBody;
  } cases[] = {
      {301, "POST", true, true},  {302, "POST", true, true},   {303, "POST", true, true},
      {303, "HEAD", true, true},  {307, "POST", true, false},  {308, "POST", true, false},
      {301, "HEAD", true, false}, {302, "GET", true, false},   {300, "POST", false, false},
      {304, "GET", false, false}, {200, "POST", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.verb);
    EXPECT_EQ(IsFollowedRedirect(c.status), c.followed);
    EXPECT_EQ(DropsBodyOnRedirect(c.status, c.verb), c.dropsBody);
  }
}

TEST(RedirectTest, CredentialLinesAreCookieAndAuthorizationInAnyCase) {
  // The header name matches without regard to case or the spaces around the colon.
  for (const char* line :
       {"Cookie: a=1", "cookie:a=1", " COOKIE : a", "Authorization: Basic x", "authorization:"}) {
    EXPECT_TRUE(IsCredentialLine(line)) << line;
  }
  for (const char* line :
       {"Cookie2: a=1", "Set-Cookie: a=1", "Proxy-Authorization: x", "X-Cookie: 1", ""}) {
    EXPECT_FALSE(IsCredentialLine(line)) << line;
  }
}

}  // namespace
}  // namespace zerulin
