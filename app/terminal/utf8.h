// Walking UTF-8 one code point at a time, without a library.
#pragma once

#include <cstddef>
#include <string_view>

namespace zerulin {

// What a broken sequence stands for: one mark per byte that starts no valid character.
inline constexpr char32_t kReplacementCharacter = U'\xFFFD';

struct CodePoint {
  char32_t value;  // kReplacementCharacter for a broken byte
  int length;      // bytes taken from the text, 1 for a broken byte
};

// The character at the start of non-empty `utf8`. Overlong forms, surrogates and values past
// U+10FFFF are broken, one byte at a time:
//   NextCodePoint("\xE9\xA3\x8E") == {U'风', 3}, NextCodePoint("\xC0\x80") == {U+FFFD, 1}
CodePoint NextCodePoint(std::string_view utf8);

// How many bytes at the end of `utf8` begin a character whose other bytes have not come yet; 0
// when it ends with a whole character or a broken byte.
//   UnfinishedTail("a\xE9\xA3") == 2, UnfinishedTail("a\xE9\xA3\x8E") == 0
std::size_t UnfinishedTail(std::string_view utf8);

}  // namespace zerulin
