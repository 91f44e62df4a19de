#include "app/role_view.h"

namespace zerulin {

void RoleView::ShowRows(const RoleTable& table) {
  DeleteAllRows();
  // Cells go to our own row positions, not to the index the insert returns.
  for (int row = 0; row < static_cast<int>(table.size()); ++row) {
    InsertRow(row, table[row][0]);
    for (int column = 1; column < static_cast<int>(table[row].size()); ++column) {
      SetCellText(row, column, table[row][column]);
    }
  }
}

}  // namespace zerulin
