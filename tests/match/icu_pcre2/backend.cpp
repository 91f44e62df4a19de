/*
 * Reports the ICU and PCRE2 backend, so the tests run every case that Windows or Wine skip.
 */
#include "tests/match/backend.h"

namespace zerulin {

Backend MatchBackend() { return Backend::kIcuPcre2; }

}  // namespace zerulin
