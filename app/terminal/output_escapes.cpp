/*
 * Escapes UTF-8 cell text for printing. Visible walks the text code point by code point and writes
 * controls and broken bytes as visible escapes; TableCell and TsvField differ only in whether a
 * backslash is doubled. JsonString applies JSON's own escapes instead.
 */
#include "app/terminal/output_escapes.h"

#include "app/terminal/utf8.h"
#include "text/ascii.h"

namespace zerulin {
namespace {

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// The short escape of a tab, line feed or carriage return, or nothing.
const char* ShortEscape(char32_t c) {
  switch (c) {
    case '\t':
      return "\\t";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    default:
      return nullptr;
  }
}

void AppendHex(std::string& out, const char* prefix, unsigned value, int digits) {
  out += prefix;
  // Shifts run from 4*(digits-1) down to 0, most significant first: with 4 digits they are 12, 8,
  // 4 and 0.
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += HexDigit(value >> shift);
}

std::string Visible(std::string_view utf8, bool doubleBackslash) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const CodePoint c = NextCodePoint(utf8);
    // A replacement character of length 1 marks a byte that did not decode; a U+FFFD actually
    // present in the input is three bytes long and is copied as it is.
    if (c.value == kReplacementCharacter && c.length == 1) {
      AppendHex(out, "\\x", static_cast<unsigned char>(utf8[0]), 2);
    } else if (const char* escape = ShortEscape(c.value)) {
      out += escape;
    } else if (c.value < 0x80 && IsControl(c.value)) {
      AppendHex(out, "\\x", c.value, 2);
    } else if (IsControl(c.value)) {
      AppendHex(out, "\\u", c.value, 4);
    } else if (c.value == '\\' && doubleBackslash) {
      out += "\\\\";
    } else {
      out += utf8.substr(0, c.length);
    }
    utf8.remove_prefix(c.length);
  }
  return out;
}

}  // namespace

std::string TableCell(std::string_view utf8) { return Visible(utf8, /*doubleBackslash=*/false); }

std::string TsvField(std::string_view utf8) { return Visible(utf8, /*doubleBackslash=*/true); }

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  while (!utf8.empty()) {
    const CodePoint c = NextCodePoint(utf8);
    switch (c.value) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (IsControl(c.value) || c.value == kReplacementCharacter) {
          AppendHex(out, "\\u", c.value, 4);
        } else {
          out += utf8.substr(0, c.length);
        }
    }
    utf8.remove_prefix(c.length);
  }
  return out + "\"";
}

}  // namespace zerulin
