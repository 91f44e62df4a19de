// Window benchmarks on the offscreen platform, each timed until the list has painted the rows:
//   BM_QueryClickToPaintedList: a click on 查询 until the 30 rows of 1000000007 are painted,
//     against the demo service in this process on a loopback port.
//   BM_PageToPaintedList/<page>: for each PAGE given on the command line (a UTF-8 result page,
//     as bench/make_result_page.py writes them), a query thread converts the page to code page
//     936 and FillRoleTable hands its rows to the window until they are painted, while another
//     thread posts a key press to the number box every 5 ms. Its counters: longest_key_wait_ms,
//     the longest a key press waited for the window, and cpu_ms, the CPU time of all the
//     process's threads meanwhile.
//
// Usage: window_bench [benchmark flags] [PAGE...]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QInputDevice>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "app/fill_role_table.h"
#include "app/qt/main_window.h"
#include "match/codepage.h"
#include "tools/demo_service.h"

namespace zerulin {
namespace {

DemoAccounts RepositoryAccounts() {
  std::ifstream file(ZERULIN_DEMO_ACCOUNTS);
  return ReadDemoAccounts(file);
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return Bytes(std::move(content).str());
}

double ProcessCpuMs() {
  timespec used;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
  return used.tv_sec * 1e3 + used.tv_nsec / 1e6;
}

QTableView* RoleList(MainWindow& window) {
  return window.findChild<QTableView*>(QStringLiteral("超级列表框1"));
}

// Shows the window and runs its events until it has been painted once.
void ShowPainted(MainWindow& window) {
  window.show();
  while (!window.windowHandle()->isExposed()) QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

// Tells when the list's viewport has painted since its rows were last replaced.
class ListPaints : public QObject {
 public:
  explicit ListPaints(QTableView* list) : viewport_(list->viewport()) {
    viewport_->installEventFilter(this);
    connect(list->model(), &QAbstractItemModel::modelReset, this, [this] { replaced_ = true; });
  }

  void Forget() { replaced_ = painted_ = false; }

  // Runs the window's events until the paint that follows the replacement is done.
  void Wait() {
    while (!painted_) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == viewport_ && event->type() == QEvent::Paint && replaced_) painted_ = true;
    return false;
  }

 private:
  QWidget* viewport_;
  bool replaced_ = false;
  bool painted_ = false;
};

void BM_QueryClickToPaintedList(benchmark::State& state) {
  DemoService service(RepositoryAccounts());
  const int port = service.Start();
  MainWindow window(Text("127.0.0.1:" + std::to_string(port)), [](const QUrl&) {});
  window.findChild<QLineEdit*>(QStringLiteral("编辑框1"))->setText("1000000007");
  ShowPainted(window);
  auto* query = window.findChild<QPushButton*>(QStringLiteral("按钮1"));
  ListPaints paints(RoleList(window));
  for (auto _ : state) {
    paints.Forget();
    QElapsedTimer clock;
    clock.start();
    query->click();
    paints.Wait();
    state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    while (window.RunningQueries() > 0) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (RoleList(window)->model()->rowCount() != 30) {
      state.SkipWithError("the list does not hold 30 rows");
    }
  }
}
BENCHMARK(BM_QueryClickToPaintedList)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Key presses posted to the number box from another thread, as the window system would; it
// records how long each waited before the box had it.
class KeyWaits : public QObject {
 public:
  explicit KeyWaits(QLineEdit* box) : box_(box) {
    box->installEventFilter(this);
    QInputDevice::primaryKeyboard();  // made here: key events built elsewhere then find it
    clock_.start();
  }

  void Post(bool typeDigit) {
    {
      std::lock_guard lock(mutex_);
      posted_.push_back(clock_.nsecsElapsed());
    }
    QCoreApplication::postEvent(
        box_, new QKeyEvent(QEvent::KeyPress, typeDigit ? Qt::Key_1 : Qt::Key_Backspace,
                            Qt::NoModifier, typeDigit ? QStringLiteral("1") : QString()));
  }

  double LongestMs() const { return longestNs_ / 1e6; }
  int Handled() const { return handled_; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      std::lock_guard lock(mutex_);
      longestNs_ = std::max(longestNs_, clock_.nsecsElapsed() - posted_.front());
      posted_.pop_front();
      ++handled_;
    }
    return false;
  }

 private:
  QLineEdit* box_;
  QElapsedTimer clock_;
  std::mutex mutex_;
  std::deque<qint64> posted_;
  qint64 longestNs_ = 0;
  int handled_ = 0;
};

void BM_PageToPaintedList(benchmark::State& state, const std::string& path) {
  const Bytes page = ReadFile(path);
  MainWindow window("127.0.0.1:9", [](const QUrl&) {});
  ShowPainted(window);
  ListPaints paints(RoleList(window));
  KeyWaits keys(window.findChild<QLineEdit*>(QStringLiteral("编辑框1")));
  int keysPosted = 0;
  int rows = 0;
  double cpuMs = 0;
  for (auto _ : state) {
    paints.Forget();
    std::atomic<bool> painted = false;
    const double cpuAtStart = ProcessCpuMs();
    QElapsedTimer clock;
    clock.start();
    std::thread query([&] { rows = FillRoleTable(window, Utf8ToGbk(page)); });
    std::thread typist([&] {
      for (bool digit = true; !painted; digit = !digit, ++keysPosted) {
        keys.Post(digit);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
    paints.Wait();
    state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    cpuMs += ProcessCpuMs() - cpuAtStart;
    painted = true;
    query.join();
    typist.join();
    while (keys.Handled() < keysPosted) QCoreApplication::processEvents();
    if (rows == 0 || RoleList(window)->model()->rowCount() != rows) {
      state.SkipWithError("the list does not hold the page's rows");
    }
  }
  state.counters["rows"] = rows;
  state.counters["cpu_ms"] = cpuMs / state.iterations();
  state.counters["longest_key_wait_ms"] = keys.LongestMs();
  state.counters["keys_posted"] = keysPosted;
}

void RegisterPage(const std::string& path) {
  const std::string name =
      "BM_PageToPaintedList/" + std::filesystem::path(path).filename().string();
  benchmark::RegisterBenchmark(name.c_str(), BM_PageToPaintedList, path)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
}

}  // namespace
}  // namespace zerulin

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  for (int k = 1; k < argc; ++k) zerulin::RegisterPage(argv[k]);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
