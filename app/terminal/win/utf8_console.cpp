#include "app/terminal/utf8_console.h"

#include <windows.h>

namespace zerulin {

// Without a console (output to a file or a pipe) the call fails and nothing changes, as wanted.
void UseUtf8Console() { SetConsoleOutputCP(CP_UTF8); }

}  // namespace zerulin
