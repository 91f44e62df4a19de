// Queries started from the window's query button against a loopback service.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <vector>

#include "app/qt/main_window.h"
#include "tests/app/qt/window_helpers.h"
#include "tests/support/role_service.h"

namespace zerulin {
namespace {

using ::testing::HasSubstr;

class MainWindowQueryTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Query threads report to the window: let every one end before it goes.
    ASSERT_TRUE(QTest::qWaitFor([this] { return window_.RunningQueries() == 0; }, 10000));
  }

  // The text is set before the click, so the form post carries it.
  void Query(const QString& number) {
    edit()->setText(number);
    FindControl<QPushButton>(window_, "按钮1")->click();
  }

  bool WaitForQueries() {
    return QTest::qWaitFor([this] { return window_.RunningQueries() == 0; }, 10000);
  }

  QTableView* list() { return FindControl<QTableView>(window_, "超级列表框1"); }
  QLineEdit* edit() { return FindControl<QLineEdit>(window_, "编辑框1"); }

  // Five columns: the row number, then the four cells.
  QStringList Row(int row) {
    QStringList cells;
    for (int column = 0; column < 5; ++column) cells << CellText(list(), row, column);
    return cells;
  }

  RoleService service_;
  // Declared after service_, so the window is built from its host and goes away before the service
  // does.
  MainWindow window_{service_.host(), [](const QUrl&) {}};
};

TEST_F(MainWindowQueryTest, TheSampleNumberFillsTheListWithTheSessionCookieSent) {
  // No text is set, so the box's initial text, the sample number, is what gets posted.
  FindControl<QPushButton>(window_, "按钮1")->click();
  // The count is 1 as soon as the click returns, so the query runs apart from the click and shows
  // the busy cursor meanwhile.
  EXPECT_EQ(window_.RunningQueries(), 1);
  EXPECT_EQ(window_.cursor().shape(), Qt::BusyCursor);
  ASSERT_TRUE(WaitForQueries());
  EXPECT_EQ(window_.cursor().shape(), Qt::ArrowCursor);

  ASSERT_EQ(list()->model()->rowCount(), 5);
  EXPECT_EQ(Row(0), QStringList({"1", "风之旅人", "艾欧尼亚", "187", "璀璨钻石 II"}));
  EXPECT_EQ(Row(4), QStringList({"5", "北境守望者", "弗雷尔卓德", "30", ""}));
  const auto requests = service_.requests();
  // Two requests, the form post and then the page fetch, which carries the session cookie.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].body, "qq=" + edit()->text().toStdString());
  EXPECT_THAT(requests[1].cookie, HasSubstr("ZERULIN_SESSION="));
}

TEST_F(MainWindowQueryTest, ANewQueryReplacesTheRowsAndNoMatchKeepsThem) {
  Query("2718281828");
  ASSERT_TRUE(WaitForQueries());
  Query("3141592653");
  ASSERT_TRUE(WaitForQueries());
  // The second query replaced the first one's rows rather than adding to them.
  ASSERT_EQ(list()->model()->rowCount(), 1);
  EXPECT_EQ(Row(0), QStringList({"1", "星河滚烫", "德玛西亚", "312", "最强王者"}));

  Query("1234509876");
  QMessageBox* box = WaitForMessageBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), QStringLiteral("匹配失败，QQ 查全区没有查到！数量：0"));
  EXPECT_EQ(box->windowTitle(), QStringLiteral("信息："));
  EXPECT_EQ(box->icon(), QMessageBox::Critical);
  EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
  // The box is a top-level window of its own, and, as the checks below show, it is not modal.
  EXPECT_EQ(box->parentWidget(), nullptr);
  // The query waits for the box while the window stays usable, and is not busy meanwhile.
  EXPECT_EQ(window_.RunningQueries(), 1);
  EXPECT_NE(window_.cursor().shape(), Qt::BusyCursor);
  EXPECT_TRUE(window_.isEnabled());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // The no-match query leaves the earlier row in place.
  EXPECT_EQ(list()->model()->rowCount(), 1);

  box->button(QMessageBox::Ok)->click();
  ASSERT_TRUE(WaitForQueries());
  EXPECT_NE(window_.cursor().shape(), Qt::BusyCursor);
  EXPECT_EQ(Row(0), QStringList({"1", "星河滚烫", "德玛西亚", "312", "最强王者"}));
}

TEST_F(MainWindowQueryTest, APageTheEngineRefusesShowsThePatternFailureBox) {
  // The same page as RefusedPage in the fill table test.
  std::string page = "<td>a</td>";
  for (int i = 0; i < 3000; ++i) page += "<p x=\"1\">b</td>";
  service_.ServePage(page + "<td>c</td><td>c</td><td>c</td>");
  Query("2718281828");
  // The longer wait gives the engine time to work up to its bound first.
  QMessageBox* box = WaitForMessageBox(15000);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), QStringLiteral("正则创建失败，请检查正则表达式语句是否有误！"));
  EXPECT_EQ(box->windowTitle(), QStringLiteral("信息："));
  EXPECT_EQ(box->icon(), QMessageBox::Critical);
  box->accept();
  ASSERT_TRUE(WaitForQueries());
  // Nothing was there before, and a refused page fills nothing.
  EXPECT_EQ(list()->model()->rowCount(), 0);
}

TEST_F(MainWindowQueryTest, AnEmptyBoxPostsTheBareKeyAndFetchesDotHtml) {
  // The page path is the box text plus ".html", so empty text gives "/.html", whose page has no
  // rows; hence the no-match box.
  Query("");
  QMessageBox* box = WaitForMessageBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), QStringLiteral("匹配失败，QQ 查全区没有查到！数量：0"));
  box->button(QMessageBox::Ok)->click();
  ASSERT_TRUE(WaitForQueries());
  const auto requests = service_.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].body, "qq=");
  EXPECT_EQ(requests[1].path, "/.html");
}

TEST_F(MainWindowQueryTest, EditingTheBoxDuringThePostChangesThePageFetched) {
  // Posts go unanswered until released, so the box can be edited between the post and the page
  // fetch.
  service_.HoldPosts();
  Query("1234509876");
  ASSERT_TRUE(QTest::qWaitFor([this] { return service_.PostsArrived() == 1; }, 5000));
  edit()->setText("3141592653");
  service_.ReleasePosts();
  ASSERT_TRUE(WaitForQueries());
  const auto requests = service_.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].body, "qq=1234509876");
  // The post carried the first number and the fetch the edited one: the box is read twice within
  // one query.
  EXPECT_EQ(requests[1].path, "/3141592653.html");
  ASSERT_EQ(list()->model()->rowCount(), 1);
  EXPECT_EQ(CellText(list(), 0, 1), QStringLiteral("星河滚烫"));
}

TEST_F(MainWindowQueryTest, TwoQuickClicksRunTwoQueriesSideBySide) {
  service_.HoldPosts();
  auto* query = FindControl<QPushButton>(window_, "按钮1");
  query->click();
  query->click();
  // The button stays enabled, so a second click starts a second query.
  EXPECT_TRUE(query->isEnabled());
  EXPECT_EQ(window_.RunningQueries(), 2);
  // Both are under way at once before either is answered.
  ASSERT_TRUE(QTest::qWaitFor([this] { return service_.PostsArrived() == 2; }, 5000));
  service_.ReleasePosts();
  ASSERT_TRUE(WaitForQueries());
  // Four requests: a post and a fetch for each query.
  EXPECT_EQ(service_.requests().size(), 4u);
  // Their fills take turns: the list holds the five rows of one of them.
  ASSERT_EQ(list()->model()->rowCount(), 5);
  EXPECT_EQ(Row(0), QStringList({"1", "风之旅人", "艾欧尼亚", "187", "璀璨钻石 II"}));
  EXPECT_EQ(Row(4), QStringList({"5", "北境守望者", "弗雷尔卓德", "30", ""}));
}

TEST_F(MainWindowQueryTest, TwentyQueriesAtOnceEachEndAndLeaveOneWholeResult) {
  Query("2718281828");
  ASSERT_TRUE(WaitForQueries());
  std::vector<QStringList> alone;
  for (int row = 0; row < list()->model()->rowCount(); ++row) alone.push_back(Row(row));
  ASSERT_EQ(alone.size(), 5u);
  // Cleared so the check below sees only what the twenty queries leave.
  window_.DeleteAllRows();

  constexpr int kQueries = 20;
  for (int i = 0; i < kQueries; ++i) Query("2718281828");
  EXPECT_EQ(window_.RunningQueries(), kQueries);
  int boxes = 0;
  // Any box that opens is accepted and counted so the wait cannot hang; zero boxes means every
  // query found its rows.
  const bool ended = QTest::qWaitFor(
      [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
          auto* box = qobject_cast<QMessageBox*>(widget);
          if (box != nullptr && box->isVisible()) {
            box->accept();
            ++boxes;
          }
        }
        return window_.RunningQueries() == 0;
      },
      60000);
  ASSERT_TRUE(ended);
  EXPECT_EQ(boxes, 0);
  // One query alone plus twenty, two requests each: 2 + 2 * 20 = 42.
  EXPECT_EQ(service_.requests().size(), 2u + 2u * kQueries);

  // Each fill replaces the list whole and the fills take turns, so the list matches the lone
  // query's five rows with none mixed in.
  ASSERT_EQ(list()->model()->rowCount(), 5);
  for (int row = 0; row < 5; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Row(row), alone[row]);
  }
}

}  // namespace
}  // namespace zerulin
