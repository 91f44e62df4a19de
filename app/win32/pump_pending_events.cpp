#include "app/win32/pump_pending_events.h"

#include <windows.h>

#include "app/win32/message_loop.h"

namespace zerulin {

void PumpPendingEvents() {
  if (!GetInputState()) return;
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE) && message.message != WM_QUIT) {
    // Takes the message just looked at: the first one of its number in the queue.
    if (!PeekMessageW(&message, nullptr, message.message, message.message, PM_REMOVE)) return;
    DispatchMessageWithDialogKeys(message);
  }
}

}  // namespace zerulin
