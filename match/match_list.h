// MatchList: where the matches of one run of a pattern engine lie, in UTF-16 code units.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace zerulin {

// Match and group numbers are 0-based here, group 0 being the whole match.
class MatchList {
 public:
  static constexpr uint32_t kUnset = UINT32_MAX;

  explicit MatchList(int groups) : groups_(groups) {}

  int Count() const { return count_; }
  int GroupCount() const { return groups_; }
  // [begin, end) of `group` in `match`; both kUnset when the group took no part.
  std::pair<uint32_t, uint32_t> Span(int match, int group) const {
    size_t at = (static_cast<size_t>(match) * (groups_ + 1) + group) * 2;
    return {offsets_[at], offsets_[at + 1]};
  }

  // Adds a match: `spans` holds begin and end of the whole match and of each group, in order.
  void Add(const std::vector<uint32_t>& spans) {
    offsets_.insert(offsets_.end(), spans.begin(), spans.end());
    ++count_;
  }

 private:
  friend class CompiledPattern;
  int count_ = 0;
  int groups_ = 0;
  std::vector<uint32_t> offsets_;  // begin and end of every group of every match, in order
};

}  // namespace zerulin
