#include "app/win32/message_loop.h"

namespace zerulin {

void DispatchMessageWithDialogKeys(MSG& message) {
  const HWND root = message.hwnd == nullptr ? nullptr : GetAncestor(message.hwnd, GA_ROOT);
  if (root != nullptr && IsDialogMessageW(root, &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

void RunMessageLoop() {
  MSG message;
  // GetMessage gives 0 for WM_QUIT and -1 when it fails; either ends the loop.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageWithDialogKeys(message);
}

}  // namespace zerulin
