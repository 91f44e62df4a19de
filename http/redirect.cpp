/*
 * Decides where redirect hops go, which statuses are followed, when a body is dropped and which
 * header lines carry credentials.
 */
#include "http/redirect.h"

#include <utility>

#include "text/ascii.h"

namespace zerulin {

std::string Origin(const HopTarget& hop) {
  std::string origin = hop.https ? "https://" : "http://";
  origin += hop.host;
  if (hop.port != (hop.https ? 443 : 80)) {
    origin += ':';
    origin += std::to_string(hop.port);
  }
  return origin;
}

bool SameOrigin(const HopTarget& a, const HopTarget& b) {
  return a.https == b.https && a.host == b.host && a.port == b.port;
}

bool IsFollowedRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::optional<HopTarget> RedirectHop(const HopTarget& from, std::string_view scheme,
                                     std::string host, int port, std::string target) {
  const bool https = EqualsIgnoringAsciiCase(scheme, "https");
  // Any scheme but http or https is refused, and so is http after an https hop.
  if (!https && (!EqualsIgnoringAsciiCase(scheme, "http") || from.https)) return std::nullopt;
  if (host.empty() || port < 1 || port > 65535) return std::nullopt;
  // An empty target becomes "/", so the request line always names a path.
  if (target.empty()) target.push_back('/');
  return HopTarget{.https = https,
                   .host = AsciiLowered(std::move(host)),
                   .port = port,
                   .target = std::move(target)};
}

bool DropsBodyOnRedirect(int status, std::string_view verb) {
  return status == 303 || ((status == 301 || status == 302) && verb == "POST");
}

bool IsCredentialLine(std::string_view line) {
  const std::string_view name = TrimBlanks(line.substr(0, line.find(':')));
  return EqualsIgnoringAsciiCase(name, "Cookie") || EqualsIgnoringAsciiCase(name, "Authorization");
}

}  // namespace zerulin
