// The message loop of the window's thread and the dispatch of one message.
#pragma once

#include <windows.h>

namespace zerulin {

// Hands `message` on: keyboard navigation of the top-level window it is for first (Tab moves
// the focus, Esc asks the window to cancel, Enter to do its default), otherwise translated and
// dispatched.
void DispatchMessageWithDialogKeys(MSG& message);

// Gets and dispatches the calling thread's messages until WM_QUIT arrives.
void RunMessageLoop();

}  // namespace zerulin
