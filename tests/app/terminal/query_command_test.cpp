/*
 * Tests RunQueryCommand, the terminal front end. It refuses bad arguments before any request,
 * accepts only 5 to 12 digits with surrounding blanks trimmed, and queries each number. Rows go to
 * standard output as a table, TSV or JSON; failures go to standard error; the exit code is the
 * worst result. The fixture runs the command on string streams against a RoleService, and
 * RawServer cases give faulty answers. The last two tests run the built program through the shell
 * to check locale, exit status and redirection.
 */
#include "app/terminal/query_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <sstream>
#include <thread>

#include "app/terminal/query_batch.h"
#include "http/curl/cookie_store.h"
#include "tests/support/raw_server.h"
#include "tests/support/role_service.h"

namespace zerulin {
namespace {

using loopback::RawServer;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using namespace std::chrono_literals;

// Every refused argument list ends its error output with these two lines, and --help begins with
// them.
constexpr char kUsageLine[] =
    "usage: zerulin-query [--format table|tsv|json] [--timeout SECONDS] [--service HOST[:PORT]]\n"
    "                     NUMBER...\n";
// Printed on standard error for an account without roles; when several numbers are given it
// follows "NUMBER: ".
constexpr char kNoMatch[] = "匹配失败，QQ 查全区没有查到！数量：0";

// The text shown both when nothing listens at `host` and when the connection closes without an
// answer, with the host as given.
std::string NoAnswerMessage(const std::string& host) {
  return "the role-lookup service at " + host +
         " could not be reached or did not answer: start the demo service "
         "(zerulin-demo-service) or name the service with --service HOST[:PORT]";
}

// A complete 200 answer whose Content-Length tells the reader where the body ends.
std::string Ok(const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

// One role row as the service writes it: four cells the table shows, two it does not.
std::string Row(const std::string& nickname, const std::string& region, const std::string& level,
                const std::string& tier) {
  // The fifth and sixth cells are ones the output never shows, so they test that only the first
  // four are taken.
  return "<tr><td>" + nickname + "</td><td class=\"area\">" + region + "</td><td>" + level +
         "</td><td>" + tier + "</td><td>51%</td><td>2026-12-01</td></tr>\n";
}

// 3000 broken cells make the pattern matching give up, which the command reports with
// kQueryPatternFailed.
std::string PageTheEngineRefuses() {
  std::string page = "<td>a</td>";
  for (int i = 0; i < 3000; ++i) page += "<p x=\"1\">b</td>";
  return page + "<td>c</td><td>c</td><td>c</td>";
}

// getline splits at '\n' only, so a '\r' stays in its line, and a final '\n' adds no empty line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class QueryCommandTest : public ::testing::Test {
 protected:
  // A query given up on goes on after its command returned; it must end before the test does.
  void TearDown() override {
    // Posts held by HoldPosts would keep those query threads waiting forever, so they are let go
    // before the wait.
    service_.ReleasePosts();
    WaitForQueryThreadsForTesting();
  }

  int Run(const std::vector<std::string>& arguments, const std::string& input = "",
          bool errIsTerminal = false) {
    // The fixture's service is the built-in host, so no --service is needed unless a test
    // overrides it.
    return RunAt(service_.host(), arguments, input, errIsTerminal);
  }

  int RunAt(const Text& host, const std::vector<std::string>& arguments,
            const std::string& input = "", bool errIsTerminal = false) {
    // Emptied before each run so that every check sees only that run's output.
    out_.str("");
    err_.str("");
    std::istringstream in(input);
    return RunQueryCommand(arguments, host,
                           {.in = in, .out = out_, .err = err_, .errIsTerminal = errIsTerminal});
  }

  RoleService service_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(QueryCommandTest, PrintsTheRolesAsATable) {
  // Columns are as wide as their widest cell plus two blanks, a CJK character counting as two
  // columns. "小鱼干不加糖" takes 12, so 玩家昵称 is padded to 14. The last column is not padded, so the row
  // with an empty tier ends right after "30".
  EXPECT_EQ(Run({"2718281828"}), kQueryRowsPrinted);
  EXPECT_EQ(out_.str(),
            "ID  玩家昵称      大区        等级  段位\n"
            "1   风之旅人      艾欧尼亚    187   璀璨钻石 II\n"
            "2   夜雨听禅      祖安        96    荣耀黄金 I\n"
            "3   小鱼干不加糖  诺克萨斯    45    不屈白银 III\n"
            "4   ShadowFox     黑色玫瑰    230   超凡大师\n"
            "5   北境守望者    弗雷尔卓德  30\n");
  EXPECT_EQ(err_.str(), "");
}

TEST_F(QueryCommandTest, FailuresGoToStandardErrorWithTheirOwnCodes) {
  // A failure leaves standard output empty and prints only the message, with no program prefix and
  // no usage line.
  EXPECT_EQ(Run({"1234509876"}), kQueryNoMatch);
  EXPECT_EQ(err_.str(), "匹配失败，QQ 查全区没有查到！数量：0\n");
  EXPECT_EQ(out_.str(), "");

  service_.ServePage(PageTheEngineRefuses());
  EXPECT_EQ(Run({"2718281828"}), kQueryPatternFailed);
  EXPECT_EQ(err_.str(), "正则创建失败，请检查正则表达式语句是否有误！\n");
  EXPECT_EQ(out_.str(), "");
}

TEST_F(QueryCommandTest, AServiceThatGivesNoAnswerIsNotTakenForAnAccountWithoutRoles) {
  // Both cases are refused as kQueryNoAnswer rather than kQueryNoMatch, so a dead service is not
  // reported as an empty account.
  RawServer silent("");  // accepts, then closes without a word
  const struct {
    const char* service;
    std::string host;
  } cases[] = {
      {"nothing listening", "127.0.0.1:" + std::to_string(loopback::ClosedPort())},
      {"closes at once", "127.0.0.1:" + std::to_string(silent.port())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.service);
    EXPECT_EQ(RunAt(c.host, {"2718281828"}), kQueryNoAnswer);
    EXPECT_EQ(err_.str(), NoAnswerMessage(c.host) + "\n");
    EXPECT_EQ(out_.str(), "");
  }
}

TEST_F(QueryCommandTest, HelpAndVersionGoToStandardOutputWithoutAQuery) {
  // --help wins wherever it stands, even after a number, and ends with code 0 without any request.
  for (const auto& arguments :
       {std::vector<std::string>{"--help"}, {"-h"}, {"2718281828", "--help"}}) {
    SCOPED_TRACE(arguments.front());
    EXPECT_EQ(Run(arguments), kQueryRowsPrinted);
    EXPECT_THAT(out_.str(), StartsWith(kUsageLine));
    EXPECT_THAT(out_.str(), HasSubstr("--format FORMAT"));
    EXPECT_THAT(out_.str(), HasSubstr("Exit status: 0 roles printed"));
    EXPECT_EQ(err_.str(), "");
  }
  EXPECT_EQ(Run({"--version"}), kQueryRowsPrinted);
  // The version comes from the build definition ZERULIN_VERSION.
  EXPECT_EQ(out_.str(), "zerulin-query " ZERULIN_VERSION "\n");
  EXPECT_EQ(err_.str(), "");
  EXPECT_TRUE(service_.requests().empty());
}

// Each case exits with kQueryUsage and writes "zerulin-query: ", the problem and the usage lines.
// --timeout takes seconds above 0 up to 86400 with no unit, and "inf" is refused. --service takes
// a port of 1 to 65535 and no path. An empty "--format=" value is refused. A lone "-" whose input
// holds only blanks gives no number.
TEST_F(QueryCommandTest, WrongArgumentsAreRefusedBeforeAnyRequest) {
  const struct {
    std::vector<std::string> arguments;
    std::string input;
    std::string problem;
  } cases[] = {
      {{}, "", "no QQ number given"},
      {{"--format"}, "", "--format wants a value"},
      {{"--format", "xml", "2718281828"}, "", "--format is table, tsv or json, not \"xml\""},
      {{"--format=", "2718281828"}, "", "--format is table, tsv or json, not \"\""},
      {{"--timeout", "0", "2718281828"},
       "",
       "--timeout wants seconds above 0, at most 86400, "
       "not \"0\""},
      {{"--timeout", "-1", "2718281828"},
       "",
       "--timeout wants seconds above 0, at most 86400, "
       "not \"-1\""},
      {{"--timeout=1s", "2718281828"},
       "",
       "--timeout wants seconds above 0, at most 86400, "
       "not \"1s\""},
      {{"--timeout", "inf", "2718281828"},
       "",
       "--timeout wants seconds above 0, at most 86400, "
       "not \"inf\""},
      {{"--timeout", "86401", "2718281828"},
       "",
       "--timeout wants seconds above 0, at most "
       "86400, not \"86401\""},
      {{"--service"}, "", "--service wants a value"},
      {{"--service", "127.0.0.1/x", "2718281828"},
       "",
       "--service wants HOST or HOST:PORT (a port of 1 to 65535), not \"127.0.0.1/x\""},
      {{"--service=127.0.0.1:0", "2718281828"},
       "",
       "--service wants HOST or HOST:PORT (a port of 1 to 65535), not \"127.0.0.1:0\""},
      {{"--verbose", "2718281828"}, "", "unknown option --verbose"},
      {{"2718281828", "-x"}, "", "unknown option -x"},
      {{"-"}, "", "no QQ number on standard input"},
      {{"-"}, "\n  \r\n\t\n", "no QQ number on standard input"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problem);
    EXPECT_EQ(Run(c.arguments, c.input), kQueryUsage);
    EXPECT_EQ(err_.str(), "zerulin-query: " + c.problem + "\n" + kUsageLine);
    EXPECT_EQ(out_.str(), "");
  }
  // All the cases together sent nothing: refusal happens before the first request.
  EXPECT_TRUE(service_.requests().empty());
}

// The built-in host is one nobody listens on: only the service --service names can answer.
TEST_F(QueryCommandTest, TheServiceOptionAsksAnotherServiceForThatRun) {
  // A port with nothing listening, used as the built-in host so that only the --service value can
  // answer.
  const Text nobody = "127.0.0.1:" + std::to_string(loopback::ClosedPort());
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--service", service_.host().str(), "3141592653"},
        std::vector<std::string>{"--service=" + service_.host().str(), "3141592653"}}) {
    SCOPED_TRACE(arguments[0]);
    EXPECT_EQ(RunAt(nobody, arguments), kQueryRowsPrinted);
    EXPECT_THAT(out_.str(), HasSubstr("星河滚烫"));
  }
  // Two runs, each a post and a page request.
  EXPECT_EQ(service_.requests().size(), 4u);
  // Without the option the run falls back to the built-in host and reports no answer.
  EXPECT_EQ(RunAt(nobody, {"3141592653"}), kQueryNoAnswer);
  EXPECT_EQ(err_.str(), NoAnswerMessage(nobody.str()) + "\n");
}

// Spaces, tabs, CR and LF around the number are trimmed, but a vertical tab is kept and refused.
// Inner blanks, signs, hex prefixes and full-width digits are all refused. A refused number sends
// nothing, exits with kQueryUsage, and is quoted with its controls escaped as in the table.
TEST_F(QueryCommandTest, OnlyFiveToTwelveDigitsAreSentAndWithoutTheirBlanks) {
  const struct {
    std::string given;
    std::string sent;  // empty: refused, and shown so in the hint
    std::string shown;
  } cases[] = {
      {"12345", "12345", ""},
      {"123456789012", "123456789012", ""},
      {" 3141592653", "3141592653", ""},
      {"3141592653\t ", "3141592653", ""},
      {"\r3141592653\n", "3141592653", ""},
      {"", "", ""},
      {"  ", "", ""},
      {"1234", "", "1234"},
      {"1234567890123", "", "1234567890123"},
      {"12ab5", "", "12ab5"},
      {"27182 81828", "", "27182 81828"},
      {"+12345", "", "+12345"},
      {"0x12345", "", "0x12345"},
      {"１２３４５", "", "１２３４５"},  // full-width digits
      {"12345\v", "", "12345\\x0b"},
      {"\x1b[2J12345", "", "\\x1b[2J12345"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    const size_t before = service_.requests().size();
    // "--" ends the options, so every given string, even an empty one, is treated as a number.
    const int exitCode = Run({"--", c.given});
    const auto requests = service_.requests();
    if (c.sent.empty()) {
      EXPECT_EQ(exitCode, kQueryUsage);
      EXPECT_EQ(err_.str(), "\"" + c.shown + "\" is not a QQ number: give 5 to 12 digits\n");
      EXPECT_EQ(requests.size(), before);
    } else {
      EXPECT_NE(exitCode, kQueryUsage);
      ASSERT_EQ(requests.size(), before + 2);
      EXPECT_EQ(requests[before].body, "qq=" + c.sent);
      EXPECT_EQ(requests[before + 1].path, "/" + c.sent + ".html");
    }
  }
  // After "--" an option is a number like any other.
  EXPECT_EQ(Run({"--", "--help"}), kQueryUsage);
  EXPECT_EQ(err_.str(), "\"--help\" is not a QQ number: give 5 to 12 digits\n");
}

TEST_F(QueryCommandTest, SeveralNumbersAreReportedInTheirOrder) {
  // Numbers are reported in the order given, and a repeated one is queried again. Each result gets
  // a "NUMBER:" heading, a blank line separates results, and each table is padded on its own. The
  // invalid "12ab" makes the exit code kQueryUsage even though rows were printed.
  EXPECT_EQ(Run({"3141592653", "1234509876", "12ab", "2718281828", "3141592653"}), kQueryUsage);
  EXPECT_EQ(out_.str(),
            "3141592653:\n"
            "ID  玩家昵称  大区      等级  段位\n"
            "1   星河滚烫  德玛西亚  312   最强王者\n"
            "\n"
            "2718281828:\n"
            "ID  玩家昵称      大区        等级  段位\n"
            "1   风之旅人      艾欧尼亚    187   璀璨钻石 II\n"
            "2   夜雨听禅      祖安        96    荣耀黄金 I\n"
            "3   小鱼干不加糖  诺克萨斯    45    不屈白银 III\n"
            "4   ShadowFox     黑色玫瑰    230   超凡大师\n"
            "5   北境守望者    弗雷尔卓德  30\n"
            "\n"
            "3141592653:\n"
            "ID  玩家昵称  大区      等级  段位\n"
            "1   星河滚烫  德玛西亚  312   最强王者\n");
  // The no-match and invalid-number messages go to standard error in the numbers' order.
  EXPECT_EQ(err_.str(), "1234509876: " + std::string(kNoMatch) +
                            "\n"
                            "\"12ab\" is not a QQ number: give 5 to 12 digits\n");
}

TEST_F(QueryCommandTest, NumbersComeFromStandardInputInPlaceOfADash) {
  // The "-" is replaced by the input's lines in place: blank lines are skipped, CR and surrounding
  // spaces are trimmed, and "12ab" is still reported as a line of its own. The JSON lines keep the
  // order 3141592653, the input's numbers, then 1234509876.
  EXPECT_EQ(Run({"--format", "json", "3141592653", "-", "1234509876"},
                "2718281828\r\n\n   \n 3141592653 \n12ab"),
            kQueryUsage);
  std::vector<std::string> numbers;
  for (const std::string& line : Lines(out_.str())) {
    // Each JSON line starts with its "number" member, so the text before the first comma
    // identifies it.
    numbers.push_back(line.substr(0, line.find(",")));
  }
  EXPECT_THAT(numbers,
              ::testing::ElementsAre(R"({"number":"3141592653")", R"({"number":"2718281828")",
                                     R"({"number":"3141592653")", R"({"number":"12ab")",
                                     R"({"number":"1234509876")"));
}

// The cases show the ranking whatever the order: rows printed < no match < pattern failed < no
// answer < usage. For example, 44444, 55555, 33333 ends with kQueryNoAnswer.
TEST_F(QueryCommandTest, TheExitCodeIsTheWorstResult) {
  // Each number meets a service behaviour of its own.
  RawServer service([](const std::string& request) -> RawServer::Reply {
    if (request.starts_with("POST ")) return {Ok("{\"status\":1}")};
    if (request.starts_with("GET /11111.html ")) return {Ok(Row("甲", "一区", "30", "黄金"))};
    if (request.starts_with("GET /33333.html ")) return {Ok("<p>没有查到角色</p>")};
    if (request.starts_with("GET /44444.html ")) return {Ok(PageTheEngineRefuses())};
    // Covers 55555 and any other page request: an empty reply closes the connection.
    return {""};  // 55555: the connection closes without an answer
  });
  const Text host("127.0.0.1:" + std::to_string(service.port()));
  const struct {
    std::vector<std::string> numbers;
    int exitCode;
  } cases[] = {
      {{"11111"}, kQueryRowsPrinted},
      {{"11111", "33333"}, kQueryNoMatch},
      {{"33333", "11111"}, kQueryNoMatch},
      {{"33333", "44444", "11111"}, kQueryPatternFailed},
      {{"44444", "55555", "33333"}, kQueryNoAnswer},
      {{"55555", "1234", "11111"}, kQueryUsage},
      {{"1234", "55555"}, kQueryUsage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.numbers));
    EXPECT_EQ(RunAt(host, c.numbers), c.exitCode);
  }
}

TEST_F(QueryCommandTest, QueriesSideBySideKeepTheirOwnSessions) {
  cookie_store::ClearForTesting();
  // Posts are held unanswered so the number of queries running at once can be counted on the
  // service.
  service_.HoldPosts();
  int exitCode = -1;
  std::thread command([&] {
    exitCode = Run({"--format", "json", "2718281828", "3141592653", "1000000007", "1234509876",
                    "3141592653", "2718281828"});
  });
  // Four posts arrive and are held; no fifth query starts while none of the four has ended.
  const auto giveUp = std::chrono::steady_clock::now() + 30s;
  while (service_.PostsArrived() < 4 && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(10ms);
  }
  // Extra time in which a fifth post would arrive if the limit were not kept.
  std::this_thread::sleep_for(200ms);
  const int heldAtOnce = service_.PostsArrived();
  service_.ReleasePosts();
  command.join();
  // Four posts were held at once, and that count must equal kMaxParallelQueries.
  EXPECT_EQ(heldAtOnce, kMaxParallelQueries);

  EXPECT_EQ(exitCode, kQueryNoMatch);
  std::vector<std::pair<std::string, int>> rolesByNumber;
  for (const std::string& line : Lines(out_.str())) {
    int roles = 0;
    // Each role object carries one "id" member, so counting them per line gives the roles of that
    // number.
    for (size_t at = line.find("\"id\":"); at != std::string::npos;
         at = line.find("\"id\":", at + 1)) {
      ++roles;
    }
    // The prefix {"number":" is 11 characters, so the 10-digit number starts at offset 11.
    rolesByNumber.emplace_back(line.substr(11, 10), roles);
  }
  // Results keep the argument order although the queries ran side by side.
  EXPECT_THAT(rolesByNumber,
              ::testing::ElementsAre(std::pair("2718281828", 5), std::pair("3141592653", 1),
                                     std::pair("1000000007", 30), std::pair("1234509876", 0),
                                     std::pair("3141592653", 1), std::pair("2718281828", 5)));

  // Every page request carried the session its own post was given, none another query's.
  std::set<std::string> sessions;
  for (const ReceivedRequest& request : service_.requests()) {
    if (request.method != "GET") continue;
    EXPECT_THAT(request.cookie, StartsWith("ZERULIN_SESSION="));
    // No ';' means the page request carried a single cookie, not a mix of sessions.
    EXPECT_EQ(request.cookie.find(';'), std::string::npos) << request.cookie;
    sessions.insert(request.cookie);
  }
  // Six page requests with six distinct sessions: none reused another query's cookie.
  EXPECT_EQ(sessions.size(), 6u);
  EXPECT_TRUE(cookie_store::Snapshot("127.0.0.1").empty());
}

TEST_F(QueryCommandTest, ATimeoutGivesUpOnAServiceThatKeepsSilent) {
  service_.HoldPosts();
  const auto start = std::chrono::steady_clock::now();
  // Each silent number is given up after its own second and reported on its own line, and no rows
  // are printed.
  EXPECT_EQ(Run({"--timeout", "1", "2718281828", "3141592653"}), kQueryNoAnswer);
  // Without it the transfer's own limit would wait 30 s for the silent post.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
  const std::string message = ": the role-lookup service at " + service_.host().str() +
                              " did not answer within 1 s: check that it is running, or allow "
                              "a longer --timeout\n";
  EXPECT_EQ(err_.str(), "2718281828" + message + "3141592653" + message);
  EXPECT_EQ(out_.str(), "");

  service_.ReleasePosts();
  // Once the posts are answered, the same service gives rows within a longer limit.
  EXPECT_EQ(Run({"--timeout=30", "3141592653"}), kQueryRowsPrinted);
  EXPECT_THAT(out_.str(), HasSubstr("星河滚烫"));
}

TEST_F(QueryCommandTest, TsvAndJsonCarryTheFiveFieldsOfEveryNumber) {
  // TSV adds a leading number column and a title line. JSON writes one line per number with a
  // status of ok, no_roles or not_a_number, an id as a number and a level as a string. Failures
  // still go to standard error in every format. With three numbers even the table gets its
  // heading.
  const struct {
    const char* format;
    std::string out;
  } cases[] = {
      {"table",
       "3141592653:\n"
       "ID  玩家昵称  大区      等级  段位\n"
       "1   星河滚烫  德玛西亚  312   最强王者\n"},
      {"tsv",
       "number\tid\tnickname\tregion\tlevel\ttier\n"
       "3141592653\t1\t星河滚烫\t德玛西亚\t312\t最强王者\n"},
      {"json", R"({"number":"3141592653","status":"ok","roles":[{"id":1,"nickname":"星河滚烫",)"
               R"("region":"德玛西亚","level":"312","tier":"最强王者"}]})"
               "\n"
               R"({"number":"1234509876","status":"no_roles","message":")" +
                   std::string(kNoMatch) + R"(","roles":[]})" + "\n" +
                   R"({"number":"12ab","status":"not_a_number","message":)"
                   R"("\"12ab\" is not a QQ number: give 5 to 12 digits","roles":[]})"
                   "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(Run({"--format", c.format, "3141592653", "1234509876", "12ab"}), kQueryUsage);
    EXPECT_EQ(out_.str(), c.out);
    EXPECT_EQ(err_.str(), "1234509876: " + std::string(kNoMatch) +
                              "\n\"12ab\" is not a QQ number: give 5 to 12 digits\n");
  }

  // A role with an empty tier keeps its place in both forms.
  EXPECT_EQ(Run({"--format=tsv", "2718281828"}), kQueryRowsPrinted);
  // An empty tier still leaves its trailing tab, so the line keeps six fields.
  EXPECT_EQ(Lines(out_.str()).back(), "2718281828\t5\t北境守望者\t弗雷尔卓德\t30\t");
  EXPECT_EQ(Run({"--format=json", "2718281828"}), kQueryRowsPrinted);
  EXPECT_THAT(out_.str(), HasSubstr(R"({"id":5,"nickname":"北境守望者","region":"弗雷尔卓德",)"
                                    R"("level":"30","tier":""}]})"));

  // A service that did not answer says so in JSON too.
  const std::string closed = "127.0.0.1:" + std::to_string(loopback::ClosedPort());
  // The JSON message is the same text standard error gets, and the status is no_answer.
  EXPECT_EQ(RunAt(closed, {"--format", "json", "2718281828"}), kQueryNoAnswer);
  EXPECT_EQ(out_.str(), R"({"number":"2718281828","status":"no_answer","message":")" +
                            NoAnswerMessage(closed) + R"(","roles":[]})" + "\n");
}

TEST_F(QueryCommandTest, ControlBytesOfThePageNeverReachTheTerminal) {
  // Every cell holds escape sequences, CR, tab or a backslash from the page.
  service_.ServePage(Row("\x1b]0;owned\x07", "\x1b[2J\x1b[H", "\x1b[31m9\x1b[0m", "a\rb\tc\\d"));
  const struct {
    const char* format;
    std::string out;
  } cases[] = {
      {"table",
       "ID  玩家昵称          大区           等级              段位\n"
       R"(1   \x1b]0;owned\x07  \x1b[2J\x1b[H  \x1b[31m9\x1b[0m  a\rb\tc\d)"
       "\n"},
      {"tsv",
       "number\tid\tnickname\tregion\tlevel\ttier\n"
       R"(2718281828	1	\x1b]0;owned\x07	\x1b[2J\x1b[H	\x1b[31m9\x1b[0m	a\rb\tc\\d)"
       "\n"},
      {"json", R"({"number":"2718281828","status":"ok","roles":[{"id":1,)"
               R"("nickname":"\u001b]0;owned\u0007","region":"\u001b[2J\u001b[H",)"
               R"("level":"\u001b[31m9\u001b[0m","tier":"a\rb\tc\\d"}]})"
               "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(Run({"--format", c.format, "2718281828"}), kQueryRowsPrinted);
    EXPECT_EQ(out_.str(), c.out);
  }
}

TEST_F(QueryCommandTest, AProgressLineShowsOnATerminalForMoreThanFourNumbers) {
  // The progress line appears only when standard error is a terminal and more than four numbers
  // are given, and it never reaches standard output.
  const struct {
    bool terminal;
    int numbers;
    bool progress;
  } cases[] = {
      {true, 5, true},
      {true, 4, false},
      {false, 5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.terminal << " " << c.numbers);
    // The same number repeated; each copy is queried and counts toward the total.
    EXPECT_EQ(Run(std::vector<std::string>(c.numbers, "3141592653"), "", c.terminal),
              kQueryRowsPrinted);
    EXPECT_EQ(out_.str().find('\r'), std::string::npos);
    if (!c.progress) {
      EXPECT_EQ(err_.str(), "");
      continue;
    }
    const std::string last = "\rzerulin-query: 5 of 5 numbers done";
    EXPECT_THAT(err_.str(), HasSubstr(last));
    // It is wiped before the command ends.
    EXPECT_THAT(err_.str(), ::testing::EndsWith("\r" + std::string(last.size() - 1, ' ') + "\r"));
  }
}

// The program itself: what a shell sees.
struct ProgramRun {
  int exitCode;
  std::string out;
};

// Runs `shellLine` with /bin/sh, standard error dropped.
// Runs `shellLine`; its standard error joins the output with `withErrors`, else is dropped.
ProgramRun RunProgram(const std::string& shellLine, bool withErrors = false) {
  // popen runs the line with /bin/sh, so redirections and pipes in `shellLine` work.
  FILE* pipe = popen((shellLine + (withErrors ? " 2>&1" : " 2>/dev/null")).c_str(), "r");
  std::string out;
  char buffer[4096];
  for (size_t read; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, read);
  const int status = pclose(pipe);
  // -1 when the program did not exit normally, for example when it ended by a signal.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// The program's own messages follow the user's language; the service's, the JSON status and
// the exit codes do not.
TEST(QueryProgramTest, MessagesSpeakTheUsersLanguage) {
  const struct {
    std::string language;
    std::string arguments;
    int exitCode;
    std::string out;  // standard output and error together
  } cases[] = {
      {"zh_CN.UTF-8", " 12ab", kQueryUsage, "“12ab”不是 QQ 号：请给出 5 到 12 位数字\n"},
      {"C.UTF-8", " 12ab", kQueryUsage, "\"12ab\" is not a QQ number: give 5 to 12 digits\n"},
      {"zh_CN.UTF-8", " --format json 12ab", kQueryUsage,
       "“12ab”不是 QQ 号：请给出 5 到 12 位数字\n"
       R"({"number":"12ab","status":"not_a_number","message":"“12ab”不是 QQ 号：请给出 5 到 12 位数字","roles":[]})"
       "\n"},
      {"zh_CN.UTF-8", " --format xml 1", kQueryUsage,
       "zerulin-query: --format 应为 table、tsv 或 json，而不是“xml”\n"
       "用法：zerulin-query [--format table|tsv|json] [--timeout 秒数] [--service 主机[:端口]]\n"
       "                     QQ号...\n"},
      {"en_US.UTF-8", " --format xml 1", kQueryUsage,
       "zerulin-query: --format is table, tsv or json, not \"xml\"\n" + std::string(kUsageLine)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language + c.arguments);
    // Unsetting LANGUAGE, LC_ALL and LC_MESSAGES leaves LANG alone to choose the language. In
    // Chinese the JSON message is translated too, while its status and the exit code stay the
    // same.
    const ProgramRun run =
        RunProgram("env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=" + c.language +
                       " " ZERULIN_QUERY_PROGRAM + c.arguments,
                   /*withErrors=*/true);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.out, c.out);
  }
  const ProgramRun help = RunProgram(
      "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=zh_CN.UTF-8 " ZERULIN_QUERY_PROGRAM " --help");
  EXPECT_EQ(help.exitCode, kQueryRowsPrinted);
  // The help text is translated as well.
  EXPECT_THAT(help.out, HasSubstr("退出状态：0 已输出角色"));
}

TEST(QueryProgramTest, ExitCodesAndOutputReachTheShell) {
  const struct {
    std::string shellLine;
    int exitCode;
    std::string outStart;
  } cases[] = {
      {ZERULIN_QUERY_PROGRAM, kQueryUsage, ""},
      {ZERULIN_QUERY_PROGRAM " 12ab", kQueryUsage, ""},
      {ZERULIN_QUERY_PROGRAM " --format xml 2718281828", kQueryUsage, ""},
      {ZERULIN_QUERY_PROGRAM " - < /dev/null", kQueryUsage, ""},
      {"echo 12ab | " ZERULIN_QUERY_PROGRAM " --format json -", kQueryUsage,
       R"({"number":"12ab","status":"not_a_number")"},
      {ZERULIN_QUERY_PROGRAM " --help", kQueryRowsPrinted, kUsageLine},
      {ZERULIN_QUERY_PROGRAM " --version", kQueryRowsPrinted,
       "zerulin-query " ZERULIN_VERSION "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shellLine);
    // Standard error is dropped here, so only standard output is compared with its start.
    const ProgramRun run = RunProgram(c.shellLine);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_THAT(run.out, StartsWith(c.outStart));
  }
}

}  // namespace
}  // namespace zerulin
