/*
 * Lowers ASCII capitals one character at a time, so the second byte of a two-byte character is
 * never changed.
 */
#include "text/case.h"

#include "text/ascii.h"
#include "text/walk.h"

namespace zerulin {

Text ToLowerCase(const Text& text) {
  std::string out(text.view());
  for (size_t at = 0; at < out.size(); at += walk::CharWidth(out, at)) {
    out[at] = AsciiLower(out[at]);
  }
  return Text(std::move(out));
}

}  // namespace zerulin
