// Resource identifiers shared by zerulin.rc and the code that loads them.
#pragma once

// The application icon; the lowest icon identifier, so the shell shows it for the program too.
#define IDI_ZERULIN 1
