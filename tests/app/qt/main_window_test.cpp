/*
 * Exercises MainWindow through its public calls and through the widgets it creates, each found by
 * object name: size and position, fonts, colours, focus order, clipboard copies, the list's
 * context menu, accessibility, Qt translations and calls made from other threads. Each test gets a
 * fresh window from the fixture. The fixture's open-address callback only appends to opened_, so
 * tests can check what the forum button asked to open. Rows are filled either one at a time with
 * InsertRow and SetCellText or all at once with ShowRows, and read back through CellText. Tests
 * that send key or mouse input first call ShowActive so the window holds the focus.
 */
#include "app/qt/main_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTranslator>
#include <thread>

#include "app/hosts.h"
#include "app/qt/start_program.h"
#include "tests/app/qt/window_helpers.h"
#include "text/integer.h"

namespace zerulin {
namespace {

class MainWindowTest : public ::testing::Test {
 protected:
  // The callback records each requested URL in opened_. ForumButtonOpensTheThreadOnEveryClick and
  // EnterAndF1DoNothing read it back.
  MainWindow window_{"127.0.0.1:9", [this](const QUrl& address) { opened_.push_back(address); }};
  std::vector<QUrl> opened_;

  // Controls are looked up again by object name on each call rather than kept as pointers.
  QTableView* list() { return FindControl<QTableView>(window_, "超级列表框1"); }
  QLineEdit* edit() { return FindControl<QLineEdit>(window_, "编辑框1"); }

  // Collects one column's displayed texts, top row first, through CellText. An empty list gives an
  // empty QStringList.
  QStringList Column(int column) {
    QStringList texts;
    for (int row = 0; row < list()->model()->rowCount(); ++row) {
      texts << CellText(list(), row, column);
    }
    return texts;
  }

  // Key and mouse tests need the window shown and active, or focus and input do not reach its
  // widgets. The ASSERT sits inside a void helper, so a failure returns only from this helper and
  // not from the calling test.
  void ShowActive() {
    window_.show();
    QApplication::setActiveWindow(&window_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  }
};

TEST_F(MainWindowTest, WindowIsFixedCentredAndCaptioned) {
  EXPECT_EQ(window_.windowTitle(),
            QStringLiteral("Zerulin  欢迎访问Morvent论坛：") + QString::fromUtf8(kForumHost));
  EXPECT_EQ(window_.size(), QSize(436, 290));
  EXPECT_EQ(window_.minimumSize(), QSize(436, 290));
  EXPECT_EQ(window_.maximumSize(), QSize(436, 290));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // The expected top-left centres the fixed size on the primary screen. For example, a 1024x768
  // screen gives (1024-436)/2=294 and (768-290)/2=239, the position the X11 tests check.
  EXPECT_EQ(window_.pos(), QPoint((screen.width() - 436) / 2, (screen.height() - 290) / 2));

  const Qt::WindowFlags flags = window_.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(window_.parentWidget(), nullptr);
  // The window background must use the application's button colour, not its window colour.
  EXPECT_EQ(window_.palette().color(QPalette::Window),
            QApplication::palette().color(QPalette::Button));
}

TEST_F(MainWindowTest, ControlsInCreationOrderWithGeometryAndTexts) {
  struct Expected {
    const char* name;
    const char* className;
    QRect geometry;
    QString text;
  };
  const Expected expected[] = {
      {"标签1", "QLabel", {8, 222, 32, 24}, QStringLiteral("QQ号：")},
      {"按钮2", "QPushButton", {304, 216, 112, 32}, QStringLiteral("Telvario")},
      {"编辑框1", "QLineEdit", {40, 221, 136, 24}, QString()},
      {"超级列表框1", "zerulin::RoleListView", {9, 8, 408, 200}, QString()},
      {"按钮1", "QPushButton", {196, 217, 86, 32}, QStringLiteral("查询")},
  };
  std::vector<QWidget*> controls;
  // children() keeps creation order, so the table checks the order in which the controls are made
  // as well as each one's name, class, geometry and state. Children that are not widgets are
  // skipped.
  for (QObject* child : window_.children()) {
    if (auto* widget = qobject_cast<QWidget*>(child)) controls.push_back(widget);
  }
  ASSERT_EQ(controls.size(), std::size(expected));
  for (std::size_t i = 0; i < controls.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    QWidget* control = controls[i];
    EXPECT_EQ(control->objectName(), QString::fromUtf8(expected[i].name));
    // The exact class name is compared, so the list must be the RoleListView subclass and not a
    // plain QTableView.
    EXPECT_STREQ(control->metaObject()->className(), expected[i].className);
    EXPECT_EQ(control->geometry(), expected[i].geometry);
    EXPECT_TRUE(control->isEnabled());
    EXPECT_FALSE(control->isHidden());
    if (auto* button = qobject_cast<QPushButton*>(control)) {
      EXPECT_EQ(button->text(), expected[i].text);
      // No button may be default or auto-default, which keeps Return and Enter from clicking one;
      // EnterAndF1DoNothing depends on this.
      EXPECT_FALSE(button->isDefault());
      EXPECT_FALSE(button->autoDefault());
      EXPECT_TRUE(button->icon().isNull());
    }
    if (auto* label = qobject_cast<QLabel*>(control)) {
      EXPECT_EQ(label->text(), expected[i].text);
      EXPECT_EQ(label->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
      EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
      EXPECT_EQ(label->frameShape(), QFrame::NoFrame);
    }
  }
}

TEST_F(MainWindowTest, FontsAAndBAreBoldFourteenPixelCjkFaces) {
  struct Case {
    const char* control;
    QString face;
  };
  const Case cases[] = {
      {"按钮2", QStringLiteral("仿宋")},
      {"编辑框1", QStringLiteral("幼圆")},
      {"按钮1", QStringLiteral("幼圆")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    const QFont font = FindControl<QWidget>(window_, c.control)->font();
    ASSERT_FALSE(font.families().isEmpty());
    // Only the first family is compared, so fallback families may follow it.
    EXPECT_EQ(font.families().front(), c.face);
    EXPECT_EQ(font.pixelSize(), 14);
    EXPECT_EQ(font.weight(), QFont::Bold);
    EXPECT_FALSE(font.italic());
    EXPECT_FALSE(font.underline());
    EXPECT_FALSE(font.strikeOut());
    // Where the named face is missing, the face used still draws Chinese.
    EXPECT_TRUE(QFontMetrics(font).inFontUcs4(U'查'));
  }
  // The label and the list take no font of their own and must equal the window font.
  EXPECT_EQ(FindControl<QWidget>(window_, "标签1")->font(), window_.font());
  EXPECT_EQ(list()->font(), window_.font());
}

TEST_F(MainWindowTest, EditBoxIsCentredRedOnWhiteWithThinBorderAndCaretAtStart) {
  QLineEdit* box = edit();
  // The box starts out holding a ten-digit number whose first digit is not zero.
  EXPECT_THAT(box->text().toStdString(), ::testing::MatchesRegex("[1-9][0-9]{9}"));
  EXPECT_EQ(box->alignment(), Qt::AlignCenter);
  EXPECT_EQ(box->cursorPosition(), 0);
  EXPECT_FALSE(box->hasSelectedText());
  EXPECT_FALSE(box->isReadOnly());
  EXPECT_EQ(box->echoMode(), QLineEdit::Normal);

  // Black corners with white at (1,1) and (2,2) mean the border is exactly one pixel wide.
  const QImage image = box->grab().toImage();
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
  bool red = false;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      // Any strongly red pixel counts. The thresholds leave room for antialiased digit edges.
      red = red || (pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60);
    }
  }
  EXPECT_TRUE(red) << "the number is drawn in red";
}

TEST_F(MainWindowTest, LabelIsBlackOnButtonFace) {
  auto* label = FindControl<QLabel>(window_, "标签1");
  EXPECT_TRUE(label->autoFillBackground());
  EXPECT_EQ(label->palette().color(QPalette::Window),
            QApplication::palette().color(QPalette::Button));
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::black));
  EXPECT_FALSE(label->wordWrap());
}

TEST_F(MainWindowTest, RoleListIsAReportViewWithFiveLeftAlignedColumns) {
  QTableView* roles = list();
  // The model starts empty, yet it already reports all five columns.
  ASSERT_EQ(roles->model()->columnCount(), 5);
  EXPECT_EQ(roles->model()->rowCount(), 0);
  const QStringList titles = {"ID", "玩家昵称", "大区", "等级", "段位"};
  const int widths[] = {30, 120, 80, 50, 100};
  for (int column = 0; column < 5; ++column) {
    SCOPED_TRACE(column);
    EXPECT_EQ(roles->model()->headerData(column, Qt::Horizontal).toString(), titles[column]);
    EXPECT_EQ(roles->columnWidth(column), widths[column]);
    // Header sections carry titles only, with no icons.
    EXPECT_FALSE(roles->model()->headerData(column, Qt::Horizontal, Qt::DecorationRole).isValid());
  }
  QHeaderView* header = roles->horizontalHeader();
  EXPECT_FALSE(header->isHidden());
  EXPECT_EQ(header->defaultAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
  EXPECT_TRUE(header->sectionsClickable());
  EXPECT_FALSE(header->isSortIndicatorShown());
  EXPECT_FALSE(header->sectionsMovable());
  EXPECT_TRUE(roles->verticalHeader()->isHidden());
  EXPECT_FALSE(roles->isSortingEnabled());
  EXPECT_TRUE(roles->showGrid());
  EXPECT_EQ(roles->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(roles->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_EQ(roles->selectionBehavior(), QAbstractItemView::SelectItems);
  EXPECT_EQ(roles->frameShape(), QFrame::Box);
  EXPECT_EQ(roles->frameShadow(), QFrame::Plain);
  EXPECT_EQ(roles->lineWidth(), 1);
  EXPECT_EQ(roles->palette().color(QPalette::Base), QColor(Qt::white));
  EXPECT_EQ(roles->palette().color(QPalette::Text), QColor(Qt::black));
}

TEST_F(MainWindowTest, OnlyTheItemItselfIsSelectableAndNothingIsEditable) {
  // One row is given text in columns 0 and 1, so the flags of a filled cell can be checked.
  window_.InsertRow(0, "1");
  window_.SetCellText(0, 1, "abc");
  const QAbstractItemModel* model = list()->model();
  // Only column 0 is selectable. Together with SelectItems, this means a selection can only rest
  // on a row's first cell. No alignment role is set, so the view's default alignment applies.
  EXPECT_EQ(model->flags(model->index(0, 0)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  EXPECT_EQ(model->flags(model->index(0, 1)), Qt::ItemIsEnabled);
  EXPECT_FALSE(model->index(0, 0).data(Qt::TextAlignmentRole).isValid());
}

TEST_F(MainWindowTest, ClickingAColumnHeaderChangesNothing) {
  // InsertRow returns the new row's index, which is passed to SetCellText so that column 1 gets
  // the same text. Rows arrive in the order 3, 1, 2.
  for (const char* id : {"3", "1", "2"}) window_.SetCellText(window_.InsertRow({}, id), 1, id);
  ShowActive();
  QHeaderView* header = list()->horizontalHeader();
  for (int column : {0, 1}) {
    // Each click lands 5 pixels inside a section's left edge, at the header's vertical middle.
    // Sorting is off, so the order must stay 3, 1, 2.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
  }
  EXPECT_EQ(Column(0), QStringList({"3", "1", "2"}));
}

TEST_F(MainWindowTest, TabWalksTheFourTabStopsInCreationOrder) {
  ShowActive();
  FindControl<QWidget>(window_, "按钮2")->setFocus();
  // Starting from 按钮2, four Tabs visit the box, the list and 按钮1, then wrap back to 按钮2. The label
  // is never a stop.
  const char* order[] = {"编辑框1", "超级列表框1", "按钮1", "按钮2"};
  for (const char* next : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromUtf8(next));
  }
}

TEST_F(MainWindowTest, TabLeavesAFilledListAndItsKeysMoveByRows) {
  RoleTable table(30);
  // Thirty rows make the list taller than its viewport, so PageDown jumps by more than one row.
  // The amount depends on row height, so it is not fixed.
  for (int row = 0; row < 30; ++row) table[row] = {ToText(row + 1), "n", "r", "1", "t"};
  window_.ShowRows(table);
  ShowActive();
  QTableView* roles = list();
  roles->setFocus();
  ASSERT_EQ(roles->currentIndex(), roles->model()->index(0, 0));

  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // A row of -1 means the exact row is not checked. PageDown then only has to move down, and
    // Ctrl+Tab has to stay on the same row.
    int row;  // where the current item is afterwards
  } steps[] = {
      {Qt::Key_Down, {}, 1},
      {Qt::Key_Right, {}, 1},
      {Qt::Key_End, {}, 29},
      {Qt::Key_Up, {}, 28},
      {Qt::Key_Home, {}, 0},
      {Qt::Key_PageDown, {}, -1},
      {Qt::Key_Tab, Qt::ControlModifier, -1},
  };
  int previous = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(QKeySequence(step.key | step.modifiers).toString().toStdString());
    QTest::keyClick(roles, step.key, step.modifiers);
    ASSERT_TRUE(roles->currentIndex().isValid());
    // Every key must leave the current item in column 0, so Right does not move off the first
    // cell.
    EXPECT_EQ(roles->currentIndex().column(), 0);
    if (step.row >= 0) {
      EXPECT_EQ(roles->currentIndex().row(), step.row);
    }
    if (step.key == Qt::Key_PageDown) {
      EXPECT_GT(roles->currentIndex().row(), previous);
    }
    if (step.key == Qt::Key_Tab) {
      EXPECT_EQ(roles->currentIndex().row(), previous);
    }
    previous = roles->currentIndex().row();
  }

  // Inside the list, plain Tab moves focus out to 按钮1, where Ctrl+Tab did not. Backtab then
  // returns to the list and from there to the box.
  QTest::keyClick(roles, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("按钮1"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), roles);
  QTest::keyClick(roles, Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("编辑框1"));
}

// Two roles, the second with a tab in its nickname.
RoleTable TwoRoles() {
  // Cell texts are passed in as code page 936 bytes, and the clipboard is expected to hold the
  // matching Unicode text.
  return {{"1", "\xB7\xE7", "\xD7\xE6\xB0\xB2", "96", "\xBB\xC6\xBD\xF0"},  // 风, 祖安, 黄金
          {"2", "a\tb", "x", "7", ""}};
}

TEST_F(MainWindowTest, CtrlCCopiesTheSelectedRowAndNothingWithoutOne) {
  // The clipboard is preset so the test can see that Ctrl+C with no selection leaves it untouched.
  QGuiApplication::clipboard()->setText("before");
  window_.ShowRows(TwoRoles());
  ShowActive();
  QTableView* roles = list();
  roles->setFocus();
  roles->clearSelection();
  QTest::keyClick(roles, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");

  // End and Home make the last and then the first row current, which also selects it.
  QTest::keyClick(roles, Qt::Key_End);
  QTest::keyClick(roles, Qt::Key_C, Qt::ControlModifier);
  // A copied row is its five cells joined by tabs and ended by a newline. The tab inside the
  // nickname is kept as it is, and the empty last cell leaves a trailing tab before the newline.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "2\ta\tb\tx\t7\t\n");
  QTest::keyClick(roles, Qt::Key_Home);
  QTest::keyClick(roles, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1\t风\t祖安\t96\t黄金\n"));
}

// The menu the list opens on a right click, waiting up to a second for it.
QMenu* OpenListMenu(QTableView* roles) {
  // The context-menu event is sent synchronously, then top-level widgets are polled for a visible
  // QMenu for up to 1000 ms. The function returns null if none appears, and the last visible menu
  // found if there are several.
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20),
                          roles->viewport()->mapToGlobal(QPoint(20, 20)));
  QApplication::sendEvent(roles->viewport(), &click);
  QMenu* menu = nullptr;
  (void)QTest::qWaitFor(
      [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
          if (auto* found = qobject_cast<QMenu*>(widget); found && found->isVisible()) menu = found;
        }
        return menu != nullptr;
      },
      1000);
  return menu;
}

TEST_F(MainWindowTest, TheListsMenuCopiesTheSelectedRowOrEveryRowUnderTheTitles) {
  ShowActive();
  QTableView* roles = list();
  const struct {
    std::string name;
    bool filled;
    bool selected;
    bool copyRowEnabled;
    bool copyAllEnabled;
  } cases[] = {
      {"empty list", false, false, false, false},
      {"rows, none selected", true, false, false, true},
      {"a row selected", true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty RoleTable clears the list for the first case. The last case leaves TwoRoles in
    // place for the copy-all check further down.
    window_.ShowRows(c.filled ? TwoRoles() : RoleTable());
    roles->clearSelection();
    // Selecting through the selection model picks row 1 without moving the current item. 复制 needs
    // a selected row, while 复制全部 needs only some row.
    if (c.selected)
      roles->selectionModel()->select(roles->model()->index(1, 0),
                                      QItemSelectionModel::ClearAndSelect);
    QMenu* menu = OpenListMenu(roles);
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("复制"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("复制全部"));
    EXPECT_EQ(actions[0]->isEnabled(), c.copyRowEnabled);
    EXPECT_EQ(actions[1]->isEnabled(), c.copyAllEnabled);
    menu->close();
  }

  QGuiApplication::clipboard()->setText("before");
  QMenu* menu = OpenListMenu(roles);
  ASSERT_NE(menu, nullptr);
  // Copy-all writes the title line and then every row, each tab-joined and newline-ended.
  menu->actions()[1]->trigger();
  EXPECT_EQ(
      QGuiApplication::clipboard()->text(),
      QStringLiteral("ID\t玩家昵称\t大区\t等级\t段位\n1\t风\t祖安\t96\t黄金\n2\ta\tb\tx\t7\t\n"));
  menu->close();
}

TEST_F(MainWindowTest, TheSelectionShowsOnlyWhileTheListHasTheFocus) {
  const QPalette palette = list()->palette();
  // The inactive highlight equals the base colour, so a selection disappears while the list lacks
  // focus. The active highlight must differ from the base.
  EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Highlight),
            palette.color(QPalette::Inactive, QPalette::Base));
  EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::HighlightedText),
            palette.color(QPalette::Inactive, QPalette::Text));
  EXPECT_NE(palette.color(QPalette::Active, QPalette::Highlight),
            palette.color(QPalette::Active, QPalette::Base));
}

TEST_F(MainWindowTest, ScreenReadersSeeAWindowANamedBoxAndANamedList) {
  const struct {
    QObject* object;
    QAccessible::Role role;
    QString name;
  } expected[] = {
      {&window_, QAccessible::Window, window_.windowTitle()},
      {edit(), QAccessible::EditableText, QStringLiteral("QQ号：")},
      {list(), QAccessible::Table, QStringLiteral("角色列表")},
  };
  for (const auto& control : expected) {
    SCOPED_TRACE(control.name.toStdString());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control.object);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), control.role);
    EXPECT_EQ(accessible->text(QAccessible::Name), control.name);
  }
}

TEST_F(MainWindowTest, QtsOwnTextsFollowAChineseLocale) {
  // A standard Ok button then reads 确定 only if InstallQtTranslations succeeded for the Chinese
  // locale.
  ASSERT_TRUE(InstallQtTranslations(*qApp, QLocale(QLocale::Chinese, QLocale::China)));
  QMessageBox box(QMessageBox::Critical, "", "", QMessageBox::Ok);
  EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
  // The translators are found as children of qApp, then removed and deleted so that later tests
  // see Qt's untranslated texts. The Zulu locale must report failure.
  for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
    QApplication::removeTranslator(translator);
    delete translator;
  }
  EXPECT_FALSE(InstallQtTranslations(*qApp, QLocale(QLocale::Zulu)));
}

TEST_F(MainWindowTest, EscapeClosesFromEveryControl) {
  for (const char* name : {"按钮2", "编辑框1", "超级列表框1", "按钮1", ""}) {
    SCOPED_TRACE(name);
    // Each case builds its own window, because Escape hides it and fires closed exactly once.
    MainWindow window("127.0.0.1:9", [](const QUrl&) {});
    QSignalSpy closed(&window, &MainWindow::closed);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // An empty name sends Escape to the window itself instead of to a control.
    QWidget* target = *name ? FindControl<QWidget>(window, name) : &window;
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(window.isVisible());
  }
}

TEST_F(MainWindowTest, EnterAndF1DoNothing) {
  QSignalSpy closed(&window_, &MainWindow::closed);
  ShowActive();
  for (const char* name : {"编辑框1", "按钮1", "按钮2"}) {
    SCOPED_TRACE(name);
    QWidget* control = FindControl<QWidget>(window_, name);
    control->setFocus();
    // Return, Enter and F1 must not move focus, start a query, open an address, close the window
    // or hide it.
    for (auto key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_F1}) QTest::keyClick(control, key);
    EXPECT_EQ(QApplication::focusWidget(), control);
  }
  EXPECT_EQ(window_.RunningQueries(), 0);
  EXPECT_TRUE(opened_.empty());
  EXPECT_EQ(closed.count(), 0);
  EXPECT_TRUE(window_.isVisible());
}

TEST_F(MainWindowTest, ForumButtonOpensTheThreadOnEveryClick) {
  auto* forum = FindControl<QPushButton>(window_, "按钮2");
  forum->click();
  forum->click();
  // Both clicks must open the same address, built from kForumHost and a fixed thread path.
  const QString address = QStringLiteral("http://") + QString::fromUtf8(kForumHost) +
                          QStringLiteral("/forum.php?mod=viewthread&tid=42&extra=page=1");
  ASSERT_EQ(opened_.size(), 2u);
  for (const QUrl& url : opened_) EXPECT_EQ(url.toString(), address);
}

TEST_F(MainWindowTest, InsertRowPositionsAndReturnedIndex) {
  struct Step {
    std::optional<int> position;
    const char* text;
    int index;
  };
  const Step steps[] = {
      {0, "a", 0},   // into the empty list
      {{}, "b", 1},  // absent: append
      {-1, "c", 2},  // negative: append
      {0, "d", 0},   // in front
      {2, "e", 2},   // in the middle
      {5, "f", 5},   // just past the last row: append
      {99, "g", 6},  // far past the end: append
      {-7, "", 7},   // an empty item text
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.text);
    // Trace of the steps: a; a,b; a,b,c; d,a,b,c; d,a,e,b,c; position 5 equals the row count, so f
    // is appended at 5. Then 99 appends g at 6, and -7 appends the empty text at 7.
    EXPECT_EQ(window_.InsertRow(step.position, step.text), step.index);
  }
  EXPECT_EQ(Column(0), QStringList({"d", "a", "e", "b", "c", "f", "g", ""}));
}

TEST_F(MainWindowTest, SetCellTextReplacesOneCellAndIgnoresCellsOutsideTheList) {
  window_.InsertRow({}, "1");
  window_.SetCellText(0, 2, "first");
  window_.SetCellText(0, 2, "second");
  // An absent column writes column 0, the item text, and replaces "1".
  window_.SetCellText(0, {}, "item");
  window_.SetCellText(0, 4, "\xD6\xD0");  // 中 in code page 936
  // Rows outside 0 to rowCount-1 and columns outside 0 to 4 are ignored without adding anything.
  window_.SetCellText(1, 1, "no such row");
  window_.SetCellText(-1, 1, "no such row");
  window_.SetCellText(0, 5, "no such column");
  ASSERT_EQ(list()->model()->rowCount(), 1);
  EXPECT_EQ(CellText(list(), 0, 0), "item");
  EXPECT_EQ(CellText(list(), 0, 2), "second");
  EXPECT_EQ(CellText(list(), 0, 4), QStringLiteral("中"));
  // DeleteAllRows removes every row but keeps the five columns.
  window_.DeleteAllRows();
  EXPECT_EQ(list()->model()->rowCount(), 0);
  EXPECT_EQ(list()->model()->columnCount(), 5);
}

TEST_F(MainWindowTest, ReadNumberGivesTheBoxTextUnchangedInCodePage936) {
  const struct {
    QString typed;
    Text read;
  } cases[] = {
      {"", ""},
      {" 12 ab ", " 12 ab "},
      {QStringLiteral("中12"),
       "\xD6\xD0"
       "12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    edit()->setText(c.typed);
    // ReadNumber returns the box text untrimmed and unchecked, encoded as code page 936 bytes. An
    // empty box gives an empty Text.
    EXPECT_EQ(window_.ReadNumber(), c.read);
  }
}

TEST_F(MainWindowTest, ControlOperationsFromAnotherThreadRunOnTheWindowThread) {
  edit()->setText("4242");
  Text number;
  std::vector<int> indexes;
  bool done = false;
  // ReadNumber and InsertRow return values to the worker, so each one finishes before the worker
  // goes on. Once done is set on the window thread, every earlier call has completed.
  std::thread worker([&] {
    number = window_.ReadNumber();
    window_.DeleteAllRows();
    for (int i = 1; i <= 3; ++i) {
      // Index -1 appends, so the returned indexes are 0, 1 and 2, and column 3 gets 10, 20 and 30.
      indexes.push_back(window_.InsertRow(-1, ToText(i)));
      window_.SetCellText(i - 1, 3, ToText(i * 10));
    }
    QMetaObject::invokeMethod(&window_, [&] { done = true; });
  });
  // qWaitFor keeps running this thread's event loop, which the window needs in order to serve the
  // worker's calls.
  EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
  worker.join();
  EXPECT_EQ(number, "4242");
  EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Column(0), QStringList({"1", "2", "3"}));
  EXPECT_EQ(Column(3), QStringList({"10", "20", "30"}));
}

TEST_F(MainWindowTest, MessageBoxHasNoOwnerAndKeepsTheWindowUsableUntilClosed) {
  bool returned = false;
  std::thread worker([&] {
    // ShowMessage is called from a worker and holds it until the box is closed. The box must still
    // be ownerless and non-modal.
    window_.ShowMessage("\xD0\xC5\xCF\xA2");  // 信息
    QMetaObject::invokeMethod(&window_, [&] { returned = true; });
  });
  QMessageBox* box = WaitForMessageBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->parentWidget(), nullptr);
  EXPECT_EQ(box->windowTitle(), QStringLiteral("信息："));
  EXPECT_EQ(box->text(), QStringLiteral("信息"));
  EXPECT_EQ(box->icon(), QMessageBox::Critical);
  EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
  EXPECT_EQ(box->windowModality(), Qt::NonModal);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  // The window goes on answering while the box is open and the caller waits.
  edit()->setText("1");
  EXPECT_EQ(window_.InsertRow({}, "x"), 0);
  // The short wait would let an early return from ShowMessage reach returned before the box is
  // closed.
  QTest::qWait(20);
  EXPECT_FALSE(returned);

  box->button(QMessageBox::Ok)->click();
  EXPECT_TRUE(QTest::qWaitFor([&] { return returned; }, 5000));
  worker.join();
}

}  // namespace
}  // namespace zerulin
