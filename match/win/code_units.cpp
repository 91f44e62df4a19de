/*
 * Converts between code page 936 bytes and UTF-16 units with the Windows converters, which are
 * used both ways. Each direction asks for the size first and then converts into a buffer of that
 * size, and any failure gives an empty result. UTF-8 reaches code page 936 by way of UTF-16.
 */
#include "match/code_units.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace zerulin {
namespace {

constexpr UINT kGbk = 936;

// Two passes through the platform converter: the size, then the conversion into a buffer of
// exactly that size; empty when either pass fails.
std::u16string ToUnits(UINT codePage, std::string_view bytes) {
  // The converters fail on a zero length, so empty input returns early.
  if (bytes.empty()) return {};
  const int length = static_cast<int>(bytes.size());
  // The byte length is passed explicitly, so no terminator is counted and zero bytes inside are
  // converted too.
  const int size = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
  if (size <= 0) return {};
  std::u16string units(static_cast<size_t>(size), u'\0');
  const int written = MultiByteToWideChar(codePage, 0, bytes.data(), length,
                                          reinterpret_cast<wchar_t*>(units.data()), size);
  if (written <= 0) return {};
  // The written count can be smaller than the first pass's size, so the buffer is trimmed to it.
  units.resize(static_cast<size_t>(written));
  return units;
}

std::string FromUnits(DWORD flags, std::u16string_view units) {
  if (units.empty()) return {};
  const auto* wide = reinterpret_cast<const wchar_t*>(units.data());
  const int length = static_cast<int>(units.size());
  const int size = WideCharToMultiByte(kGbk, flags, wide, length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string bytes(static_cast<size_t>(size), '\0');
  const int written =
      WideCharToMultiByte(kGbk, flags, wide, length, bytes.data(), size, nullptr, nullptr);
  if (written <= 0) return {};
  bytes.resize(static_cast<size_t>(written));
  return bytes;
}

}  // namespace

std::u16string GbkToUnits(std::string_view gbk) { return ToUnits(kGbk, gbk); }

std::string UnitsToGbk(std::u16string_view units, bool composeMarks) {
  // The units are cut at the first zero unit. composeMarks adds WC_COMPOSITECHECK, which turns a
  // base character and a combining mark into a precomposed character where one exists.
  return FromUnits(composeMarks ? WC_COMPOSITECHECK : 0, units.substr(0, units.find(u'\0')));
}

// The UTF-8 is decoded to UTF-16 first, and then encoded without the composite check.
std::string Utf8BytesToGbk(std::string_view utf8) { return FromUnits(0, ToUnits(CP_UTF8, utf8)); }

}  // namespace zerulin
