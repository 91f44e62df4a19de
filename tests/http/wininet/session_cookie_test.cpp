/*
 * Checks the two cookie helpers against fixed inputs. SessionCookie turns a Set-Cookie value into
 * the text the cookie store keeps: Expires and Max-Age are removed in any case and empty
 * attributes are dropped. A cookie whose readable lifetime is already over gets kGone appended.
 * IsHttpOnlyCookie tells whether HttpOnly stands as an attribute of its own.
 */
#include "http/wininet/session_cookie.h"

#include <gtest/gtest.h>

#include <string>

namespace zerulin {
namespace {

TEST(SessionCookieTest, LifetimesAreLeftOutOrEndTheCookie) {
  // The only lifetime SessionCookie writes back, with this spelling and lowercase name; for
  // example "a=; Max-Age=-5" comes back as "a=" followed by it.
  constexpr char kGone[] = "; expires=Thu, 01 Jan 1970 00:00:00 GMT";
  // Kept attributes keep their order and case and are rejoined with "; ", so "a=1;
  // max-age=60;path=/" gives "a=1; path=/".
  const struct {
    std::string setCookie;
    std::string stored;
  } cases[] = {
      {"a=1", "a=1"},
      {"a=1; Path=/; Domain=example.com; Secure", "a=1; Path=/; Domain=example.com; Secure"},
      {"a=1; Expires=Fri, 01 Jan 2100 00:00:00 GMT; Path=/", "a=1; Path=/"},
      {"a=1; max-age=60;path=/", "a=1; path=/"},
      {"a=1; EXPIRES=Fri, 01 Jan 2100 00:00:00 GMT; MAX-AGE=60", "a=1"},
      // Over already: the store drops the cookie.
      {"a=; Expires=Thu, 01 Jan 1970 00:00:00 GMT; Path=/", std::string("a=; Path=/") + kGone},
      {"a=; Max-Age=0", std::string("a=") + kGone},
      {"a=; Max-Age=-5", std::string("a=") + kGone},
      {"a=; Max-Age=-99999999999999999999", std::string("a=") + kGone},
      // Max-Age wins over Expires, the last of each over those before.
      {"a=1; Expires=Thu, 01 Jan 1970 00:00:00 GMT; Max-Age=60", "a=1"},
      {"a=1; Max-Age=0; Expires=Fri, 01 Jan 2100 00:00:00 GMT", std::string("a=1") + kGone},
      {"a=1; Max-Age=0; Max-Age=60", "a=1"},
      {"a=1; Max-Age=99999999999999999999", "a=1"},
      // Dates in the forms cookies come with; two-digit years from 1970 to 2069.
      {"a=1; expires=Wednesday, 09-Jun-21 10:18:14 GMT", std::string("a=1") + kGone},
      {"a=1; expires=Sun Nov  6 08:49:37 1994", std::string("a=1") + kGone},
      {"a=1; expires=Thu, 01-Jan-69 00:00:00 GMT", "a=1"},
      {"a=1; expires=01 jan 2100 00:00:00", "a=1"},
      // Attributes that cannot be read play no part in the lifetime.
      {"a=1; Max-Age=+5; Expires=never", "a=1"},
      {"a=1; Expires=31 Feb 1999 00:00:00", "a=1"},
      {"a=1; Expires=01 Jan 1600 00:00:00", "a=1"},
      {"a=1; Expires=01 Jan 1999 24:00:00", "a=1"},
      {"a=1; Max-Age=; Expires=Thu, 01 Jan 1970 00:00:00 GMT", std::string("a=1") + kGone},
      {"a=1;;  ; HttpOnly", "a=1; HttpOnly"},
      {"", ""},
  };
  for (const auto& c : cases) {
    // Names the failing input, since every case runs inside one test.
    SCOPED_TRACE(c.setCookie);
    EXPECT_EQ(SessionCookie(c.setCookie), c.stored);
  }
}

// Only a whole attribute after the first ';' counts, matched without case; a cookie named or
// valued HttpOnly does not count, and neither does a longer word.
TEST(SessionCookieTest, HttpOnlyIsAnAttributeInAnyCase) {
  EXPECT_TRUE(IsHttpOnlyCookie("a=1; HttpOnly"));
  EXPECT_TRUE(IsHttpOnlyCookie("a=1; path=/;httponly"));
  EXPECT_FALSE(IsHttpOnlyCookie("HttpOnly=1"));
  EXPECT_FALSE(IsHttpOnlyCookie("a=HttpOnly"));
  EXPECT_FALSE(IsHttpOnlyCookie("a=1; HttpOnlyx"));
}

}  // namespace
}  // namespace zerulin
