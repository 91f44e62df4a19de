// The quote marker: lets a caller write a double quote where one would end the surrounding text.
#pragma once

namespace zerulin {

// "#引号" in code page 936; it stands for one double quote where a routine says so.
inline constexpr char kQuoteMarker[] = "#\xD2\xFD\xBA\xC5";

}  // namespace zerulin
