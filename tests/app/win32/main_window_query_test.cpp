#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/fill_role_table.h"
#include "app/win32/main_window.h"
#include "match/codepage.h"
#include "tests/app/win32/window_driving.h"
#include "tests/support/raw_server.h"

namespace zerulin {
namespace {

using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::Eq;

constexpr char kNoMatch[] = "匹配失败，QQ 查全区没有查到！数量：0";
constexpr char kPatternFailed[] = "正则创建失败，请检查正则表达式语句是否有误！";

// The demo role-lookup service the test runner started on a free loopback port.
Text DemoServiceHost() {
  const char* host = std::getenv("ZERULIN_TEST_SERVICE_HOST");
  return host == nullptr ? "" : host;
}

// A shown MainWindow querying `host`, read back through its controls.
class MainWindowQueryTest : public ::testing::Test {
 protected:
  explicit MainWindowQueryTest(Text host = DemoServiceHost()) : window_(std::move(host)) {}

  void SetUp() override {
    PumpWaiting();  // drops the WM_QUIT of the window of the test before
    ASSERT_TRUE(window_.Create());
    SetForegroundWindow(window_.hwnd());
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == window_.hwnd(); }));
  }

  void TearDown() override {
    // Query threads use the window until they end; a box a failed test left open ends its.
    CloseMessageBoxes();
    EXPECT_TRUE(PumpUntil([&] { return window_.RunningQueries() == 0; }));
  }

  HWND Control(int id) const { return GetDlgItem(window_.hwnd(), id); }
  Rows ShownRows() const { return ListRows(Control(MainWindow::kRoleListId)); }

  void Query(const std::string& number) {
    SetWindowTextA(Control(MainWindow::kNumberEditId), number.c_str());
    ClickCentre(Control(MainWindow::kQueryButtonId));
  }

  // Waits for the box of a query of this process and checks it is the error box showing
  // `text`, without owner, with OK alone, and leaving the window usable.
  void ExpectErrorBox(const std::string& text) {
    HWND box = nullptr;
    ASSERT_TRUE(
        PumpUntil([&] { return (box = FindMessageBox(GetCurrentProcessId())) != nullptr; }));
    const MessageBoxContents contents = ReadMessageBox(box);
    EXPECT_EQ(contents.text, text);
    EXPECT_EQ(contents.icon, LoadIconA(nullptr, IDI_ERROR));
    EXPECT_THAT(contents.buttons, ElementsAre(IDOK));
    EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr);
    // Task-modal, not system-modal: not above every other window.
    EXPECT_EQ(GetWindowLongPtrA(box, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_NE(GetWindowThreadProcessId(box, nullptr), GetCurrentThreadId());
    EXPECT_TRUE(IsWindowEnabled(window_.hwnd()));
  }

  // Presses OK in every box of this process until none is left.
  static void CloseMessageBoxes() {
    EXPECT_TRUE(PumpUntil([] {
      const HWND box = FindMessageBox(GetCurrentProcessId());
      if (box != nullptr) PostMessageA(box, WM_COMMAND, IDOK, 0);
      return box == nullptr;
    }));
  }

  MainWindow window_;
};

TEST_F(MainWindowQueryTest, AClickOnQueryListsTheRolesOfTheNumber) {
  const Rows expected = DemoAccountRows(layout::kSampleNumber);
  ASSERT_EQ(expected.size(), 5u);
  ClickCentre(Control(MainWindow::kQueryButtonId));
  EXPECT_TRUE(PumpUntil([&] { return ShownRows() == expected; }))
      << ::testing::PrintToString(ShownRows());

  // A second query with fewer roles leaves only its own.
  Query("3141592653");
  EXPECT_TRUE(PumpUntil([&] { return ShownRows() == DemoAccountRows("3141592653"); }));
}

TEST_F(MainWindowQueryTest, ANumberWithoutRolesShowsTheNoMatchBoxAndKeepsTheRows) {
  Query(layout::kSampleNumber);
  ASSERT_TRUE(PumpUntil([&] { return ShownRows().size() == 5; }));
  for (const char* number : {"1234509876", ""}) {
    SCOPED_TRACE(number);
    Query(number);
    ExpectErrorBox(kNoMatch);
    CloseMessageBoxes();
    ASSERT_TRUE(PumpUntil([&] { return window_.RunningQueries() == 0; }));
    EXPECT_EQ(ShownRows(), DemoAccountRows(layout::kSampleNumber));
  }
}

TEST_F(MainWindowQueryTest, ThePatternFailureBoxIsShownTheSameWay) {
  std::atomic<bool> shown = false;
  std::thread query([&] {
    window_.ShowMessage(kPatternFailedMessage);
    shown = true;
  });
  ExpectErrorBox(kPatternFailed);
  CloseMessageBoxes();
  // The box tells the window when it closes: the window's thread keeps handling messages.
  EXPECT_TRUE(PumpUntil([&] { return shown.load(); }));
  query.join();
}

TEST_F(MainWindowQueryTest, TwoQuickClicksBothEndAndTheListHoldsOneQuerysWholeRows) {
  // Clicks handled at once, so the second comes while the first query runs.
  const HWND query = Control(MainWindow::kQueryButtonId);
  SetWindowTextA(Control(MainWindow::kNumberEditId), layout::kSampleNumber);
  SendMessageA(query, BM_CLICK, 0, 0);
  SetWindowTextA(Control(MainWindow::kNumberEditId), "1000000007");
  SendMessageA(query, BM_CLICK, 0, 0);
  EXPECT_EQ(window_.RunningQueries(), 2);
  ASSERT_TRUE(PumpUntil([&] { return window_.RunningQueries() == 0; }));
  EXPECT_THAT(ShownRows(),
              AnyOf(Eq(DemoAccountRows(layout::kSampleNumber)), Eq(DemoAccountRows("1000000007"))));
}

// Runs `operation` on a thread of its own while this one handles the window's messages, and
// returns what it returned.
template <typename Operation>
auto OnAnotherThread(Operation operation) {
  std::atomic<bool> done = false;
  decltype(operation()) result{};
  std::thread thread([&] {
    result = operation();
    done = true;
  });
  EXPECT_TRUE(PumpUntil([&] { return done.load(); }));
  thread.join();
  return result;
}

TEST_F(MainWindowQueryTest, ControlOperationsFromAnotherThreadRunOnTheWindowsThread) {
  const struct {
    const wchar_t* typed;
    const char* read;
  } numbers[] = {{L"", ""},
                 {L" 12 ab ", " 12 ab "},
                 {L"号码", "号码"},
                 {L"号码\uD55C", "号码?"}};  // code page 936 has no Hangul: the converter's "?"
  for (const auto& n : numbers) {
    SCOPED_TRACE(n.read);
    SetWindowTextW(Control(MainWindow::kNumberEditId), n.typed);
    EXPECT_EQ(OnAnotherThread([&] { return GbkToUtf8(window_.ReadNumber()); }), n.read);
  }

  const std::vector<int> inserted = OnAnotherThread([&] {
    window_.DeleteAllRows();
    std::vector<int> indexes;
    indexes.push_back(window_.InsertRow(std::nullopt, "a"));
    indexes.push_back(window_.InsertRow(-5, "b"));
    indexes.push_back(window_.InsertRow(0, "c"));
    indexes.push_back(window_.InsertRow(99, "d"));
    window_.SetCellText(1, std::nullopt, "A");
    window_.SetCellText(2, 4, "\xB6\xCE\xCE\xBB");  // "段位"
    return indexes;
  });
  EXPECT_THAT(inserted, ElementsAre(0, 1, 0, 3));
  EXPECT_EQ(ShownRows(), (Rows{{"c", "", "", "", ""},
                               {"A", "", "", "", ""},
                               {"b", "", "", "", "段位"},
                               {"d", "", "", "", ""}}));
  // Inserted rows carry no image, state, indent or data.
  LVITEMA item{};
  item.mask = LVIF_IMAGE | LVIF_STATE | LVIF_INDENT | LVIF_PARAM;
  item.stateMask = static_cast<UINT>(-1);
  item.iItem = 3;
  ASSERT_TRUE(SendMessageA(Control(MainWindow::kRoleListId), LVM_GETITEMA, 0,
                           reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(item.iImage, -1);
  EXPECT_EQ(item.state, 0u);
  EXPECT_EQ(item.iIndent, 0);
  EXPECT_EQ(item.lParam, 0);
}

// A server that holds each request until told to answer it with an empty page.
struct HeldRequests {
  struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
  };

  // Opens the gate before the server goes, which waits for the requests it holds.
  ~HeldRequests() { AnswerRequests(); }

  void AnswerRequests() {
    {
      std::lock_guard lock(gate_->mutex);
      gate_->open = true;
    }
    gate_->opened.notify_all();
  }

  std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
  loopback::RawServer server_{[gate = gate_](const std::string&) {
    std::unique_lock lock(gate->mutex);
    gate->opened.wait(lock, [&] { return gate->open; });
    return loopback::RawServer::Reply{"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"};
  }};
};

// A window whose queries go to a server that holds each request until told to answer it with
// an empty page.
class BusyPointerTest : protected HeldRequests, public MainWindowQueryTest {
 protected:
  BusyPointerTest() : MainWindowQueryTest(server_.Host()) {}

  // The pointer the window sets over control `id`, asked as the mouse asks it when it moves
  // there. (Under Wine's desktop, a pointer moved twice in a row can be set back to where it
  // was by the first move, so only the click below moves the real one.)
  HCURSOR PointerOver(int id) {
    const HWND control = Control(id);
    SendMessageA(control, WM_SETCURSOR, reinterpret_cast<WPARAM>(control),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor();
  }
};

TEST_F(BusyPointerTest, TheWindowShowsABusyPointerWhileAQueryRunsButNotWhileItsBoxWaits) {
  const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  const HCURSOR busy = LoadCursorA(nullptr, IDC_APPSTARTING);
  const HCURSOR textPointer = LoadCursorA(nullptr, IDC_IBEAM);
  EXPECT_EQ(PointerOver(MainWindow::kRoleListId), arrow);

  ClickCentre(Control(MainWindow::kQueryButtonId));
  ASSERT_TRUE(PumpUntil([&] { return server_.Requests().size() == 1; }));
  // The pointer rests on 查询, which it clicked, and changes there at once.
  EXPECT_EQ(GetCursor(), busy);
  EXPECT_EQ(PointerOver(MainWindow::kRoleListId), busy);
  EXPECT_EQ(PointerOver(MainWindow::kForumButtonId), busy);
  EXPECT_EQ(PointerOver(MainWindow::kNumberEditId), textPointer);

  AnswerRequests();  // the empty page ends in the no-match box
  ASSERT_TRUE(PumpUntil([] { return FindMessageBox(GetCurrentProcessId()) != nullptr; }));
  // The box opens in the middle of the screen; the pointer on 查询 turns back to the arrow.
  EXPECT_EQ(GetCursor(), arrow);
  EXPECT_EQ(PointerOver(MainWindow::kRoleListId), arrow);
  EXPECT_EQ(window_.RunningQueries(), 1);
  CloseMessageBoxes();
  ASSERT_TRUE(PumpUntil([&] { return window_.RunningQueries() == 0; }));
  EXPECT_EQ(PointerOver(MainWindow::kRoleListId), arrow);
}

}  // namespace
}  // namespace zerulin
