/*
 * Queries roles for one command-line number through a TerminalView: the number goes in as code
 * page 936, and the view's rows or its first message decide the output and the exit code.
 */
#include "app/query_command.h"

#include "app/fill_role_table.h"
#include "app/query_roles.h"
#include "app/terminal_view.h"
#include "match/codepage.h"

namespace zerulin {

int RunQueryCommand(const std::vector<std::string>& arguments, const Text& serviceHost,
                    std::ostream& out, std::ostream& err) {
  if (arguments.size() != 1) {
    err << "usage: zerulin-query NUMBER\n";
    return kQueryUsage;
  }
  TerminalView view(Utf8ToGbk(Bytes(arguments[0])));
  QueryRoles(view, serviceHost);
  if (view.messages().empty()) {
    PrintTable(view.PrintedRows(), out);
    return kQueryRowsPrinted;
  }
  const Text& message = view.messages().front();
  err << GbkToUtf8(message) << '\n';
  // Only the pattern-failure message is told apart; any other message counts as no match.
  return message == Text(kPatternFailedMessage) ? kQueryPatternFailed : kQueryNoMatch;
}

}  // namespace zerulin
