#include "app/terminal/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace zerulin {
namespace {

TEST(NextCodePointTest, ReadsOneCharacterOrOneBrokenByte) {
  const struct {
    std::string bytes;
    char32_t value;
    int length;
  } cases[] = {
      {"a", U'a', 1},
      {std::string(1, '\0'), 0, 1},
      {"\x7F", 0x7F, 1},
      {"\xC2\x80", 0x80, 2},  // the first C1 control
      {"\xC2\x9B", 0x9B, 2},
      {"\xDF\xBF", 0x7FF, 2},
      {"\xE0\xA0\x80", 0x800, 3},
      {"\xE9\xA3\x8E"
       "a",
       U'风', 3},
      {"\xED\x9F\xBF", 0xD7FF, 3},
      {"\xEF\xBF\xBD", 0xFFFD, 3},
      {"\xF0\x90\x80\x80", 0x10000, 4},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      {"\x80", kReplacementCharacter, 1},              // a continuation byte alone
      {"\xC0\x80", kReplacementCharacter, 1},          // overlong 0
      {"\xC1\xBF", kReplacementCharacter, 1},          // overlong 7F
      {"\xE0\x9F\xBF", kReplacementCharacter, 1},      // overlong 7FF
      {"\xF0\x8F\xBF\xBF", kReplacementCharacter, 1},  // overlong FFFF
      {"\xED\xA0\x80", kReplacementCharacter, 1},      // a surrogate
      {"\xF4\x90\x80\x80", kReplacementCharacter, 1},  // past U+10FFFF
      {"\xF5\x80\x80\x80", kReplacementCharacter, 1},
      {"\xFF", kReplacementCharacter, 1},
      {"\xE9\xA3", kReplacementCharacter, 1},  // cut short by the end
      {"\xE9"
       "a",
       kReplacementCharacter, 1},  // cut short by an ASCII byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    const CodePoint got = NextCodePoint(c.bytes);
    EXPECT_EQ(got.value, c.value);
    EXPECT_EQ(got.length, c.length);
  }
}

TEST(UnfinishedTailTest, CountsTheBytesOfACharacterCutShortAtTheEnd) {
  const struct {
    std::string bytes;
    std::size_t tail;
  } cases[] = {
      {"", 0},
      {"a", 0},
      {"\xE9\xA3\x8E", 0},  // 风, whole
      {"a\xE9", 1},
      {"a\xE9\xA3", 2},
      {"\xC2", 1},
      {"\xC2\x80", 0},
      {"\xF0\x90\x80", 3},
      {"\xF0\x90\x80\x80", 0},
      {"\xE9\xA3\x8E\xE9\xA3", 2},  // a whole character, then the start of another
      {"\x80", 0},                  // continuation bytes without a lead are broken already
      {"\x80\x80\x80\x80", 0},
      {"\xC0", 0},  // bytes that start no character
      {"\xFF", 0},
      {"\xF5\x80", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    EXPECT_EQ(UnfinishedTail(c.bytes), c.tail);
  }
}

}  // namespace
}  // namespace zerulin
