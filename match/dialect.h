// The pattern dialect of the original engine (VBScript's, which follows ECMAScript with its
// web-compatible extensions) written in PCRE2's syntax: read by PCRE2 on Linux, and rewritten
// for Boost.Regex by the engine that stands in for VBScript on Windows
// (match/win/stand_in_dialect.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zerulin {

struct Pcre2Pattern {
  std::u16string text;
  // False when the pattern has an alternative that may match nothing or a backreference.
  // PCRE2 10.42's compiled matcher misses matches there that its interpreter finds, as in
  // (a|)b*a over "a" and (a)|\1+ over "b"; such patterns are left to the interpreter.
  bool jitSafe = true;
};

// `pattern` with its ECMAScript meaning in PCRE2's syntax, "^" and "$" at line ends with
// `multiline`; absent when the dialect refuses it, as it does PCRE2's own syntax: (?>...),
// (?<name>...), (?<=...), (?i), (*VERB), a++. Some errors (an out-of-order {2,1}) are left for
// PCRE2 to refuse. The text is for PCRE2 compiled without its multiline option.
//   TranslatePattern(u"[\\d-z]")->text == u"[\\d\\-z]"  (digits, '-' and 'z')
//   TranslatePattern(u"\\c1")->text == u"\\\\c1"        (a backslash, then "c1")
std::optional<Pcre2Pattern> TranslatePattern(std::u16string_view pattern, bool multiline = false);

}  // namespace zerulin
