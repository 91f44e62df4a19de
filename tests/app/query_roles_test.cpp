/*
 * Drives QueryRoles against a RoleService fixture, with a RecordingView that supplies the typed
 * number and logs each call the query makes on the list. The number is read twice and posted. The
 * page named after it is then fetched with the session cookie the post set. After that the list is
 * either cleared and given one row per role, or shown the no-match message. Each test checks the
 * fixture's request log together with the view's calls.
 */
#include "app/query_roles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "http/curl/cookie_store.h"
#include "tests/support/recording_view.h"
#include "tests/support/role_service.h"

namespace zerulin {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// What the view logs when the query ends without rows, whatever the cause.
constexpr char kNoMatch[] = "message 匹配失败，QQ 查全区没有查到！数量：0";

// GoogleTest builds a new fixture for each test, so every test starts with a fresh service and an
// empty request log.
class QueryRolesTest : public ::testing::Test {
 protected:
  RoleService service_;
};

TEST_F(QueryRolesTest, PostsTheNumberThenFetchesItsPageWithTheSessionCookie) {
  RecordingView view({"3141592653"});
  QueryRoles(view, service_.host());

  const auto requests = service_.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/index/ajax_lol.html");
  EXPECT_EQ(requests[0].body, "qq=3141592653");
  EXPECT_EQ(requests[1].method, "GET");
  EXPECT_EQ(requests[1].path, "/3141592653.html");
  EXPECT_EQ(requests[1].body, "");
  EXPECT_THAT(requests[1].cookie, HasSubstr("ZERULIN_SESSION="));

  // One role fills item 0: the insert gives it the ID 1, then columns 1 to 4 get nickname, region,
  // level and tier.
  EXPECT_THAT(view.calls, ElementsAre("read", "read", "delete", "insert 0 1", "set 0 1 星河滚烫",
                                      "set 0 2 德玛西亚", "set 0 3 312", "set 0 4 最强王者"));
}

TEST_F(QueryRolesTest, TheSecondReadingOfTheNumberIsTheOneFetched) {
  RecordingView view({"111", "2718281828"});
  QueryRoles(view, service_.host());
  const auto requests = service_.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].body, "qq=111");
  EXPECT_EQ(requests[1].path, "/2718281828.html");
  // Two reads, one delete, then five roles each taking an insert and four sets: 2 + 1 + 5 × 5 = 28
  // calls.
  EXPECT_EQ(view.calls.size(), 2u + 1u + 5u * 5u);
}

// QueryRoles checks nothing here: an empty number still posts "qq=" and fetches "/.html", and
// letters and leading zeros pass through unchanged.
TEST_F(QueryRolesTest, TheNumberGoesOutAsTyped) {
  const struct {
    Text number;
    std::string body;
    std::string path;
  } cases[] = {
      {"", "qq=", "/.html"},
      {"12ab", "qq=12ab", "/12ab.html"},
      {"007", "qq=007", "/007.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    // The service's log grows across the cases, so each case reads its own two requests from this
    // offset.
    const std::size_t before = service_.requests().size();
    RecordingView view({c.number});
    QueryRoles(view, service_.host());
    const auto requests = service_.requests();
    ASSERT_EQ(requests.size(), before + 2);
    EXPECT_EQ(requests[before].body, c.body);
    EXPECT_EQ(requests[before + 1].path, c.path);
    EXPECT_THAT(view.calls, ElementsAre("read", "read", kNoMatch));
  }
}

TEST_F(QueryRolesTest, AnAccountWithoutRolesAndAServiceThatIsGoneEndInTheNoMatchBox) {
  RecordingView empty({"1234509876"});
  // The return value tells the two apart although the list shows the same message: true when the
  // service answered without rows, false when nothing listens on port 1.
  EXPECT_TRUE(QueryRoles(empty, service_.host()));
  EXPECT_THAT(empty.calls, ElementsAre("read", "read", kNoMatch));

  RecordingView unreachable({"2718281828"});
  EXPECT_FALSE(QueryRoles(unreachable, "127.0.0.1:1"));
  EXPECT_THAT(unreachable.calls, ElementsAre("read", "read", kNoMatch));
}

TEST_F(QueryRolesTest, CookiesOfItsOwnKeepTheSessionOutOfTheProcessWideStore) {
  // Emptied first, so the last check can only pass if this query wrote nothing to the shared
  // store.
  cookie_store::ClearForTesting();
  Text cookies;
  RecordingView view({"3141592653"});
  // Given a Text of its own, the query keeps the session there. The post goes without a cookie,
  // and the page request carries exactly the collected text.
  EXPECT_TRUE(QueryRoles(view, service_.host(), &cookies));
  EXPECT_THAT(cookies.str(), StartsWith("ZERULIN_SESSION="));
  const auto requests = service_.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].cookie, "");
  EXPECT_EQ(requests[1].cookie, cookies.str());
  EXPECT_THAT(view.calls, testing::Contains("set 0 1 星河滚烫"));
  EXPECT_TRUE(cookie_store::Snapshot("127.0.0.1").empty());
}

TEST_F(QueryRolesTest, AnErrorStatusPageIsMatchedLikeAnyOther) {
  // A cell with an attribute still counts as a cell, so the first cell lands in column 1 of item
  // 0.
  service_.ServePage("<td>n</td><td a=\"b\">r</td><td>1</td><td>t</td><td>5</td><td>6</td>");
  RecordingView view({"404"});
  QueryRoles(view, service_.host());
  EXPECT_THAT(view.calls, testing::Contains(StartsWith("set 0 1 n")));
}

}  // namespace
}  // namespace zerulin
