// WindowFont: the fonts A and B of the number box and the buttons.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace zerulin {

struct FontDeleter {
  void operator()(HFONT font) const { DeleteObject(font); }
};
using FontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

// The record both fonts are made from: `faceName` (code page 936) in UTF-16, the layout's height
// and weight, any character set, proof quality, everything else at its default.
LOGFONTW WindowFontRecord(const char* faceName);

// A font from WindowFontRecord(faceName); null when the system cannot make it.
FontHandle CreateWindowFont(const char* faceName);

}  // namespace zerulin
