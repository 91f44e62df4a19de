// StartProgram: the window program from start to end.
#pragma once

class QApplication;
class QLocale;

namespace zerulin {

class MainWindow;

// Starts Qt, shows MainWindow for the built-in hosts and runs until the window closes; then
// ends the process with code 0. Does not return.
[[noreturn]] void StartProgram(int argc, char** argv);

// Loads Qt's own texts (button captions, context menus) in `locale`'s language, so a Chinese
// desktop reads 确定 rather than OK. False when Qt has no translation for it.
bool InstallQtTranslations(QApplication& application, const QLocale& locale);

// Runs `application`'s event loop until `window` is closed, then ends the process with code 0
// at once: query threads may still be running or waiting on the window, so nothing is torn
// down under them.
[[noreturn]] void RunUntilClosed(QApplication& application, MainWindow& window);

}  // namespace zerulin
