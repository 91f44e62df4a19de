#include "match/win/stand_in_engine.h"

// Boost.Regex keeps its backtracking in blocks of 4 KiB on the heap; as many as the Linux
// engine's heap limit (64 MiB) before a run gives up. This is the only file that includes it.
#define BOOST_REGEX_MAX_BLOCKS 16384
#include <atomic>
#include <boost/regex.hpp>
#include <cstddef>
#include <iterator>
#include <vector>

#include "match/runaway_bound.h"
#include "match/win/stand_in_dialect.h"

namespace zerulin {
namespace {

std::atomic<bool> standInLeftOut{false};

// Thrown when a run needs more steps than the bound allows.
struct Runaway {};

// The steps of one run: each search (the next match from a position on) first gets
// RunawayBound::kPositionSteps of them; one that needs more gets twice as many each time,
// paid for from the run's budget, as the Linux engine's tries of a position are. A search
// here goes on where it stands instead of starting its position again, so it never pays
// twice for the same work.
class Steps {
 public:
  explicit Steps(size_t units) : bound_(units) {}

  void StartSearch() {
    searchStart_ = taken_;
    allowance_ = RunawayBound::kPositionSteps;
    limit_ = taken_ + allowance_;
  }

  void Take() {
    if (++taken_ > limit_) Raise();
  }

 private:
  void Raise() {
    allowance_ = bound_.Retry(allowance_);
    if (allowance_ == 0) throw Runaway();
    limit_ = searchStart_ + allowance_;
  }

  RunawayBound bound_;
  uint64_t taken_ = 0;
  uint64_t searchStart_ = 0;
  uint64_t allowance_ = 0;
  uint64_t limit_ = 0;
};

// A position in the subject that counts each move and each read the engine makes as a step.
// Random access, so that the engine measures distances in one step, not one per unit.
class CountedUnit {
 public:
  using iterator_category = std::random_access_iterator_tag;
  using value_type = wchar_t;
  using difference_type = std::ptrdiff_t;
  using pointer = const wchar_t*;
  using reference = const wchar_t&;

  CountedUnit() = default;
  CountedUnit(const wchar_t* at, Steps* steps) : at_(at), steps_(steps) {}

  reference operator*() const {
    steps_->Take();
    return *at_;
  }
  reference operator[](difference_type n) const {
    steps_->Take();
    return at_[n];
  }
  CountedUnit& operator++() {
    steps_->Take();
    ++at_;
    return *this;
  }
  CountedUnit operator++(int) {
    CountedUnit was = *this;
    ++*this;
    return was;
  }
  CountedUnit& operator--() {
    steps_->Take();
    --at_;
    return *this;
  }
  CountedUnit operator--(int) {
    CountedUnit was = *this;
    --*this;
    return was;
  }
  CountedUnit& operator+=(difference_type n) {
    steps_->Take();
    at_ += n;
    return *this;
  }
  CountedUnit& operator-=(difference_type n) { return *this += -n; }
  friend CountedUnit operator+(CountedUnit it, difference_type n) { return it += n; }
  friend CountedUnit operator+(difference_type n, CountedUnit it) { return it += n; }
  friend CountedUnit operator-(CountedUnit it, difference_type n) { return it -= n; }
  friend difference_type operator-(const CountedUnit& a, const CountedUnit& b) {
    return a.at_ - b.at_;
  }
  friend bool operator==(const CountedUnit& a, const CountedUnit& b) { return a.at_ == b.at_; }
  friend auto operator<=>(const CountedUnit& a, const CountedUnit& b) { return a.at_ <=> b.at_; }

 private:
  const wchar_t* at_ = nullptr;
  Steps* steps_ = nullptr;
};

uint32_t Offset(const CountedUnit& at, const CountedUnit& begin) {
  return static_cast<uint32_t>(at - begin);
}

}  // namespace

std::optional<MatchList> StandInMatches(std::u16string_view pattern, std::u16string_view subject,
                                        StandInOptions options) {
  const std::optional<std::wstring> translated = StandInPattern(pattern, options.multiline);
  if (!translated) return std::nullopt;
  boost::wregex::flag_type syntax = boost::regex::perl | boost::regex::no_except;
  if (options.ignoreCase) syntax |= boost::regex::icase;
  // No exception leaves this routine: an invalid pattern, a runaway run, and the engine's own
  // limits (memory, its complexity check) all give no match list.
  try {
    const boost::wregex expression(*translated, syntax);
    if (expression.status() != 0) return std::nullopt;
    Steps steps(subject.size());
    const auto* units = reinterpret_cast<const wchar_t*>(subject.data());
    const CountedUnit begin(units, &steps);
    const CountedUnit end(units + subject.size(), &steps);
    const int groups = static_cast<int>(expression.mark_count());
    MatchList list(groups);
    std::vector<uint32_t> spans(2 * (groups + 1));
    boost::match_results<CountedUnit> found;
    for (size_t start = 0; start <= subject.size();) {
      steps.StartSearch();
      // The search looks back past its start for "^", "$" and \b, which are lookarounds here.
      const auto flags = start == 0 ? boost::match_default : boost::match_prev_avail;
      if (!boost::regex_search(begin + static_cast<std::ptrdiff_t>(start), end, found, expression,
                               flags, begin)) {
        break;
      }
      for (int group = 0; group <= groups; ++group) {
        const bool took = found[group].matched;
        spans[2 * group] = took ? Offset(found[group].first, begin) : MatchList::kUnset;
        spans[2 * group + 1] = took ? Offset(found[group].second, begin) : MatchList::kUnset;
      }
      list.Add(spans);
      if (!options.global) break;
      // ECMAScript's rule: an empty match moves the next search one unit on, never retrying
      // at the same place for a longer match.
      start = spans[1] > spans[0] ? spans[1] : spans[1] + 1;
    }
    return list;
  } catch (const Runaway&) {
    return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool StandInEngineAvailable() { return !standInLeftOut; }

void LeaveOutStandInEngineForTesting(bool leftOut) { standInLeftOut = leftOut; }

}  // namespace zerulin
