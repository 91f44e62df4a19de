// The pattern engine behind RegexObject: PCRE2 over UTF-16 code units, in the ECMAScript-like
// dialect of the original engine, with limits that make a runaway match fail instead of hang.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "match/match_list.h"

namespace zerulin {

struct MatchOptions {
  bool ignoreCase = false;
  bool multiline = false;  // "^" and "$" also at line ends: LF, CR, U+2028, U+2029
  bool global = false;     // every match, left to right, instead of the first
};

// Which of PCRE2's matchers runs the searches.
enum class Matcher {
  kFastest,      // the compiled one, except where it is known to answer wrongly
  kInterpreter,  // the interpreter always, to check the other against
};

class CompiledPattern {
 public:
  // The compiled pattern; null when it is not a valid pattern of the dialect.
  static std::unique_ptr<CompiledPattern> Compile(std::u16string_view pattern, MatchOptions options,
                                                  Matcher matcher = Matcher::kFastest);
  ~CompiledPattern();

  // Every match in `subject` (only the first without `global`); after an empty match the next
  // search starts one unit further on. Absent when the engine gives up: the run needs more
  // steps than match/runaway_bound.h allows, or backtracking outgrows its memory. Both bounds
  // depend on the pattern and subject alone, never on the time taken.
  std::optional<MatchList> FindAll(std::u16string_view subject) const;

  int GroupCount() const;

 private:
  struct Code;
  explicit CompiledPattern(std::unique_ptr<Code> code, MatchOptions options);
  std::unique_ptr<Code> code_;
  MatchOptions options_;
};

}  // namespace zerulin
