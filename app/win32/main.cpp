// zerulin: the role lookup window.
#include <windows.h>

#include "app/win32/start_program.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Ends the query threads still running, without waiting for them.
  ExitProcess(static_cast<UINT>(zerulin::StartProgram()));
}
