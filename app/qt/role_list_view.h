// RoleListView: the role list, moving through its rows as a report list does.
#pragma once

#include <QTableView>

namespace zerulin {

// Tab and Shift+Tab leave the list instead of walking its cells. The arrow, Home, End and page
// keys move from row to row and always land on a row's first column; Left and Right stay put.
// The copy key (Ctrl+C) asks for the selected row to be copied, never a single cell.
class RoleListView : public QTableView {
  Q_OBJECT

 public:
  explicit RoleListView(QWidget* parent = nullptr);

 signals:
  void copyRequested();

 protected:
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace zerulin
