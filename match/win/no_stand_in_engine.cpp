// The Windows program built without its stand-in engine (ZERULIN_STAND_IN_ENGINE=OFF): where
// VBScript.RegExp cannot be made, there is no pattern engine at all.
#include "match/win/stand_in_engine.h"

namespace zerulin {

std::optional<MatchList> StandInMatches(std::u16string_view, std::u16string_view, StandInOptions) {
  return std::nullopt;
}

bool StandInEngineAvailable() { return false; }

void LeaveOutStandInEngineForTesting(bool) {}

}  // namespace zerulin
