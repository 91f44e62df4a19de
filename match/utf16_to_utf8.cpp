/*
 * Turns UTF-16 code units into UTF-8 by hand: pairs of surrogates are joined into one code point,
 * lone ones become U+FFFD, and each code point is written as one to four bytes.
 */
#include "match/utf16_to_utf8.h"

namespace zerulin {
namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The length follows the code point's range: below 0x80 one byte, below 0x800 two, below 0x10000
// three, else four; U+FFFD gives EF BF BD.
void AppendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | c >> 6));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | c >> 12));
    out->push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | c >> 18));
    out->push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

std::string Utf16ToUtf8(std::u16string_view units) {
  std::string utf8;
  utf8.reserve(units.size() * 3);  // a unit never takes more than three bytes
  for (size_t at = 0; at < units.size(); ++at) {
    char16_t unit = units[at];
    if (IsHighSurrogate(unit) && at + 1 < units.size() && IsLowSurrogate(units[at + 1])) {
      // Joins a pair and steps past its low half: D83D DE00 gives 0x10000 + (0x3D << 10 | 0x200) =
      // 0x1F600.
      AppendUtf8(0x10000 + ((unit - 0xD800) << 10 | (units[++at] - 0xDC00)), &utf8);
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      AppendUtf8(0xFFFD, &utf8);
    } else {
      AppendUtf8(unit, &utf8);
    }
  }
  return utf8;
}

}  // namespace zerulin
