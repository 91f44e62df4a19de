// RunQueries: role queries of several QQ numbers side by side, reported in order.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/terminal/terminal_view.h"
#include "text/text.h"

namespace zerulin {

// How one number's query ended.
enum class QueryStatus {
  kRows,             // roles found
  kNotANumber,       // not 5 to 12 digits: refused, nothing was sent
  kNoRoles,          // the page held no role row
  kPatternFailed,    // the row pattern could not be run over the page
  kNoAnswer,         // the service could not be reached or did not answer
  kTimedOut,         // not ended within the time allowed
  kNoPatternEngine,  // no pattern engine on this Windows: VBScript switched off or removed
};

struct QueryResult {
  std::string number;  // as given, surrounding blanks trimmed
  QueryStatus status = QueryStatus::kNoAnswer;
  std::vector<PrintedRole> roles;  // with kRows
  std::string listMessage;  // with kNoRoles, kPatternFailed, kNoPatternEngine: the list's message
};

// Most queries waited for at once.
inline constexpr int kMaxParallelQueries = 4;

struct BatchReport {
  std::function<void(const QueryResult&)> result;  // each number's result, in input order
  std::function<void(int ended)> progress;         // the count of ended queries, as it grows
};

// Queries each of `numbers` at `serviceHost`, at most kMaxParallelQueries at a time, each on a
// thread of its own with cookies of its own. A number is trimmed of blanks (space, tab, CR, LF)
// and refused unless it is 5 to 12 ASCII digits. With a `timeout`, a query that has not ended
// that long after it started is reported as kTimedOut and left to end on its thread, outside
// the limit. `report` is called on the calling thread; RunQueries returns after the last result.
void RunQueries(const std::vector<std::string>& numbers, const Text& serviceHost,
                std::optional<std::chrono::milliseconds> timeout, const BatchReport& report);

// Blocks until every query thread has ended, given up on or not. A test calls it before its
// process may end; the program itself ends without waiting.
void WaitForQueryThreadsForTesting();

}  // namespace zerulin
