#include "match/code_units.h"

#include <gtest/gtest.h>

#include <string>

namespace zerulin {
namespace {

TEST(CodeUnitsTest, CompositeCheckOnlyWhenAsked) {
  const std::u16string decomposed = u"e\u0301";
  EXPECT_EQ(UnitsToGbk(decomposed, true), "\xA8\xA6");
  EXPECT_EQ(UnitsToGbk(decomposed, false), "e?");
  EXPECT_EQ(UnitsToGbk(u"a\u0308\u0304", true), "?");  // U+01DF is not in code page 936
  EXPECT_EQ(UnitsToGbk(u"\u00FC", true), "\xA8\xB9");  // already composed
}

}  // namespace
}  // namespace zerulin
