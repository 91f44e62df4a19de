// The pattern dialect of the original engine (VBScript's, which follows ECMAScript with its
// web-compatible extensions) written in PCRE2's syntax.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zerulin {

// `pattern` with its ECMAScript meaning in PCRE2's syntax; absent when the dialect refuses it,
// as it does PCRE2's own syntax: (?>...), (?<name>...), (?<=...), (?i), (*VERB), a++.
// Some errors (an out-of-order {2,1}) are left for PCRE2 to refuse.
//   *TranslatePattern(u"[\\d-z]") == u"[\\d\\-z]"  (digits, '-' and 'z')
//   *TranslatePattern(u"\\c1") == u"\\\\c1"        (a backslash, then "c1")
std::optional<std::u16string> TranslatePattern(std::u16string_view pattern);

}  // namespace zerulin
