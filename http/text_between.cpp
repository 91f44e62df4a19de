/*
 * Cuts a piece out of a text. TextBetween finds the left marker from an optional start, then the
 * right marker after it, and returns what lies between them. ValueAfterColon returns the trimmed
 * right part of a text, counted from its first colon.
 */
#include "http/text_between.h"

#include "text/find.h"
#include "text/quote_marker.h"
#include "text/replace.h"
#include "text/spaces.h"

namespace zerulin {
namespace {

// Inside a marker the quote marker stands for a double quote.
Text WithQuotes(const Text& marker) {
  return ReplaceSubtext(marker, kQuoteMarker, Text("\""), {}, {}, /*caseSensitive=*/true);
}

}  // namespace

Text TextBetween(const Text& text, const Text& leftMarker, const Text& rightMarker,
                 std::optional<int> start, std::optional<bool> ignoreCase) {
  const Text left = WithQuotes(leftMarker);
  const Text right = WithQuotes(rightMarker);
  int after = FindText(text, left, start.value_or(0), ignoreCase);
  // Skips past the left marker, so the right marker is sought only after it, and a right marker
  // equal to the left one is not found at the same spot.
  if (after != -1) after += TextLength(left);
  const int end = FindText(text, right, after, ignoreCase);
  // A missing left or right marker gives the empty text.
  if (after == -1 || end == -1) return Text();
  // The length is the gap from the left marker's end to the right marker's start.
  return TextMid(text, after, end - after);
}

Text ValueAfterColon(const Text& text) {
  const int colon = FindText(text, ":");
  if (colon == -1) return Text();
  return TrimBothEnds(TextRight(text, TextLength(text) - colon));
}

}  // namespace zerulin
