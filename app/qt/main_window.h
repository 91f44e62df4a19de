// MainWindow: the QQ number box, the query and forum buttons and the role list.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QUrl>
#include <QWidget>
#include <functional>

#include "app/hosts.h"
#include "app/main_window_layout.h"
#include "app/role_view.h"

class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;

namespace zerulin {

class RoleListModel;
class RoleListView;

// The program's one window. Its controls carry the object names 标签1, 按钮2, 编辑框1,
// 超级列表框1 and 按钮1. The RoleView operations work from any thread: on the window's own
// thread directly, from elsewhere as calls queued to the window's thread in order (the caller
// waits for those with a result, and for a message box until it is closed).
class MainWindow : public QWidget, public RoleView {
  Q_OBJECT

 public:
  // Opens an address in the user's browser; tests put their own in.
  using UrlOpener = std::function<void(const QUrl&)>;

  explicit MainWindow(Text roleHost = kRoleHost, UrlOpener opener = OpenInBrowser);

  Text ReadNumber() override;
  void DeleteAllRows() override;
  int InsertRow(std::optional<int> position, const Text& itemText) override;
  void SetCellText(int item, std::optional<int> column, const Text& text) override;
  void ShowRows(const RoleTable& table) override;
  void ShowMessage(const Text& message) override;

  // Opens the forum thread (layout::ForumThreadAddress) through the opener.
  void OpenForumThread();

  // Queries started by 按钮1 that have not ended yet; the window's thread only.
  int RunningQueries() const { return runningQueries_; }

  static void OpenInBrowser(const QUrl& address);

 signals:
  // The window was closed by its close box or by Esc.
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void CreateControls();
  QWidget* CreateControl(const layout::Control& control);
  void SetUpRoleList();
  void OnQueryClicked();
  void OnQueryFinished();
  void OnRoleListMenuRequested(QPoint at);
  // Puts the selected row, or with `all` every row under the column titles, on the clipboard
  // as tab-separated lines; with nothing to copy the clipboard stays as it was.
  void CopyRoles(bool all);
  int SelectedRow() const;  // -1 when none is
  // Counts queries that start (+1) or end (-1), and message boxes of queries that open or
  // close; the pointer shows a busy sign while a query runs that waits for no box.
  void ChangeBusy(int queries, int boxes);
  // Sizes the window so that with `frame` around it the whole is 436 x 290, centred on the screen.
  void FitFrame(QMargins frame);
  QMessageBox* OpenMessageBox(const Text& message);

  template <typename Operation>
  auto OnWindowThread(Operation operation);

  QLabel* numberLabel_ = nullptr;
  QPushButton* forumButton_ = nullptr;
  QLineEdit* numberEdit_ = nullptr;
  RoleListView* roleList_ = nullptr;
  RoleListModel* roles_ = nullptr;
  QPushButton* queryButton_ = nullptr;
  const Text roleHost_;
  const UrlOpener opener_;
  int runningQueries_ = 0;
  int waitingBoxes_ = 0;  // running queries whose message box is open
  QMargins frame_;        // the window manager's frame, as last fitted
};

}  // namespace zerulin
