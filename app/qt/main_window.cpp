/*
 * Builds the one window from the shared layout data and carries out the RoleView operations that a
 * query calls. Clicking the query button starts QueryRoles on a detached thread; that thread reads
 * the number, fills rows and shows messages through OnWindowThread, then queues OnQueryFinished
 * back. Calls from a query thread are queued to the window's thread in order, and the caller waits
 * only when it needs a result or a closed box. ChangeBusy weighs running queries against their
 * open message boxes to pick the pointer, and FitFrame keeps the framed window at the layout's
 * size once the window manager reports its frame.
 */
#include "app/qt/main_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTableView>
#include <QThread>
#include <future>
#include <memory>
#include <system_error>
#include <thread>
#include <type_traits>

#include "app/main_window_layout.h"
#include "app/qt/pump_pending_events.h"
#include "app/qt/qt_text.h"
#include "app/qt/role_list_model.h"
#include "app/qt/role_list_view.h"
#include "app/query_roles.h"
#include "app/role_table_text.h"

namespace zerulin {
namespace {

// Equals kRoleColumnCount, so it indexes both layout::kColumns and a RoleRow.
constexpr int kColumnCount = RoleListModel::kColumnCount;

// Font A or B: the named face first, then its Latin name and close CJK faces where it is missing.
QFont CjkFont(const char* faceName, const QStringList& fallbacks) {
  QFont font;
  // Qt tries the families in order, so the named face wins where installed and the two generic CJK
  // faces come last.
  font.setFamilies(QStringList{ToQString(faceName)} + fallbacks +
                   QStringList{"WenQuanYi Zen Hei", "Noto Sans CJK SC"});
  font.setPixelSize(layout::kFontCharacterHeight);
  // Qt 6 weights use the same 100 to 900 scale, so 700 casts straight to bold.
  font.setWeight(static_cast<QFont::Weight>(layout::kFontWeight));
  font.setStyleStrategy(QFont::PreferQuality);
  return font;
}

QFont LayoutFont(layout::FontName name, const QFont& guiFont) {
  switch (name) {
    case layout::FontName::kA:
      return CjkFont(layout::kFontAFace, {"YouYuan"});
    case layout::FontName::kB:
      return CjkFont(layout::kFontBFace, {"FangSong", "STFangsong"});
    case layout::FontName::kDefaultGui:
      break;
  }
  // kDefaultGui falls out of the switch to the window's own 12-pixel font.
  return guiFont;
}

void SetColors(QWidget* widget, QPalette::ColorRole text, QColor textColor,
               QPalette::ColorRole background, QColor backgroundColor) {
  QPalette palette = widget->palette();
  palette.setColor(text, textColor);
  palette.setColor(background, backgroundColor);
  widget->setPalette(palette);
}

QPushButton* MakeButton(QWidget* parent, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setAutoDefault(false);  // Enter never clicks a button
  button->setDefault(false);
  return button;
}

// Screen readers see the window as a window, not as an anonymous pane.
QAccessibleInterface* AccessibleMainWindow(const QString& className, QObject* object) {
  // The factory is asked about every class; null for the others leaves them to Qt's own
  // interfaces.
  if (className != QLatin1String(MainWindow::staticMetaObject.className())) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

}  // namespace

MainWindow::MainWindow(Text roleHost, UrlOpener opener)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      roleHost_(std::move(roleHost)),
      opener_(std::move(opener)) {
  setWindowTitle(ToQString(layout::WindowCaption()));
  // Starts with an empty frame, so the client area is the layout's whole size; moveEvent refits
  // once the real frame is known.
  FitFrame({});
  // The window background takes the palette's button colour.
  SetColors(this, QPalette::WindowText, Qt::black, QPalette::Window,
            palette().color(QPalette::Button));
  setAutoFillBackground(true);
  // The stock GUI font of a Chinese desktop: 12 pixels; the label and the list inherit it.
  QFont guiFont = font();
  guiFont.setPixelSize(12);
  setFont(guiFont);
  CreateControls();
  // A static initialised by a comma expression installs the factory once per process, however many
  // windows are made.
  static const bool accessibleAsWindow = (QAccessible::installFactory(AccessibleMainWindow), true);
  (void)accessibleAsWindow;

  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  // Esc goes through close(), so closeEvent emits closed() just as the close box does.
  connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void MainWindow::CreateControls() {
  // Made in the layout's order, which is also the Tab order.
  for (const layout::Control* control : layout::kControls) {
    QWidget* widget = CreateControl(*control);
    widget->setObjectName(ToQString(control->name));
    const layout::Rect place = control->place;
    widget->setGeometry(place.left, place.top, place.width, place.height);
    // Each control gets its layout font, or the window's 12-pixel font for kDefaultGui.
    widget->setFont(LayoutFont(control->font, font()));
    if (!control->tabStop) widget->setFocusPolicy(Qt::NoFocus);
  }
  numberLabel_->setBuddy(numberEdit_);  // screen readers name the box after its label
}

QWidget* MainWindow::CreateControl(const layout::Control& control) {
  const QString text = ToQString(control.text);
  switch (control.kind) {
    case layout::ControlKind::kLabel:
      numberLabel_ = new QLabel(text, this);
      numberLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      numberLabel_->setAutoFillBackground(true);
      SetColors(numberLabel_, QPalette::WindowText, Qt::black, QPalette::Window,
                palette().color(QPalette::Window));
      return numberLabel_;
    case layout::ControlKind::kEdit:
      numberEdit_ = new QLineEdit(text, this);
      numberEdit_->setAlignment(Qt::AlignCenter);
      SetColors(numberEdit_, QPalette::Text, Qt::red, QPalette::Base, Qt::white);
      numberEdit_->setStyleSheet(QStringLiteral(
          "QLineEdit { color: #ff0000; background: #ffffff; border: 1px solid #000000; "
          "padding: 0px; }"));
      // Shows the sample number from its start.
      numberEdit_->setCursorPosition(0);
      return numberEdit_;
    case layout::ControlKind::kReportList:
      // The model is made before the view so setModel can attach it; SetUpRoleList needs both.
      roles_ = new RoleListModel(this);
      roleList_ = new RoleListView(this);
      roleList_->setModel(roles_);
      SetUpRoleList();
      return roleList_;
    case layout::ControlKind::kPushButton:
      break;
  }
  QPushButton* button = MakeButton(this, text);
  // Buttons are told apart by the layout entry's address, so the control must arrive by reference
  // to the kControls entry, not as a copy.
  if (&control == &layout::kQueryButton) {
    queryButton_ = button;
    connect(button, &QPushButton::clicked, this, &MainWindow::OnQueryClicked);
  } else {
    forumButton_ = button;
    connect(button, &QPushButton::clicked, this, &MainWindow::OpenForumThread);
  }
  return button;
}

void MainWindow::SetUpRoleList() {
  QHeaderView* header = roleList_->horizontalHeader();
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header->setSectionsClickable(true);  // headers press like buttons but sort nothing
  header->setSortIndicatorShown(false);
  header->setHighlightSections(false);
  header->setStretchLastSection(false);
  // A minimum of 1 keeps every layout width as given, even the 30-pixel ID column.
  header->setMinimumSectionSize(1);
  // Widths are set, never measured from the texts: a large list costs one layout.
  header->setSectionResizeMode(QHeaderView::Interactive);
  for (int column = 0; column < kColumnCount; ++column) {
    roleList_->setColumnWidth(column, layout::kColumns[column].width);
  }
  QHeaderView* rows = roleList_->verticalHeader();
  rows->hide();
  rows->setMinimumSectionSize(1);
  rows->setSectionResizeMode(QHeaderView::Fixed);
  // Every row is fixed at the font's height plus 4 pixels, so rows are never measured.
  rows->setDefaultSectionSize(roleList_->fontMetrics().height() + 4);

  roleList_->setSortingEnabled(false);
  roleList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  roleList_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Items rather than rows are selected; because the model lets only column 0 be selected, a
  // selection marks a row's first cell.
  roleList_->setSelectionBehavior(QAbstractItemView::SelectItems);
  roleList_->setShowGrid(true);
  roleList_->setWordWrap(false);
  roleList_->setTextElideMode(Qt::ElideRight);
  roleList_->setFrameStyle(QFrame::Box | QFrame::Plain);
  roleList_->setLineWidth(1);
  SetColors(roleList_, QPalette::Text, Qt::black, QPalette::Base, Qt::white);
  // The selection shows only while the list has the focus.
  QPalette palette = roleList_->palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
  roleList_->setPalette(palette);
  roleList_->setAccessibleName(QStringLiteral("角色列表"));
  roleList_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(roleList_, &QWidget::customContextMenuRequested, this,
          &MainWindow::OnRoleListMenuRequested);
  // Ctrl+C in the list copies the selected row only, the same as the menu's first command.
  connect(roleList_, &RoleListView::copyRequested, this, [this] { CopyRoles(false); });
}

// Operations with a result wait for it. Those without one are queued and the caller goes on:
// calls from one thread are carried out in the order they were made, so whatever that thread
// does next (a read, a message box, its end) comes after them.
template <typename Operation>
auto MainWindow::OnWindowThread(Operation operation) {
  using Result = std::invoke_result_t<Operation>;
  // On the window's thread the operation runs at once, whatever its result type.
  if (QThread::currentThread() == thread()) return operation();
  if constexpr (std::is_void_v<Result>) {
    QMetaObject::invokeMethod(this, std::move(operation), Qt::QueuedConnection);
  } else {
    Result result{};
    // Blocks until the window's thread has run the operation; the check above keeps the window's
    // own thread from waiting on itself. Result must be default-constructible.
    QMetaObject::invokeMethod(this, std::move(operation), Qt::BlockingQueuedConnection, &result);
    return result;
  }
}

Text MainWindow::ReadNumber() {
  return OnWindowThread([this] { return FromQString(numberEdit_->text()); });
}

void MainWindow::DeleteAllRows() {
  OnWindowThread([this] { roles_->Clear(); });
}

int MainWindow::InsertRow(std::optional<int> position, const Text& itemText) {
  // An absent position becomes -1, which the model turns into an append; the text is converted on
  // the calling thread.
  return OnWindowThread([this, position = position.value_or(-1), text = ToQString(itemText)] {
    return roles_->InsertRow(position, text);
  });
}

void MainWindow::SetCellText(int item, std::optional<int> column, const Text& text) {
  // An absent column means column 0, the item text.
  OnWindowThread([this, item, column = column.value_or(0), text = ToQString(text)] {
    roles_->SetCell(item, column, text);
  });
}

void MainWindow::ShowRows(const RoleTable& table) {
  // Converted on the calling thread; the window's thread only swaps the rows in.
  auto rows = std::make_shared<std::vector<RoleListModel::Row>>(table.size());
  for (size_t row = 0; row < table.size(); ++row) {
    for (int column = 0; column < kColumnCount; ++column) {
      (*rows)[row][column] = ToQString(table[row][column]);
    }
  }
  // Replace resets the model once, so the view lays out once for the whole table.
  OnWindowThread([this, rows] { roles_->Replace(std::move(*rows)); });
  // On the window's thread this repaints at once; on a query thread it does nothing.
  PumpPendingEvents();
}

QMessageBox* MainWindow::OpenMessageBox(const Text& message) {
  // No owner: the box is a window of its own and this window stays usable meanwhile.
  auto* box = new QMessageBox(QMessageBox::Critical, ToQString(layout::kMessageCaption),
                              ToQString(message), QMessageBox::Ok);
  // Deleted on close, so nothing has to free the box later.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->show();
  return box;
}

void MainWindow::ShowMessage(const Text& message) {
  if (QThread::currentThread() == thread()) {
    // On the window's thread a local event loop waits for the box while the window goes on
    // handling events.
    QEventLoop untilClosed;
    connect(OpenMessageBox(message), &QDialog::finished, &untilClosed, &QEventLoop::quit);
    untilClosed.exec();
    return;
  }
  // The promise carries the box's closing back from the window's thread, and done.wait() holds the
  // query thread until then, so the query's next step comes after the box is closed.
  auto closed = std::make_shared<std::promise<void>>();
  std::future<void> done = closed->get_future();
  // A query waiting for its box to be closed is not busy.
  OnWindowThread([this, message, closed] {
    ChangeBusy(0, +1);
    QMessageBox* box = OpenMessageBox(message);
    connect(box, &QDialog::finished, this, [this, closed] {
      ChangeBusy(0, -1);
      closed->set_value();
    });
  });
  done.wait();
}

void MainWindow::OpenForumThread() { opener_(QUrl(ToQString(layout::ForumThreadAddress()))); }

void MainWindow::OpenInBrowser(const QUrl& address) { QDesktopServices::openUrl(address); }

void MainWindow::OnQueryClicked() {
  // Counted before the thread starts, so the busy pointer shows at once and OnQueryFinished has
  // one count to undo.
  ChangeBusy(+1, 0);
  // std::thread throws std::system_error when it cannot start a thread; the count taken above is
  // then given back.
  try {
    std::thread([this, host = roleHost_] {
      QueryRoles(*this, host);
      // Queued, so the count drops on the window's thread and only after every call this query
      // queued earlier.
      QMetaObject::invokeMethod(this, &MainWindow::OnQueryFinished, Qt::QueuedConnection);
    }).detach();
  } catch (const std::system_error&) {
    OnQueryFinished();  // no thread, no query: nothing is shown
  }
}

void MainWindow::OnQueryFinished() { ChangeBusy(-1, 0); }

int MainWindow::SelectedRow() const {
  const QModelIndexList selected = roleList_->selectionModel()->selectedIndexes();
  // Only column-0 items can be selected, one at a time, so the first index gives the row.
  return selected.isEmpty() ? -1 : selected.front().row();
}

void MainWindow::OnRoleListMenuRequested(QPoint at) {
  // Each request makes a new menu, which deletes itself once closed.
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction* copyRow =
      menu->addAction(ToQString(layout::kCopyRowCommand), this, [this] { CopyRoles(false); });
  // Shows the copy key beside the command; in the list itself the key arrives as copyRequested.
  copyRow->setShortcut(QKeySequence::Copy);
  copyRow->setEnabled(SelectedRow() >= 0);
  QAction* copyAll =
      menu->addAction(ToQString(layout::kCopyAllCommand), this, [this] { CopyRoles(true); });
  copyAll->setEnabled(roles_->rowCount() > 0);
  // The point is in viewport coordinates, as a scroll area's customContextMenuRequested reports
  // it.
  menu->popup(roleList_->viewport()->mapToGlobal(at));
}

void MainWindow::CopyRoles(bool all) {
  const int selected = SelectedRow();
  // With nothing to copy the clipboard is left as it was.
  if (all ? roles_->rowCount() == 0 : selected < 0) return;
  RoleTable rows;
  // One loop serves both cases: `all` walks rows 0 to rowCount-1, otherwise the range is just the
  // selected row, so row 4 gives the range 4 to 4.
  for (int row = all ? 0 : selected; row < (all ? roles_->rowCount() : selected + 1); ++row) {
    RoleRow& cells = rows.emplace_back();
    for (int column = 0; column < kColumnCount; ++column) {
      cells[column] = FromQString(roles_->RowAt(row)[column]);
    }
  }
  QGuiApplication::clipboard()->setText(ToQString(TabSeparatedRows(rows, all, "\n")));
}

void MainWindow::ChangeBusy(int queries, int boxes) {
  runningQueries_ += queries;
  waitingBoxes_ += boxes;
  // Busy only while more queries run than have boxes open: two queries with one box open give 2 >
  // 1, busy; one query with its box open gives 1 > 1, the normal pointer.
  if (runningQueries_ > waitingBoxes_) {
    setCursor(Qt::BusyCursor);
  } else {
    unsetCursor();
  }
}

void MainWindow::FitFrame(QMargins frame) {
  frame_ = frame;
  constexpr int kWidth = layout::kWindowWidth;
  constexpr int kHeight = layout::kWindowHeight;
  // The client area is the layout size less the frame: a 1-pixel frame with a 30-pixel title bar
  // gives 434 x 259.
  setFixedSize(kWidth - frame.left() - frame.right(), kHeight - frame.top() - frame.bottom());
  // A window's position is that of its frame's outer corner.
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // Centres the whole framed size: on a 1920 x 1080 screen at x 0, y 0 the corner goes to (742,
  // 395).
  move(screen.x() + (screen.width() - kWidth) / 2, screen.y() + (screen.height() - kHeight) / 2);
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // The window manager tells its frame's size only once the window is shown and framed.
  const QRect outer = frameGeometry();
  const QRect inner = geometry();
  // Each margin is the gap between the inner and outer rectangles on that side, which is the
  // frame's thickness there.
  const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                       outer.right() - inner.right(), outer.bottom() - inner.bottom());
  // Only a shown window whose frame changed is refitted; the move made by FitFrame then finds the
  // same frame and stops.
  if (isVisible() && frame != frame_) FitFrame(frame);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  // The program quits on this signal, not on its last window closing, because query message boxes
  // are windows too.
  emit closed();
}

}  // namespace zerulin
