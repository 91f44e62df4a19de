/*
 * Tests the cookie-text helpers that WebAccess's cookie argument relies on. MergeCookies folds
 * newly received cookies into kept ones and rewrites both texts in place. CookieName,
 * CookieListHasName, JoinUnique and IndexInTextArray are the name and list lookups tested beside
 * it. Each table row holds inputs and expected texts, and SCOPED_TRACE names the failing row.
 */
#include "http/cookies.h"

#include <gtest/gtest.h>

#include "tests/support/printers.h"
#include "text/split.h"

namespace zerulin {
namespace {

// For each row, kept and received go in. `merged` is both the return value and what kept becomes.
// `receivedAfter` is received with its spaces removed and its pieces joined by ";" with no space
// after it: "s = v w ; t=1;" becomes "s=vw;t=1;", while the merged text drops the empty last piece
// and joins with "; ".
TEST(MergeCookiesTest, NewCookiesFirstThenOldOnesOfOtherNames) {
  const struct {
    const char* kept;
    const char* received;
    const char* merged;
    const char* receivedAfter;
  } cases[] = {
      {"a=1; b=2", "b=3; c=4", "b=3; c=4; a=1", "b=3;c=4"},
      {"a=1; b=2", "b=deleted", "a=1", "b=deleted"},
      {"a=deleted", "", "", ""},
      {"a=1; a=2", "", "a=1", ""},  // of old cookies sharing a name only the first stays
      {"", "x=1; x=1", "x=1", "x=1;x=1"},
      {"", "x=1; x=2", "x=1; x=2", "x=1;x=2"},  // same name, different values: both stay
      {"A=1", "a=2", "a=2; A=1", "a=2"},        // names differ in case
      {"", "s = v w ; t=1;", "s=vw; t=1", "s=vw;t=1;"},
      {"", "", "", ""},
      {"a=1", "a=deleted", "", "a=deleted"},  // a deleted cookie still hides the old one
      {"k=\xA1\xA1v", "", "k=v", ""},         // full-width spaces go too
      {"flag; a=1", "flag", "flag; a=1", "flag"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "K=" << c.kept << " R=" << c.received);
    Text kept = c.kept;
    Text received = c.received;
    // One call both returns the merged text and writes it into kept, so both are checked against
    // the same expected string.
    EXPECT_EQ(MergeCookies(&kept, &received), Text(c.merged));
    EXPECT_EQ(kept, Text(c.merged));
    EXPECT_EQ(received, Text(c.receivedAfter));
  }
}

// A null pointer on either side acts like an empty text, and received is still rewritten in place
// ("b = 1" to "b=1").
TEST(MergeCookiesTest, AbsentArgumentsAreEmptyTexts) {
  Text received = "b = 1";
  EXPECT_EQ(MergeCookies(nullptr, &received), Text("b=1"));
  EXPECT_EQ(received, Text("b=1"));
  Text kept = "a=1";
  EXPECT_EQ(MergeCookies(&kept, nullptr), Text("a=1"));
}

// Spaces around the name are trimmed (" a =1" gives "a"), and a piece without "=" is all name.
TEST(CookieNameTest, TextBeforeTheFirstEqualsSign) {
  const struct {
    const char* cookie;
    const char* name;
  } cases[] = {{"k=v=w", "k"}, {"flag", "flag"}, {"=v", ""}, {" a =1", "a"}, {"", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cookie);
    EXPECT_EQ(CookieName(c.cookie), Text(c.name));
  }
}

// Only names are compared, and case counts: "b" misses "B=2", and "1" matches nothing although it
// is a value.
TEST(CookieListHasNameTest, ComparesNamesExactly) {
  const TextArray cookies = SplitText("a=1;B=2;flag", Text(";"));
  EXPECT_TRUE(CookieListHasName(cookies, "a"));
  EXPECT_TRUE(CookieListHasName(cookies, "flag"));
  EXPECT_FALSE(CookieListHasName(cookies, "b"));
  EXPECT_FALSE(CookieListHasName(cookies, "1"));
  EXPECT_FALSE(CookieListHasName(TextArray(), ""));
}

// "x,,x,," splits into x, "", x, "", "". Keeping first occurrences leaves x and one empty piece,
// which join back to "x,".
TEST(JoinUniqueTest, LaterRepeatsAreLeftOut) {
  const struct {
    const char* text;
    const char* separator;
    const char* expected;
  } cases[] = {
      {"a; b; a", "; ", "a; b"}, {"", "; ", ""},
      {"a; a; a", "; ", "a"},    {"x,,x,,", ",", "x,"},  // at most one empty piece remains
      {"b; a", "; ", "b; a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(JoinUnique(c.text, c.separator), Text(c.expected));
  }
}

// Positions count from one, the lookup is case-sensitive, and -1 means not found, also for an
// empty array.
TEST(IndexInTextArrayTest, FirstEqualElementCountingFromOne) {
  const TextArray array = SplitText("x,y,x", Text(","));
  EXPECT_EQ(IndexInTextArray(array, "x"), 1);
  EXPECT_EQ(IndexInTextArray(array, "y"), 2);
  EXPECT_EQ(IndexInTextArray(array, "X"), -1);
  EXPECT_EQ(IndexInTextArray(TextArray(), "x"), -1);
}

}  // namespace
}  // namespace zerulin
