// The clipboard, as the window puts text on it.
#pragma once

#include <windows.h>

#include <string_view>

namespace zerulin {

// Replaces what the clipboard holds with `text` as Unicode text (CF_UNICODETEXT), on behalf of
// window `owner`. False when the clipboard could not be had or memory ran out; the clipboard
// may then be empty.
bool PutUnicodeText(HWND owner, std::wstring_view text);

}  // namespace zerulin
