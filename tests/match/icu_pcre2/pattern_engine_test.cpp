#include "match/icu_pcre2/pattern_engine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/role_pattern.h"
#include "match/code_units.h"
#include "tests/support/result_pages.h"

namespace zerulin {
namespace {

using Spans = std::vector<std::pair<uint32_t, uint32_t>>;

// Every span of every match, groups included; absent when the run failed.
std::optional<Spans> RunSpans(std::u16string_view pattern, std::u16string_view subject,
                              MatchOptions options, Matcher matcher) {
  auto compiled = CompiledPattern::Compile(pattern, options, matcher);
  if (!compiled) return std::nullopt;
  std::optional<MatchList> list = compiled->FindAll(subject);
  if (!list) return std::nullopt;
  Spans spans;
  for (int match = 0; match < list->Count(); ++match) {
    for (int group = 0; group <= list->GroupCount(); ++group) {
      spans.push_back(list->Span(match, group));
    }
  }
  return spans;
}

constexpr uint32_t kUnset = MatchList::kUnset;

TEST(CompiledPatternTest, FindsWhatTheCompiledMatcherMisses) {
  // PCRE2 10.42's compiled matcher finds nothing here; the interpreter runs these patterns.
  struct Case {
    std::u16string pattern;
    std::u16string subject;
    Spans want;  // the first match and its groups
  };
  const Case cases[] = {
      {u"(a|)b*a", u"a", {{0, 1}, {0, 0}}},
      {u"(?:a|)b*a", u"xa", {{1, 2}}},
      {u"a(b|)c*b", u"ab", {{0, 2}, {1, 1}}},
      {u"(a|())[bc]*a", u"a", {{0, 1}, {0, 0}, {0, 0}}},
      {u"(a)|\\1+", u"b", {{0, 0}, {kUnset, kUnset}}},
      {u"(a)|\\1+?", u"b", {{0, 0}, {kUnset, kUnset}}},
      {u"(a)?\\1+b", u"b", {{0, 1}, {kUnset, kUnset}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern.begin(), c.pattern.end()));
    std::optional<Spans> spans = RunSpans(c.pattern, c.subject, {}, Matcher::kFastest);
    ASSERT_TRUE(spans.has_value());
    EXPECT_EQ(*spans, c.want);
  }
}

TEST(CompiledPatternTest, MatchersAgreeOnTheDialect) {
  struct Case {
    std::u16string pattern;
    std::u16string subject;
    MatchOptions options;
  };
  const MatchOptions all{.ignoreCase = true, .multiline = true, .global = true};
  const std::u16string page =
      u"<tr><td>\u5C0F\u660E</td>\r\n<td class=\"a\">\u827E</td><td>30</td><td>x</td>"
      u"<td>1</td><td>2</td></tr>\n<TR><TD>Ab</TD><TD c=\"\">Z</TD><TD>5</TD><TD></TD>"
      u"<TD></TD><TD></TD></TR>";
  const Case cases[] = {
      {u"<td>(.*?)</td>[\\s|\\S]*?\">(.*?)</td>[\\s|\\S]*?<td>(.*?)</td>[\\s|\\S]*?"
       u"<td>(.*?)</td>[\\s|\\S]*?<td>(.*?)</td>[\\s|\\S]*?<td>(.*?)</td>",
       page, all},
      {u"a.", u"a1a2\na3", all},
      {u"abc", u"ABC abc", {.global = true}},
      {u"^\\w|\\w$", u"ab\ncd\n", all},
      {u"^", u"a\n\nb\n", all},
      {u"a$", u"a\na", {.global = true}},
      {u"x*", u"xay", all},
      {u"(?=b)|b", u"bb", all},
      {u"(\\w)\\1", u"abccdd", all},
      {u"(x)?\\1a", u"ba", all},
      {u"a(?=b)|a(?!b)\\w", u"ab ac", all},
      {u"[^]|[]", u"a\n", all},
      {u"[\\d-z]+|[[:a:]]+", u"5-z :a] x", all},
      {u"\\u4E2D\\x41\\101\\cJ\\v", u"\u4E2DAA\n\v", all},
      {u"(a|b)*c|(d)", u"ababcd", all},
      {u"(?:(a)|b)+", u"abab", all},
      {u"(a|)b*a", u"a ba xa", all},
      {u"(a)|\\1+", u"bab", all},
      {u"a[]*b|[^]c", u"ab\nc", all},
      {u"\\s+\\S|[\\s]\\w", u"a\u3000\u00A0b \uFEFFc", all},
      {u"^\\w|\\w$", u"ab\rcd\r\nef\u2028gh", all},
      {u"(|a)*b|((a)|b(c)?)+d", u"aab abd bcd", all},
      {u"(?:(?=(a))|x)*y|(?:x(?:(a)|b))+", u"xyaxaxbxa", all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern.begin(), c.pattern.end()));
    std::optional<Spans> fastest = RunSpans(c.pattern, c.subject, c.options, Matcher::kFastest);
    ASSERT_TRUE(fastest.has_value());
    EXPECT_FALSE(fastest->empty());
    EXPECT_EQ(fastest, RunSpans(c.pattern, c.subject, c.options, Matcher::kInterpreter));
  }
}

// ECMAScript's white space and line terminators, unit by unit.
TEST(CompiledPatternTest, WhiteSpaceAsECMAScriptHasIt) {
  auto isWhiteSpace = [](char16_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000 || c == 0xFEFF;
  };
  std::u16string every(0x10000, u'\0');
  for (size_t c = 0; c < every.size(); ++c) every[c] = static_cast<char16_t>(c);
  struct Case {
    std::u16string pattern;
    bool whiteSpace;  // what the pattern matches
  };
  const Case cases[] = {
      {u"\\s", true},  {u"[\\s]", true},  {u"[^\\S]", true},
      {u"\\S", false}, {u"[\\S]", false}, {u"[^\\s]", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern.begin(), c.pattern.end()));
    std::u16string want;
    for (char16_t unit : every) {
      if (isWhiteSpace(unit) == c.whiteSpace) want += unit;
    }
    auto pattern = CompiledPattern::Compile(c.pattern, {.ignoreCase = true, .global = true});
    ASSERT_NE(pattern, nullptr);
    std::optional<MatchList> list = pattern->FindAll(every);
    ASSERT_TRUE(list.has_value());
    std::u16string found;
    for (int match = 0; match < list->Count(); ++match) found += every[list->Span(match, 0).first];
    EXPECT_EQ(found, want);
  }
}

TEST(CompiledPatternTest, InvalidPatternsAreRefused) {
  for (std::u16string pattern : {u"(a", u"a)", u"[a", u"a{2,1}", u"*a", u"(?<a"}) {
    EXPECT_EQ(CompiledPattern::Compile(pattern, {}), nullptr);
  }
}

TEST(CompiledPatternTest, SpansInUnitsWithUnsetGroups) {
  auto pattern = CompiledPattern::Compile(u"(\u4E2D)|(b)", {.global = true});
  ASSERT_NE(pattern, nullptr);
  auto list = pattern->FindAll(u"a\u4E2Db");
  ASSERT_TRUE(list.has_value());
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->GroupCount(), 2);
  EXPECT_EQ(list->Span(0, 0), std::make_pair(1u, 2u));
  EXPECT_EQ(list->Span(0, 2), std::make_pair(MatchList::kUnset, MatchList::kUnset));
  EXPECT_EQ(list->Span(1, 1), std::make_pair(MatchList::kUnset, MatchList::kUnset));
  EXPECT_EQ(list->Span(1, 2), std::make_pair(2u, 3u));
}

TEST(CompiledPatternTest, ManyMatchesKeepTheirOffsets) {
  // A list that grows to hundreds of thousands of offsets keeps each where it was put.
  std::u16string subject;
  for (int k = 0; k < 70000; ++k) subject += u"xy";
  auto pattern = CompiledPattern::Compile(u"(x)(y)", {.global = true});
  auto list = pattern->FindAll(subject);
  ASSERT_TRUE(list.has_value());
  ASSERT_EQ(list->Count(), 70000);
  for (int match : {0, 10922, 10923, 69999}) {
    SCOPED_TRACE(match);
    auto at = static_cast<uint32_t>(2 * match);
    EXPECT_EQ(list->Span(match, 0), std::make_pair(at, at + 2));
    EXPECT_EQ(list->Span(match, 2), std::make_pair(at + 1, at + 2));
  }
}

TEST(CompiledPatternTest, GivesUpInsteadOfRunningOn) {
  // One search stuck in backtracking hits the step limit.
  auto nested = CompiledPattern::Compile(u"^(a+)+$", {});
  EXPECT_FALSE(nested->FindAll(std::u16string(40, u'a') + u"X").has_value());
  // A group repeated a million times runs out of the compiled matcher's stack.
  auto deep = CompiledPattern::Compile(u"(?:(a)|b)+$", {});
  EXPECT_FALSE(deep->FindAll(std::u16string(1000000, u'a')).has_value());
  // The interpreter keeps the same group's frames on the heap, and runs out of that.
  auto deepInterpreted = CompiledPattern::Compile(u"(?:(a)|b)+$", {}, Matcher::kInterpreter);
  EXPECT_FALSE(deepInterpreted->FindAll(std::u16string(1000000, u'a')).has_value());
}

const char* Name(Matcher matcher) {
  return matcher == Matcher::kFastest ? "fastest" : "interpreter";
}

std::u16string Units(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// The fastest matcher reads these pages in RegexObjectTest; the interpreter, which runs the
// patterns that matcher answers wrongly, must read them too. The largest page, at six times
// the fastest matcher's time, is left out.
TEST(CompiledPatternTest, InterpreterReadsEveryRowOfLongPages) {
  auto pattern = CompiledPattern::Compile(Units(kRolePattern), {.ignoreCase = true, .global = true},
                                          Matcher::kInterpreter);
  ASSERT_NE(pattern, nullptr);
  std::vector<NamedShape> pages = LongPages();
  pages.pop_back();
  for (const NamedShape& c : pages) {
    SCOPED_TRACE(c.name);
    std::optional<MatchList> list = pattern->FindAll(GbkToUnits(ResultPage(c.shape)));
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->Count(), c.shape.rows);
  }
}

// A hundred rows, then a footer of two hundred cells on one line and no quoted attribute after
// them: the row pattern tries every later cell from each of them, work that grows with the
// cube of the footer but stays within what any run may spend.
TEST(CompiledPatternTest, SmallPageWithACostlyTail) {
  std::u16string page = GbkToUnits(ResultPage({.rows = 100}));
  page += u"<tr>";
  for (int k = 0; k < 200; ++k) page += u"<td>x</td>";
  page += u"</tr></table>";
  for (Matcher matcher : {Matcher::kFastest, Matcher::kInterpreter}) {
    SCOPED_TRACE(Name(matcher));
    auto pattern = CompiledPattern::Compile(Units(kRolePattern),
                                            {.ignoreCase = true, .global = true}, matcher);
    std::optional<MatchList> list = pattern->FindAll(page);
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->Count(), 100);
  }
}

// Work that grows faster than the subject, whichever matcher runs it: the run stops within
// its bound and fails.
TEST(CompiledPatternTest, RunawayWorkFails) {
  auto repeat = [](std::u16string_view unit, int times, std::u16string_view tail = u"") {
    std::u16string text;
    for (int k = 0; k < times; ++k) text += unit;
    return text + std::u16string(tail);
  };
  struct Case {
    const char* name;
    std::u16string pattern;
    std::u16string subject;
  };
  const Case cases[] = {
      {"a lazy scan from every position to the end", u"(?:a|b)+?c|z", repeat(u"ab", 50000, u"z")},
      // The row pattern's lazy gaps try every later cell from every cell.
      {"cells that never close a row", Units(kRolePattern),
       repeat(u"<td>", 50000, u"</td>\"></td><td></td><td></td><td></td>")},
      {"cells without a quoted attribute", Units(kRolePattern),
       repeat(u"<td>x</td>", 20000, u"\"></td>")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (Matcher matcher : {Matcher::kFastest, Matcher::kInterpreter}) {
      SCOPED_TRACE(Name(matcher));
      auto pattern =
          CompiledPattern::Compile(c.pattern, {.ignoreCase = true, .global = true}, matcher);
      ASSERT_NE(pattern, nullptr);
      EXPECT_FALSE(pattern->FindAll(c.subject).has_value());
    }
  }
}

TEST(CompiledPatternTest, StepBudgetCoversTheWholeRun) {
  // Each block needs about 2^17 steps where its a's begin, far more than a position's first
  // try, so its retries draw on the run's budget: three blocks fit, two thousand do not,
  // although no single block comes near the budget.
  const std::u16string block = std::u16string(16, u'a') + u"X";
  std::u16string few;
  std::u16string many;
  for (int k = 0; k < 3; ++k) few += block;
  for (int k = 0; k < 2000; ++k) many += block;
  for (Matcher matcher : {Matcher::kFastest, Matcher::kInterpreter}) {
    SCOPED_TRACE(Name(matcher));
    auto pattern = CompiledPattern::Compile(u"(?:a|a)*c|X", {.global = true}, matcher);
    std::optional<MatchList> list = pattern->FindAll(few);
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->Count(), 3);
    EXPECT_FALSE(pattern->FindAll(many).has_value());
  }
}

}  // namespace
}  // namespace zerulin
