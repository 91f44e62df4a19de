// RoleListView: the role list, moving through its rows as a report list does.
#pragma once

#include <QTableView>

namespace zerulin {

// Tab and Shift+Tab leave the list instead of walking its cells. The arrow, Home, End and page
// keys move from row to row and always land on a row's first column; Left and Right stay put.
class RoleListView : public QTableView {
  Q_OBJECT

 public:
  explicit RoleListView(QWidget* parent = nullptr);

 protected:
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
};

}  // namespace zerulin
