// ASCII rules for bytes, never decided by a locale: letter case, blanks and hex digits. Every
// byte outside A-Z, a-z, the blanks and the digits stays what it is, bytes >= 0x80 included.
#pragma once

#include <string>
#include <string_view>

namespace zerulin {

// 'A'-'Z' to 'a'-'z'; every other byte unchanged.
constexpr char AsciiLower(char byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + ('a' - 'A')) : byte;
}

// 'a'-'z' to 'A'-'Z'; every other byte unchanged.
constexpr char AsciiUpper(char byte) {
  return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - ('a' - 'A')) : byte;
}

// `text` with its ASCII capitals made small.
//   AsciiLowered("WWW.A\xB0Z") == "www.a\xB0z"
inline std::string AsciiLowered(std::string text) {
  for (char& byte : text) byte = AsciiLower(byte);
  return text;
}

// Whether `a` and `b` hold the same bytes once ASCII capitals are made small.
constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// `text` without the blanks at either end: spaces, tabs, carriage returns and line feeds.
//   TrimBlanks(" \t12 3\r\n") == "12 3"
constexpr std::string_view TrimBlanks(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The small hex digit of the low four bits of `value`: HexDigit(11) == 'b'.
constexpr char HexDigit(unsigned value) { return "0123456789abcdef"[value & 0xF]; }

}  // namespace zerulin
