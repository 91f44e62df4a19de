#include "text/ascii.h"

#include <gtest/gtest.h>

#include <string>

namespace zerulin {
namespace {

// Only A-Z and a-z have a case; every other byte value, those of two-byte characters included,
// stays itself whatever the process's locale says.
TEST(AsciiTest, EveryByteValueFoldsByTheAsciiRuleAlone) {
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    const char byte = static_cast<char>(code);
    const bool capital = code >= 'A' && code <= 'Z';
    const bool small = code >= 'a' && code <= 'z';
    EXPECT_EQ(AsciiLower(byte), capital ? static_cast<char>(code + 32) : byte);
    EXPECT_EQ(AsciiUpper(byte), small ? static_cast<char>(code - 32) : byte);
  }
}

TEST(AsciiTest, ComparisonsAndLowering) {
  EXPECT_TRUE(EqualsIgnoringAsciiCase("Set-Cookie", "set-COOKIE"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("Cookie", "Cookies"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("\xC0", "\xE0"));  // no case beyond ASCII
  EXPECT_EQ(AsciiLowered("WWW.A\xB0Z"), "www.a\xB0z");
}

TEST(AsciiTest, TrimBlanks) {
  const struct {
    std::string_view text;
    std::string_view trimmed;
  } cases[] = {
      {" \t12 3\r\n", "12 3"},    {"", ""},       {" \r\n\t", ""},
      {"\xA1\xA1x", "\xA1\xA1x"}, {"\vx", "\vx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TrimBlanks(c.text), c.trimmed);
  }
}

TEST(AsciiTest, HexDigits) {
  std::string digits;
  for (unsigned value = 0; value < 16; ++value) digits += HexDigit(value);
  EXPECT_EQ(digits, "0123456789abcdef");
  EXPECT_EQ(HexDigit(0x1b >> 4), '1');
  EXPECT_EQ(HexDigit(0x1b), 'b');  // only the low four bits count
}

}  // namespace
}  // namespace zerulin
