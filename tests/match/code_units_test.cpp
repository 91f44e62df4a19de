#include "match/code_units.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/match/backend.h"

namespace zerulin {
namespace {

TEST(CodeUnitsTest, CompositeCheckOnlyWhenAsked) {
  const std::u16string decomposed = u"e\u0301";
  EXPECT_EQ(UnitsToGbk(decomposed, true), "\xA8\xA6");
  EXPECT_EQ(UnitsToGbk(decomposed, false), "e?");
  // Marks fold one after another; U+01DF is not in code page 936. Windows composes one mark
  // only, and Wine none when a second follows.
  if (MatchBackend() == Backend::kIcuPcre2) {
    EXPECT_EQ(UnitsToGbk(u"a\u0308\u0304", true), "?");
  }
  EXPECT_EQ(UnitsToGbk(u"\u00FC", true), "\xA8\xB9");  // already composed
}

}  // namespace
}  // namespace zerulin
