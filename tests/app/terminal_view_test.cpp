/*
 * Checks that display width counts wide characters as two columns and combining marks as none. It
 * also checks that TerminalView places inserted rows by position, drops cells outside its rows and
 * columns, and prints GBK-held cells as UTF-8 columns aligned by display width.
 */
#include "app/terminal_view.h"

#include <gtest/gtest.h>

#include <sstream>

#include "match/codepage.h"

namespace zerulin {
namespace {

TEST(DisplayWidthTest, WideCharactersTakeTwoColumns) {
  const struct {
    std::string text;
    int width;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {"风之旅人", 8},
      {"璀璨钻石 II", 11},
      {"ＡＢ", 4},       // full-width forms
      {"e\xCC\x81", 1},  // e and a combining acute accent
      {"\xFF"
       "a",
       2},  // a broken byte shows as one mark
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DisplayWidth(c.text), c.width);
  }
}

TEST(TerminalViewTest, RowsFollowThePositionRulesAndPrintAligned) {
  TerminalView view(Text("2718281828"));
  EXPECT_EQ(view.ReadNumber(), "2718281828");
  view.InsertRow(0, "x");
  // Emptying the view makes the next insertions start from row 0 again.
  view.DeleteAllRows();
  EXPECT_EQ(view.InsertRow(0, "2"), 0);
  EXPECT_EQ(view.InsertRow(0, "1"), 0);
  // A position past the end puts the row last, at index 2.
  EXPECT_EQ(view.InsertRow(9, "3"), 2);
  const char* cells[3][4] = {{"风之旅人", "艾欧尼亚", "187", "璀璨钻石 II"},
                             {"ShadowFox", "祖安", "96", ""},
                             {"a", "b", "1", "t"}};
  for (int row = 0; row < 3; ++row) {
    for (int column = 1; column <= 4; ++column) {
      view.SetCellText(row, column, Utf8ToGbk(Bytes(cells[row][column - 1])));
    }
  }
  // Row 3 and column 5 lie outside the table, so neither "ignored" appears below.
  view.SetCellText(3, 1, "ignored");
  view.SetCellText(0, 5, "ignored");

  std::ostringstream out;
  view.PrintTable(out);
  // Each column is its widest cell plus two spaces. For example, ShadowFox is 9 columns wide, so
  // the column is 11, and the last column gets no padding.
  EXPECT_EQ(out.str(),
            "ID  玩家昵称   大区      等级  段位\n"
            "1   风之旅人   艾欧尼亚  187   璀璨钻石 II\n"
            "2   ShadowFox  祖安      96\n"
            "3   a          b         1     t\n");
}

}  // namespace
}  // namespace zerulin
