/*
 * Runs a pattern over a subject through the VBScript.RegExp automation object, then reads matches,
 * groups and their positions back, converting between the program's GBK text and the engine's
 * UTF-16. Run makes the object, sets its options and pattern, keeps the subject as a UTF-16 byte
 * array and executes it once; every read method then queries the match collection kept from that
 * run. Match and GroupText keep what they fetch in mutable members: the whole enumerated
 * collection or else the last single item, and the submatches of one match. MatchText and
 * SubMatchText hold the reading lock around those members. A position is found by searching the
 * subject's GBK text from the engine's FirstIndex.
 */
#include "match/win/vbscript_run.h"

#include <algorithm>

#include "match/codepage.h"
#include "text/find.h"

namespace zerulin {
namespace {

// A one-dimensional array of unsigned bytes holding `bytes`, as a variant.
void SetByteArray(const Bytes& bytes, VARIANT* value) {
  // The vector is zero-based with one element per byte, so a 6-byte subject of three UTF-16 units
  // gives elements 0 to 5.
  const std::string_view view = bytes.view();
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(view.size()));
  // When the array cannot be made, `value` is left as it was.
  if (array == nullptr) return;
  void* data = nullptr;
  if (SUCCEEDED(SafeArrayAccessData(array, &data))) {
    std::copy(view.begin(), view.end(), static_cast<char*>(data));
    SafeArrayUnaccessData(array);
  }
  V_VT(value) = VT_ARRAY | VT_UI1;
  V_ARRAY(value) = array;
}

}  // namespace

std::unique_ptr<VbscriptRun> VbscriptRun::Run(const Text& pattern, const Text& subject,
                                              bool ignoreCase, bool multiline, bool global) {
  CLSID regExp;
  IDispatch* engine = nullptr;
  // Either the lookup by name or the creation failing gives null, and no run object is made.
  if (FAILED(CLSIDFromProgID(L"VBScript.RegExp", &regExp)) ||
      FAILED(CoCreateInstance(regExp, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                              reinterpret_cast<void**>(&engine)))) {
    return nullptr;
  }
  std::unique_ptr<VbscriptRun> run(new VbscriptRun());
  // The run holds the engine from here on, before any property call, whatever those calls return.
  run->engine_.reset(engine);
  PutBoolean(engine, L"IgnoreCase", ignoreCase);
  PutBoolean(engine, L"Multiline", multiline);
  PutBoolean(engine, L"Singleline", true);  // no such property: "." never takes a line feed
  PutBoolean(engine, L"Global", global);
  Variant patternString;
  static_cast<VARIANT&>(patternString) = String(pattern);
  Invoke(engine, L"Pattern", DISPATCH_PROPERTYPUT, {patternString});

  // The subject stays on the run because Replace and PositionOf use it again after Execute.
  SetByteArray(GbkToUtf16(subject), &run->subjectUtf16_);
  // The automation layer reads the byte array as the string argument, two bytes a unit.
  run->matches_ = GetObject(engine, L"Execute", {ByReference(&run->subjectUtf16_)});
  return run;
}

Text VbscriptRun::Pattern() const {
  Variant pattern;
  // Read back from the engine's property, not kept from the text passed to Run.
  Invoke(engine_.get(), L"Pattern", DISPATCH_PROPERTYGET, {}, &pattern);
  return VariantToGbk(pattern);
}

Text VbscriptRun::Replace(const Text& replacement) const {
  Variant with;
  static_cast<VARIANT&>(with) = String(replacement);
  Variant result;
  // Runs over the same stored subject, with the IgnoreCase, Multiline and Global settings made in
  // Run.
  Invoke(engine_.get(), L"Replace", DISPATCH_METHOD, {ByReference(&subjectUtf16_), with}, &result);
  return VariantToGbk(result);
}

int VbscriptRun::MatchCount() const { return GetInteger(matches_.get(), L"Count"); }

IDispatch* VbscriptRun::Match(int index) const {
  // Enumeration is tried once: on failure the list is cleared but stays present, so later calls go
  // straight to Item. With five matches, index 3 reads element 2.
  if (!allMatches_) {
    allMatches_.emplace();
    if (!Enumerate(matches_.get(), &*allMatches_)) allMatches_->Clear();
  }
  if (allMatches_->size() > 0) {
    if (index < 1 || static_cast<size_t>(index) > allMatches_->size()) return nullptr;
    const VARIANT& match = (*allMatches_)[index - 1];
    return V_VT(&match) == VT_DISPATCH ? V_DISPATCH(&match) : nullptr;
  }
  // Without enumeration only the last item is kept, so reading matches 2, 3 and 2 again fetches
  // three times.
  if (lastIndex_ != index) {
    lastMatch_ = GetObject(matches_.get(), L"Item", {Number(index - 1)});
    lastIndex_ = index;
  }
  return lastMatch_.get();
}

Text VbscriptRun::GroupText(int index, int group) const {
  if (groupsIndex_ != index) {
    groups_ = GetObject(Match(index), L"SubMatches");
    groupValues_.Clear();
    // A collection that cannot enumerate is not asked again (Wine's SubMatches cannot).
    if (groups_ != nullptr && groupsEnumerate_) {
      groupsEnumerate_ = Enumerate(groups_.get(), &groupValues_);
    }
    groupsIndex_ = index;
  }
  // Once enumeration fails, groupsEnumerate_ stays false for the rest of the run and each group is
  // fetched through Item; group 1 is item 0.
  if (groupsEnumerate_) {
    if (group < 1 || static_cast<size_t>(group) > groupValues_.size()) return Text();
    return VariantToGbk(groupValues_[group - 1]);
  }
  Variant value;
  Invoke(groups_.get(), L"Item", DISPATCH_PROPERTYGET | DISPATCH_METHOD, {Number(group - 1)},
         &value);
  return VariantToGbk(value);
}

int VbscriptRun::PositionOf(const Text& sought, IDispatch* match) const {
  // The subject's GBK text is made once, at the first position asked for.
  if (!subjectText_) subjectText_ = Utf16ToGbk(VariantBytes(subjectUtf16_));
  const int found = FindText(*subjectText_, sought, GetInteger(match, L"FirstIndex"), false);
  // FindText's result is shifted down by one, so 1 becomes offset 0, and its -1 becomes -2.
  return found == -1 ? -2 : found - 1;
}

Text VbscriptRun::MatchText(int index, int* position) const {
  // Match and PositionOf fill the cached members, so the lock is held across both calls.
  std::lock_guard lock(reading_);
  IDispatch* match = Match(index);
  Variant value;
  Invoke(match, L"Value", DISPATCH_PROPERTYGET, {}, &value);
  const Text text = Utf16ToGbk(VariantBytes(value));
  if (position != nullptr) *position = PositionOf(text, match);
  return text;
}

Text VbscriptRun::SubMatchText(int index, int group, int* position) const {
  std::lock_guard lock(reading_);
  const Text text = GroupText(index, group);
  if (position != nullptr) *position = PositionOf(text, Match(index));
  return text;
}

int VbscriptRun::SubMatchCount() const {
  // The group count is read from the first match alone.
  const Dispatch groups =
      GetObject(GetObject(matches_.get(), L"Item", {Integer(0)}).get(), L"SubMatches");
  return GetInteger(groups.get(), L"Count");
}

}  // namespace zerulin
