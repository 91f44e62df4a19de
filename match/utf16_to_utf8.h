// UTF-16 code units to UTF-8, without any library: both platforms print through it.
#pragma once

#include <string>
#include <string_view>

namespace zerulin {

// `units` in UTF-8; a surrogate pair gives its four-byte character, a lone surrogate U+FFFD.
//   Utf16ToUtf8(u"\u4E2Da") == "\xE4\xB8\xAD" "a"
//   Utf16ToUtf8(u"a\xD800") == "a\xEF\xBF\xBD"
std::string Utf16ToUtf8(std::u16string_view units);

}  // namespace zerulin
