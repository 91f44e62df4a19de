#include "match/win/stand_in_dialect.h"

#include "match/dialect.h"

namespace zerulin {
namespace {

// ECMAScript's \d and \w, and the units outside them, as members of a class.
constexpr std::wstring_view kDigits = L"0-9";
constexpr std::wstring_view kNotDigits = L"\\x{0}-\\x{2f}\\x{3a}-\\x{ffff}";
constexpr std::wstring_view kWordUnits = L"0-9A-Z_a-z";
constexpr std::wstring_view kNotWordUnits =
    L"\\x{0}-\\x{2f}\\x{3a}-\\x{40}\\x{5b}-\\x{5e}\\x{60}\\x{7b}-\\x{ffff}";
// Between a word unit and anything else, or between two of the same kind.
constexpr std::wstring_view kWordBoundary =
    L"(?:(?<=[0-9A-Z_a-z])(?![0-9A-Z_a-z])|(?<![0-9A-Z_a-z])(?=[0-9A-Z_a-z]))";
constexpr std::wstring_view kNotWordBoundary =
    L"(?:(?<=[0-9A-Z_a-z])(?=[0-9A-Z_a-z])|(?<![0-9A-Z_a-z])(?![0-9A-Z_a-z]))";

// The PCRE2 text of the translator, rewritten for Boost.
class Rewriter {
 public:
  explicit Rewriter(std::u16string_view text) : text_(text) {}

  std::wstring Run() {
    while (at_ < text_.size()) {
      const char16_t c = text_[at_];
      if (c == u'\\') {
        Escape();
      } else if (inClass_) {
        inClass_ = c != u']';
        Copy(1);
      } else if (c == u'[' && Next() == u']') {
        out_ += L"(?!)";  // the empty class: it matches nothing
        at_ += 2;
      } else if (c == u'[') {
        inClass_ = true;
        Copy(Next() == u'^' ? 2 : 1);
      } else if (c == u'.') {
        out_ += L"[^\\x{a}]";
        ++at_;
      } else if (c == u'^') {
        out_ += L"(?<![\\s\\S])";  // the start of the subject alone
        ++at_;
      } else if (c == u'$') {
        out_ += L"(?![\\s\\S])";  // its very end alone
        ++at_;
      } else {
        Copy(1);
      }
    }
    return std::move(out_);
  }

 private:
  char16_t Next() const { return at_ + 1 < text_.size() ? text_[at_ + 1] : u'\0'; }

  void Copy(size_t units) {
    for (size_t k = 0; k < units && at_ < text_.size(); ++k) {
      out_ += static_cast<wchar_t>(text_[at_++]);
    }
  }

  // An escape at `at_`: the sets and assertions Boost reads by its own tables are spelled out,
  // a backreference matches the empty text when its group took no part, the rest is copied.
  void Escape() {
    const char16_t e = Next();
    std::wstring_view written;
    switch (e) {
      case u'd':
        written = inClass_ ? kDigits : L"[0-9]";
        break;
      case u'D':
        written = inClass_ ? kNotDigits : L"[^0-9]";
        break;
      case u'w':
        written = inClass_ ? kWordUnits : L"[0-9A-Z_a-z]";
        break;
      case u'W':
        written = inClass_ ? kNotWordUnits : L"[^0-9A-Z_a-z]";
        break;
      case u'b':
        written = kWordBoundary;
        break;
      case u'B':
        written = kNotWordBoundary;
        break;
      case u'g':
        Backreference();
        return;
      case u'x':
        // \x{...} whole
        while (at_ < text_.size() && text_[at_] != u'}') Copy(1);
        Copy(1);
        return;
      default:
        Copy(2);
        return;
    }
    out_ += written;
    at_ += 2;
  }

  // \g{N}: the text group N matched when it took part, else the empty text.
  void Backreference() {
    const size_t close = text_.find(u'}', at_);
    const std::u16string_view digits = text_.substr(at_ + 3, close - at_ - 3);
    const std::wstring group(digits.begin(), digits.end());
    out_ += L"(?:(?(" + group + L")\\g{" + group + L"}))";
    at_ = close + 1;
  }

  std::u16string_view text_;
  size_t at_ = 0;
  bool inClass_ = false;
  std::wstring out_;
};

}  // namespace

std::optional<std::wstring> StandInPattern(std::u16string_view pattern, bool multiline) {
  const std::optional<Pcre2Pattern> translated = TranslatePattern(pattern, multiline);
  if (!translated) return std::nullopt;
  return Rewriter(translated->text).Run();
}

}  // namespace zerulin
