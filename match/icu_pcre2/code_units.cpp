// The conversions by ICU's converters. One converter of each kind is kept per thread, since
// opening one costs far more than converting a table cell.
#include "match/code_units.h"

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

namespace zerulin {
namespace {

struct ConverterClose {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterClose>;

ConverterPtr Open(const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  ConverterPtr converter(ucnv_open(name, &status));
  if (U_FAILURE(status)) return nullptr;
  // Look-alikes for characters the code page lacks (superscript two as "2"), as Windows' own
  // converter gives them; but see WithoutControlFallbacks.
  ucnv_setFallback(converter.get(), true);
  return converter;
}

UConverter* ThreadGbk() {
  thread_local ConverterPtr converter = Open("windows-936");
  if (converter) ucnv_reset(converter.get());
  return converter.get();
}

UConverter* ThreadUtf8() {
  thread_local ConverterPtr converter = Open("UTF-8");
  if (converter) ucnv_reset(converter.get());
  return converter.get();
}

// Runs `convert(out, room, status)` into a string of `size` units, and once more into one of the
// length it asks for should that be too small; empty when the conversion fails.
template <typename String, typename Convert>
String ConvertInto(size_t size, Convert convert) {
  String out(size, 0);
  for (;;) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = convert(out.data(), static_cast<int32_t>(out.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.assign(static_cast<size_t>(length), 0);
      continue;
    }
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<size_t>(length));
    return out;
  }
}

// A character that the composite check tries to fold into the character before it.
bool IsCombiningMark(UChar32 c) {
  return u_getCombiningClass(c) != 0 || u_charType(c) == U_NON_SPACING_MARK;
}

bool HasCombiningMark(std::u16string_view units) {
  for (size_t at = 0; at < units.size();) {
    UChar32 c;
    U16_NEXT(units.data(), at, units.size(), c);
    if (c >= 0x300 && IsCombiningMark(c)) return true;
  }
  return false;
}

// Replaces each base character followed by a combining mark with the precomposed character
// where Unicode has one; repeated marks fold one after another (a, diaeresis, macron -> U+01DF).
std::u16string ComposeMarks(std::u16string_view units) {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
  if (U_FAILURE(status)) return std::u16string(units);
  std::u16string composed;
  composed.reserve(units.size());
  for (size_t at = 0; at < units.size();) {
    UChar32 c;
    U16_NEXT(units.data(), at, units.size(), c);
    if (!composed.empty() && IsCombiningMark(c)) {
      size_t baseAt = composed.size();
      UChar32 base;
      U16_PREV(composed.data(), 0, baseAt, base);
      UChar32 pair = unorm2_composePair(nfc, base, c);
      if (pair >= 0) {
        composed.resize(baseAt);
        c = pair;
      }
    }
    char16_t out[2];
    size_t length = 0;
    U16_APPEND_UNSAFE(out, length, c);
    composed.append(out, length);
  }
  return composed;
}

// "windows-936" falls back from the half-width arrows and shapes U+FFE8 to U+FFEE to control
// bytes (U+FFE9 to ESC), which would reach a list or a terminal as controls. They become "?",
// as Windows' converter makes them.
constexpr char16_t kFirstControlFallback = 0xFFE8;
constexpr char16_t kLastControlFallback = 0xFFEE;

bool IsControlFallback(char16_t unit) {
  return unit >= kFirstControlFallback && unit <= kLastControlFallback;
}

// `units`, or in `copy` the units with each control fallback replaced by "?".
std::u16string_view WithoutControlFallbacks(std::u16string_view units, std::u16string* copy) {
  if (std::none_of(units.begin(), units.end(), IsControlFallback)) return units;
  copy->assign(units);
  std::replace_if(copy->begin(), copy->end(), IsControlFallback, u'?');
  return *copy;
}

// The same over UTF-8, where those characters are EF BF A8 to EF BF AE.
std::string_view WithoutControlFallbacks(std::string_view utf8, std::string* copy) {
  constexpr std::string_view kLead = "\xEF\xBF";
  auto next = [&](size_t from) {
    for (size_t at = utf8.find(kLead, from); at != std::string_view::npos;
         at = utf8.find(kLead, at + 1)) {
      if (at + 2 < utf8.size() && static_cast<unsigned char>(utf8[at + 2]) >= 0xA8 &&
          static_cast<unsigned char>(utf8[at + 2]) <= 0xAE) {
        return at;
      }
    }
    return std::string_view::npos;
  };
  size_t at = next(0);
  if (at == std::string_view::npos) return utf8;
  copy->clear();
  size_t copied = 0;
  for (; at != std::string_view::npos; at = next(copied)) {
    copy->append(utf8.substr(copied, at - copied));
    copy->push_back('?');
    copied = at + 3;
  }
  copy->append(utf8.substr(copied));
  return *copy;
}

}  // namespace

std::u16string GbkToUnits(std::string_view gbk) {
  UConverter* converter = ThreadGbk();
  if (converter == nullptr || gbk.empty()) return {};
  // One byte never gives more than one unit.
  return ConvertInto<std::u16string>(
      gbk.size(), [&](char16_t* out, int32_t room, UErrorCode* status) {
        return ucnv_toUChars(converter, out, room, gbk.data(), static_cast<int32_t>(gbk.size()),
                             status);
      });
}

std::string UnitsToGbk(std::u16string_view units, bool composeMarks) {
  units = units.substr(0, units.find(u'\0'));
  std::u16string composed;
  if (composeMarks && HasCombiningMark(units)) {
    composed = ComposeMarks(units);
    units = composed;
  }
  std::u16string replaced;
  units = WithoutControlFallbacks(units, &replaced);
  UConverter* converter = ThreadGbk();
  if (converter == nullptr || units.empty()) return {};
  // Code page 936 spends at most two bytes on a unit, replacement included.
  return ConvertInto<std::string>(
      units.size() * 2, [&](char* out, int32_t room, UErrorCode* status) {
        return ucnv_fromUChars(converter, out, room, units.data(),
                               static_cast<int32_t>(units.size()), status);
      });
}

std::string Utf8BytesToGbk(std::string_view utf8) {
  UConverter* fromUtf8 = ThreadUtf8();
  UConverter* toGbk = ThreadGbk();
  if (fromUtf8 == nullptr || toGbk == nullptr || utf8.empty()) return {};
  std::string replaced;
  utf8 = WithoutControlFallbacks(utf8, &replaced);
  // Straight from UTF-8 to code page 936 through a small pivot, so no UTF-16 copy of a large
  // page is ever held. Three UTF-8 bytes become two here, so the input's size is usually enough.
  std::string gbk(utf8.size() + 16, '\0');
  size_t written = 0;
  const char* source = utf8.data();
  UChar pivot[4096];
  UChar* pivotSource = pivot;
  UChar* pivotTarget = pivot;
  bool reset = true;
  for (;;) {
    char* target = gbk.data() + written;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_convertEx(toGbk, fromUtf8, &target, gbk.data() + gbk.size(), &source,
                   utf8.data() + utf8.size(), pivot, &pivotSource, &pivotTarget,
                   pivot + std::size(pivot), reset, true, &status);
    written = static_cast<size_t>(target - gbk.data());
    reset = false;
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      gbk.resize(gbk.size() * 2);
      continue;
    }
    if (U_FAILURE(status)) return {};
    gbk.resize(written);
    return gbk;
  }
}

}  // namespace zerulin
