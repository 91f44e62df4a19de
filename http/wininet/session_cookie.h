// Cookies kept in memory only: WinInet writes a cookie that has a lifetime to a file of the
// user's profile, where it outlives the process, so each goes into its store without one.
#pragma once

#include <string>
#include <string_view>

namespace zerulin {

// `setCookie` (the value of a Set-Cookie line) as a cookie that lives until the process ends:
// without its Expires and Max-Age attributes. A cookie whose lifetime is over already (Max-Age
// 0 or below; without Max-Age, an Expires date that has passed) gets an Expires date of 1970
// instead, so that the store drops it. The other attributes stay as they are.
//   SessionCookie("a=1; Path=/; Max-Age=60") == "a=1; Path=/"
//   SessionCookie("a=; Max-Age=0") == "a=; expires=Thu, 01 Jan 1970 00:00:00 GMT"
std::string SessionCookie(std::string_view setCookie);

// Whether `setCookie` carries the HttpOnly attribute, which WinInet stores only when told.
bool IsHttpOnlyCookie(std::string_view setCookie);

}  // namespace zerulin
