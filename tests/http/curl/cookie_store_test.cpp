/*
 * Tests the process-wide cookie store through three calls. Snapshot gives the cookie lines a host
 * may send. Update takes the snapshot a request began with and the lines it ended with, and the
 * tests expect it to apply only what that request changed. ClearForTesting empties the store
 * before each test. Lines are tab-separated in libcurl's cookie-file layout, built by Cookie.
 */
#include "http/curl/cookie_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/printers.h"

namespace zerulin {
namespace {

using Lines = std::vector<std::string>;

// Fields in order: domain, subdomain flag, path "/", secure flag, expiry 0, name, value.
std::string Cookie(const std::string& name, const std::string& value,
                   const std::string& domain = "127.0.0.1") {
  return domain + "\tFALSE\t/\tFALSE\t0\t" + name + "\t" + value;
}

// Where the order of Snapshot's lines is not part of the expectation, both sides are sorted before
// comparing.
Lines Sorted(Lines lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

class CookieStoreTest : public ::testing::Test {
 protected:
  // The store outlives each test, so it is emptied first to keep earlier tests' cookies out.
  void SetUp() override { cookie_store::ClearForTesting(); }
};

// An empty `before` means every line in `after` is new.
TEST_F(CookieStoreTest, KeepsWhatARequestAddedChangedOrDeleted) {
  cookie_store::Update({}, {Cookie("a", "1"), Cookie("b", "1")});
  EXPECT_EQ(cookie_store::Snapshot("127.0.0.1"), (Lines{Cookie("a", "1"), Cookie("b", "1")}));

  const Lines before = cookie_store::Snapshot("127.0.0.1");
  // The cookie a is in both lists with another value, so it changes. The cookie b is in `before`
  // only, so it goes.
  cookie_store::Update(before, {Cookie("a", "2")});  // a changed, b deleted
  EXPECT_EQ(cookie_store::Snapshot("127.0.0.1"), (Lines{Cookie("a", "2")}));
}

// Both snapshots hold only a. Each Update compares against its own snapshot, so the second one's
// missing x is not a deletion: x was never in what that request started from.
TEST_F(CookieStoreTest, RequestsRunningAtOnceDoNotUndoEachOther) {
  cookie_store::Update({}, {Cookie("a", "1")});
  const Lines first = cookie_store::Snapshot("127.0.0.1");
  const Lines second = cookie_store::Snapshot("127.0.0.1");

  cookie_store::Update(first, {Cookie("a", "1"), Cookie("x", "1")});
  cookie_store::Update(second, {Cookie("a", "1"), Cookie("y", "1")});
  EXPECT_EQ(cookie_store::Snapshot("127.0.0.1"),
            (Lines{Cookie("a", "1"), Cookie("x", "1"), Cookie("y", "1")}));

  // One request changes a while another that started earlier saw it expire: the change wins.
  const Lines stale = cookie_store::Snapshot("127.0.0.1");
  // The stale snapshot holds a=1. This update changes it to a=2.
  cookie_store::Update(stale, {Cookie("a", "2"), Cookie("x", "1"), Cookie("y", "1")});
  // This update drops a from the same stale snapshot. Because the stored a is no longer the a=1 it
  // saw, the deletion does not remove a=2.
  cookie_store::Update(stale, {Cookie("x", "1"), Cookie("y", "1")});
  EXPECT_EQ(cookie_store::Snapshot("127.0.0.1"),
            (Lines{Cookie("a", "2"), Cookie("x", "1"), Cookie("y", "1")}));
}

// The "#HttpOnly_" prefix marks the same cookie, so the marked line replaces the plain one instead
// of joining it.
TEST_F(CookieStoreTest, TheHttpOnlyMarkDoesNotMakeAnotherCookie) {
  cookie_store::Update({}, {Cookie("a", "1")});
  cookie_store::Update(cookie_store::Snapshot("127.0.0.1"), {"#HttpOnly_" + Cookie("a", "2")});
  EXPECT_EQ(cookie_store::Snapshot("127.0.0.1"), (Lines{"#HttpOnly_" + Cookie("a", "2")}));
}

TEST_F(CookieStoreTest, AHostGetsOnlyItsOwnCookiesAndThoseOfTheDomainsAboveIt) {
  const Lines stored = {
      Cookie("a", "1", ".example.com"),     Cookie("b", "1", "www.example.com"),
      Cookie("c", "1", "WWW.Example.COM"),  Cookie("d", "1", "mail.example.com"),
      Cookie("e", "1", "xample.com"),       Cookie("f", "1", "com"),
      Cookie("g", "1", "example.com.evil"), "#HttpOnly_" + Cookie("h", "1", "www.example.com"),
  };
  cookie_store::Update({}, stored);
  EXPECT_EQ(Sorted(cookie_store::Snapshot("www.example.com")),
            Sorted({stored[0], stored[1], stored[2], stored[5], stored[7]}));
  EXPECT_EQ(cookie_store::Snapshot("other.org"), Lines{});
}

// Browsers keep at most about 50 cookies per domain and some thousands in all; a server that
// sets more must not make every later request carry, or the store hold, all of them.
TEST_F(CookieStoreTest, TheCookiesSetLongestAgoGoFirst) {
  // c0 through c59 make 60. Resetting c10 and adding c60 brings the total to 61 names, so the 11
  // oldest go: c0 to c9 and c11. The 50 left are c10 and c12 through c60.
  for (int i = 0; i < 60; ++i) cookie_store::Update({}, {Cookie("c" + std::to_string(i), "1")});
  cookie_store::Update({}, {Cookie("c10", "2")});  // set again, so now the newest
  cookie_store::Update({}, {Cookie("c60", "1")});
  Lines kept = {Cookie("c10", "2")};
  for (int i = 12; i <= 60; ++i) kept.push_back(Cookie("c" + std::to_string(i), "1"));
  EXPECT_EQ(Sorted(cookie_store::Snapshot("127.0.0.1")), Sorted(kept));

  // 61 domains of 50 cookies pass the 3000 in all by one domain: the first one's go.
  cookie_store::ClearForTesting();
  // 61 domains of 50 cookies make 3050, which passes 3000 by 50. So all of d0's cookies, set
  // first, are dropped.
  for (int domain = 0; domain <= 60; ++domain) {
    Lines cookies;
    for (int i = 0; i < 50; ++i) {
      cookies.push_back(Cookie("c" + std::to_string(i), "1", "d" + std::to_string(domain)));
    }
    cookie_store::Update({}, cookies);
  }
  EXPECT_EQ(cookie_store::Snapshot("d0").size(), 0u);
  EXPECT_EQ(cookie_store::Snapshot("d1").size(), 50u);
  EXPECT_EQ(cookie_store::Snapshot("d60").size(), 50u);
}

}  // namespace
}  // namespace zerulin
