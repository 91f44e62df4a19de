#include "match/dialect.h"

#include <gtest/gtest.h>

#include <string>

namespace zerulin {
namespace {

TEST(TranslatePatternTest, Table) {
  struct Case {
    const char* name;
    std::u16string pattern;
    std::optional<std::u16string> want;  // absent: refused
  };
  const Case cases[] = {
      {"plain text", u"abc", u"abc"},
      {"row pattern", u"<td>(.*?)</td>[\\s|\\S]*?\">", u"<td>(.*?)</td>[\\s\\S]*?\">"},
      {"empty", u"", u""},
      // Classes: "[" and POSIX-looking text inside are plain characters.
      {"[==]", u"[==]", u"[\\=\\=]"},
      {"[..]", u"[..]", u"[\\.\\.]"},
      {"[:a:]", u"[:a:]", u"[\\:a\\:]"},
      {"[[:alpha:]]", u"[[:alpha:]]", u"[\\[\\:alpha\\:]\\]"},
      {"set then dash", u"[\\d-z]", u"[\\d\\-z]"},
      {"dash then set", u"[a-\\w]", u"[a\\-\\w]"},
      {"range", u"[a-z0-9]", u"[a-z0-9]"},
      {"range of escapes", u"[\\x41-\\u005A]", u"[A-Z]"},
      {"dash at the ends", u"[-a-]", u"[\\-a\\-]"},
      {"range from a dash", u"[--/]", u"[\\--\\/]"},
      {"range out of order", u"[z-a]", std::nullopt},
      {"empty class", u"[]a]", u"(?:[])a\\]"},
      {"quantified empty class", u"a[]*b", u"a(?:[])*b"},
      {"negated empty class", u"[^]", u"[\\s\\S]"},
      // A set with its complement holds every unit, or none when negated.
      {"white space or not", u"[\\s|\\S]", u"[\\s\\S]"},
      {"word or not", u"[a\\W\\w]", u"[\\s\\S]"},
      {"neither digit nor not", u"[^\\D\\d]", u"(?:[])"},
      {"digit and word", u"[\\d\\w]", u"[\\d\\w]"},
      {"backspace in a class", u"[\\b]", u"[\\x{08}]"},
      {"\\B in a class is B", u"[\\B]", u"[B]"},
      {"control digit in a class", u"[\\c1\\c_]", u"[\\x{11}\\x{1f}]"},
      {"\\c alone in a class", u"[\\c]", u"[\\\\c]"},
      {"octal in a class", u"[\\1\\8]", u"[\\x{01}8]"},
      {"unclosed class", u"[a", std::nullopt},
      {"unclosed after an escape", u"[\\", std::nullopt},
      // Escapes.
      {"\\c1 is a backslash and c1", u"\\c1", u"\\\\c1"},
      {"control letter", u"\\cJ\\cj", u"\\x{0a}\\x{0a}"},
      {"\\x without two digits", u"\\x4g", u"x4g"},
      {"\\u without four digits", u"\\u00e", u"u00e"},
      {"\\u", u"\\u4E2D", u"\u4E2D"},
      {"\\v", u"\\v", u"\\x{0b}"},
      {"\\0", u"\\0", u"\\x{00}"},
      {"letters stand for themselves", u"\\y\\e\\a\\Q\\K\\k\\N", u"yeaQKkN"},
      {"escaped punctuation", u"\\.\\/\\-", u"\\./\\-"},
      {"backslash at the end", u"a\\", std::nullopt},
      // Numbers: a backreference when there are that many groups, else octal or the digit.
      {"backreference", u"(a)\\1", u"(a)\\g{1}"},
      {"forward reference", u"\\1(a)", u"\\g{1}(a)"},
      {"octal beyond the groups", u"(a)\\2", u"(a)\\x{02}"},
      {"two-digit octal", u"\\101", u"A"},
      {"octal stops below 0400", u"\\400", u" 0"},
      {"\\8 is 8", u"\\8", u"8"},
      {"two-digit backreference", u"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)\\10",
       u"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)\\g{10}"},
      {"group in a class not counted", u"[(](a)\\2", u"[\\(](a)\\x{02}"},
      {"group after an empty class counted", u"[](a)\\1", u"(?:[])(a)\\g{1}"},
      // Braces: a quantifier, or literal text.
      {"quantifiers", u"a{2}b{2,}c{2,3}?", u"a{2}b{2,}c{2,3}?"},
      {"brace as text", u"a{,5}{x}", u"a\\{,5\\}\\{x\\}"},
      {"lone closing brackets", u"]}", u"\\]\\}"},
      // Groups the dialect has.
      {"non-capturing", u"(?:a)", u"(?:a)"},
      {"lookahead", u"(?=a)(?!b)", u"(?=a)(?!b)"},
      // A pass that matches nothing is refused once the minimum is reached: never taken by a
      // group, or an alternative, that can only match nothing and may be taken no times.
      {"lookahead taken no times", u"(?=a)*b", u"(?:(?!)(?=a))*b"},
      {"lookahead taken once", u"(?=a)+b", u"(?=a)+b"},
      {"empty alternative taken no times", u"(|a)*", u"((?!)|a)*"},
      {"empty alternatives", u"(?:(?:)|\\b|(?=x)|a){0,3}?",
       u"(?:(?!)(?:)|(?!)\\b|(?!)(?=x)|a){0,3}?"},
      {"empty alternative taken once", u"(|a)+", u"(|a)+"},
      {"empty alternative taken at most once", u"(|a)?", u"((?!)|a)?"},
      // Each pass of a repeat sets every capture of the repeated alternations, empty where
      // another alternative is taken, so none keeps what an earlier pass captured.
      {"captures of one pass", u"(?:(a)|b)+", u"(?|(a)|()b)+"},
      {"capturing repeat", u"((a)|b)*", u"((?|(a)|()b))*"},
      {"alternation in a repeat", u"(?:x(?:(a)|b))+", u"(?:x(?|(a)|()b))+"},
      {"nested alternations", u"(?:(?:(a)|(b))|c)+", u"(?|(?|(a)()|()(b))|()()c)+"},
      {"lookahead in a repeat", u"(?:(?=(a)|b)c)+", u"(?:(?=(?|(a)|()b))c)+"},
      {"alternation outside a repeat", u"(?:(a)|b)c", u"(?:(a)|b)c"},
      {"alternation without groups", u"(?:a|b)+", u"(?:a|b)+"},
      {"repeat without alternation", u"(a)+", u"(a)+"},
      {"unclosed group", u"(a", std::nullopt},
      {"unmatched close", u"a)", std::nullopt},
      // PCRE2's own syntax, which the dialect does not have.
      {"atomic group", u"(?>a)", std::nullopt},
      {"named group", u"(?<n>a)", std::nullopt},
      {"Python named group", u"(?P<n>a)", std::nullopt},
      {"lookbehind", u"(?<=a)b", std::nullopt},
      {"negative lookbehind", u"(?<!a)b", std::nullopt},
      {"inline option", u"(?i)a", std::nullopt},
      {"comment", u"(?#x)a", std::nullopt},
      {"condition", u"(a)?(?(1)b|c)", std::nullopt},
      {"recursion", u"a(?R)?", std::nullopt},
      {"branch reset", u"(?|a|b)", std::nullopt},
      {"verb", u"(*FAIL)", std::nullopt},
      {"start-of-pattern setting", u"(*CR)a", std::nullopt},
      {"possessive +", u"a++", std::nullopt},
      {"possessive *", u"a*+", std::nullopt},
      {"possessive ?", u"a?+", std::nullopt},
      {"possessive braces", u"a{2}+", std::nullopt},
      {"quantifier on a quantifier", u"a{2}{3}", std::nullopt},
      {"nothing to repeat", u"*a", std::nullopt},
      {"braces with nothing to repeat", u"{2}", std::nullopt},
      {"quantified anchor", u"^*", std::nullopt},
      {"quantified word boundary", u"\\b+", std::nullopt},
      {"quantifier after a bar", u"a|*", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<Pcre2Pattern> got = TranslatePattern(c.pattern);
    ASSERT_EQ(got.has_value(), c.want.has_value());
    if (got) {
      EXPECT_EQ(got->text, *c.want);
    }
  }
}

TEST(TranslatePatternTest, AnchorsAtLineEndsWithMultiline) {
  // Multiline: no unit but a line terminator (LF, CR, U+2028, U+2029) before "^", after "$".
  const std::u16string lineStart = u"(?<![^\\n\\r\\x{2028}\\x{2029}])";
  const std::u16string lineEnd = u"(?![^\\n\\r\\x{2028}\\x{2029}])";
  EXPECT_EQ(TranslatePattern(u"^a$|b", true)->text, lineStart + u"a" + lineEnd + u"|b");
  EXPECT_EQ(TranslatePattern(u"^a$|b", false)->text, u"^a$|b");
}

TEST(TranslatePatternTest, JitSafety) {
  struct Case {
    std::u16string pattern;
    bool jitSafe;
  };
  const Case cases[] = {
      {u"<td>(.*?)</td>[\\s|\\S]*?\">(.*?)</td>", true},
      {u"a|b", true},
      {u"(a|b)*c", true},
      {u"(?:a?)b*a", true},  // no alternation
      {u"(a|bc?)", true},
      {u"(a|b{0,2}c)", true},
      {u"(?=a|b)c", true},
      {u"a\\|[|]", true},  // no alternation either
      {u"(a)\\2", true},   // octal, not a backreference
      // An alternative that may match nothing.
      {u"(a|)b*a", false},
      {u"(|a)b", false},
      {u"a|", false},
      {u"(a||b)", false},
      {u"(?:a|)b*a", false},
      {u"(a|b?)", false},
      {u"(a|b{0})", false},
      {u"(a|(?:))x*a", false},
      {u"(a|(b|))", false},
      {u"(a|(?=x))", false},
      {u"(a|^)", false},
      {u"x(a|\\b)", false},
      // A backreference.
      {u"(a)|\\1+", false},
      {u"(a)\\1", false},
      {u"\\1+?()", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern.begin(), c.pattern.end()));
    std::optional<Pcre2Pattern> got = TranslatePattern(c.pattern);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->jitSafe, c.jitSafe);
  }
}

}  // namespace
}  // namespace zerulin
