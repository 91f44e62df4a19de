/*
 * Reworks a table view's keyboard moves so the cursor walks whole rows and always sits in column
 * 0, and turns the copy key into a request that the window answers.
 */
#include "app/qt/role_list_view.h"

#include <QKeyEvent>
#include <algorithm>

namespace zerulin {

RoleListView::RoleListView(QWidget* parent) : QTableView(parent) { setTabKeyNavigation(false); }

QModelIndex RoleListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers) {
  const int rows = model() == nullptr ? 0 : model()->rowCount(rootIndex());
  if (rows == 0) return {};
  const int current = currentIndex().isValid() ? currentIndex().row() : -1;
  // A page is the number of rows that fit in the viewport less one, and at least 1: 200 pixels of
  // 20-pixel rows gives 9.
  const int page = std::max(1, viewport()->height() / std::max(1, rowHeight(0)) - 1);
  int row = current;
  switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
      // With no current row, Up and Previous land on the first row, and PageDown goes one page
      // down from it.
      row = current < 0 ? 0 : current - 1;
      break;
    case MoveDown:
    case MoveNext:
      row = current + 1;
      break;
    case MovePageUp:
      row = current - page;
      break;
    case MovePageDown:
      row = current < 0 ? page : current + page;
      break;
    case MoveHome:
      row = 0;
      break;
    case MoveEnd:
      row = rows - 1;
      break;
    case MoveLeft:
    case MoveRight:
      break;
  }
  // Clamping keeps every move inside the rows; Left and Right return the current row's first cell,
  // or row 0 when none is current.
  return model()->index(std::clamp(row, 0, rows - 1), 0, rootIndex());
}

void RoleListView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    emit copyRequested();
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

}  // namespace zerulin
