/*
 * Keeps the role list's rows as fixed arrays of strings and tells attached views of each change
 * through the model's begin/end calls and dataChanged. Rows change only through Clear, InsertRow,
 * SetCell and Replace, each of which reports its change.
 */
#include "app/qt/role_list_model.h"

#include "app/main_window_layout.h"
#include "app/qt/qt_text.h"

namespace zerulin {

int RoleListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RoleListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant RoleListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  return rows_[index.row()][index.column()];
}

QVariant RoleListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= kColumnCount) {
    return {};
  }
  return ToQString(layout::kColumns[section].title);
}

Qt::ItemFlags RoleListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Other cells cannot be selected, so a selection is always some row's first cell.
  return index.column() == 0 ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::ItemIsEnabled;
}

void RoleListModel::Clear() {
  // An empty list skips the reset, so views keep their state.
  if (rows_.empty()) return;
  beginResetModel();
  rows_.clear();
  endResetModel();
}

int RoleListModel::InsertRow(int position, const QString& itemText) {
  const int count = rowCount();
  // A negative or too large position appends: with 3 rows, position -1 or 7 both give row 3.
  const int row = position >= 0 && position <= count ? position : count;
  beginInsertRows({}, row, row);
  Row cells;
  cells[0] = itemText;
  rows_.insert(rows_.begin() + row, std::move(cells));
  endInsertRows();
  return row;
}

void RoleListModel::SetCell(int row, int column, const QString& text) {
  if (row < 0 || row >= rowCount() || column < 0 || column >= kColumnCount) return;
  rows_[row][column] = text;
  const QModelIndex cell = index(row, column);
  // Only the one changed cell is reported for repainting.
  emit dataChanged(cell, cell, {Qt::DisplayRole});
}

void RoleListModel::Replace(std::vector<Row> rows) {
  // One reset for the whole vector, so views rebuild once however many rows arrive.
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

}  // namespace zerulin
