// RegexObject on Windows: VBScript.RegExp through automation (vbscript_run.h). COM is
// initialised by each object on its own thread and uninitialised when it goes, so a query
// thread that never knew COM stays balanced.
#include "match/regex_object.h"

#include <objbase.h>

#include <utility>

#include "match/win/vbscript_run.h"
#include "text/quote_marker.h"
#include "text/replace.h"

namespace zerulin {

// What the last Create left behind; never changed afterwards, so copies share it.
struct RegexObject::State {
  std::unique_ptr<VbscriptRun> vbscript;  // null before Create, and when it cannot be made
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

RegexObject::RegexObject() : state_(std::make_shared<State>()) { InitialiseCom(); }

RegexObject::RegexObject(const RegexObject& other) : state_(other.state_) { InitialiseCom(); }

RegexObject& RegexObject::operator=(const RegexObject& other) = default;

RegexObject::~RegexObject() {
  state_.reset();
  UninitialiseCom();
}

bool RegexObject::Create(const Text& pattern, const Text& subject,
                         std::optional<bool> caseSensitive, std::optional<bool> multiline,
                         std::optional<bool> global, std::optional<bool> expandQuoteMarker) {
  const Text expanded = expandQuoteMarker.value_or(false)
                            ? ReplaceSubtext(pattern, kQuoteMarker, Text("\""), {}, {}, true)
                            : pattern;
  auto state = std::make_shared<State>();
  state->vbscript = VbscriptRun::Run(expanded, subject, !caseSensitive.value_or(false),
                                     multiline.value_or(true), global.value_or(true));
  state_ = std::move(state);
  return state_->vbscript != nullptr && state_->vbscript->Matched();
}

Text RegexObject::GetPattern() const {
  return state_->vbscript ? state_->vbscript->Pattern() : Text();
}

Text RegexObject::Replace(const Text& replacement) const {
  return state_->vbscript ? state_->vbscript->Replace(replacement) : Text();
}

int RegexObject::MatchCount() const {
  return state_->vbscript ? state_->vbscript->MatchCount() : 0;
}

Text RegexObject::MatchText(int index, int* position) const {
  if (!state_->vbscript) {
    if (position != nullptr) *position = -2;
    return Text();
  }
  return state_->vbscript->MatchText(index, position);
}

Text RegexObject::SubMatchText(int index, int group, int* position) const {
  if (!state_->vbscript) {
    if (position != nullptr) *position = -2;
    return Text();
  }
  return state_->vbscript->SubMatchText(index, group, position);
}

int RegexObject::SubMatchCount() const {
  return state_->vbscript ? state_->vbscript->SubMatchCount() : 0;
}

}  // namespace zerulin
