/*
 * Tests RoleListModel on its own, without a view: insert positions and returned indexes, bounds
 * checks in SetCell, bulk Replace and Clear, and header titles and item flags. QSignalSpy counts
 * signals to show that out-of-range writes emit nothing and that Replace emits a single reset
 * rather than row-by-row inserts.
 */
#include "app/qt/role_list_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace zerulin {
namespace {

// Reads one column's display texts through the model's own index and data.
QStringList Column(const RoleListModel& model, int column) {
  QStringList texts;
  for (int row = 0; row < model.rowCount(); ++row)
    texts << model.index(row, column).data().toString();
  return texts;
}

TEST(RoleListModelTest, InsertsAtTheGivenPositionOrAppends) {
  const struct {
    int position;
    const char* text;
    int index;
  } steps[] = {{0, "b", 0}, {0, "a", 0}, {2, "d", 2}, {2, "c", 2}, {-1, "e", 4}, {9, "f", 5}};
  RoleListModel model;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.text);
    EXPECT_EQ(model.InsertRow(step.position, step.text), step.index);
  }
  EXPECT_EQ(Column(model, 0), QStringList({"a", "b", "c", "d", "e", "f"}));
  EXPECT_EQ(Column(model, 1), QStringList({"", "", "", "", "", ""}));
}

TEST(RoleListModelTest, SetCellLeavesCellsOutsideTheListAlone) {
  RoleListModel model;
  model.InsertRow(0, "1");
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  model.SetCell(0, 4, "tier");
  // Rows 1 and -1 and columns 5 and -1 are out of range. None of them may emit dataChanged or add
  // a row.
  for (auto [row, column] : {std::pair{1, 0}, {-1, 0}, {0, 5}, {0, -1}})
    model.SetCell(row, column, "x");
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(model.index(0, 4).data().toString(), "tier");
  EXPECT_EQ(model.rowCount(), 1);
}

TEST(RoleListModelTest, ReplaceSwapsEveryRowInOneReset) {
  RoleListModel model;
  model.InsertRow(0, "old");
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
  std::vector<RoleListModel::Row> rows(1000);
  for (int row = 0; row < 1000; ++row) rows[row][0] = QString::number(row + 1);
  // A thousand rows replace the old one with a single modelReset and no rowsInserted.
  model.Replace(std::move(rows));
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(inserts.count(), 0);
  ASSERT_EQ(model.rowCount(), 1000);
  EXPECT_EQ(model.index(999, 0).data().toString(), "1000");
  // Clear empties the rows but leaves the five columns.
  model.Clear();
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.columnCount(), 5);
}

TEST(RoleListModelTest, TitlesAndFlags) {
  RoleListModel model;
  model.InsertRow(0, "1");
  const QStringList titles = {"ID", "玩家昵称", "大区", "等级", "段位"};
  for (int column = 0; column < 5; ++column) {
    SCOPED_TRACE(column);
    EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(), titles[column]);
    EXPECT_EQ(model.flags(model.index(0, column)),
              column == 0 ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::ItemIsEnabled);
  }
  // Out-of-range sections and vertical headers return an invalid QVariant.
  EXPECT_FALSE(model.headerData(5, Qt::Horizontal).isValid());
  EXPECT_FALSE(model.headerData(0, Qt::Vertical).isValid());
}

}  // namespace
}  // namespace zerulin
