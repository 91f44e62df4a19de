#include "tests/match/backend.h"

#include <windows.h>

namespace zerulin {

// Wine's ntdll exports wine_get_version; Windows' does not.
Backend MatchBackend() {
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  const bool wine = ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
  return wine ? Backend::kWine : Backend::kWindows;
}

}  // namespace zerulin
