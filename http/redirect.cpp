#include "http/redirect.h"

#include <cctype>
#include <utility>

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

std::optional<HopTarget> RedirectHop(const HopTarget& from, std::string_view scheme,
                                     std::string host, int port, std::string target) {
  const bool https = EqualsIgnoringCase(scheme, "https");
  if (!https && (!EqualsIgnoringCase(scheme, "http") || from.https)) return std::nullopt;
  if (host.empty() || port < 1 || port > 65535) return std::nullopt;
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (target.empty()) target.push_back('/');
  return HopTarget{
      .https = https, .host = std::move(host), .port = port, .target = std::move(target)};
}

bool DropsBodyOnRedirect(int status, std::string_view verb) {
  return status == 303 || ((status == 301 || status == 302) && verb == "POST");
}

bool IsCredentialLine(std::string_view line) {
  const std::string_view name = TrimBlanks(line.substr(0, line.find(':')));
  return EqualsIgnoringCase(name, "Cookie") || EqualsIgnoringCase(name, "Authorization");
}

}  // namespace zerulin
