// RegexObject over the VBScript.RegExp automation object, called by member name through
// IDispatch. COM is initialised by each object on its own thread and uninitialised when it
// goes, so a query thread that never knew COM stays balanced.
#include "match/regex_object.h"

#include <ole2.h>
#include <oleauto.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "match/code_units.h"
#include "match/codepage.h"
#include "text/bytes.h"
#include "text/find.h"
#include "text/quote_marker.h"
#include "text/replace.h"

namespace zerulin {
namespace {

// A VARIANT that clears itself.
struct Variant : VARIANT {
  Variant() { VariantInit(this); }
  ~Variant() { VariantClear(this); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
};

struct Release {
  void operator()(IDispatch* object) const { object->Release(); }
};
using Dispatch = std::unique_ptr<IDispatch, Release>;

// `text` as an automation string, read as code page 936 whatever the system's own code page.
BSTR GbkToBstr(const Text& text) {
  const std::u16string units = GbkToUnits(text.view());
  return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(units.data()),
                           static_cast<UINT>(units.size()));
}

// A variant's string value in code page 936, up to its first zero unit, without composing
// marks; empty when it is not convertible to a string.
Text VariantToGbk(const VARIANT& value) {
  Variant string;
  if (FAILED(VariantChangeType(&string, const_cast<VARIANT*>(&value), 0, VT_BSTR))) return Text();
  const BSTR units = V_BSTR(&string);
  if (units == nullptr) return Text();
  return Text(UnitsToGbk(
      std::u16string_view(reinterpret_cast<const char16_t*>(units), SysStringLen(units)), false));
}

// The bytes of a string variant (its code units, no terminator) or of a byte array; empty
// for anything else.
Bytes VariantBytes(const VARIANT& value) {
  if (V_VT(&value) == VT_BSTR && V_BSTR(&value) != nullptr) {
    return Bytes(std::string(reinterpret_cast<const char*>(V_BSTR(&value)),
                             SysStringByteLen(V_BSTR(&value))));
  }
  if (V_VT(&value) == (VT_ARRAY | VT_UI1) && V_ARRAY(&value) != nullptr) {
    SAFEARRAY* array = V_ARRAY(&value);
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(array, &data))) return Bytes();
    Bytes bytes(std::string(static_cast<const char*>(data), array->rgsabound[0].cElements));
    SafeArrayUnaccessData(array);
    return bytes;
  }
  return Bytes();
}

// A one-dimensional array of unsigned bytes holding `bytes`, as a variant.
void SetByteArray(const Bytes& bytes, VARIANT* value) {
  const std::string_view view = bytes.view();
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(view.size()));
  if (array == nullptr) return;
  void* data = nullptr;
  if (SUCCEEDED(SafeArrayAccessData(array, &data))) {
    std::copy(view.begin(), view.end(), static_cast<char*>(data));
    SafeArrayUnaccessData(array);
  }
  V_VT(value) = VT_ARRAY | VT_UI1;
  V_ARRAY(value) = array;
}

// Looks `member` up by name in the user's default locale and invokes it as `kind`
// (DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT or DISPATCH_METHOD) with `arguments` in their
// natural order. The result stays empty when anything fails.
void Invoke(IDispatch* object, const wchar_t* member, WORD kind, std::vector<VARIANT> arguments,
            VARIANT* result = nullptr) {
  if (object == nullptr) return;
  DISPID id = DISPID_UNKNOWN;
  auto* name = const_cast<LPOLESTR>(member);
  if (FAILED(object->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id))) return;
  std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS parameters{reversed.data(), kind == DISPATCH_PROPERTYPUT ? &put : nullptr,
                        static_cast<UINT>(reversed.size()), kind == DISPATCH_PROPERTYPUT ? 1u : 0u};
  Variant ignored;
  object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &parameters,
                 result != nullptr ? result : &ignored, nullptr, nullptr);
}

// An empty variant of `type`, its value still to be set.
VARIANT OfType(VARTYPE type) {
  VARIANT variant;
  VariantInit(&variant);
  V_VT(&variant) = type;
  return variant;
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

// A borrowed view of `value`, for passing it as an argument without a copy.
VARIANT ByReference(VARIANT* value) {
  VARIANT reference = OfType(VT_VARIANT | VT_BYREF);
  V_VARIANTREF(&reference) = value;
  return reference;
}

Dispatch GetObject(IDispatch* object, const wchar_t* member, std::vector<VARIANT> arguments = {}) {
  Variant result;
  Invoke(object, member, DISPATCH_PROPERTYGET | DISPATCH_METHOD, std::move(arguments), &result);
  if (V_VT(&result) != VT_DISPATCH || V_DISPATCH(&result) == nullptr) return nullptr;
  IDispatch* found = V_DISPATCH(&result);
  found->AddRef();
  return Dispatch(found);
}

// A number property truncated toward zero; 0 when it cannot be read.
int GetInteger(IDispatch* object, const wchar_t* member) {
  Variant result;
  Invoke(object, member, DISPATCH_PROPERTYGET, {}, &result);
  Variant number;
  if (FAILED(VariantChangeType(&number, &result, 0, VT_R8))) return 0;
  return static_cast<int>(V_R8(&number));
}

void PutBoolean(IDispatch* object, const wchar_t* member, bool value) {
  Invoke(object, member, DISPATCH_PROPERTYPUT, {Boolean(value)});
}

}  // namespace

struct RegexObject::State {
  Dispatch engine;
  Dispatch matches;
  // Automation calls take their arguments by pointer, though they leave them unchanged.
  mutable Variant subjectUtf16;

  // The 0-based byte offset of `sought` in the subject, searched from the "FirstIndex" of
  // `match`; -2 when not found.
  int PositionOf(const Text& sought, IDispatch* match) const {
    const Text subject = Utf16ToGbk(VariantBytes(subjectUtf16));
    const int found = FindText(subject, sought, GetInteger(match, L"FirstIndex"), false);
    return found == -1 ? -2 : found - 1;
  }
};

namespace {

// COM's initialisations of this thread that objects made and have yet to undo. Only one that
// succeeded (S_OK, or S_FALSE when COM was already there) may be undone, and the thread's
// count is all that matters, not which object made which.
thread_local int comInitialisations = 0;

void InitialiseCom() {
  if (SUCCEEDED(CoInitialize(nullptr))) ++comInitialisations;
}

void UninitialiseCom() {
  if (comInitialisations == 0) return;
  --comInitialisations;
  CoUninitialize();
}

}  // namespace

RegexObject::RegexObject() {
  auto state = std::make_shared<State>();
  V_VT(&state->subjectUtf16) = VT_I4;  // the number 0 until the first Create
  state_ = std::move(state);
  InitialiseCom();
}

RegexObject::RegexObject(const RegexObject& other) : state_(other.state_) { InitialiseCom(); }

RegexObject& RegexObject::operator=(const RegexObject& other) = default;

RegexObject::~RegexObject() {
  state_.reset();
  UninitialiseCom();
}

bool RegexObject::Create(const Text& pattern, const Text& subject,
                         std::optional<bool> caseSensitive, std::optional<bool> multiline,
                         std::optional<bool> global, std::optional<bool> expandQuoteMarker) {
  const bool ignoreCase = !caseSensitive.value_or(false);
  const bool lineAnchors = multiline.value_or(true);
  const bool allMatches = global.value_or(true);
  auto state = std::make_shared<State>();

  CLSID regExp;
  IDispatch* engine = nullptr;
  if (SUCCEEDED(CLSIDFromProgID(L"VBScript.RegExp", &regExp)) &&
      SUCCEEDED(CoCreateInstance(regExp, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                 reinterpret_cast<void**>(&engine)))) {
    state->engine.reset(engine);
  }
  IDispatch* object = state->engine.get();
  PutBoolean(object, L"IgnoreCase", ignoreCase);
  PutBoolean(object, L"Multiline", lineAnchors);
  PutBoolean(object, L"Singleline", true);  // no such property: "." never takes a line feed
  PutBoolean(object, L"Global", allMatches);

  const Text expanded = expandQuoteMarker.value_or(false)
                            ? ReplaceSubtext(pattern, kQuoteMarker, Text("\""), {}, {}, true)
                            : pattern;
  VARIANT patternString;
  VariantInit(&patternString);
  V_VT(&patternString) = VT_BSTR;
  V_BSTR(&patternString) = GbkToBstr(expanded);
  Invoke(object, L"Pattern", DISPATCH_PROPERTYPUT, {patternString});
  VariantClear(&patternString);

  SetByteArray(GbkToUtf16(subject), &state->subjectUtf16);
  // The automation layer reads the byte array as the string argument, two bytes a unit.
  state->matches = GetObject(object, L"Execute", {ByReference(&state->subjectUtf16)});

  state_ = std::move(state);
  return state_->matches != nullptr;
}

Text RegexObject::GetPattern() const {
  if (state_->engine == nullptr) return Text();
  Variant pattern;
  Invoke(state_->engine.get(), L"Pattern", DISPATCH_PROPERTYGET, {}, &pattern);
  return VariantToGbk(pattern);
}

Text RegexObject::Replace(const Text& replacement) const {
  VARIANT with;
  VariantInit(&with);
  V_VT(&with) = VT_BSTR;
  V_BSTR(&with) = GbkToBstr(replacement);
  Variant result;
  Invoke(state_->engine.get(), L"Replace", DISPATCH_METHOD,
         {ByReference(&state_->subjectUtf16), with}, &result);
  VariantClear(&with);
  return VariantToGbk(result);
}

int RegexObject::MatchCount() const { return GetInteger(state_->matches.get(), L"Count"); }

Text RegexObject::MatchText(int index, int* position) const {
  const Dispatch match = GetObject(state_->matches.get(), L"Item", {Number(index - 1)});
  Variant value;
  Invoke(match.get(), L"Value", DISPATCH_PROPERTYGET, {}, &value);
  const Text text = Utf16ToGbk(VariantBytes(value));
  if (position != nullptr) *position = state_->PositionOf(text, match.get());
  return text;
}

Text RegexObject::SubMatchText(int index, int group, int* position) const {
  const Dispatch match = GetObject(state_->matches.get(), L"Item", {Number(index - 1)});
  const Dispatch groups = GetObject(match.get(), L"SubMatches");
  Variant value;
  Invoke(groups.get(), L"Item", DISPATCH_PROPERTYGET | DISPATCH_METHOD, {Number(group - 1)},
         &value);
  const Text text = VariantToGbk(value);
  if (position != nullptr) *position = state_->PositionOf(text, match.get());
  return text;
}

int RegexObject::SubMatchCount() const {
  const Dispatch groups =
      GetObject(GetObject(state_->matches.get(), L"Item", {Integer(0)}).get(), L"SubMatches");
  return GetInteger(groups.get(), L"Count");
}

}  // namespace zerulin
