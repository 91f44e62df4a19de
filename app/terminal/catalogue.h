// The terminal program's own messages in the user's language: Simplified Chinese for a user of
// Chinese, English otherwise. The messages are written in English in the program and looked up
// in the catalogue compiled from po/zh_CN.po; the service's own messages stay as they are.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace zerulin {

// Picks the catalogue of the user's language: on Linux by LC_ALL, LC_MESSAGES and LANG, on
// Windows by the user's interface language. Until it is called, every message is English.
void UseUserLanguage();

// `english`, a message of the program, in the language picked; itself when the catalogue has
// none for it. The text lives as long as the program.
const char* Translate(const char* english);

// `text` with each {1} to {9} replaced by that value; a number without a value stays as it is.
//   Fill("{2} of {1}", {"a", "b"}) == "b of a"
inline std::string Fill(std::string_view text, std::initializer_list<std::string_view> values) {
  std::string filled;
  for (size_t at = 0; at < text.size(); ++at) {
    const size_t number = at + 2 < text.size() && text[at] == '{' && text[at + 2] == '}'
                              ? static_cast<size_t>(text[at + 1] - '1')
                              : values.size();
    if (number < values.size()) {
      filled += values.begin()[number];
      at += 2;
    } else {
      filled += text[at];
    }
  }
  return filled;
}

}  // namespace zerulin
