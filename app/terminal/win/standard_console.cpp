#include "app/terminal/standard_console.h"

#include <windows.h>

#include <iostream>
#include <streambuf>
#include <string>

#include "app/terminal/utf8.h"

namespace zerulin {
namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

// Takes UTF-8 text and writes it to a console in UTF-16, whole characters only: the bytes of a
// character cut short wait for the rest.
class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : console_(console) {}

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      pending_.push_back(traits_type::to_char_type(c));
    }
    return pending_.size() < kChunk || WriteWholeCharacters() ? traits_type::not_eof(c)
                                                              : traits_type::eof();
  }

  std::streamsize xsputn(const char* text, std::streamsize count) override {
    pending_.append(text, static_cast<std::size_t>(count));
    return pending_.size() < kChunk || WriteWholeCharacters() ? count : 0;
  }

  int sync() override { return WriteWholeCharacters() ? 0 : -1; }

 private:
  // Written on every flush, and whenever this much has gathered.
  static constexpr std::size_t kChunk = 4096;

  bool WriteWholeCharacters() {
    const int whole = static_cast<int>(pending_.size() - UnfinishedTail(pending_));
    if (whole == 0) return true;
    // Bytes that form no character become U+FFFD.
    const int length = MultiByteToWideChar(CP_UTF8, 0, pending_.data(), whole, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, pending_.data(), whole, wide.data(), length);
    pending_.erase(0, static_cast<std::size_t>(whole));
    DWORD written = 0;
    return WriteConsoleW(console_, wide.data(), static_cast<DWORD>(wide.size()), &written,
                         nullptr) != 0;
  }

  const HANDLE console_;
  std::string pending_;
};

// A stream to the console behind standard handle `which`; null when it goes to a file or a
// pipe, or nowhere.
std::ostream* ConsoleStream(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  if (!IsConsole(handle)) return nullptr;
  // Lives as long as the program, which ends without tearing anything down.
  return new std::ostream(new ConsoleBuffer(handle));
}

}  // namespace

QueryConsole StandardConsole() {
  static std::ostream* const outConsole = ConsoleStream(STD_OUTPUT_HANDLE);
  static std::ostream* const errConsole = ConsoleStream(STD_ERROR_HANDLE);
  if (errConsole != nullptr) *errConsole << std::unitbuf;  // as std::cerr: no message waits
  return {.in = std::cin,
          .out = outConsole != nullptr ? *outConsole : std::cout,
          .err = errConsole != nullptr ? *errConsole : std::cerr,
          .errIsTerminal = errConsole != nullptr};
}

}  // namespace zerulin
