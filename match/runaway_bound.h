// How much work one run of a pattern over a subject may take: the rule every pattern engine of
// the program applies, counted in that engine's own steps, so that a page gives the same answer
// on an idle machine and on a busy one.
//
// A run tries start positions from left to right. Each position first gets kPositionSteps steps.
// A position that needs more is tried again from its start, each time with twice the steps of
// the try before, and each such retry is paid for in full from one budget for the whole run:
// kRunSteps, and kStepsPerUnit more for each position of the subject. A retry the budget cannot
// pay for fails the run. A run over n units thus takes at most
//   kPositionSteps * (n + 1) + kRunSteps + kStepsPerUnit * (n + 1)
// steps whatever the pattern, while a position that needs s steps draws less than 4 s from the
// budget: a subject whose matches take up to kStepsPerUnit / 4 steps per unit, however its
// units are spread over matches and the gaps between them, always runs to its end.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zerulin {

class RunawayBound {
 public:
  // Measured with the row pattern: a row takes about one step per unit of its length, however
  // long its cells, attributes, inline images or the gaps between its cells are, and an
  // ordinary row about a hundred. So ordinary rows never need a retry, and a page made of long
  // rows alone uses a sixteenth of kStepsPerUnit. kRunSteps, a fraction of a second's work,
  // lets a small page have an unusually costly tail; runaway work on a page of tens of
  // megabytes fails within seconds.
  static constexpr uint64_t kPositionSteps = 1'000;
  static constexpr uint64_t kStepsPerUnit = 64;
  static constexpr uint64_t kRunSteps = 100'000'000;

  explicit RunawayBound(size_t units)
      : budget_(kRunSteps + kStepsPerUnit * (uint64_t{units} + 1)) {}

  // The steps of the next try at a position whose try with `steps` ran out, paid for from the
  // budget; 0 when the budget cannot pay for it, and the run fails.
  //   RunawayBound bound(0);  // 100 000 064 steps
  //   bound.Retry(1000) == 2000, bound.Retry(2000) == 4000, ...,
  //   bound.Retry(16'384'000) == 32'768'000, bound.Retry(32'768'000) == 0 (34 466 064 left)
  uint64_t Retry(uint64_t steps) {
    const uint64_t next = 2 * steps;
    if (next > budget_) return 0;
    budget_ -= next;
    return next;
  }

 private:
  uint64_t budget_;
};

}  // namespace zerulin
