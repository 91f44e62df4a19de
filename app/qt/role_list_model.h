// RoleListModel: the rows of the role list, behind the window's table view.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <vector>

#include "app/role_view.h"

namespace zerulin {

// The role list's columns of plain texts under their titles. Only column 0 of a row is
// selectable, as in a report list without full-row selection.
class RoleListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kColumnCount = kRoleColumnCount;
  using Row = std::array<QString, kColumnCount>;

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  // The cells of `row`, which must exist.
  const Row& RowAt(int row) const { return rows_[row]; }
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  void Clear();
  // Inserts a row holding `itemText` in column 0 at `position` (appends when out of range);
  // returns its index.
  int InsertRow(int position, const QString& itemText);
  // Sets one cell; a row or column out of range is left alone.
  void SetCell(int row, int column, const QString& text);
  // Replaces every row at once: one reset, however many rows.
  void Replace(std::vector<Row> rows);

 private:
  std::vector<Row> rows_;
};

}  // namespace zerulin
