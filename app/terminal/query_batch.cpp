#include "app/terminal/query_batch.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "app/fill_role_table.h"
#include "app/query_roles.h"
#include "match/codepage.h"
#include "text/ascii.h"

namespace zerulin {
namespace {

using Clock = std::chrono::steady_clock;

bool IsQqNumber(std::string_view number) {
  return number.size() >= 5 && number.size() <= 12 &&
         std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The query threads still running, given up on or not. Never destroyed: a thread given up on
// may outlive main.
struct QueryThreads {
  std::mutex mutex;
  std::condition_variable ended;
  int running = 0;
};

QueryThreads& TheQueryThreads() {
  static auto* threads = new QueryThreads();
  return *threads;
}

// What the calling thread and the query threads of one batch share.
struct Batch {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::optional<QueryResult>> ended;  // by input position, filled by query threads
  int endedCount = 0;
};

QueryResult QueryOne(const std::string& number, const Text& serviceHost) {
  QueryResult result;
  result.number = number;
  TerminalView view{Text(number)};
  Text cookies;
  const bool answered = QueryRoles(view, serviceHost, &cookies);
  if (view.messages().empty()) {
    result.status = QueryStatus::kRows;
    result.roles = view.PrintedRows();
  } else if (!answered) {
    result.status = QueryStatus::kNoAnswer;
  } else {
    const Text& message = view.messages().front();
    result.status = message == Text(kPatternFailedMessage)     ? QueryStatus::kPatternFailed
                    : message == Text(kNoPatternEngineMessage) ? QueryStatus::kNoPatternEngine
                                                               : QueryStatus::kNoRoles;
    result.listMessage = GbkToUtf8(message);
  }
  return result;
}

void QueryThread(std::shared_ptr<Batch> batch, size_t index, std::string number, Text host) {
  QueryResult result = QueryOne(number, host);
  {
    std::lock_guard lock(batch->mutex);
    batch->ended[index] = std::move(result);
    ++batch->endedCount;
  }
  batch->changed.notify_all();
  batch.reset();  // the last thread of a batch that was given up on frees it
  QueryThreads& threads = TheQueryThreads();
  {
    std::lock_guard lock(threads.mutex);
    --threads.running;
  }
  threads.ended.notify_all();
}

std::thread StartQueryThread(std::shared_ptr<Batch> batch, size_t index, std::string number,
                             const Text& host) {
  QueryThreads& threads = TheQueryThreads();
  {
    std::lock_guard lock(threads.mutex);
    ++threads.running;
  }
  return std::thread(QueryThread, std::move(batch), index, std::move(number), host);
}

}  // namespace

void RunQueries(const std::vector<std::string>& numbers, const Text& serviceHost,
                std::optional<std::chrono::milliseconds> timeout, const BatchReport& report) {
  // A query that has given its result is joined before the next result is reported, so that
  // no query thread is still ending when the program ends: under Wine a process that exits
  // just as one of its threads ends is now and then killed (docs/platform-differences.md).
  // One given up on is left to end by itself.
  struct Running {
    size_t index;
    Clock::time_point deadline;
    std::thread thread;
  };
  const size_t count = numbers.size();
  auto batch = std::make_shared<Batch>();
  batch->ended.resize(count);
  std::vector<QueryResult> results(count);
  std::vector<bool> over(count, false);
  std::vector<Running> running;
  size_t nextToStart = 0;
  size_t nextToReport = 0;
  int endedCount = 0;
  int progressShown = 0;

  std::unique_lock lock(batch->mutex);
  while (nextToReport < count) {
    while (running.size() < kMaxParallelQueries && nextToStart < count) {
      const size_t index = nextToStart++;
      results[index].number = TrimBlanks(numbers[index]);
      if (!IsQqNumber(results[index].number)) {
        results[index].status = QueryStatus::kNotANumber;
        over[index] = true;
        ++endedCount;
        continue;
      }
      running.push_back({index, Clock::now() + timeout.value_or(std::chrono::milliseconds::zero()),
                         StartQueryThread(batch, index, results[index].number, serviceHost)});
    }

    const int endedSeen = batch->endedCount;
    const Clock::time_point now = Clock::now();
    std::vector<std::thread> ending;
    std::erase_if(running, [&](Running& query) {
      if (std::optional<QueryResult>& result = batch->ended[query.index]) {
        results[query.index] = std::move(*result);
        ending.push_back(std::move(query.thread));
      } else if (timeout && now >= query.deadline) {
        results[query.index].status = QueryStatus::kTimedOut;
        query.thread.detach();
      } else {
        return false;
      }
      over[query.index] = true;
      ++endedCount;
      return true;
    });
    if (!ending.empty()) {
      lock.unlock();
      for (std::thread& thread : ending) thread.join();
      lock.lock();
    }

    if (endedCount > progressShown) {
      // Printing may block on a slow reader; the query threads must not wait for it.
      std::vector<QueryResult> ready;
      while (nextToReport < count && over[nextToReport]) {
        ready.push_back(std::move(results[nextToReport++]));
      }
      progressShown = endedCount;
      lock.unlock();
      for (const QueryResult& result : ready) report.result(result);
      report.progress(progressShown);
      lock.lock();
      continue;
    }

    const auto somethingEnded = [&] { return batch->endedCount != endedSeen; };
    if (timeout) {
      const auto earliest = std::min_element(
          running.begin(), running.end(),
          [](const Running& a, const Running& b) { return a.deadline < b.deadline; });
      batch->changed.wait_until(lock, earliest->deadline, somethingEnded);
    } else {
      batch->changed.wait(lock, somethingEnded);
    }
  }
}

void WaitForQueryThreadsForTesting() {
  QueryThreads& threads = TheQueryThreads();
  std::unique_lock lock(threads.mutex);
  threads.ended.wait(lock, [&] { return threads.running == 0; });
}

}  // namespace zerulin
