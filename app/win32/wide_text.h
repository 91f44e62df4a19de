// The window's texts as the wide functions take them: code page 936 inside the program, UTF-16
// at the system's boundary, so they read the same whatever the system's ANSI code page is.
#pragma once

#include <string>
#include <string_view>

#include "text/text.h"

namespace zerulin {

// `text` (code page 936) in UTF-16.
//   WideText("\xB2\xE9\xD1\xAF") == L"查询"
std::wstring WideText(std::string_view text);

// `wide` in code page 936, up to the first zero unit; a character the code page lacks becomes
// what the converter makes of it.
//   GbkText(L"查询") == "\xB2\xE9\xD1\xAF"
Text GbkText(std::wstring_view wide);

}  // namespace zerulin
