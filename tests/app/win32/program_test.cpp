#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <shellapi.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_window_layout.h"
#include "app/win32/main_window.h"
#include "match/codepage.h"
#include "tests/app/win32/window_driving.h"
#include "tests/support/raw_server.h"
#include "tests/support/win/profile_search.h"

namespace zerulin {
namespace {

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

// A console program run to its end: its exit code (-1 when it has not ended after 60 s) and
// what it printed on its standard output.
struct Finished {
  long exitCode = -1;
  std::string output;
};

Finished RunToEnd(std::string commandLine) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  Finished finished;
  if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) return finished;
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writeEnd;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  const bool started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                                      CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
  CloseHandle(writeEnd);
  if (started) {
    char piece[4096];
    DWORD read = 0;
    while (ReadFile(readEnd, piece, sizeof piece, &read, nullptr) && read > 0) {
      finished.output.append(piece, read);
    }
    DWORD code = 0;
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0 &&
        GetExitCodeProcess(process.hProcess, &code)) {
      finished.exitCode = static_cast<long>(code);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(readEnd);
  return finished;
}

// The demo role-lookup service the test runner started on a free loopback port.
std::string DemoServiceHost() {
  const char* host = std::getenv("ZERULIN_TEST_SERVICE_HOST");
  return host == nullptr ? "" : host;
}

// The rows of zerulin-query's TSV output, without the number before each.
Rows TsvRows(const std::string& output) {
  Rows rows;
  std::istringstream lines(output);
  std::string line;
  std::getline(lines, line);  // the header
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string field; std::getline(cells, field, '\t');) fields.push_back(field);
    if (!fields.empty()) fields.erase(fields.begin());
    fields.resize(5);  // a last field left empty gives no field of its own
    rows.push_back(fields);
  }
  return rows;
}

std::string QueryProbe(const std::string& host, const std::string& number) {
  return std::string(ZERULIN_QUERY_PROBE) + " " + host + " --format tsv " + number;
}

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

// The whole query of the demo service, as each program makes it. Run again with VBScript
// switched off (win32_program_test_without_vbscript), where the stand-in engine reads the page
// and the rows must be the same.
TEST(WindowProgramTest, AClickListsTheRolesOfTheNumber) {
  const std::string host = DemoServiceHost();
  ASSERT_FALSE(host.empty());
  Program program(std::string(ZERULIN_WINDOW_PROBE) + " " + host);
  ASSERT_TRUE(program.started());
  const HWND window = program.WaitForWindow();
  ASSERT_NE(window, nullptr);
  PostMessageA(ControlOf(window, MainWindow::kQueryButtonId), BM_CLICK, 0, 0);
  // Another process's cells cannot be read through messages; its count of rows can, and no
  // message box opens.
  const HWND list = ControlOf(window, MainWindow::kRoleListId);
  const auto rows = static_cast<LRESULT>(DemoAccountRows(layout::kSampleNumber).size());
  EXPECT_TRUE(PumpUntil([&] { return SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == rows; }));
  EXPECT_EQ(FindMessageBox(program.id()), nullptr);
  PressEscInNumberBox(window);
  std::chrono::milliseconds took{};
  EXPECT_EQ(program.WaitForExit(&took), 0);
}

TEST(QueryProgramTest, TheWholeQueryOfTheDemoServiceGivesItsRows) {
  const std::string host = DemoServiceHost();
  ASSERT_FALSE(host.empty());
  for (const char* number : {layout::kSampleNumber, "1000000007"}) {
    SCOPED_TRACE(number);
    const Finished query = RunToEnd(QueryProbe(host, number));
    EXPECT_EQ(query.exitCode, 0);
    EXPECT_EQ(TsvRows(query.output), DemoAccountRows(number));
  }
}

// A process that ends just as one of its threads ends is now and then killed by Wine (status
// 137, docs/platform-differences.md); the terminal program joins its query threads first.
TEST(QueryProgramTest, AHundredQueriesInARowEachEndWithStatusZero) {
  const std::string host = DemoServiceHost();
  ASSERT_FALSE(host.empty());
  const Rows expected = DemoAccountRows("1000000007");
  ASSERT_FALSE(expected.empty());
  for (int run = 1; run <= 100; ++run) {
    SCOPED_TRACE(run);
    const Finished query = RunToEnd(QueryProbe(host, "1000000007"));
    ASSERT_EQ(query.exitCode, 0) << query.output;
    ASSERT_EQ(TsvRows(query.output), expected);
  }
}

// What a query leaves in the prefix: nothing of the page, nor of the cookies the service sets
// for years, nor a temporary file, whichever program made it.
TEST(QueryProgramTest, QueriesOfBothProgramsLeaveNothingOnDisk) {
  const std::string marker =
      "zerulin" + std::to_string(GetCurrentProcessId()) + "y" + std::to_string(GetTickCount64());
  loopback::RawServer service([&](const std::string& request) -> loopback::RawServer::Reply {
    if (request.starts_with("POST ")) {
      return {"HTTP/1.1 200 OK\r\nSet-Cookie: " + marker +
              "=1; Expires=Fri, 01 Jan 2100 00:00:00 GMT; Path=/\r\nContent-Length: 2\r\n\r\n{}"};
    }
    const std::string page =
        "<tr><td>" + marker +
        "</td><td class=\"a\">r</td><td>1</td><td>t</td><td></td><td></td></tr>";
    return {"HTTP/1.1 200 OK\r\nCache-Control: max-age=86400\r\nContent-Length: " +
            std::to_string(page.size()) + "\r\n\r\n" + page};
  });

  const Finished query = RunToEnd(QueryProbe(service.Host(), "2718281828"));
  EXPECT_EQ(query.exitCode, 0);
  EXPECT_NE(query.output.find(marker), std::string::npos) << query.output;

  Program program(std::string(ZERULIN_WINDOW_PROBE) + " " + service.Host());
  ASSERT_TRUE(program.started());
  const HWND window = program.WaitForWindow();
  ASSERT_NE(window, nullptr);
  PostMessageA(ControlOf(window, MainWindow::kQueryButtonId), BM_CLICK, 0, 0);
  // Another process's cells cannot be read through messages; its count of rows can.
  const HWND list = ControlOf(window, MainWindow::kRoleListId);
  EXPECT_TRUE(PumpUntil([&] { return SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == 1; }));
  PressEscInNumberBox(window);
  std::chrono::milliseconds took{};
  EXPECT_EQ(program.WaitForExit(&took), 0);

  // Both programs sent the cookie the form post set with the page request.
  int withCookie = 0;
  for (const std::string& request : service.Requests()) {
    if (request.find("\r\nCookie: " + marker + "=1\r\n") != std::string::npos) ++withCookie;
  }
  EXPECT_EQ(withCookie, 2);
  EXPECT_EQ(UserFilesHolding(marker), std::set<std::string>());
  EXPECT_EQ(UserFilesHolding(service.Host()), std::set<std::string>());
}

}  // namespace
}  // namespace zerulin
