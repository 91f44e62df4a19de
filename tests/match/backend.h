// Which backends of match/ run in this test program, for the few cases in which the
// platforms' converters or pattern engines differ for a reason written beside the case.
#pragma once

namespace zerulin {

enum class Backend {
  kIcuPcre2,  // Linux
  kWindows,   // Windows' converter and VBScript.RegExp
  kWine,      // Wine's, when the Windows build runs under Wine
  kStandIn,   // the Windows build where VBScript.RegExp cannot be made: its built-in engine
};

Backend MatchBackend();

}  // namespace zerulin
