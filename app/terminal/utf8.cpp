/*
 * Decodes UTF-8 by hand. NextCodePoint reads one code point, and UnfinishedTail finds a character
 * cut short at the end of a buffer. Both sort lead bytes the same way: 0xC2 to 0xDF start two
 * bytes, 0xE0 to 0xEF three, and 0xF0 to 0xF4 four.
 */
#include "app/terminal/utf8.h"

#include <algorithm>

namespace zerulin {

CodePoint NextCodePoint(std::string_view utf8) {
  constexpr CodePoint kBroken = {kReplacementCharacter, 1};
  // Reading utf8[0] needs a non-empty view.
  const auto lead = static_cast<unsigned char>(utf8[0]);
  if (lead < 0x80) return {lead, 1};
  if (lead < 0xC2 || lead > 0xF4) return kBroken;  // a continuation byte, or always overlong
  const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (utf8.size() < static_cast<size_t>(length)) return kBroken;
  // 0x7F >> length keeps the lead's payload bits. For lead 0xE9, the mask 0x0F leaves 9; then 0xA3
  // and 0x8E add 6 bits each, giving 0x98CE.
  char32_t value = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(utf8[i]);
    if ((next & 0xC0) != 0x80) return kBroken;
    value = (value << 6) | (next & 0x3F);
  }
  // Indexed by length, the smallest value each length may encode; anything below it is overlong.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return kBroken;
  }
  return {value, length};
}

std::size_t UnfinishedTail(std::string_view utf8) {
  for (std::size_t back = 1; back <= std::min<std::size_t>(3, utf8.size()); ++back) {
    const auto byte = static_cast<unsigned char>(utf8[utf8.size() - back]);
    // Trace "a\xE9\xA3": 0xA3 is a continuation, then lead 0xE9 needs 3 bytes where only 2 are
    // present, so 2 bytes wait.
    if ((byte & 0xC0) == 0x80) continue;       // a continuation byte: its lead is before
    if (byte < 0xC2 || byte > 0xF4) return 0;  // ASCII, or a byte that starts nothing
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    return length > back ? back : 0;
  }
  // Three trailing continuations, or a text of only continuations, leave nothing to wait for.
  return 0;
}

}  // namespace zerulin
