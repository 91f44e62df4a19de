#include "app/terminal/output_escapes.h"

#include <gtest/gtest.h>

#include <string>

namespace zerulin {
namespace {

TEST(OutputEscapesTest, ControlsAreWrittenOutInEachFormat) {
  const struct {
    std::string cell;
    // TableCell keeps a backslash single, so "C:\x1b" reads the same as an escaped ESC would;
    // TsvField and JsonString double it.
    std::string table;
    std::string tsv;
    std::string json;
  } cases[] = {
      {"", "", "", R"("")"},
      {"风之旅人 II", "风之旅人 II", "风之旅人 II", R"("风之旅人 II")"},
      {"\x1b]0;t\x07", R"(\x1b]0;t\x07)", R"(\x1b]0;t\x07)", R"("\u001b]0;t\u0007")"},
      {"\x1b[2J", R"(\x1b[2J)", R"(\x1b[2J)", R"("\u001b[2J")"},
      {"a\tb\nc\rd", R"(a\tb\nc\rd)", R"(a\tb\nc\rd)", R"("a\tb\nc\rd")"},
      {"\b\f", R"(\x08\x0c)", R"(\x08\x0c)", R"("\b\f")"},
      {std::string(1, '\0') + "\x1f", R"(\x00\x1f)", R"(\x00\x1f)", R"("\u0000\u001f")"},
      {"\x7F", R"(\x7f)", R"(\x7f)", R"("\u007f")"},
      {"\xC2\x80\xC2\x9F", R"(\u0080\u009f)", R"(\u0080\u009f)", R"("\u0080\u009f")"},
      {"\xC2\xA0", "\xC2\xA0", "\xC2\xA0", "\"\xC2\xA0\""},  // no-break space is printable
      {"C:\\x1b", R"(C:\x1b)", R"(C:\\x1b)", R"("C:\\x1b")"},
      {"say \"hi\"", R"(say "hi")", R"(say "hi")", R"("say \"hi\"")"},
      {"\xFF"
       "a\x9B",
       R"(\xffa\x9b)", R"(\xffa\x9b)", R"("\ufffda\ufffd")"},
      {"\xEF\xBF\xBD", "\xEF\xBF\xBD", "\xEF\xBF\xBD", R"("\ufffd")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    EXPECT_EQ(TableCell(c.cell), c.table);
    EXPECT_EQ(TsvField(c.cell), c.tsv);
    EXPECT_EQ(JsonString(c.cell), c.json);
  }
}

}  // namespace
}  // namespace zerulin
