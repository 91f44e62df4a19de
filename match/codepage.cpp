#include "match/codepage.h"

#include <string>
#include <string_view>

#include "match/code_units.h"
#include "match/utf16_to_utf8.h"

namespace zerulin {
namespace {

// The UTF-16LE image of `units`, low byte first, with `terminator` zero bytes after it.
Bytes ImageOf(std::u16string_view units, size_t terminator) {
  std::string image(units.size() * 2 + terminator, '\0');
  for (size_t k = 0; k < units.size(); ++k) {
    image[2 * k] = static_cast<char>(units[k] & 0xFF);
    image[2 * k + 1] = static_cast<char>(units[k] >> 8);
  }
  return Bytes(std::move(image));
}

}  // namespace

Text Utf8ToGbk(const Bytes& utf8) {
  // A zero byte ends the text anyway, and nothing before it depends on what follows it.
  std::string_view page = utf8.view();
  return Text(Utf8BytesToGbk(page.substr(0, page.find('\0'))));
}

Bytes GbkToUtf16(const Text& text) { return ImageOf(GbkToUnits(text.view()), 2); }

Bytes GbkToUtf16Opt(const Text& text, std::optional<bool> dropTerminator) {
  if (text.empty()) return Bytes();
  return ImageOf(GbkToUnits(text.view()), dropTerminator.value_or(false) ? 0 : 2);
}

Text Utf16ToGbk(const Bytes& utf16) {
  std::string_view image = utf16.view();
  std::u16string units(image.size() / 2, u'\0');
  for (size_t k = 0; k < units.size(); ++k) {
    units[k] = static_cast<char16_t>(static_cast<unsigned char>(image[2 * k]) |
                                     static_cast<unsigned char>(image[2 * k + 1]) << 8);
  }
  return Text(UnitsToGbk(units, true));
}

std::string GbkToUtf8(const Text& text) { return Utf16ToUtf8(GbkToUnits(text.view())); }

}  // namespace zerulin
