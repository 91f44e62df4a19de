/*
 * Runs kRolePattern over a result page and hands each match's four groups to the view as one
 * numbered table, or shows a message when the pattern fails or finds nothing.
 */
#include "app/fill_role_table.h"

#include "match/regex_object.h"
#include "text/integer.h"

namespace zerulin {

int FillRoleTable(RoleView& view, const Text& page) {
  RegexObject regex;
  if (!regex.Create(kRolePattern, page, /*caseSensitive=*/false, /*multiline=*/false,
                    /*global=*/true, /*expandQuoteMarker=*/true)) {
    view.ShowMessage(regex.EngineFound() ? kPatternFailedMessage : kNoPatternEngineMessage);
    return 0;
  }
  const int count = regex.MatchCount();
  if (count == 0) {
    view.ShowMessage(kNoMatchMessage);
    return 0;
  }
  RoleTable table(count);
  for (int i = 1; i <= count; ++i) {
    RoleRow& row = table[i - 1];
    // Column 0 is the 1-based match number, and SubMatchText takes that same index: with 3
    // matches, rows 0 to 2 carry "1" to "3".
    row[0] = ToText(i);
    for (int group = 1; group <= 4; ++group) row[group] = regex.SubMatchText(i, group);
  }
  view.ShowRows(table);
  return count;
}

}  // namespace zerulin
