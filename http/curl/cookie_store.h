// The process-wide cookie store of requests that do not keep their cookies themselves.
// Cookies are libcurl's Netscape-format lines; every access holds one mutex, so requests on
// any number of threads may use the store at once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zerulin::cookie_store {

// Bounds of the store, as browsers keep them: past either, the cookies set longest ago go.
inline constexpr size_t kMaxPerDomain = 50;
inline constexpr size_t kMaxCookies = 3000;

// A copy of the stored cookie lines a request to `host` (lower case) may carry: those of the host
// itself and of each domain above it, for libcurl to choose from by path, scheme and expiry.
// Cookies of other hosts are not looked at.
//   Snapshot("a.example.com"): cookies of "a.example.com", "example.com" and "com"
std::vector<std::string> Snapshot(std::string_view host);

// Folds one request's outcome into the store: `after` is what its handle held when it ended,
// `before` the lines it was given. New or changed cookies are stored; cookies of `before` that
// are gone from `after` (deleted or expired) are removed unless another request has changed
// them meanwhile.
void Update(const std::vector<std::string>& before, const std::vector<std::string>& after);

// Forgets every cookie, so tests in one process start from an empty store.
void ClearForTesting();

}  // namespace zerulin::cookie_store
