// MainWindow on a real X server (run under Xvfb with a 1024x768 screen): what the offscreen
// platform cannot tell.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <chrono>
#include <future>

#include "app/qt/main_window.h"
#include "tests/app/qt/window_helpers.h"
#include "tests/app/qt/x11_tools.h"

namespace zerulin {
namespace {

// Each test first shows the fixture window on the xcb platform and waits until it is exposed, so
// that X tools can query its window id.
class MainWindowX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }

  MainWindow window_{"127.0.0.1:9", [](const QUrl&) {}};
};

TEST_F(MainWindowX11Test, OpensCentredOnTheScreenWithItsClientArea) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
  const QString geometry = RunTool("xwininfo -id " + QString::number(window_.winId()));
  // With no window manager framing it, the client area itself sits at the centred spot:
  // (1024-436)/2=294 and (768-290)/2=239.
  EXPECT_TRUE(geometry.contains("Absolute upper-left X:  294")) << geometry.toStdString();
  EXPECT_TRUE(geometry.contains("Absolute upper-left Y:  239")) << geometry.toStdString();
  EXPECT_TRUE(geometry.contains("Width: 436")) << geometry.toStdString();
  EXPECT_TRUE(geometry.contains("Height: 290")) << geometry.toStdString();
}

TEST_F(MainWindowX11Test, ScreenShowsRedNumberOnWhiteAndAWhiteList) {
  // After a short wait for painting, the whole root window is grabbed. A point inside the list
  // must be white, and (40,221) is the box's top-left border pixel, which must be black.
  QTest::qWait(100);
  const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  const QPoint origin(294, 239);
  EXPECT_EQ(screen.pixelColor(origin + QPoint(9 + 300, 8 + 150)), QColor(Qt::white));
  EXPECT_EQ(screen.pixelColor(origin + QPoint(40, 221)), QColor(Qt::black));
  int red = 0;
  // These bounds cover the box's 136x24 geometry, inside which more than 20 strongly red pixels
  // must appear.
  for (int y = 221; y < 245; ++y) {
    for (int x = 40; x < 176; ++x) {
      const QColor pixel = screen.pixelColor(origin + QPoint(x, y));
      red += pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60;
    }
  }
  EXPECT_GT(red, 20);
}

// The clipboard's text as another program reads it, while this one serves it.
QString ClipboardAsAnotherProgramReadsIt() {
  // xclip runs on another thread while this thread pumps events every 10 ms. This process owns the
  // clipboard, so it has to answer xclip's request from its event loop, and a plain blocking wait
  // would stall both.
  std::future<QString> reading = std::async(std::launch::async, [] {
    return RunTool("xclip -selection clipboard -o -t UTF8_STRING 2>/dev/null");
  });
  while (reading.wait_for(std::chrono::seconds(0)) != std::future_status::ready) QTest::qWait(10);
  return reading.get();
}

TEST_F(MainWindowX11Test, CtrlCPutsTheSelectedRowOnTheClipboardOfOtherPrograms) {
  QGuiApplication::clipboard()->clear();
  // xdotool sends real key events to the focused X window, so the window must first be made
  // active.
  RunTool("xdotool windowfocus --sync " + QString::number(window_.winId()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window_.isActiveWindow(); }, 5000));
  auto* roles = FindControl<QTableView>(window_, "超级列表框1");
  roles->setFocus();
  RunTool("xdotool key ctrl+c");  // an empty list copies nothing
  EXPECT_EQ(ClipboardAsAnotherProgramReadsIt(), "");

  // 风之旅人, 艾欧尼亚, 璀璨钻石 II in code page 936
  window_.ShowRows({{"1", "\xB7\xE7\xD6\xAE\xC2\xC3\xC8\xCB", "\xB0\xAC\xC5\xB7\xC4\xE1\xD1\xC7",
                     "187", "\xE8\xAD\xE8\xB2\xD7\xEA\xCA\xAF II"}});
  // Making row 0 current also selects it, and the next Ctrl+C copies it as tab-joined Unicode
  // text.
  roles->setCurrentIndex(roles->model()->index(0, 0));
  RunTool("xdotool key ctrl+c");
  EXPECT_EQ(ClipboardAsAnotherProgramReadsIt(),
            QStringLiteral("1\t风之旅人\t艾欧尼亚\t187\t璀璨钻石 II\n"));
}

TEST_F(MainWindowX11Test, EscapeFromTheKeyboardClosesTheWindow) {
  QSignalSpy closed(&window_, &MainWindow::closed);
  const QString id = QString::number(window_.winId());
  RunTool("xdotool windowfocus --sync " + id);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window_.isActiveWindow(); }, 5000));
  FindControl<QLineEdit>(window_, "编辑框1")->setFocus();
  // Escape arrives as a real key press while the box has focus, not as an event sent to a widget.
  RunTool("xdotool key Escape");
  EXPECT_TRUE(QTest::qWaitFor([&] { return closed.count() == 1; }, 5000));
  EXPECT_FALSE(window_.isVisible());
}

}  // namespace
}  // namespace zerulin
