// VbscriptRun: what one Create of RegexObject leaves behind when VBScript.RegExp does the
// matching: the engine, its match collection and the subject, read back through automation.
#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "match/win/automation.h"
#include "text/text.h"

namespace zerulin {

class VbscriptRun {
 public:
  // Makes a "VBScript.RegExp" object, sets its options and pattern and runs it over
  // `subject`; null when the object cannot be made (VBScript switched off or removed).
  static std::unique_ptr<VbscriptRun> Run(const Text& pattern, const Text& subject, bool ignoreCase,
                                          bool multiline, bool global);

  // Read back as RegexObject's operations of the same names do.
  bool Matched() const { return matches_ != nullptr; }
  Text Pattern() const;
  Text Replace(const Text& replacement) const;
  int MatchCount() const;
  Text MatchText(int index, int* position) const;
  Text SubMatchText(int index, int group, int* position) const;
  int SubMatchCount() const;

 private:
  VbscriptRun() = default;

  // Match `index` (1-based); null out of range. The whole collection is fetched at the first
  // read, through its enumerator where it has one: a table reads every match in turn.
  IDispatch* Match(int index) const;
  // The text of group `group` of match `index`: its SubMatches collection is fetched once for
  // all the groups read, and its items all at once where it can enumerate them.
  Text GroupText(int index, int group) const;
  // The 0-based byte offset of `sought` in the subject, searched from the "FirstIndex" of
  // `match`; -2 when not found.
  int PositionOf(const Text& sought, IDispatch* match) const;

  Dispatch engine_;
  Dispatch matches_;
  // Automation calls take their arguments by pointer, though they leave them unchanged.
  mutable Variant subjectUtf16_;

  // What reading back has fetched so far; one reader at a time.
  mutable std::mutex reading_;
  mutable std::optional<Variants> allMatches_;  // empty when the collection cannot enumerate
  mutable int lastIndex_ = 0;                   // the match fetched by itself last, 1-based
  mutable Dispatch lastMatch_;
  mutable int groupsIndex_ = 0;  // the match whose groups are fetched, 1-based; 0: none
  mutable Dispatch groups_;
  mutable Variants groupValues_;  // all of them, when the collection enumerates
  mutable bool groupsEnumerate_ = true;
  mutable std::optional<Text> subjectText_;
};

}  // namespace zerulin
