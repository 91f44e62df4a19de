// A Windows without any pattern engine: VBScript switched off (the test runs with Wine's
// VBScript engine switched off, no_pattern_engine_test_without_vbscript) and the stand-in
// engine left out, as a build without it has it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/fill_role_table.h"
#include "app/terminal/query_command.h"
#include "match/codepage.h"
#include "match/regex_object.h"
#include "match/win/stand_in_engine.h"
#include "tests/support/raw_server.h"
#include "tests/support/recording_view.h"

namespace zerulin {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr char kNoEngine[] =
    "找不到正则表达式引擎：本机的 VBScript 已关闭或卸载。请在“设置 > 系统 > 可选功能”中添加 "
    "VBScript 后重试。";
// One table row of six cells, which the service below serves for every GET.
constexpr char kRow[] =
    "<tr><td>a</td><td class=\"r\">b</td><td>1</td><td>t</td><td></td><td></td></tr>";

class NoPatternEngineTest : public ::testing::Test {
 protected:
  void SetUp() override { LeaveOutStandInEngineForTesting(true); }
  void TearDown() override { LeaveOutStandInEngineForTesting(false); }
};

TEST_F(NoPatternEngineTest, CreateFailsWhateverThePatternAndSaysSo) {
  RegexObject regex;
  EXPECT_FALSE(regex.Create("a", "a"));
  EXPECT_FALSE(regex.EngineFound());
  EXPECT_EQ(regex.MatchCount(), 0);
  // With the stand-in: a valid pattern matches, an invalid one is refused by an engine found.
  LeaveOutStandInEngineForTesting(false);
  EXPECT_TRUE(regex.Create("a", "a"));
  EXPECT_TRUE(regex.EngineFound());
  // A bad pattern fails while EngineFound stays true, which lets callers tell a missing engine
  // from an invalid pattern.
  EXPECT_FALSE(regex.Create("(", "a"));
  EXPECT_TRUE(regex.EngineFound());
}

TEST_F(NoPatternEngineTest, TheListSaysWhatIsMissingAndHowToTurnItOn) {
  RecordingView view;
  // No rows are filled, and the view receives exactly one call: the message text.
  EXPECT_EQ(FillRoleTable(view, Text(kRow)), 0);
  EXPECT_THAT(view.calls, ElementsAre(std::string("message ") + kNoEngine));
  // The program keeps the message in GBK, and converted back it equals the UTF-8 text above.
  EXPECT_EQ(GbkToUtf8(Text(kNoPatternEngineMessage)), kNoEngine);
}

TEST_F(NoPatternEngineTest, ZerulinQueryEndsWithAStatusOfItsOwn) {
  // A POST gets an empty JSON object, and any other request gets kRow; sizeof kRow - 1 leaves out
  // the array's closing zero.
  loopback::RawServer service([](const std::string& request) -> loopback::RawServer::Reply {
    if (request.starts_with("POST ")) return {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}"};
    return {"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(sizeof kRow - 1) + "\r\n\r\n" +
            kRow};
  });
  for (const char* format : {"json", "table"}) {
    SCOPED_TRACE(format);
    std::istringstream in;
    std::ostringstream out, err;
    const int exitCode = RunQueryCommand({"--format", format, "2718281828"}, Text(service.Host()),
                                         {.in = in, .out = out, .err = err});
    EXPECT_EQ(exitCode, kQueryNoPatternEngine);
    // In both formats the message goes to err, followed by a line feed.
    EXPECT_EQ(err.str(), std::string(kNoEngine) + "\n");
    if (std::string(format) == "json") {
      EXPECT_EQ(out.str(), std::string(R"({"number":"2718281828","status":"no_pattern_engine",)") +
                               R"("message":")" + kNoEngine + R"(","roles":[]})" + "\n");
    } else {
      // The table format writes nothing on out when no engine is found.
      EXPECT_EQ(out.str(), "");
    }
  }
  // Only a refused number is worse.
  std::istringstream in;
  std::ostringstream out, err;
  // With an extra, refused number the exit code becomes kQueryUsage, yet err still carries the
  // missing-engine message.
  EXPECT_EQ(RunQueryCommand({"2718281828", "12ab"}, Text(service.Host()),
                            {.in = in, .out = out, .err = err}),
            kQueryUsage);
  EXPECT_THAT(err.str(), HasSubstr(kNoEngine));
}

}  // namespace
}  // namespace zerulin
