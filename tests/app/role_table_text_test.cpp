/*
 * Checks TabSeparatedRows, which writes one line per role row with its five fields joined by tabs.
 * Each line ends with the given line end, and a line of column titles may come first.
 */
#include "app/role_table_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/printers.h"

namespace zerulin {
namespace {

// "风之旅人", "艾欧尼亚", "璀璨钻石 II" and the titles, in code page 936.
constexpr char kNickname[] = "\xB7\xE7\xD6\xAE\xC2\xC3\xC8\xCB";
constexpr char kRegion[] = "\xB0\xAC\xC5\xB7\xC4\xE1\xD1\xC7";
constexpr char kTier[] = "\xE8\xAD\xE8\xB2\xD7\xEA\xCA\xAF II";
constexpr char kTitles[] =
    "ID\t\xCD\xE6\xBC\xD2\xEA\xC7\xB3\xC6\t\xB4\xF3\xC7\xF8\t\xB5\xC8\xBC\xB6\t\xB6\xCE\xCE\xBB";

TEST(RoleTableTextTest, RowsAreTabSeparatedLinesWithThePlatformsLineEnd) {
  const std::vector<RoleRow> rows = {{"1", kNickname, kRegion, "187", kTier},
                                     {"2", "", "a\tb", "9", ""}};
  const std::string first = std::string("1\t") + kNickname + "\t" + kRegion + "\t187\t" + kTier;
  const struct {
    std::string name;
    std::vector<RoleRow> rows;
    bool withTitles;
    std::string lineEnd;
    std::string text;
  } cases[] = {
      {"one row", {rows[0]}, false, "\n", first + "\n"},
      {"one row, Windows", {rows[0]}, false, "\r\n", first + "\r\n"},
      {"every row with the titles", rows, true, "\r\n",
       std::string(kTitles) + "\r\n" + first + "\r\n2\t\ta\tb\t9\t\r\n"},
      {"no rows", {}, false, "\n", ""},
      {"no rows but the titles", {}, true, "\n", std::string(kTitles) + "\n"},
  };
  // Every line, the last one too, ends with the line end; with no rows and no titles the result is
  // the empty text.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TabSeparatedRows(c.rows, c.withTitles, c.lineEnd), Text(c.text));
  }
}

}  // namespace
}  // namespace zerulin
