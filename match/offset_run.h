// OffsetRun: what one Create of RegexObject leaves behind when its engine reports where the
// matches lie (PCRE2 on Linux, the stand-in engine on Windows), read back as code page 936.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "match/match_list.h"
#include "text/text.h"

namespace zerulin {

// Reads back as RegexObject's operations of the same names do; never changed after it is
// made, so that copies of an object may share it.
class OffsetRun {
 public:
  // `pattern` as the engine was given it; `subject` in UTF-16 units; no `matches` when the
  // engine refused the pattern or gave up.
  OffsetRun(Text pattern, std::u16string subject, std::optional<MatchList> matches)
      : pattern_(std::move(pattern)), subject_(std::move(subject)), matches_(std::move(matches)) {}

  bool Matched() const { return matches_.has_value(); }
  const Text& Pattern() const { return pattern_; }
  // The subject with each match replaced in ECMAScript's replacement syntax: $$, $&, $`, $'
  // and $1 to $99 (two digits when that group exists); any other "$" stands for itself.
  Text Replace(const Text& replacement) const;
  int MatchCount() const { return matches_ ? matches_->Count() : 0; }
  Text MatchText(int index, int* position) const;
  Text SubMatchText(int index, int group, int* position) const;
  int SubMatchCount() const { return HasMatch(1) ? matches_->GroupCount() : 0; }

 private:
  bool HasMatch(int index) const {
    return matches_.has_value() && index >= 1 && index <= matches_->Count();
  }
  std::u16string_view Units(std::pair<uint32_t, uint32_t> span) const {
    return std::u16string_view(subject_).substr(span.first, span.second - span.first);
  }
  void AppendReplacement(std::u16string_view with, int match, std::u16string* out) const;
  // The subject back in code page 936 for position searches, made on the first one only.
  const Text& SubjectText() const;
  // The 0-based byte offset of `sought` searched from `firstIndex`, -2 when not found.
  int PositionOf(const Text& sought, uint32_t firstIndex) const;

  Text pattern_;
  std::u16string subject_;
  std::optional<MatchList> matches_;
  mutable std::once_flag subjectTextOnce_;
  mutable Text subjectText_;
};

}  // namespace zerulin
