#include "app/win32/start_program.h"

#include "app/win32/main_window.h"
#include "app/win32/message_loop.h"

namespace zerulin {

int StartProgram(Text roleHost) {
  // Never destroyed: query threads may still be using it when the loop ends, and the process
  // ends right after.
  auto* window = new MainWindow(std::move(roleHost));
  if (window->Create()) RunMessageLoop();
  return 0;
}

}  // namespace zerulin
