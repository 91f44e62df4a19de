/*
 * Reads back a finished match list: match and group texts, their byte positions, and the subject
 * with matches replaced, all converted from UTF-16 units to code page 936. Offsets come from the
 * MatchList and cut the UTF-16 subject; nothing is changed after construction. Positions are not
 * computed from offsets but found by searching the converted subject for the text, starting from
 * the match's unit offset, so the subject is converted only when a position is first asked for.
 */
#include "match/offset_run.h"

#include "match/code_units.h"
#include "text/find.h"

namespace zerulin {

const Text& OffsetRun::SubjectText() const {
  // call_once makes the conversion happen a single time even when copies sharing this run are read
  // on several threads.
  std::call_once(subjectTextOnce_, [this] { subjectText_ = Text(UnitsToGbk(subject_, true)); });
  return subjectText_;
}

int OffsetRun::PositionOf(const Text& sought, uint32_t firstIndex) const {
  const int found = FindText(SubjectText(), sought, static_cast<int>(firstIndex), false);
  // FindText's -1 for not found becomes -2; any other result is taken down by one to give the
  // 0-based offset.
  return found == -1 ? -2 : found - 1;
}

void OffsetRun::AppendReplacement(std::u16string_view with, int match, std::u16string* out) const {
  auto [begin, end] = matches_->Span(match, 0);
  // Reports whether a decimal digit is at the index, which may be one past the end.
  auto digit = [&](size_t at) { return at < with.size() && with[at] >= u'0' && with[at] <= u'9'; };
  for (size_t at = 0; at < with.size(); ++at) {
    char16_t next = at + 1 < with.size() ? with[at + 1] : u'\0';
    if (with[at] != u'$') {
      out->push_back(with[at]);
    } else if (next == u'$') {
      out->push_back(u'$');
      ++at;
    } else if (next == u'&') {
      out->append(Units({begin, end}));
      ++at;
    } else if (next == u'`') {
      out->append(subject_, 0, begin);
      ++at;
    } else if (next == u'\'') {
      out->append(subject_, end);
      ++at;
    } else if (digit(at + 1)) {
      // One or two digits name a group; the second is taken only when that group exists. With
      // GroupCount 5, "$12" gives group 1 followed by a literal "2", while "$0" writes "$" and
      // leaves "0" to be copied next.
      int group = next - u'0';
      size_t digits = 1;
      if (digit(at + 2) && group * 10 + (with[at + 2] - u'0') <= matches_->GroupCount()) {
        group = group * 10 + (with[at + 2] - u'0');
        digits = 2;
      }
      if (group < 1 || group > matches_->GroupCount()) {
        out->push_back(u'$');
        continue;
      }
      auto span = matches_->Span(match, group);
      // A group that took no part has kUnset offsets and adds nothing.
      if (span.first != MatchList::kUnset) out->append(Units(span));
      at += digits;
    } else {
      out->push_back(u'$');
    }
  }
}

Text OffsetRun::Replace(const Text& replacement) const {
  if (!matches_) return Text();
  std::u16string with = GbkToUnits(replacement.view());
  std::u16string result;
  uint32_t copied = 0;
  // Matches come left to right without overlap, so the gap before each one starts where the last
  // match ended.
  for (int match = 0; match < matches_->Count(); ++match) {
    auto [begin, end] = matches_->Span(match, 0);
    result.append(subject_, copied, begin - copied);
    AppendReplacement(with, match, &result);
    copied = end;
  }
  result.append(subject_, copied);
  return Text(UnitsToGbk(result, false));
}

Text OffsetRun::MatchText(int index, int* position) const {
  Text text;
  uint32_t firstIndex = 0;
  if (HasMatch(index)) {
    auto span = matches_->Span(index - 1, 0);
    // A match goes through the composite check and a group does not, so their texts can differ for
    // the same units.
    text = Text(UnitsToGbk(Units(span), true));
    firstIndex = span.first;
  }
  if (position != nullptr) *position = PositionOf(text, firstIndex);
  return text;
}

Text OffsetRun::SubMatchText(int index, int group, int* position) const {
  Text text;
  uint32_t firstIndex = 0;
  if (HasMatch(index)) {
    firstIndex = matches_->Span(index - 1, 0).first;
    if (group >= 1 && group <= matches_->GroupCount()) {
      auto span = matches_->Span(index - 1, group);
      // A group goes through the ANSI code page without the composite check of a match.
      if (span.first != MatchList::kUnset) text = Text(UnitsToGbk(Units(span), false));
    }
  }
  if (position != nullptr) *position = PositionOf(text, firstIndex);
  return text;
}

}  // namespace zerulin
