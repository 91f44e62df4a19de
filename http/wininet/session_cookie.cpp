#include "http/wininet/session_cookie.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "text/ascii.h"

namespace zerulin {
namespace {

constexpr std::string_view kLongAgo = "expires=Thu, 01 Jan 1970 00:00:00 GMT";

// The attributes after the cookie's name=value, each trimmed.
std::vector<std::string_view> Attributes(std::string_view setCookie) {
  std::vector<std::string_view> attributes;
  while (!setCookie.empty()) {
    const size_t semicolon = std::min(setCookie.find(';'), setCookie.size());
    attributes.push_back(TrimBlanks(setCookie.substr(0, semicolon)));
    setCookie.remove_prefix(std::min(semicolon + 1, setCookie.size()));
  }
  return attributes;
}

std::string_view NameOf(std::string_view attribute) {
  return TrimBlanks(attribute.substr(0, attribute.find('=')));
}

std::string_view ValueOf(std::string_view attribute) {
  const size_t equals = attribute.find('=');
  return equals == std::string_view::npos ? std::string_view()
                                          : TrimBlanks(attribute.substr(equals + 1));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of the 1 to `most` digits `token` starts with, followed by anything but a digit
// (and by nothing else when `alone`); absent otherwise.
std::optional<int> LeadingNumber(std::string_view token, size_t least, size_t most, bool alone) {
  size_t digits = 0;
  int value = 0;
  while (digits < token.size() && IsDigit(token[digits]))
    value = value * 10 + (token[digits++] - '0');
  if (digits < least || digits > most || (alone && digits != token.size())) return std::nullopt;
  return value;
}

// A cookie's Expires date as RFC 6265 (5.1.1) reads one, in seconds since 1970; absent when
// it is none. WinInet's own reading takes any text for the present moment.
//   CookieDate("Fri, 01 Jan 2100 00:00:00 GMT") == 4102444800
std::optional<int64_t> CookieDate(std::string_view text) {
  const auto delimiter = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u == 0x09 || (u >= 0x20 && u <= 0x2F) || (u >= 0x3B && u <= 0x40) ||
           (u >= 0x5B && u <= 0x60) || (u >= 0x7B && u <= 0x7E);
  };
  std::optional<int> hour, minute, second, day, month, year;
  for (size_t at = 0; at < text.size();) {
    while (at < text.size() && delimiter(text[at])) ++at;
    size_t end = at;
    while (end < text.size() && !delimiter(text[end])) ++end;
    const std::string_view token = text.substr(at, end - at);
    at = end;
    if (token.empty()) continue;
    if (!hour) {
      // hh:mm:ss, each 1 or 2 digits, the seconds followed by anything but a digit.
      const size_t colon = token.find(':');
      const size_t colon2 = token.find(':', colon + 1);
      if (colon != std::string_view::npos && colon2 != std::string_view::npos) {
        const auto h = LeadingNumber(token.substr(0, colon), 1, 2, true);
        const auto m = LeadingNumber(token.substr(colon + 1, colon2 - colon - 1), 1, 2, true);
        const auto sec = LeadingNumber(token.substr(colon2 + 1), 1, 2, false);
        if (h && m && sec) {
          hour = h, minute = m, second = sec;
          continue;
        }
      }
    }
    if (!day) {
      if ((day = LeadingNumber(token, 1, 2, false))) continue;
    }
    if (!month && token.size() >= 3) {
      constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                              "jul", "aug", "sep", "oct", "nov", "dec"};
      for (int m = 0; m < 12 && !month; ++m) {
        if (EqualsIgnoringAsciiCase(token.substr(0, 3), kMonths[m])) month = m + 1;
      }
      if (month) continue;
    }
    if (!year) year = LeadingNumber(token, 2, 4, false);
  }
  if (!hour || !day || !month || !year) return std::nullopt;
  int fullYear = *year;
  if (fullYear >= 70 && fullYear <= 99) fullYear += 1900;
  if (fullYear >= 0 && fullYear <= 69) fullYear += 2000;
  const std::chrono::year_month_day date{std::chrono::year(fullYear),
                                         std::chrono::month(static_cast<unsigned>(*month)),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  if (fullYear < 1601 || !date.ok() || *hour > 23 || *minute > 59 || *second > 59) {
    return std::nullopt;
  }
  const int64_t days = std::chrono::sys_days(date).time_since_epoch().count();
  return days * 86400 + *hour * 3600 + *minute * 60 + *second;
}

// Whether the cookie date `text` has passed; absent when it is no date.
std::optional<bool> HasPassed(std::string_view text) {
  const std::optional<int64_t> date = CookieDate(text);
  if (!date) return std::nullopt;
  const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  return *date <= now;
}

// Whether the cookie's lifetime is over already, as RFC 6265 reads it: the last Max-Age wins
// over the last Expires, and an attribute that cannot be read is left out.
bool HasExpired(const std::vector<std::string_view>& attributes) {
  std::optional<bool> byMaxAge;
  std::optional<bool> byExpires;
  for (size_t i = 1; i < attributes.size(); ++i) {
    const std::string_view name = NameOf(attributes[i]);
    const std::string_view value = ValueOf(attributes[i]);
    if (EqualsIgnoringAsciiCase(name, "max-age")) {
      long long seconds = 0;
      const char* end = value.data() + value.size();
      const auto [stop, error] = std::from_chars(value.data(), end, seconds);
      if (stop != end || error == std::errc::invalid_argument) continue;
      // A number too long to hold still has its sign.
      byMaxAge = error == std::errc::result_out_of_range ? value.starts_with('-') : seconds <= 0;
    } else if (EqualsIgnoringAsciiCase(name, "expires")) {
      if (const std::optional<bool> passed = HasPassed(value)) byExpires = passed;
    }
  }
  return byMaxAge.value_or(byExpires.value_or(false));
}

bool IsLifetime(std::string_view attribute) {
  const std::string_view name = NameOf(attribute);
  return EqualsIgnoringAsciiCase(name, "expires") || EqualsIgnoringAsciiCase(name, "max-age");
}

}  // namespace

std::string SessionCookie(std::string_view setCookie) {
  const std::vector<std::string_view> attributes = Attributes(setCookie);
  if (attributes.empty()) return std::string();
  std::string cookie(attributes[0]);
  for (size_t i = 1; i < attributes.size(); ++i) {
    if (attributes[i].empty() || IsLifetime(attributes[i])) continue;
    cookie.append("; ").append(attributes[i]);
  }
  if (HasExpired(attributes)) cookie.append("; ").append(kLongAgo);
  return cookie;
}

bool IsHttpOnlyCookie(std::string_view setCookie) {
  const std::vector<std::string_view> attributes = Attributes(setCookie);
  for (size_t i = 1; i < attributes.size(); ++i) {
    if (EqualsIgnoringAsciiCase(attributes[i], "httponly")) return true;
  }
  return false;
}

}  // namespace zerulin
