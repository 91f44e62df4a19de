// RegexObject over PCRE2: the pattern read in the original engine's dialect, the matches read
// back from where PCRE2 found them.
#include "match/regex_object.h"

#include <string>

#include "match/code_units.h"
#include "match/icu_pcre2/pattern_engine.h"
#include "match/offset_run.h"
#include "text/quote_marker.h"
#include "text/replace.h"

namespace zerulin {

// State is an OffsetRun under RegexObject's private name, taking over its constructor, so the
// shared pointer declared in the header holds exactly what one Create leaves behind.
struct RegexObject::State : OffsetRun {
  using OffsetRun::OffsetRun;
};

// A fresh object holds an empty pattern, an empty subject and no match list, so every reader
// answers before any Create: empty texts, zero counts.
RegexObject::RegexObject() : state_(std::make_shared<State>(Text(), u"", std::nullopt)) {}
RegexObject::RegexObject(const RegexObject& other) = default;
RegexObject& RegexObject::operator=(const RegexObject& other) = default;
RegexObject::~RegexObject() = default;

bool RegexObject::Create(const Text& pattern, const Text& subject,
                         std::optional<bool> caseSensitive, std::optional<bool> multiline,
                         std::optional<bool> global, std::optional<bool> expandQuoteMarker) {
  // Each absent option falls to its default: no caseSensitive means ignoreCase is true, while
  // multiline and global are both on.
  MatchOptions options{.ignoreCase = !caseSensitive.value_or(false),
                       .multiline = multiline.value_or(true),
                       .global = global.value_or(true)};
  Text expanded = expandQuoteMarker.value_or(false)
                      ? ReplaceSubtext(pattern, kQuoteMarker, Text("\""), {}, {}, true)
                      : pattern;
  std::u16string units = GbkToUnits(subject.view());
  std::optional<MatchList> matches;
  // Compile gives null for a pattern outside the dialect, and FindAll gives nothing when it gives
  // up; in both cases matches stays absent, so Create returns false.
  if (const auto engine = CompiledPattern::Compile(GbkToUnits(expanded.view()), options)) {
    matches = engine->FindAll(units);
  }
  // A new State replaces the old one instead of changing it, so copies made before this Create
  // keep reading their own results.
  state_ = std::make_shared<State>(std::move(expanded), std::move(units), std::move(matches));
  return state_->Matched();
}

// The engine is part of the program, so there is always one.
bool RegexObject::EngineFound() const { return true; }

Text RegexObject::GetPattern() const { return state_->Pattern(); }

Text RegexObject::Replace(const Text& replacement) const { return state_->Replace(replacement); }

int RegexObject::MatchCount() const { return state_->MatchCount(); }

Text RegexObject::MatchText(int index, int* position) const {
  return state_->MatchText(index, position);
}

Text RegexObject::SubMatchText(int index, int group, int* position) const {
  return state_->SubMatchText(index, group, position);
}

int RegexObject::SubMatchCount() const { return state_->SubMatchCount(); }

}  // namespace zerulin
