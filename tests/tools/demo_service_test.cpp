/*
 * Tests the demo role-lookup service: reading accounts from tab-separated lines, rendering a
 * result page with escaped cells, and serving over HTTP. A form post hands out a session cookie,
 * and a page shows role rows only when it carries that cookie for the posted account. The service
 * also refuses a port already in use, and fifty simultaneous queries must finish within the
 * client's retry delay. The fixture starts a service on a free port before each test.
 */
#include "tools/demo_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <latch>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace zerulin {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

DemoAccounts SampleAccounts() {
  // The comment line adds no account, the line with only "222" and a CRLF gives an account with no
  // roles, and the second "111" line, with an empty tier, adds a second role to the same account.
  std::istringstream data(
      "# comment\n"
      "111\t风之旅人\t艾欧尼亚\t187\t璀璨钻石 II\n"
      "111\tA&B<C>\t祖安\t96\t\n"
      "222\r\n");
  return ReadDemoAccounts(data);
}

TEST(ReadDemoAccountsTest, RolesInOrderAndAccountsWithoutRoles) {
  DemoAccounts accounts = SampleAccounts();
  // Two accounts, since the comment line adds none and account 111 is listed only once.
  ASSERT_EQ(accounts.size(), 2u);
  ASSERT_EQ(accounts["111"].size(), 2u);
  EXPECT_EQ(accounts["111"][0].nickname, "风之旅人");
  EXPECT_EQ(accounts["111"][0].tier, "璀璨钻石 II");
  EXPECT_EQ(accounts["111"][1].tier, "");
  EXPECT_TRUE(accounts["222"].empty());
}

TEST(DemoResultPageTest, RowCellsCarryTheRoleAndMarkupIsEscaped) {
  std::string page = DemoResultPage("111", SampleAccounts()["111"]);
  // The cells are separated by a newline and two blanks.
  EXPECT_THAT(page, HasSubstr("<td>风之旅人</td>\n  <td class=\"area\">艾欧尼亚</td>\n  "
                              "<td>187</td>\n  <td>璀璨钻石 II</td>"));
  // &, < and > in a nickname are escaped, so they cannot open markup in the page.
  EXPECT_THAT(page, HasSubstr("<td>A&amp;B&lt;C&gt;</td>"));
  // An account with no roles gives a page with no cells at all.
  EXPECT_THAT(DemoResultPage("222", {}), Not(HasSubstr("<td>")));
}

class DemoServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Start with no argument picks a free port; an ASSERT failure in SetUp ends the test before
    // its body runs.
    port_ = service_.Start();
    ASSERT_GT(port_, 0);
  }

  DemoService service_{SampleAccounts()};
  int port_ = 0;
};

TEST_F(DemoServiceTest, PageHasRowsOnlyWithTheSessionCookieFromThePost) {
  httplib::Client client("127.0.0.1", port_);
  // Before any post there is no session, so even account 111's page has no rows.
  auto before = client.Get("/111.html");
  ASSERT_TRUE(before);
  EXPECT_THAT(before->body, Not(HasSubstr("<td>")));

  auto post = client.Post("/index/ajax_lol.html", "qq=111", "application/x-www-form-urlencoded");
  ASSERT_TRUE(post);
  std::string cookie = post->get_header_value("Set-Cookie");
  ASSERT_THAT(cookie, HasSubstr("ZERULIN_SESSION="));
  // Only the name=value pair before the first ';' is kept, dropping the cookie's attributes.
  cookie = cookie.substr(0, cookie.find(';'));

  struct Case {
    std::string path;
    std::string cookie;
    bool rows;
  };
  // Only the first case should show 111's first nickname: there the session cookie comes after
  // another cookie, while a forged value, a different account, an unknown account and an empty
  // account name must not show it.
  const Case cases[] = {
      {"/111.html", "other=1; " + cookie, true},
      {"/111.html", "ZERULIN_SESSION=forged", false},
      {"/222.html", cookie, false},
      {"/999.html", cookie, false},
      {"/.html", cookie, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " with " + c.cookie);
    auto page = client.Get(c.path.c_str(), {{"Cookie", c.cookie}});
    ASSERT_TRUE(page);
    // Every case is answered with 200, with or without rows.
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(page->body.find("<td>风之旅人</td>") != std::string::npos, c.rows);
  }
}

TEST_F(DemoServiceTest, ASecondServiceOnThePortDoesNotStart) {
  DemoService second(SampleAccounts());
  // Start with a port that is already taken returns -1 instead of a port.
  EXPECT_EQ(second.Start(port_), -1);

  // The program says so and ends, without claiming to listen.
  const std::string command =
      "timeout 20 " ZERULIN_DEMO_SERVICE_PROGRAM " " + std::to_string(port_) + " 2>&1";
  FILE* program = popen(command.c_str(), "r");
  ASSERT_NE(program, nullptr);
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, program) != nullptr) output += buffer;
  const int status = pclose(program);
  // pclose gives a wait status, so exit code 1 is read through WIFEXITED and WEXITSTATUS.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_THAT(output, HasSubstr("cannot listen on 127.0.0.1:" + std::to_string(port_)));
  EXPECT_THAT(output, Not(HasSubstr("listening")));
}

// Fifty queries at once, each a form post and a page request on one connection: none of their
// connections may wait for a place in the queue of connections not yet accepted.
TEST_F(DemoServiceTest, FiftyQueriesAtOnceFinishPromptly) {
  constexpr int kQueries = 50;
  // Every thread builds its client and then waits at the latch, so all fifty posts go out
  // together.
  std::latch start(kQueries);
  // -1 marks a query whose request failed, 0 a page without the row, and 1 a page with it.
  std::vector<int> rows(kQueries, -1);
  std::vector<std::thread> threads;
  const auto begin = std::chrono::steady_clock::now();
  for (int i = 0; i < kQueries; ++i) {
    threads.emplace_back([&, i] {
      httplib::Client client("127.0.0.1", port_);
      start.arrive_and_wait();
      auto post =
          client.Post("/index/ajax_lol.html", "qq=111", "application/x-www-form-urlencoded");
      // A failed post leaves -1, which counts against the total of fifty.
      if (!post) return;
      const std::string cookie = post->get_header_value("Set-Cookie");
      auto page = client.Get("/111.html", {{"Cookie", cookie.substr(0, cookie.find(';'))}});
      if (page) rows[i] = page->body.find("<td>风之旅人</td>") != std::string::npos;
    });
  }
  for (std::thread& thread : threads) thread.join();
  const auto took = std::chrono::steady_clock::now() - begin;
  // Every query must reach a page that shows the first role's nickname.
  EXPECT_EQ(std::count(rows.begin(), rows.end(), 1), kQueries);
  // A dropped connection is tried again after a second; all fifty take well under that.
  EXPECT_LT(took, std::chrono::milliseconds(900)) << std::chrono::duration<double>(took).count();
}

}  // namespace
}  // namespace zerulin
