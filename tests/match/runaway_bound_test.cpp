#include "match/runaway_bound.h"

#include <gtest/gtest.h>

#include <optional>

namespace zerulin {
namespace {

// The steps a run draws from `bound` for one position that needs `needed` steps: the tries
// after the first, doubling, until one has enough; absent when the budget runs out first.
std::optional<uint64_t> Draw(RunawayBound& bound, uint64_t needed) {
  uint64_t drawn = 0;
  for (uint64_t steps = RunawayBound::kPositionSteps; steps < needed;) {
    steps = bound.Retry(steps);
    if (steps == 0) return std::nullopt;
    drawn += steps;
  }
  return drawn;
}

TEST(RunawayBoundTest, APositionDrawsLessThanFourTimesItsSteps) {
  for (uint64_t needed : {1'000u, 1'001u, 2'000u, 2'001u, 123'456u, 20'000'000u}) {
    SCOPED_TRACE(needed);
    RunawayBound bound(0);
    std::optional<uint64_t> drawn = Draw(bound, needed);
    ASSERT_TRUE(drawn.has_value());
    EXPECT_LT(*drawn, 4 * needed);
  }
}

TEST(RunawayBoundTest, TheBudgetServesTheWholeRun) {
  // A subject of n units: kRunSteps + kStepsPerUnit * (n + 1) to draw from in all.
  RunawayBound small(0);
  EXPECT_EQ(Draw(small, 32'768'000), 65'534'000u);
  EXPECT_EQ(Draw(small, 32'768'000), std::nullopt);  // 34 466 064 steps were left

  // Positions needing about one step per unit of the subject, the longest as long as it.
  constexpr uint64_t kUnits = 100'000'000;
  RunawayBound large(kUnits);
  for (uint64_t needed = kUnits; needed > RunawayBound::kPositionSteps; needed /= 2) {
    SCOPED_TRACE(needed);
    EXPECT_TRUE(Draw(large, needed).has_value());
  }
}

}  // namespace
}  // namespace zerulin
