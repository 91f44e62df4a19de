#include "app/terminal/terminal_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "match/codepage.h"

namespace zerulin {
namespace {

// `c` in UTF-8.
std::string Utf8Of(char32_t c) {
  constexpr unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  const int length = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  std::string bytes(length, '\0');
  for (int i = length - 1; i > 0; --i, c >>= 6) bytes[i] = static_cast<char>(0x80 | (c & 0x3F));
  bytes[0] = static_cast<char>(kLead[length] | c);
  return bytes;
}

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

TEST(DisplayWidthTest, RangeEdges) {
  const struct {
    char32_t c;
    int width;
  } cases[] = {
      {0x10FF, 1},  {0x1100, 2},  {0x115F, 2},  {0x1160, 1},    // Hangul leading jamo
      {0x2E7F, 1},  {0x2E80, 2},  {0x303E, 2},  {0x303F, 1},    // CJK radicals and symbols
      {0x3040, 2},  {0x3000, 2},  {0xA4CF, 2},  {0xA4D0, 1},    // ideographic space, Yi
      {0xABFF, 1},  {0xAC00, 2},  {0xD7A3, 2},  {0xD7A4, 1},    // Hangul syllables
      {0xF8FF, 1},  {0xF900, 2},  {0xFAFF, 2},  {0xFB00, 1},    // compatibility ideographs
      {0xFE2F, 0},  {0xFE30, 2},  {0xFE4F, 2},  {0xFE50, 1},    // vertical forms
      {0xFEFF, 1},  {0xFF00, 2},  {0xFF60, 2},  {0xFF61, 1},    // full-width, half-width kana
      {0xFFDF, 1},  {0xFFE0, 2},  {0xFFE6, 2},  {0xFFE7, 1},    // full-width signs
      {0x1FFFF, 1}, {0x20000, 2}, {0x3FFFD, 2}, {0x3FFFE, 1},   // supplementary ideographs
      {0x02FF, 1},  {0x0300, 0},  {0x036F, 0},  {0x0370, 1},    // combining diacritical marks
      {0x1AAF, 1},  {0x1AB0, 0},  {0x1AFF, 0},  {0x1B00, 1},    // their extension
      {0x1DBF, 1},  {0x1DC0, 0},  {0x1DFF, 0},  {0x1E00, 1},    // their supplement
      {0x20CF, 1},  {0x20D0, 0},  {0x20FF, 0},  {0x2100, 1},    // marks for symbols
      {0xFE1F, 1},  {0xFE20, 0},  {0xFE2F, 0},  {0x10FFFF, 1},  // half marks
      {U'a', 1},    {U'é', 1},    {U'风', 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.c));
    EXPECT_EQ(DisplayWidth(Utf8Of(c.c)), c.width);
  }
}

TEST(TerminalViewTest, RowsFollowThePositionRulesAndPrintAligned) {
  TerminalView view(Text("2718281828"));
  EXPECT_EQ(view.ReadNumber(), "2718281828");
  view.InsertRow(0, "x");
  view.DeleteAllRows();
  EXPECT_EQ(view.InsertRow(0, "2"), 0);
  EXPECT_EQ(view.InsertRow(0, "1"), 0);
  EXPECT_EQ(view.InsertRow(9, "3"), 2);
  const char* cells[3][4] = {{"风之旅人", "艾欧尼亚", "187", "璀璨钻石 II"},
                             {"ShadowFox", "祖安", "96", ""},
                             {"a", "b", "1", "t"}};
  for (int row = 0; row < 3; ++row) {
    for (int column = 1; column <= 4; ++column) {
      view.SetCellText(row, column, Utf8ToGbk(Bytes(cells[row][column - 1])));
    }
  }
  view.SetCellText(3, 1, "ignored");
  view.SetCellText(0, 5, "ignored");

  std::ostringstream out;
  PrintTable(view.PrintedRows(), out);
  EXPECT_EQ(out.str(),
            "ID  玩家昵称   大区      等级  段位\n"
            "1   风之旅人   艾欧尼亚  187   璀璨钻石 II\n"
            "2   ShadowFox  祖安      96\n"
            "3   a          b         1     t\n");
}

TEST(TerminalViewTest, HostileCellsCannotRewriteTheTerminal) {
  const std::vector<PrintedRole> rows = {
      {"1", "\x1b]0;owned\x07", "\x1b[2J\x1b[H", "\x1b[31m9\x1b[0m", "a\rb"},
      {"2", "风\x9b",
       "\xC2\x9B"
       "1m",
       "\x7F", "tab\there\nnext"},
      {"3", "C:\\x", "\x1b\x1b", "", "\x01"},
  };
  std::ostringstream out;
  PrintTable(rows, out);
  EXPECT_EQ(out.str(),
            R"(ID  玩家昵称          大区           等级              段位
1   \x1b]0;owned\x07  \x1b[2J\x1b[H  \x1b[31m9\x1b[0m  a\rb
2   风\x9b            \u009b1m       \x7f              tab\there\nnext
3   C:\x              \x1b\x1b                         \x01
)");
  // Whatever the cells held, nothing but printable text and line feeds reached the terminal.
  for (const char c : out.str()) {
    EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
    EXPECT_NE(c, '\x7F');
  }
  EXPECT_EQ(out.str().find("\xC2\x9B"), std::string::npos);
}

// Counts the writes that reach it, as a console or a pipe would take them: each run of bytes
// and each byte on its own (the string's own growth inside a run is no write).
class CountingBuffer : public std::stringbuf {
 public:
  int writes = 0;

 protected:
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    ++writes;
    inRun_ = true;
    const std::streamsize written = std::stringbuf::xsputn(bytes, count);
    inRun_ = false;
    return written;
  }
  int_type overflow(int_type c) override {
    if (!inRun_) ++writes;
    return std::stringbuf::overflow(c);
  }

 private:
  bool inRun_ = false;
};

TEST(TerminalViewTest, ALargeTableGoesOutInOneWrite) {
  std::vector<PrintedRole> rows;
  for (int row = 1; row <= 1000; ++row) {
    rows.push_back({std::to_string(row), "风之旅人", "艾欧尼亚", "30", "黄金 II"});
  }
  CountingBuffer buffer;
  std::ostream out(&buffer);
  PrintTable(rows, out);
  EXPECT_EQ(buffer.writes, 1);
  const std::string table = buffer.str();
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 1001);
}

}  // namespace
}  // namespace zerulin
