// PumpPendingEvents: lets the calling thread's own messages run after a result is handed on.
#pragma once

namespace zerulin {

// When the calling thread has mouse or keyboard input waiting, dispatches its pending messages
// until none is left or the next one is WM_QUIT, which stays queued for the message loop. A
// thread without windows (a query thread) finds nothing to do.
void PumpPendingEvents();

}  // namespace zerulin
