// Small readings of header text shared by the HTTP code.
#pragma once

#include <string_view>

namespace zerulin {

// ASCII letters compared without case; every other byte exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// `text` without the spaces and tabs at either end.
std::string_view TrimBlanks(std::string_view text);

}  // namespace zerulin
