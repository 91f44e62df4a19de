// The few automation (COM IDispatch) calls RegexObject makes, and the conversions of its
// arguments and results: texts go through code page 936, whatever the system's code page.
#pragma once

#include <ole2.h>
#include <oleauto.h>
#include <windows.h>

#include <memory>
#include <vector>

#include "text/bytes.h"
#include "text/text.h"

namespace zerulin {

// A VARIANT that clears itself.
struct Variant : VARIANT {
  Variant() { VariantInit(this); }
  ~Variant() { VariantClear(this); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
};

// VARIANTs that clear themselves.
class Variants {
 public:
  Variants() = default;
  ~Variants() { Clear(); }
  Variants(const Variants&) = delete;
  Variants& operator=(const Variants&) = delete;
  void Clear();
  size_t size() const { return values_.size(); }
  const VARIANT& operator[](size_t at) const { return values_[at]; }
  std::vector<VARIANT>& values() { return values_; }

 private:
  std::vector<VARIANT> values_;
};

struct Release {
  void operator()(IDispatch* object) const { object->Release(); }
};
using Dispatch = std::unique_ptr<IDispatch, Release>;

// A second reference to `object`.
Dispatch Share(IDispatch* object);

// `text` as an automation string.
BSTR GbkToBstr(const Text& text);

// A variant's string value in code page 936, up to its first zero unit, without composing
// marks; empty when it is not convertible to a string.
Text VariantToGbk(const VARIANT& value);

// The bytes of a string variant (its code units, no terminator) or of a byte array; empty
// for anything else.
Bytes VariantBytes(const VARIANT& value);

// Looks `member` up by name in the user's default locale and invokes it as `kind`
// (DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT or DISPATCH_METHOD) with `arguments` in their
// natural order. The result stays empty when anything fails.
void Invoke(IDispatch* object, const wchar_t* member, WORD kind, std::vector<VARIANT> arguments,
            VARIANT* result = nullptr);

VARIANT Boolean(bool value);
VARIANT Number(double value);
VARIANT Integer(int value);
// A borrowed view of `value`, for passing it as an argument without a copy.
VARIANT ByReference(VARIANT* value);
// `text` as a string variant; clear it after use.
VARIANT String(const Text& text);

// The object a property read or method call gives; null when it gives none.
Dispatch GetObject(IDispatch* object, const wchar_t* member, std::vector<VARIANT> arguments = {});

// A number property truncated toward zero; 0 when it cannot be read.
int GetInteger(IDispatch* object, const wchar_t* member);

void PutBoolean(IDispatch* object, const wchar_t* member, bool value);

// Every item of a collection, in order, through its enumerator (what For Each walks): one
// call for the enumerator, and the items fetched many at a time. False when the collection
// offers no enumerator.
bool Enumerate(IDispatch* collection, Variants* items);

}  // namespace zerulin
