#include "app/win32/clipboard.h"

#include <cstring>

namespace zerulin {

bool PutUnicodeText(HWND owner, std::wstring_view text) {
  if (!OpenClipboard(owner)) return false;
  bool put = false;
  // The clipboard takes memory of the global heap, the text ended by a zero unit.
  if (EmptyClipboard()) {
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
      if (void* target = GlobalLock(memory)) {
        std::memcpy(target, text.data(), text.size() * sizeof(wchar_t));
        static_cast<wchar_t*>(target)[text.size()] = L'\0';
        GlobalUnlock(memory);
        put = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
      }
      if (!put) GlobalFree(memory);  // the clipboard owns it only once it took it
    }
  }
  CloseClipboard();
  return put;
}

}  // namespace zerulin
