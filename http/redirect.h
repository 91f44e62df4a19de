// What a redirect does to a request, the same over every HTTP stack.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "http/transfer.h"

namespace zerulin {

// "scheme://host", with ":port" when the port is not the scheme's own.
std::string Origin(const HopTarget& hop);

// Same scheme, host and port.
bool SameOrigin(const HopTarget& a, const HopTarget& b);

// The statuses whose Location is followed: 301, 302, 303, 307 and 308.
bool IsFollowedRedirect(int status);

// The hop a redirect from `from` leads to, made of the parts of the address its Location
// resolves to (`target` is the path with its query). Absent unless the scheme is http or https
// in any case, and not plain http after https, which would hand the request to anyone on the
// way; the host is not empty and the port is 1 to 65535. The host is lower-cased, and an empty
// target becomes "/".
std::optional<HopTarget> RedirectHop(const HopTarget& from, std::string_view scheme,
                                     std::string host, int port, std::string target);

// Whether a redirect with `status` turns a request of `verb` into a GET without a body, as
// browsers do: 303 always, 301 and 302 for a POST.
bool DropsBodyOnRedirect(int status, std::string_view verb);

// Whether a header line carries credentials (Cookie or Authorization, in any case), which go
// only to the first hop's origin.
bool IsCredentialLine(std::string_view line);

}  // namespace zerulin
