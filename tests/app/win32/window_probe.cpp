// window_probe HOST: the window program against the role-lookup service at HOST, for tests
// that run it as a process of its own.
#include <windows.h>

#include "app/win32/start_program.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  ExitProcess(static_cast<UINT>(zerulin::StartProgram(commandLine)));
}
