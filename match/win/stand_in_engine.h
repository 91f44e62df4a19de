// The pattern engine built into the Windows program, which stands in for VBScript.RegExp when
// that cannot be made (VBScript is an optional feature of Windows, switched off or removed on
// some machines): Boost.Regex over UTF-16 units, reading patterns in VBScript's dialect
// (stand_in_dialect.h), within the runaway bound of the Linux engine (match/runaway_bound.h).
#pragma once

#include <optional>
#include <string_view>

#include "match/match_list.h"

namespace zerulin {

struct StandInOptions {
  bool ignoreCase = false;
  bool multiline = false;  // "^" and "$" also at line ends: LF, CR, U+2028, U+2029
  bool global = false;     // every match, left to right, instead of the first
};

// Every match of `pattern` in `subject` (only the first without `global`); after an empty match
// the next search starts one unit further on. Absent when the pattern is not one of the
// dialect, when the run needs more work than the runaway bound allows (counted in the engine's
// moves and reads of the subject), or more memory than the engine is given.
std::optional<MatchList> StandInMatches(std::u16string_view pattern, std::u16string_view subject,
                                        StandInOptions options);

// Whether the program may use the stand-in engine: unless it was built without it
// (no_stand_in_engine.cpp), always, but for tests of a Windows without any pattern engine,
// which leave it out while they run.
bool StandInEngineAvailable();
void LeaveOutStandInEngineForTesting(bool leftOut);

}  // namespace zerulin
