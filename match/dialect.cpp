#include "match/dialect.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "text/ascii.h"

namespace zerulin {
namespace {

// ECMAScript's white space and line terminators, which \s matches, as members of a class; \S
// matches every other unit, the ranges between them.
constexpr std::u16string_view kWhiteSpace =
    u"\\t\\n\\x{0b}\\f\\r \\x{a0}\\x{1680}\\x{2000}-\\x{200a}\\x{2028}\\x{2029}\\x{202f}"
    u"\\x{205f}\\x{3000}\\x{feff}";
constexpr std::u16string_view kNotWhiteSpace =
    u"\\x{00}-\\x{08}\\x{0e}-\\x{1f}!-\\x{9f}\\x{a1}-\\x{167f}\\x{1681}-\\x{1fff}"
    u"\\x{200b}-\\x{2027}\\x{202a}-\\x{202e}\\x{2030}-\\x{205e}\\x{2060}-\\x{2fff}"
    u"\\x{3001}-\\x{fefe}\\x{ff00}-\\x{ffff}";
// A multiline "^" stands where no unit but a line terminator comes before, "$" where none but
// one comes after. ECMAScript's line terminators are LF, CR, U+2028 and U+2029.
constexpr std::u16string_view kLineStart = u"(?<![^\\n\\r\\x{2028}\\x{2029}])";
constexpr std::u16string_view kLineEnd = u"(?![^\\n\\r\\x{2028}\\x{2029}])";

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsOctal(char16_t c) { return c >= u'0' && c <= u'7'; }
bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

int HexValue(char16_t c) {
  if (IsDigit(c)) return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// \d, \D, \s, \S, \w and \W: a set of characters, never one character.
bool IsSetEscape(char16_t c) {
  return std::u16string_view(u"dDsSwW").find(c) != std::u16string_view::npos;
}

// Appends `c` so that PCRE2 reads it as that one character, inside a class or outside. A
// backslash before any other ASCII character than a letter or digit always means the character
// itself, and inside a class it also keeps "[:", "[." and "[=" from reading as POSIX syntax.
void AppendLiteral(char32_t c, bool inClass, std::u16string* out) {
  constexpr std::u16string_view kSpecial = u"\\^$.|?*+()[]{}-";
  auto unit = static_cast<char16_t>(c);
  bool escaped = inClass ? !IsLetter(unit) && !IsDigit(unit) && unit != u' '
                         : kSpecial.find(unit) != kSpecial.npos;
  if (c < 0x20 || c == 0x7F) {
    *out += u"\\x{";
    *out += static_cast<char16_t>(HexDigit(c >> 4));
    *out += static_cast<char16_t>(HexDigit(c));
    *out += u'}';
  } else if (c < 0x80 && escaped) {
    *out += u'\\';
    *out += unit;
  } else {
    *out += unit;
  }
}

// The number of capturing groups: each "(" not followed by "?", outside classes and escapes.
uint32_t CountGroups(std::u16string_view pattern) {
  uint32_t groups = 0;
  bool inClass = false;
  for (size_t at = 0; at < pattern.size(); ++at) {
    char16_t c = pattern[at];
    if (c == u'\\') {
      ++at;
    } else if (inClass) {
      inClass = c != u']';
    } else if (c == u'[') {
      if (at + 1 < pattern.size() && pattern[at + 1] == u'^') ++at;
      inClass = at + 1 == pattern.size() || pattern[at + 1] != u']';  // "[]" is a whole class
      if (!inClass) ++at;
    } else if (c == u'(' && (at + 1 == pattern.size() || pattern[at + 1] != u'?')) {
      ++groups;
    }
  }
  return groups;
}

// What is known of a group once it has been read whole, its quantifier included: a pattern is
// read twice, first to learn these, then to write it with their help.
struct GroupFacts {
  struct Alternative {
    bool mayConsume = false;    // may match a unit, not only assertions and empty groups
    uint32_t groupsBefore = 0;  // capturing groups opened before it starts
    uint32_t groupsAfter = 0;   // and before it ends
  };
  std::vector<Alternative> alternatives;
  bool minimumZero = false;  // its quantifier may take it no times
  bool repeats = false;      // its quantifier may take it more than once
};

class Translator {
 public:
  // Without `known`, the first reading; with it, the second, which writes the pattern.
  Translator(std::u16string_view pattern, bool multiline, const std::vector<GroupFacts>* known)
      : pattern_(pattern),
        multiline_(multiline),
        known_(known),
        groupCount_(CountGroups(pattern)) {}

  std::optional<Pcre2Pattern> Run() {
    groups_.emplace_back();
    while (at_ < pattern_.size()) {
      if (!Item()) return std::nullopt;
    }
    if (groups_.size() != 1) return std::nullopt;  // a group left open
    EndAtom();
    EndGroup();
    return Pcre2Pattern{.text = std::move(out_), .jitSafe = jitSafe_};
  }

  std::vector<GroupFacts> TakeFacts() { return std::move(facts_); }

 private:
  // A group being read; the whole pattern is the outermost one.
  struct Group {
    int index = -1;  // in the order groups open; -1 for the whole pattern
    bool capturing = false;
    bool lookahead = false;
    int alternatives = 1;
    bool someAlternativeMayBeEmpty = false;
    bool alternativeMayBeEmpty = true;  // the one being read, so far
    bool someAlternativeMayConsume = false;
    bool alternativeMayConsume = false;
    // Known on the second reading only:
    bool inRepeat = false;        // a pass of it or of an enclosing group may be repeated
    bool resetsCaptures = false;  // each alternative sets every capture of the group
    bool fenced = false;          // a lookahead quantified with a minimum of 0
  };

  // An atom just read, which a quantifier may follow.
  struct AtomFacts {
    bool mayBeEmpty = false;
    bool mayConsume = true;
    int group = -1;  // the group it is, if it is one
  };

  struct Braced {
    size_t length = 0;
    bool minimumZero = false;
    bool maximumZero = false;
    bool repeats = false;
  };

  // One character or set inside a class.
  struct ClassAtom {
    char32_t c = 0;
    std::u16string_view set;  // "\d" and the like; empty for a character
  };

  char16_t Peek(size_t ahead = 0) const {
    return at_ + ahead < pattern_.size() ? pattern_[at_ + ahead] : u'\0';
  }
  bool Has(size_t ahead) const { return at_ + ahead < pattern_.size(); }

  const GroupFacts* Known(const Group& group) const {
    return known_ != nullptr && group.index >= 0 ? &(*known_)[group.index] : nullptr;
  }

  void Atom(AtomFacts atom) { lastAtom_ = atom; }

  // The atom just read, quantified or not, joins its alternative; no quantifier may follow.
  void EndAtom() {
    if (lastAtom_) {
      groups_.back().alternativeMayBeEmpty &= lastAtom_->mayBeEmpty;
      groups_.back().alternativeMayConsume |= lastAtom_->mayConsume;
    }
    lastAtom_.reset();
  }

  // An empty capture for each of `count` groups: a pass that takes another alternative of a
  // group inside a repeat leaves the captures of this one empty, as ECMAScript resets them at
  // each pass, instead of keeping those of an earlier pass.
  void AppendEmptyCaptures(uint32_t count) {
    for (uint32_t k = 0; k < count; ++k) out_ += u"()";
  }

  void StartAlternative() {
    Group& group = groups_.back();
    if (group.index >= 0) {
      facts_[group.index].alternatives.push_back({.groupsBefore = groupsOpened_});
    }
    const GroupFacts* known = Known(group);
    if (known == nullptr) return;
    const auto& alternatives = known->alternatives;
    const auto& alternative = alternatives[group.alternatives - 1];
    if (group.resetsCaptures) {
      AppendEmptyCaptures(alternative.groupsBefore - alternatives.front().groupsBefore);
    }
    // ECMAScript refuses a pass that matches nothing once the minimum is reached, so an
    // alternative that can only match nothing never takes part in a group that may be taken
    // no times.
    if (known->minimumZero && !alternative.mayConsume && !group.lookahead) out_ += u"(?!)";
  }

  void EndAlternative() {
    Group& group = groups_.back();
    if (group.index >= 0) {
      GroupFacts::Alternative& alternative = facts_[group.index].alternatives.back();
      alternative.groupsAfter = groupsOpened_;
      alternative.mayConsume = group.alternativeMayConsume;
    }
    if (const GroupFacts* known = Known(group); known != nullptr && group.resetsCaptures) {
      const auto& alternatives = known->alternatives;
      AppendEmptyCaptures(alternatives.back().groupsAfter -
                          alternatives[group.alternatives - 1].groupsAfter);
    }
    group.someAlternativeMayBeEmpty |= group.alternativeMayBeEmpty;
    group.someAlternativeMayConsume |= group.alternativeMayConsume;
    group.alternativeMayBeEmpty = true;
    group.alternativeMayConsume = false;
  }

  // Closes the innermost group; what is known of it as an atom.
  AtomFacts EndGroup() {
    EndAlternative();
    Group group = groups_.back();
    groups_.pop_back();
    if (group.alternatives > 1 && group.someAlternativeMayBeEmpty) jitSafe_ = false;
    return AtomFacts{.mayBeEmpty = group.lookahead || group.someAlternativeMayBeEmpty,
                     .mayConsume = !group.lookahead && group.someAlternativeMayConsume,
                     .group = group.index};
  }

  bool Item() {
    char16_t c = pattern_[at_];
    switch (c) {
      case u'*':
      case u'+':
      case u'?':
        ++at_;
        return Quantifier(std::u16string(1, c), {.minimumZero = c != u'+', .repeats = c != u'?'});
      case u'{':
        if (std::optional<Braced> braced = ReadBraced()) {
          std::u16string text(pattern_.substr(at_, braced->length));
          at_ += braced->length;
          return Quantifier(text, *braced);
        }
        break;  // a literal "{"
      default:
        break;
    }
    EndAtom();
    switch (c) {
      case u'|':
        ++at_;
        EndAlternative();
        ++groups_.back().alternatives;
        out_ += u'|';
        StartAlternative();
        return true;
      case u'(':
        return OpenGroup();
      case u')':
        return CloseGroup();
      case u'^':
        ++at_;
        out_ += multiline_ ? kLineStart : u"^";
        return true;
      case u'$':
        ++at_;
        out_ += multiline_ ? kLineEnd : u"$";
        return true;
      case u'.':
        ++at_;
        out_ += u'.';
        Atom({});
        return true;
      case u'[':
        return Class();
      case u'\\':
        return Escape();
      default:
        ++at_;
        AppendLiteral(c, false, &out_);
        Atom({});
        return true;
    }
  }

  // Applies a quantifier to the atom before it. There must be one, and not already quantified:
  // ECMAScript has no a++, a*+ or a{2}+ (PCRE2's possessive forms).
  bool Quantifier(const std::u16string& text, Braced kind) {
    if (!lastAtom_) return false;
    if (lastAtom_->group >= 0) {
      facts_[lastAtom_->group].minimumZero = kind.minimumZero;
      facts_[lastAtom_->group].repeats = kind.repeats;
    }
    lastAtom_->mayBeEmpty |= kind.minimumZero;
    lastAtom_->mayConsume &= !kind.maximumZero;
    out_ += text;
    if (Peek() == u'?') {  // lazy
      ++at_;
      out_ += u'?';
    }
    EndAtom();
    return true;
  }

  // {n}, {n,} or {n,m} at `at_`. Anything else from "{" on is literal text, as the
  // web-compatible grammar has it (a{, a{,5}, {x}).
  std::optional<Braced> ReadBraced() const {
    size_t end = 1;
    // The number at `end`, at most 2; absent without a digit.
    auto number = [&]() -> std::optional<uint32_t> {
      size_t begin = end;
      uint32_t value = 0;
      for (; Has(end) && IsDigit(Peek(end)); ++end) {
        value = std::min<uint32_t>(value * 10 + (Peek(end) - u'0'), 2);
      }
      if (end == begin) return std::nullopt;
      return value;
    };
    std::optional<uint32_t> minimum = number();
    if (!minimum) return std::nullopt;
    std::optional<uint32_t> maximum = minimum;
    if (Peek(end) == u',') {
      ++end;
      maximum = number().value_or(2);  // {n,} has no maximum
    }
    if (Peek(end) != u'}') return std::nullopt;
    return Braced{.length = end + 1,
                  .minimumZero = *minimum == 0,
                  .maximumZero = *maximum == 0,
                  .repeats = *maximum > 1};
  }

  bool OpenGroup() {
    ++at_;
    Group group{.index = static_cast<int>(facts_.size())};
    std::u16string_view opening = u"(";
    if (Peek() == u'?') {
      // Only (?: (?= and (?!; the other kinds after "(?" are PCRE2's own.
      char16_t kind = Peek(1);
      if (kind == u':') {
        opening = u"(?:";
      } else if (kind == u'=') {
        opening = u"(?=";
      } else if (kind == u'!') {
        opening = u"(?!";
      } else {
        return false;
      }
      group.lookahead = kind != u':';
      at_ += 2;
    } else {
      group.capturing = true;
      ++groupsOpened_;
    }
    facts_.emplace_back();
    if (const GroupFacts* known = Known(group)) {
      const auto& alternatives = known->alternatives;
      group.inRepeat = known->repeats || groups_.back().inRepeat;
      group.resetsCaptures = group.inRepeat && alternatives.size() > 1 &&
                             alternatives.back().groupsAfter > alternatives.front().groupsBefore;
      group.fenced = group.lookahead && known->minimumZero;
    }
    // A lookahead matches nothing, so a pass of it is refused whenever it may be taken no
    // times: it never takes part, and neither do its captures.
    if (group.fenced) out_ += u"(?:(?!)";
    if (group.resetsCaptures) {
      // A branch reset numbers the groups of every alternative alike.
      out_ += group.capturing || group.lookahead ? std::u16string(opening) + u"(?|" : u"(?|";
    } else {
      out_ += opening;
    }
    groups_.push_back(group);
    StartAlternative();
    return true;
  }

  bool CloseGroup() {
    if (groups_.size() == 1) return false;
    ++at_;
    const Group& group = groups_.back();
    const bool nested = group.resetsCaptures && (group.capturing || group.lookahead);
    const bool fenced = group.fenced;
    AtomFacts atom = EndGroup();
    if (nested) out_ += u')';
    out_ += u')';
    if (fenced) out_ += u')';
    Atom(atom);
    return true;
  }

  // A character class. "]" right after "[" or "[^" closes it (the empty class), "[" inside it is
  // a plain character, and a range with a set at either end (\d-z) is the set, '-' and the other.
  bool Class() {
    ++at_;
    bool negated = false;
    if (Peek() == u'^') {
      ++at_;
      negated = true;
    }
    std::u16string members;
    std::u16string sets;  // the letters of the set escapes among the members
    for (;;) {
      if (!Has(0)) return false;
      if (Peek() == u']') break;
      ClassAtom first;
      if (!ReadClassAtom(&first)) return false;
      if (Peek() != u'-' || !Has(1) || Peek(1) == u']') {
        AppendClassAtom(first, &members, &sets);
        continue;
      }
      ++at_;
      ClassAtom last;
      if (!ReadClassAtom(&last)) return false;
      if (!first.set.empty() || !last.set.empty()) {
        AppendClassAtom(first, &members, &sets);
        members += u"\\-";
        AppendClassAtom(last, &members, &sets);
        continue;
      }
      if (first.c > last.c) return false;
      AppendLiteral(first.c, true, &members);
      members += u'-';
      AppendLiteral(last.c, true, &members);
    }
    ++at_;
    // A set with its complement (the row pattern's [\s|\S]) holds every unit.
    const bool all = std::any_of(sets.begin(), sets.end(), [&](char16_t set) {
      return IsLetter(set) && set >= u'a' && sets.find(set - u'a' + u'A') != std::u16string::npos;
    });
    if (all || members.empty()) {
      // PCRE2 repeats its empty class wrongly ([]* matches nothing), but not a group of it.
      out_ += all != negated ? u"[\\s\\S]" : u"(?:[])";
    } else {
      out_ += negated ? u"[^" : u"[";
      out_ += members;
      out_ += u']';
    }
    Atom({});
    return true;
  }

  bool ReadClassAtom(ClassAtom* atom) {
    if (Peek() != u'\\') {
      atom->c = pattern_[at_++];
      return true;
    }
    ++at_;
    if (!Has(0)) return false;
    if (IsSetEscape(Peek())) {
      atom->set = pattern_.substr(at_ - 1, 2);
      ++at_;
    } else if (Peek() == u'b') {
      atom->c = 0x08;  // a backspace inside a class
      ++at_;
    } else {
      atom->c = CharacterEscape(true);
    }
    return true;
  }

  static void AppendClassAtom(const ClassAtom& atom, std::u16string* members,
                              std::u16string* sets) {
    if (atom.set.empty()) {
      AppendLiteral(atom.c, true, members);
      return;
    }
    *sets += atom.set[1];
    if (atom.set[1] == u's') {
      *members += kWhiteSpace;
    } else if (atom.set[1] == u'S') {
      *members += kNotWhiteSpace;
    } else {
      *members += atom.set;
    }
  }

  // An escape outside a class; the backslash is at `at_`.
  bool Escape() {
    ++at_;
    if (!Has(0)) return false;  // a backslash that ends the pattern
    char16_t e = Peek();
    if (e == u'b' || e == u'B') {  // a word boundary takes no quantifier
      ++at_;
      out_ += u'\\';
      out_ += e;
      return true;
    }
    if (IsSetEscape(e)) {
      ++at_;
      if (e == u's' || e == u'S') {
        out_ += e == u's' ? u"[" : u"[^";
        out_ += kWhiteSpace;
        out_ += u']';
      } else {
        out_ += u'\\';
        out_ += e;
      }
      Atom({});
      return true;
    }
    if (e >= u'1' && e <= u'9' && Backreference()) return true;
    AppendLiteral(CharacterEscape(false), false, &out_);
    Atom({});
    return true;
  }

  // \N with all its digits, when the pattern has N groups or more: a backreference, which may
  // match nothing (an unset group matches the empty text). Otherwise false with nothing read.
  bool Backreference() {
    uint64_t number = 0;
    size_t end = at_;
    for (; end < pattern_.size() && IsDigit(pattern_[end]); ++end) {
      number = std::min<uint64_t>(number * 10 + (pattern_[end] - u'0'), UINT32_MAX);
    }
    if (number > groupCount_) return false;
    at_ = end;
    out_ += u"\\g{";
    for (char digit : std::to_string(number)) out_ += static_cast<char16_t>(digit);
    out_ += u'}';
    Atom({.mayBeEmpty = true});
    jitSafe_ = false;
    return true;
  }

  // The one character an escape stands for; the letter after the backslash is at `at_`. Follows
  // the web-compatible grammar: \c without a control letter is a backslash (the "c" is read
  // next as itself), \x and \u without their hex digits are the letters, \0 to \377 octal, and
  // every other escaped character, letters included, stands for itself.
  char32_t CharacterEscape(bool inClass) {
    char16_t e = pattern_[at_];
    switch (e) {
      case u'f':
        ++at_;
        return 0x0C;
      case u'n':
        ++at_;
        return 0x0A;
      case u'r':
        ++at_;
        return 0x0D;
      case u't':
        ++at_;
        return 0x09;
      case u'v':
        ++at_;
        return 0x0B;
      case u'c': {
        char16_t next = Peek(1);
        bool control = IsLetter(next) || (inClass && (IsDigit(next) || next == u'_'));
        if (!control) return u'\\';
        at_ += 2;
        return next % 32;
      }
      case u'x':
      case u'u': {
        size_t digits = e == u'x' ? 2 : 4;
        char32_t value = 0;
        for (size_t k = 1; k <= digits; ++k) {
          int digit = HexValue(Peek(k));
          if (digit < 0) {
            ++at_;
            return e;
          }
          value = value * 16 + static_cast<char32_t>(digit);
        }
        at_ += digits + 1;
        return value;
      }
      default:
        break;
    }
    if (IsOctal(e)) {
      // Up to three octal digits while the value stays below 0400.
      size_t most = e <= u'3' ? 3 : 2;
      char32_t value = 0;
      for (size_t k = 0; k < most && Has(0) && IsOctal(Peek()); ++k) {
        value = value * 8 + (Peek() - u'0');
        ++at_;
      }
      return value;
    }
    ++at_;
    return e;
  }

  std::u16string_view pattern_;
  bool multiline_;
  const std::vector<GroupFacts>* known_;
  uint32_t groupCount_;
  size_t at_ = 0;
  std::u16string out_;
  bool jitSafe_ = true;
  std::vector<GroupFacts> facts_;
  uint32_t groupsOpened_ = 0;  // capturing groups, counted as they open
  std::vector<Group> groups_;
  std::optional<AtomFacts> lastAtom_;  // absent when no quantifier may follow
};

}  // namespace

std::optional<Pcre2Pattern> TranslatePattern(std::u16string_view pattern, bool multiline) {
  Translator first(pattern, multiline, nullptr);
  if (!first.Run()) return std::nullopt;
  const std::vector<GroupFacts> facts = first.TakeFacts();
  return Translator(pattern, multiline, &facts).Run();
}

}  // namespace zerulin
