/*
 * Converts between the program's code page 936 strings and the UTF-16 the wide functions take.
 */
#include "app/win32/wide_text.h"

#include "match/code_units.h"

namespace zerulin {

std::wstring WideText(std::string_view text) {
  const std::u16string units = GbkToUnits(text);
  return std::wstring(units.begin(), units.end());
}

Text GbkText(std::wstring_view wide) {
  return Text(UnitsToGbk(std::u16string(wide.begin(), wide.end()), /*composeMarks=*/false));
}

}  // namespace zerulin
