// MainWindow under a window manager that draws a frame around it (run by with_openbox.sh under
// Xvfb with a 1024x768 screen): the whole window, frame included, is 436 x 290 and centred.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>

#include "app/qt/main_window.h"
#include "tests/app/qt/x11_tools.h"

namespace zerulin {
namespace {

TEST(MainWindowFrameTest, TheFramedWindowIs436By290AndCentred) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
  MainWindow window("127.0.0.1:9", [](const QUrl&) {});
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QRect outer(294, 239, 436, 290);
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.frameGeometry() == outer; }, 15000))
      << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
      << window.frameGeometry().width() << "x" << window.frameGeometry().height();

  // What the window manager itself reports: its frame's extents around our client area.
  const QString id = QString::number(window.winId());
  const QStringList extents = RunTool("xprop -id " + id + " _NET_FRAME_EXTENTS")
                                  .section('=', 1)
                                  .split(',', Qt::SkipEmptyParts);
  ASSERT_EQ(extents.size(), 4) << "no frame: is a window manager running?";
  const int left = extents[0].trimmed().toInt(), right = extents[1].trimmed().toInt();
  const int top = extents[2].trimmed().toInt(), bottom = extents[3].trimmed().toInt();
  EXPECT_GT(top, 0);
  const QString client = RunTool("xwininfo -id " + id);
  EXPECT_TRUE(client.contains(QString("Width: %1\n").arg(436 - left - right)))
      << client.toStdString();
  EXPECT_TRUE(client.contains(QString("Height: %1\n").arg(290 - top - bottom)))
      << client.toStdString();
  EXPECT_TRUE(client.contains(QString("Absolute upper-left X:  %1\n").arg(294 + left)))
      << client.toStdString();
  EXPECT_TRUE(client.contains(QString("Absolute upper-left Y:  %1\n").arg(239 + top)))
      << client.toStdString();
}

}  // namespace
}  // namespace zerulin
