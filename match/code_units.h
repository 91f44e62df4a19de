// Code page 936 to and from UTF-16 code units held in memory, and UTF-8 pages to code page 936,
// by the platform's converter: ICU on Linux (icu_pcre2/), MultiByteToWideChar and
// WideCharToMultiByte on Windows (win/).
#pragma once

#include <string>
#include <string_view>

namespace zerulin {

// Every byte of `gbk` as UTF-16 units; an invalid or cut-off sequence gives the converter's
// replacement character, never a zero unit.
std::u16string GbkToUnits(std::string_view gbk);

// `units` in code page 936, up to the first zero unit. Unmappable characters and lone
// surrogates give the converter's replacement. With `composeMarks`, a base character followed
// by combining marks becomes the precomposed character first, where one exists.
std::string UnitsToGbk(std::u16string_view units, bool composeMarks);

// Every byte of `utf8` in code page 936, character by character without composing marks; bytes
// that form no character are read as U+FFFD and give the converter's replacement.
std::string Utf8BytesToGbk(std::string_view utf8);

}  // namespace zerulin
