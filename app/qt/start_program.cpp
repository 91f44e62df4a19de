#include "app/qt/start_program.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>

#include "app/qt/main_window.h"

// The icon lives in a static library, whose resources are not registered by themselves.
static void RegisterResources() { Q_INIT_RESOURCE(zerulin); }

namespace zerulin {

void StartProgram(int argc, char** argv) {
  QApplication application(argc, argv);
  RegisterResources();
  QApplication::setApplicationName(QStringLiteral("Zerulin"));
  QApplication::setDesktopFileName(QStringLiteral("zerulin"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/zerulin/zerulin.svg")));
  InstallQtTranslations(application, QLocale());
  MainWindow window;
  window.show();
  RunUntilClosed(application, window);
}

bool InstallQtTranslations(QApplication& application, const QLocale& locale) {
  auto* translator = new QTranslator(&application);
  if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QApplication::installTranslator(translator);
}

void RunUntilClosed(QApplication& application, MainWindow& window) {
  // Message boxes of queries are windows too; the program ends with the main window alone.
  QApplication::setQuitOnLastWindowClosed(false);
  QObject::connect(&window, &MainWindow::closed, &application, &QCoreApplication::quit);
  application.exec();
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace zerulin
