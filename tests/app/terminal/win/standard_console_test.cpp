// zerulin-query (as query_probe) writing to a console and to a file, in whatever system
// language the test runs in: the same characters on the console and the same UTF-8 bytes in the
// file everywhere, and the console's code pages as they were.
#include "app/terminal/standard_console.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "match/utf16_to_utf8.h"

namespace zerulin {
namespace {

// The roles of the demo service's sample account, as zerulin-query prints them.
constexpr char kSampleTable[] =
    "ID  玩家昵称      大区        等级  段位\n"
    "1   风之旅人      艾欧尼亚    187   璀璨钻石 II\n"
    "2   夜雨听禅      祖安        96    荣耀黄金 I\n"
    "3   小鱼干不加糖  诺克萨斯    45    不屈白银 III\n"
    "4   ShadowFox     黑色玫瑰    230   超凡大师\n"
    "5   北境守望者    弗雷尔卓德  30\n";
constexpr char kNoRoles[] = "匹配失败，QQ 查全区没有查到！数量：0\n";

// Lines as a Windows program's text-mode stream writes them to a file.
std::string WithCrLf(const std::string& text) {
  std::string lines;
  for (char c : text) lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return lines;
}

std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// Where query_probe's output or messages go.
enum class Sink { kConsole, kFile };

// A console of the test's own, as the one a user types zerulin-query into, started empty for
// each case; query_probe runs attached to it.
class StandardConsoleTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FreeConsole();
    ASSERT_TRUE(AllocConsole());
    outputCodePage_ = GetConsoleOutputCP();
    inputCodePage_ = GetConsoleCP();
  }

  // The console's code pages are those it was made with, the system's OEM code page.
  static void ExpectCodePagesAsTheyWere() {
    EXPECT_EQ(GetConsoleOutputCP(), outputCodePage_);
    EXPECT_EQ(GetConsoleCP(), inputCodePage_);
  }

  StandardConsoleTest() {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    console_ =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherited, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(console_, INVALID_HANDLE_VALUE);
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    EXPECT_TRUE(GetConsoleScreenBufferInfo(console_, &screen));
    size_ = screen.dwSize;
    char directory[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, directory);
    GetTempFileNameA(directory, "zq", 0, file_);
  }

  ~StandardConsoleTest() override {
    CloseHandle(console_);
    DeleteFileA(file_);
  }

  void ClearScreen() {
    DWORD written = 0;
    FillConsoleOutputCharacterW(console_, L' ', size_.X * size_.Y, {0, 0}, &written);
    SetConsoleCursorPosition(console_, {0, 0});
  }

  // Runs query_probe for `number` with its output and messages going where they are told, and
  // returns its exit code.
  DWORD Query(const char* number, Sink out, Sink err) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE file =
        CreateFileA(file_, GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS, 0, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = out == Sink::kConsole ? console_ : file;
    startup.hStdError = err == Sink::kConsole ? console_ : file;
    const char* host = std::getenv("ZERULIN_TEST_SERVICE_HOST");
    std::string commandLine =
        std::string(ZERULIN_QUERY_PROBE) + " " + (host != nullptr ? host : "") + " " + number;
    PROCESS_INFORMATION process{};
    DWORD code = 99;
    if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &process)) {
      EXPECT_EQ(WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0);
      GetExitCodeProcess(process.hProcess, &code);
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
    }
    CloseHandle(file);
    return code;
  }

  // What the console shows, in UTF-8: its lines without their trailing blanks, down to the last
  // line that is not blank.
  std::string Screen() const {
    std::string screen;
    std::string blankLines;
    for (SHORT row = 0; row < size_.Y; ++row) {
      std::u16string line(static_cast<size_t>(size_.X), u' ');
      DWORD read = 0;
      ReadConsoleOutputCharacterW(console_, reinterpret_cast<wchar_t*>(line.data()), size_.X,
                                  {0, row}, &read);
      line.resize(line.find_last_not_of(u' ') + 1);
      if (line.empty()) {
        blankLines += '\n';
        continue;
      }
      screen += blankLines + Utf16ToUtf8(line) + '\n';
      blankLines.clear();
    }
    return screen;
  }

  std::string File() const { return FileBytes(file_); }

  static inline UINT outputCodePage_ = 0;
  static inline UINT inputCodePage_ = 0;
  HANDLE console_ = INVALID_HANDLE_VALUE;
  COORD size_{};
  char file_[MAX_PATH] = {};
};

TEST_F(StandardConsoleTest, TheConsoleShowsTheCharactersAndKeepsItsCodePages) {
  const struct {
    const char* number;
    DWORD exitCode;
    const char* shown;
  } cases[] = {{"2718281828", 0, kSampleTable}, {"1234509876", 3, kNoRoles}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    ClearScreen();
    EXPECT_EQ(Query(c.number, Sink::kConsole, Sink::kConsole), c.exitCode);
    EXPECT_EQ(Screen(), c.shown);
    ExpectCodePagesAsTheyWere();
  }
}

TEST_F(StandardConsoleTest, AFileGetsUtf8AndTheConsoleStaysAsItWas) {
  const struct {
    const char* number;
    Sink out, err;
    DWORD exitCode;
    const char* inFile;
    const char* shown;
  } cases[] = {
      {"2718281828", Sink::kFile, Sink::kConsole, 0, kSampleTable, ""},
      {"1234509876", Sink::kConsole, Sink::kFile, 3, kNoRoles, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    ClearScreen();
    EXPECT_EQ(Query(c.number, c.out, c.err), c.exitCode);
    EXPECT_EQ(File(), WithCrLf(c.inFile));
    EXPECT_EQ(Screen(), c.shown);
    ExpectCodePagesAsTheyWere();
  }
}

}  // namespace
}  // namespace zerulin
