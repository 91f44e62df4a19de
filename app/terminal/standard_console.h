// The console zerulin-query reads its numbers from and writes its UTF-8 text to.
#pragma once

#include "app/terminal/query_command.h"

namespace zerulin {

// Standard input, output and error as the command uses them. Output and error take UTF-8 text.
// A Linux terminal reads UTF-8 already: they are the standard streams. On Windows a stream
// that goes to a console writes there in UTF-16, so the console shows every character whatever
// its code page, which is left as it was; one that goes to a file or a pipe writes the UTF-8
// bytes unchanged. The progress line is for a terminal, or a console, on standard error.
QueryConsole StandardConsole();

}  // namespace zerulin
