#include "http/redirect.h"

#include "http/header_text.h"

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

bool MayRedirect(const HopTarget& from, bool toHttps) { return toHttps || !from.https; }

bool DropsBodyOnRedirect(int status, std::string_view verb) {
  return status == 303 || ((status == 301 || status == 302) && verb == "POST");
}

bool IsCredentialLine(std::string_view line) {
  const std::string_view name = TrimBlanks(line.substr(0, line.find(':')));
  return EqualsIgnoringCase(name, "Cookie") || EqualsIgnoringCase(name, "Authorization");
}

}  // namespace zerulin
