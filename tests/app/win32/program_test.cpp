#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <shellapi.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "app/win32/main_window.h"
#include "match/codepage.h"
#include "tests/app/win32/window_driving.h"
#include "tests/support/raw_server.h"

namespace zerulin {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A program in a process of its own, ended by the test at the latest.
class Program {
 public:
  explicit Program(std::string commandLine) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    started_ = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &startup, &process_);
  }
  ~Program() {
    if (!started_) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.hProcess, 99);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool started() const { return started_; }
  DWORD id() const { return process_.dwProcessId; }

  // Its main window once it is shown; null when none comes.
  HWND WaitForWindow() const {
    HWND window = nullptr;
    PumpUntil([&] {
      const auto windows = TopLevelWindows(id(), "ZerulinMainWindow");
      if (!windows.empty()) window = windows.front();
      return window != nullptr;
    });
    return window;
  }

  // Its exit code, and how long it took to end from now; -1 when it is still running after
  // 20 s.
  long WaitForExit(std::chrono::milliseconds* took) const {
    const auto start = std::chrono::steady_clock::now();
    if (WaitForSingleObject(process_.hProcess, 20000) != WAIT_OBJECT_0) return -1;
    *took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                  start);
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return static_cast<long>(code);
  }

 private:
  bool started_ = false;
  PROCESS_INFORMATION process_{};
};

HWND ControlOf(HWND window, int id) { return GetDlgItem(window, id); }

// Esc as the user presses it in the number box, through the program's own message loop.
void PressEscInNumberBox(HWND window) {
  const HWND edit = ControlOf(window, MainWindow::kNumberEditId);
  PostMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
  PostMessageA(edit, WM_KEYUP, VK_ESCAPE, 0xC0010001);
}

TEST(ZerulinProgramTest, IsAWindowsProgramWithTheIconAndItsWindowOpensCentredAndEscEndsIt) {
  SHFILEINFOA info{};
  const DWORD_PTR type = SHGetFileInfoA(ZERULIN_PROGRAM, 0, &info, sizeof info, SHGFI_EXETYPE);
  EXPECT_EQ(LOWORD(type), 0x4550) << "not a PE program";
  EXPECT_NE(HIWORD(type), 0) << "a console program";
  EXPECT_GE(ExtractIconExA(ZERULIN_PROGRAM, -1, nullptr, nullptr, 0), 1u);
  // Wine never activates version 6 of the common controls (its own programs' manifests fail
  // the same way), and treats every program as aware of each monitor's DPI, so the manifest
  // that asks for both is read from the program instead.
  const HMODULE image = LoadLibraryExA(ZERULIN_PROGRAM, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(image, nullptr);
  const HRSRC found = FindResourceA(image, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
  ASSERT_NE(found, nullptr);
  const std::string manifest(static_cast<const char*>(LockResource(LoadResource(image, found))),
                             SizeofResource(image, found));
  EXPECT_THAT(manifest, HasSubstr(R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")"));
  EXPECT_THAT(manifest, HasSubstr(R"(WindowsSettings">PerMonitorV2, PerMonitor</dpiAwareness>)"));
  EXPECT_THAT(manifest, HasSubstr(R"(WindowsSettings">true/pm</dpiAware>)"));
  FreeLibrary(image);

  Program program(ZERULIN_PROGRAM);
  ASSERT_TRUE(program.started());
  const HWND window = program.WaitForWindow();
  ASSERT_NE(window, nullptr);
  RECT frame;
  ASSERT_TRUE(GetWindowRect(window, &frame));
  EXPECT_EQ(frame.left, 294);
  EXPECT_EQ(frame.top, 239);
  EXPECT_EQ(frame.right, 294 + 436);
  EXPECT_EQ(frame.bottom, 239 + 290);
  EXPECT_EQ(Utf8Text(window), "Zerulin  欢迎访问Morvent论坛：" ZERULIN_FORUM_HOST);

  PressEscInNumberBox(window);
  std::chrono::milliseconds took{};
  EXPECT_EQ(program.WaitForExit(&took), 0);
}

TEST(ProgramCloseTest, ClosingEndsTheProgramAtOnceWithCodeZeroWhateverAQueryIsDoing) {
  const struct {
    const char* name;
    bool query;       // 查询 is clicked first
    bool answering;   // the service answers (with an empty page: the no-match box opens)
    bool byCloseBox;  // closed by the close box, else by Esc in the number box
  } cases[] = {
      {"idle, close box", false, true, true},          {"idle, Esc", false, true, false},
      {"stalled query, close box", true, false, true}, {"stalled query, Esc", true, false, false},
      {"open message box, Esc", true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty page, which ends in the no-match box; or a server that reads and never answers.
    loopback::RawServer service(
        c.answering ? "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n" : "",
        c.answering ? loopback::RawServer::Then::kServeOn : loopback::RawServer::Then::kStall);
    Program program(std::string(ZERULIN_WINDOW_PROBE) + " " + service.Host());
    ASSERT_TRUE(program.started());
    const HWND window = program.WaitForWindow();
    ASSERT_NE(window, nullptr);
    if (c.query) {
      PostMessageA(ControlOf(window, MainWindow::kQueryButtonId), BM_CLICK, 0, 0);
      if (c.answering) {
        ASSERT_TRUE(PumpUntil([&] { return FindMessageBox(program.id()) != nullptr; }));
      } else {
        ASSERT_TRUE(PumpUntil([&] { return service.Requests().size() == 1; }));
      }
    }
    if (c.byCloseBox) {
      PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else {
      PressEscInNumberBox(window);
    }
    std::chrono::milliseconds took{};
    EXPECT_EQ(program.WaitForExit(&took), 0);
    // Nothing waits for the query: far below any network time-out.
    EXPECT_LT(took.count(), 5000);
  }
}

// Wine's own setting for one program: the window probe runs without Wine's VBScript engine, so
// the pattern object cannot be made.
class ProbeWithoutVbscript {
 public:
  ProbeWithoutVbscript() {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
      return;
    }
    set_ = RegSetValueExA(key, "vbscript", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1) ==
           ERROR_SUCCESS;
    RegCloseKey(key);
  }
  ~ProbeWithoutVbscript() { RegDeleteTreeA(HKEY_CURRENT_USER, kKey); }
  bool set() const { return set_; }

 private:
  static constexpr char kKey[] = "Software\\Wine\\AppDefaults\\window_probe.exe\\DllOverrides";
  bool set_ = false;
};

TEST(ProgramPatternFailureTest, WithoutTheRegExpObjectAQueryShowsThePatternFailureBox) {
  const char* host = std::getenv("ZERULIN_TEST_SERVICE_HOST");
  ASSERT_NE(host, nullptr);
  const ProbeWithoutVbscript withoutVbscript;
  ASSERT_TRUE(withoutVbscript.set());
  Program program(std::string(ZERULIN_WINDOW_PROBE) + " " + host);
  ASSERT_TRUE(program.started());
  const HWND window = program.WaitForWindow();
  ASSERT_NE(window, nullptr);
  PostMessageA(ControlOf(window, MainWindow::kQueryButtonId), BM_CLICK, 0, 0);
  HWND box = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (box = FindMessageBox(program.id())) != nullptr; }));
  const MessageBoxContents contents = ReadMessageBox(box);
  EXPECT_EQ(contents.text, "正则创建失败，请检查正则表达式语句是否有误！");
  // Wine's system icons are not shared between processes: the in-process box test tells which
  // one this is.
  EXPECT_NE(contents.icon, nullptr);
  EXPECT_THAT(contents.buttons, ElementsAre(IDOK));
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(box); }));
  EXPECT_EQ(SendMessageA(ControlOf(window, MainWindow::kRoleListId), LVM_GETITEMCOUNT, 0, 0), 0);

  PressEscInNumberBox(window);
  std::chrono::milliseconds took{};
  EXPECT_EQ(program.WaitForExit(&took), 0);
}

}  // namespace
}  // namespace zerulin
