// The pattern dialect of VBScript.RegExp for Boost.Regex, the engine that stands in for it
// when VBScript cannot be had: the dialect as match/dialect.h writes it for PCRE2, rewritten
// where Boost reads the same text otherwise. PCRE2 is told to read "." as every unit but a line
// feed, \d, \w and \b in ASCII alone, "$" at the very end only, an empty class and a
// backreference to a group that took no part as PCRE2 has them; Boost's own reading of those
// depends on its options and its character tables, so each is spelled out for it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zerulin {

// `pattern` (UTF-16 units) with its ECMAScript meaning, in Boost's Perl syntax over the same
// units; absent when the dialect refuses it. With `multiline`, "^" and "$" also stand at a line
// end (LF, CR, U+2028, U+2029).
//   StandInPattern(u"a.", false) == L"a[^\\x{a}]"   (every unit but a line feed)
//   StandInPattern(u"(x)?\\1", false) == L"(x)?(?:(?(1)\\g{1}))"
std::optional<std::wstring> StandInPattern(std::u16string_view pattern, bool multiline);

}  // namespace zerulin
