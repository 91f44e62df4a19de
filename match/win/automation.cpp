/*
 * Wraps the IDispatch calls made to VBScript.RegExp. A member is looked up by name and then
 * invoked, with arguments built as VARIANTs by small helpers. Results are read back as code page
 * 936 text, as raw bytes or as further objects, and collections are walked through their
 * enumerator. Ownership is held by Dispatch, which releases its interface, and by Variant and
 * Variants, which clear their values. Share adds the reference an object taken out of a variant
 * needs before the variant is cleared.
 */
#include "match/win/automation.h"

#include <algorithm>
#include <string>

#include "match/code_units.h"

namespace zerulin {
namespace {

// An empty variant of `type`, its value still to be set.
VARIANT OfType(VARTYPE type) {
  // VariantInit leaves it VT_EMPTY; only the type tag is set, and the caller fills the value.
  VARIANT variant;
  VariantInit(&variant);
  V_VT(&variant) = type;
  return variant;
}

}  // namespace

void Variants::Clear() {
  // Clearing frees any string or interface an item holds before the items are dropped.
  for (VARIANT& value : values_) VariantClear(&value);
  values_.clear();
}

Dispatch Share(IDispatch* object) {
  // The reference is added because the returned Dispatch releases one, and the variant the object
  // came from releases its own when cleared.
  if (object != nullptr) object->AddRef();
  return Dispatch(object);
}

BSTR GbkToBstr(const Text& text) {
  const std::u16string units = GbkToUnits(text.view());
  // The length is given explicitly, so zero units inside the text are kept; the caller owns the
  // string.
  return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(units.data()),
                           static_cast<UINT>(units.size()));
}

Text VariantToGbk(const VARIANT& value) {
  const auto fromBstr = [](BSTR units) {
    if (units == nullptr) return Text();
    return Text(UnitsToGbk(
        std::u16string_view(reinterpret_cast<const char16_t*>(units), SysStringLen(units)), false));
  };
  if (V_VT(&value) == VT_BSTR) return fromBstr(V_BSTR(&value));
  Variant string;
  // Non-strings are converted into a self-clearing Variant; a failed conversion gives empty text.
  if (FAILED(VariantChangeType(&string, const_cast<VARIANT*>(&value), 0, VT_BSTR))) return Text();
  return fromBstr(V_BSTR(&string));
}

Bytes VariantBytes(const VARIANT& value) {
  if (V_VT(&value) == VT_BSTR && V_BSTR(&value) != nullptr) {
    // SysStringByteLen counts bytes, so the result is the raw UTF-16 units, two bytes each.
    return Bytes(std::string(reinterpret_cast<const char*>(V_BSTR(&value)),
                             SysStringByteLen(V_BSTR(&value))));
  }
  if (V_VT(&value) == (VT_ARRAY | VT_UI1) && V_ARRAY(&value) != nullptr) {
    SAFEARRAY* array = V_ARRAY(&value);
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(array, &data))) return Bytes();
    // The length is the first dimension's element count, one byte each for VT_UI1.
    Bytes bytes(std::string(static_cast<const char*>(data), array->rgsabound[0].cElements));
    SafeArrayUnaccessData(array);
    return bytes;
  }
  return Bytes();
}

void Invoke(IDispatch* object, const wchar_t* member, WORD kind, std::vector<VARIANT> arguments,
            VARIANT* result) {
  if (object == nullptr) return;
  DISPID id = DISPID_UNKNOWN;
  auto* name = const_cast<LPOLESTR>(member);
  // A name that cannot be found leaves the result untouched.
  if (FAILED(object->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id))) return;
  // IDispatch expects arguments last first: {a, b} is passed as {b, a}.
  std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
  DISPID put = DISPID_PROPERTYPUT;
  // A property put must mark its single value with DISPID_PROPERTYPUT as a named argument.
  DISPPARAMS parameters{reversed.data(), kind == DISPATCH_PROPERTYPUT ? &put : nullptr,
                        static_cast<UINT>(reversed.size()), kind == DISPATCH_PROPERTYPUT ? 1u : 0u};
  // Receives a result no caller wants, so it is cleared rather than leaked.
  Variant ignored;
  object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &parameters,
                 result != nullptr ? result : &ignored, nullptr, nullptr);
}

VARIANT Boolean(bool value) {
  VARIANT boolean = OfType(VT_BOOL);
  V_BOOL(&boolean) = value ? VARIANT_TRUE : VARIANT_FALSE;
  return boolean;
}

VARIANT Number(double value) {
  VARIANT number = OfType(VT_R8);
  V_R8(&number) = value;
  return number;
}

VARIANT Integer(int value) {
  VARIANT integer = OfType(VT_I4);
  V_I4(&integer) = value;
  return integer;
}

VARIANT ByReference(VARIANT* value) {
  VARIANT reference = OfType(VT_VARIANT | VT_BYREF);
  V_VARIANTREF(&reference) = value;
  return reference;
}

VARIANT String(const Text& text) {
  VARIANT string = OfType(VT_BSTR);
  V_BSTR(&string) = GbkToBstr(text);
  return string;
}

Dispatch GetObject(IDispatch* object, const wchar_t* member, std::vector<VARIANT> arguments) {
  Variant result;
  Invoke(object, member, DISPATCH_PROPERTYGET | DISPATCH_METHOD, std::move(arguments), &result);
  // An empty result after a failed call, or any non-object, gives null.
  if (V_VT(&result) != VT_DISPATCH) return nullptr;
  return Share(V_DISPATCH(&result));
}

int GetInteger(IDispatch* object, const wchar_t* member) {
  Variant result;
  Invoke(object, member, DISPATCH_PROPERTYGET, {}, &result);
  Variant number;
  // Going through a double and casting truncates toward zero: 3.7 gives 3, -3.7 gives -3.
  if (FAILED(VariantChangeType(&number, &result, 0, VT_R8))) return 0;
  return static_cast<int>(V_R8(&number));
}

void PutBoolean(IDispatch* object, const wchar_t* member, bool value) {
  Invoke(object, member, DISPATCH_PROPERTYPUT, {Boolean(value)});
}

bool Enumerate(IDispatch* collection, Variants* items) {
  items->Clear();
  if (collection == nullptr) return false;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  Variant enumerator;
  if (FAILED(collection->Invoke(DISPID_NEWENUM, IID_NULL, LOCALE_USER_DEFAULT,
                                DISPATCH_PROPERTYGET | DISPATCH_METHOD, &none, &enumerator, nullptr,
                                nullptr)) ||
      (V_VT(&enumerator) != VT_UNKNOWN && V_VT(&enumerator) != VT_DISPATCH) ||
      V_UNKNOWN(&enumerator) == nullptr) {
    return false;
  }
  IEnumVARIANT* walk = nullptr;
  if (FAILED(V_UNKNOWN(&enumerator)
                 ->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&walk)))) {
    return false;
  }
  // Items are fetched 256 per call to Next.
  constexpr ULONG kAtOnce = 256;
  std::vector<VARIANT>& values = items->values();
  HRESULT more = S_OK;
  while (more == S_OK) {
    const size_t had = values.size();
    // New slots are initialised before Next fills them, then trimmed to the count it fetched.
    // S_FALSE, meaning fewer remained than asked, ends the loop as a success; a failure drops the
    // batch and makes the result false.
    values.resize(had + kAtOnce);
    std::for_each(values.begin() + had, values.end(), [](VARIANT& v) { VariantInit(&v); });
    ULONG fetched = 0;
    more = walk->Next(kAtOnce, values.data() + had, &fetched);
    values.resize(had + (SUCCEEDED(more) ? fetched : 0));
  }
  // The enumerator is released here; the enumerator variant clears itself.
  walk->Release();
  return SUCCEEDED(more);
}

}  // namespace zerulin
