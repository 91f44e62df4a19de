// Cell texts made safe to print: the service's control bytes never reach the terminal.
#pragma once

#include <string>
#include <string_view>

namespace zerulin {

// `utf8` with every control written out visibly: C0 controls and DEL as \xHH (tab, line feed
// and carriage return as \t, \n and \r), C1 controls as \u0080 to \u009f and a broken byte as
// \xHH. Everything else stays as it is, a backslash too.
//   TableCell("a\x1b[2J\r") == R"(a\x1b[2J\r)"
std::string TableCell(std::string_view utf8);

// As TableCell, with a backslash doubled, so a field holds no tab or line break and reads back
// exactly.
//   TsvField("a\tb\\c") == R"(a\tb\\c)"
std::string TsvField(std::string_view utf8);

// `utf8` as a quoted JSON string: quote and backslash escaped, C0 controls, DEL and C1 controls
// as \u00XX (\b, \f, \n, \r and \t for those five) and a broken byte as \ufffd.
//   JsonString("a\"\x1b") == R"("a\"\u001b")"
std::string JsonString(std::string_view utf8);

}  // namespace zerulin
