// StartProgram: the window program from start to end.
#pragma once

#include "app/hosts.h"
#include "text/text.h"

namespace zerulin {

// Shows MainWindow for the role-lookup service `roleHost` and handles messages until the window
// is closed; returns 0 then. Query threads may still be running: the caller ends the process
// (ExitProcess) without waiting for them.
int StartProgram(Text roleHost = kRoleHost);

}  // namespace zerulin
