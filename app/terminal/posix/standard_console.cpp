/*
 * Binds the query console to the process's standard streams and records whether standard error is
 * a terminal.
 */
#include "app/terminal/standard_console.h"

#include <unistd.h>

#include <iostream>

namespace zerulin {

QueryConsole StandardConsole() {
  return {.in = std::cin,
          .out = std::cout,
          .err = std::cerr,
          .errIsTerminal = isatty(STDERR_FILENO) == 1};
}

}  // namespace zerulin
