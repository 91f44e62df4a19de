// cross_driver: runs cases read from stdin through this platform's code page conversions,
// RegexObject and WebAccess, one result line per case line, so that scripts/cross_check.sh
// can feed the same cases to the Linux and the Windows build and compare what they print.
// Every byte string is written in hex, "-" standing for the empty one.
//
//   utf8 HEX                          Utf8ToGbk
//   gbk HEX                           GbkToUtf16
//   utf16 HEX                         Utf16ToGbk
//   regex FLAGS PATTERN SUBJECT       Create, then every match: text, position and groups;
//                                     FLAGS is four of 0/1/-: caseSensitive, multiline,
//                                     global, expandQuoteMarker ("-": not given)
//   web METHOD URL POSTTEXT COOKIES   WebAccess; COOKIES "~" leaves the cookie argument out;
//                                     prints body, raw headers, returned and merged cookies
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "http/web_access.h"
#include "match/codepage.h"
#include "match/regex_object.h"
#include "text/ascii.h"

namespace zerulin {
namespace {

std::string Hex(std::string_view bytes) {
  if (bytes.empty()) return "-";
  std::string hex;
  for (unsigned char c : bytes) {
    hex += HexDigit(c >> 4);
    hex += HexDigit(c);
  }
  return hex;
}

std::string Unhex(const std::string& hex) {
  if (hex == "-") return std::string();
  std::string bytes;
  for (size_t at = 0; at + 1 < hex.size(); at += 2) {
    bytes += static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16));
  }
  return bytes;
}

std::optional<bool> Flag(char c) {
  if (c == '-') return std::nullopt;
  return c == '1';
}

std::string Regex(std::istringstream& in) {
  std::string flags, pattern, subject;
  in >> flags >> pattern >> subject;
  RegexObject regex;
  const bool created = regex.Create(Text(Unhex(pattern)), Text(Unhex(subject)), Flag(flags[0]),
                                    Flag(flags[1]), Flag(flags[2]), Flag(flags[3]));
  std::ostringstream out;
  out << created << ' ' << regex.MatchCount() << ' ' << regex.SubMatchCount();
  for (int i = 1; i <= regex.MatchCount(); ++i) {
    int position = 0;
    out << " | " << Hex(regex.MatchText(i, &position).view()) << '@' << position;
    for (int group = 1; group <= regex.SubMatchCount(); ++group) {
      out << ' ' << Hex(regex.SubMatchText(i, group).view());
    }
  }
  return out.str();
}

std::string Web(std::istringstream& in) {
  std::string method, url, postText, cookies;
  in >> method >> url >> postText >> cookies;
  Text cookieText = Text(Unhex(cookies == "~" ? "-" : cookies));
  Text returned, raw;
  const Bytes body =
      WebAccess(Text(Unhex(url)), {.method = std::stoi(method),
                                   .postText = Text(Unhex(postText)),
                                   .cookieText = cookies == "~" ? nullptr : &cookieText,
                                   .returnedCookies = &returned,
                                   .rawHeaders = &raw});
  return Hex(body.view()) + ' ' + Hex(raw.view()) + ' ' + Hex(returned.view()) + ' ' +
         Hex(cookieText.view());
}

}  // namespace
}  // namespace zerulin

int main() {
  using namespace zerulin;
  std::ios::sync_with_stdio(false);
  for (std::string line; std::getline(std::cin, line);) {
    std::istringstream in(line);
    std::string kind, hex;
    in >> kind;
    if (kind == "utf8") {
      in >> hex;
      std::cout << Hex(Utf8ToGbk(Bytes(Unhex(hex))).view()) << '\n';
    } else if (kind == "gbk") {
      in >> hex;
      std::cout << Hex(GbkToUtf16(Text(Unhex(hex))).view()) << '\n';
    } else if (kind == "utf16") {
      in >> hex;
      std::cout << Hex(Utf16ToGbk(Bytes(Unhex(hex))).view()) << '\n';
    } else if (kind == "regex") {
      std::cout << Regex(in) << '\n';
    } else if (kind == "web") {
      std::cout << Web(in) << '\n';
    } else {
      std::cout << "?\n";
    }
    std::cout.flush();
  }
  return 0;
}
