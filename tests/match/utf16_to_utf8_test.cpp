/*
 * Checks Utf16ToUtf8 against a table of UTF-16 inputs and the UTF-8 bytes each must give, covering
 * the first and last unit of each encoded length, surrogate pairs, and unpaired surrogates.
 */
#include "match/utf16_to_utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace zerulin {
namespace {

TEST(Utf16ToUtf8Test, Table) {
  struct Case {
    const char* name;
    std::u16string units;
    std::string want;
  };
  // Each unpaired surrogate becomes one U+FFFD, the bytes EF BF BD; in "two highs, then a low" the
  // first high is lone and only the second pairs with the low, giving F0 90 80 80.
  const Case cases[] = {
      {"empty", u"", ""},
      {"ASCII", u"a<b>", "a<b>"},
      {"zero unit kept", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
      {"last one-byte", u"\u007F", "\x7F"},
      {"first two-byte", u"\u0080", "\xC2\x80"},
      {"last two-byte", u"\u07FF", "\xDF\xBF"},
      {"first three-byte", u"\u0800", "\xE0\xA0\x80"},
      {"CJK", u"\u4E2Da",
       "\xE4\xB8\xAD"
       "a"},
      {"last before surrogates", u"\uD7FF", "\xED\x9F\xBF"},
      {"first after surrogates", u"\uE000", "\xEE\x80\x80"},
      {"last unit", u"\uFFFF", "\xEF\xBF\xBF"},
      {"first pair", u"\U00010000", "\xF0\x90\x80\x80"},
      {"last pair", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
      {"emoji between letters", u"a\U0001F600b",
       "a\xF0\x9F\x98\x80"
       "b"},
      {"lone high surrogate",
       u"a\xD800"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"lone low surrogate",
       u"a\xDC00"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"high surrogate at the end", u"a\xDBFF", "a\xEF\xBF\xBD"},
      {"low before high", u"\xDC00\xD800", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"two highs, then a low", u"\xD800\xD800\xDC00", "\xEF\xBF\xBD\xF0\x90\x80\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf16ToUtf8(c.units), c.want);
  }
}

}  // namespace
}  // namespace zerulin
