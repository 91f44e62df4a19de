// The zerulin-query command: role queries of QQ numbers printed to a terminal or a script.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "text/text.h"

namespace zerulin {

// Exit codes of zerulin-query. With several numbers the worst result counts, in the order
// kQueryRowsPrinted < kQueryNoMatch < kQueryPatternFailed < kQueryNoAnswer <
// kQueryNoPatternEngine < kQueryUsage.
enum QueryExit : int {
  kQueryRowsPrinted = 0,
  kQueryUsage = 2,            // wrong arguments, or a number that is not 5 to 12 digits
  kQueryNoMatch = 3,          // no roles found
  kQueryPatternFailed = 4,    // the page could not be matched
  kQueryNoAnswer = 5,         // the service could not be reached, did not answer or timed out
  kQueryNoPatternEngine = 6,  // no pattern engine on this Windows (VBScript off or removed)
};

// Where the command reads numbers from and writes to.
struct QueryConsole {
  std::istream& in;            // numbers, one per line, for the argument "-"
  std::ostream& out;           // results
  std::ostream& err;           // messages and the progress line
  bool errIsTerminal = false;  // a progress line only goes to a terminal
};

// Runs zerulin-query with `arguments` (without the program name) against `builtInHost`, or the
// service --service names. Returns a QueryExit code.
int RunQueryCommand(const std::vector<std::string>& arguments, const Text& builtInHost,
                    const QueryConsole& console);

// The zerulin-query process: RunQueryCommand on the StandardConsole in the user's language, then
// the process ends with its exit code, without tearing down a query given up on that may still
// be running.
[[noreturn]] void RunQueryProgram(const std::vector<std::string>& arguments,
                                  const Text& builtInHost);

}  // namespace zerulin
