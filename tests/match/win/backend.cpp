#include "tests/match/backend.h"

#include <objbase.h>
#include <windows.h>

namespace zerulin {
namespace {

bool CanMakeVbscriptRegExp() {
  // CoUninitialize runs only if this call succeeded, which keeps the thread's COM count balanced.
  const bool initialised = SUCCEEDED(CoInitialize(nullptr));
  CLSID regExp;
  IUnknown* object = nullptr;
  const bool made = SUCCEEDED(CLSIDFromProgID(L"VBScript.RegExp", &regExp)) &&
                    SUCCEEDED(CoCreateInstance(regExp, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                               reinterpret_cast<void**>(&object)));
  if (object != nullptr) object->Release();
  if (initialised) CoUninitialize();
  return made;
}

}  // namespace

// Wine's ntdll exports wine_get_version; Windows' does not.
Backend MatchBackend() {
  // Function-local static, so the probe runs once and later calls reuse its answer.
  static const Backend backend = [] {
    if (!CanMakeVbscriptRegExp()) return Backend::kStandIn;
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    const bool wine = ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    return wine ? Backend::kWine : Backend::kWindows;
  }();
  return backend;
}

}  // namespace zerulin
