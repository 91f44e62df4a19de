// The least a Qt Widgets window like Zerulin's costs to start: a window of the same size holding
// an empty QTableView, nothing else. Built with first_paint.cpp, as the zerulin program is for
// bench/window_start.py.
#include <QApplication>
#include <QTableView>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setFixedSize(436, 290);
  auto* list = new QTableView(&window);
  list->setGeometry(9, 8, 408, 200);
  window.show();
  return application.exec();
}
