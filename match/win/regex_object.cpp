// RegexObject on Windows: VBScript.RegExp through automation (vbscript_run.h), or, where it
// cannot be made, the built-in stand-in engine (stand_in_engine.h) read back like the Linux
// engine's matches. COM is initialised by each object on its own thread and uninitialised when
// it goes, so a query thread that never knew COM stays balanced.
#include "match/regex_object.h"

#include <objbase.h>

#include <utility>

#include "match/code_units.h"
#include "match/offset_run.h"
#include "match/win/stand_in_engine.h"
#include "match/win/vbscript_run.h"
#include "text/quote_marker.h"
#include "text/replace.h"

namespace zerulin {

// What the last Create left behind; never changed afterwards, so copies share it. At most one
// engine ran: VBScript.RegExp when it could be made, else the stand-in.
struct RegexObject::State {
  std::unique_ptr<VbscriptRun> vbscript;
  std::unique_ptr<OffsetRun> standIn;
  bool engineFound = true;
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
  const StandInOptions options{.ignoreCase = !caseSensitive.value_or(false),
                               .multiline = multiline.value_or(true),
                               .global = global.value_or(true)};
  Text expanded = expandQuoteMarker.value_or(false)
                      ? ReplaceSubtext(pattern, kQuoteMarker, Text("\""), {}, {}, true)
                      : pattern;
  auto state = std::make_shared<State>();
  state->vbscript =
      VbscriptRun::Run(expanded, subject, options.ignoreCase, options.multiline, options.global);
  if (!state->vbscript && StandInEngineAvailable()) {
    std::u16string units = GbkToUnits(subject.view());
    std::optional<MatchList> matches = StandInMatches(GbkToUnits(expanded.view()), units, options);
    state->standIn =
        std::make_unique<OffsetRun>(std::move(expanded), std::move(units), std::move(matches));
  }
  state->engineFound = state->vbscript || state->standIn;
  state_ = std::move(state);
  return state_->vbscript ? state_->vbscript->Matched()
                          : state_->standIn && state_->standIn->Matched();
}

bool RegexObject::EngineFound() const { return state_->engineFound; }

Text RegexObject::GetPattern() const {
  if (state_->vbscript) return state_->vbscript->Pattern();
  return state_->standIn ? state_->standIn->Pattern() : Text();
}

Text RegexObject::Replace(const Text& replacement) const {
  if (state_->vbscript) return state_->vbscript->Replace(replacement);
  return state_->standIn ? state_->standIn->Replace(replacement) : Text();
}

int RegexObject::MatchCount() const {
  if (state_->vbscript) return state_->vbscript->MatchCount();
  return state_->standIn ? state_->standIn->MatchCount() : 0;
}

Text RegexObject::MatchText(int index, int* position) const {
  if (state_->vbscript) return state_->vbscript->MatchText(index, position);
  if (state_->standIn) return state_->standIn->MatchText(index, position);
  if (position != nullptr) *position = -2;
  return Text();
}

Text RegexObject::SubMatchText(int index, int group, int* position) const {
  if (state_->vbscript) return state_->vbscript->SubMatchText(index, group, position);
  if (state_->standIn) return state_->standIn->SubMatchText(index, group, position);
  if (position != nullptr) *position = -2;
  return Text();
}

int RegexObject::SubMatchCount() const {
  if (state_->vbscript) return state_->vbscript->SubMatchCount();
  return state_->standIn ? state_->standIn->SubMatchCount() : 0;
}

}  // namespace zerulin
