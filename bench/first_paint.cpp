// Linked into a window program, this reports when the program's first window has been painted:
// it prints the CLOCK_MONOTONIC time in nanoseconds on standard output and ends the process.
// bench/window_start.py subtracts the time it started the process at.
#include <QCoreApplication>
#include <QEvent>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

class FirstPaint : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      // Queued behind the paint under way: the whole window is painted and flushed by then.
      QMetaObject::invokeMethod(this, &FirstPaint::Report, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  static void Report() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("%lld\n", now.tv_sec * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
    std::_Exit(0);
  }

  bool seen_ = false;
};

void WatchForFirstPaint() { QCoreApplication::instance()->installEventFilter(new FirstPaint); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchForFirstPaint)
