/*
 * The calling thread reports each phase under the mutex and wakes Await, which sleeps until that
 * phase's deadline. Past it, a body that moved enough gets a new stretch. Otherwise Await gives
 * up, drops the body and cuts the connection outside the lock, and later reports no longer change
 * the result.
 */
#include "http/wininet/transfer_watch.h"

#include <utility>

namespace zerulin {

void TransferWatch::Connecting() {
  connection_.Forget();
  std::lock_guard lock(mutex_);
  phase_ = Phase::kConnecting;
  since_ = Clock::now();
  changed_.notify_all();
}

void TransferWatch::Sending(int peerPort) {
  connection_.Note(peerPort);
  std::lock_guard lock(mutex_);
  phase_ = Phase::kAwaitingAnswer;
  since_ = Clock::now();
  changed_.notify_all();
}

void TransferWatch::AnswerArrived(std::optional<std::string> headers) {
  std::lock_guard lock(mutex_);
  if (givenUp_) return;
  result_.headers = std::move(headers);
  phase_ = Phase::kReadingBody;
  since_ = Clock::now();
  // Each hop's answer restarts the byte count, so only the final body is measured.
  stretchStartBytes_ = bodyBytes_ = 0;
  changed_.notify_all();
}

void TransferWatch::BodyArrived(size_t bytes) {
  std::lock_guard lock(mutex_);
  // There is no notify here because the waiter reads the count only at its deadline.
  bodyBytes_ += bytes;
}

void TransferWatch::Finish(TransferResult result) {
  connection_.Forget();
  std::lock_guard lock(mutex_);
  if (!givenUp_) result_ = std::move(result);
  phase_ = Phase::kFinished;
  changed_.notify_all();
}

bool TransferWatch::GivenUp() {
  std::lock_guard lock(mutex_);
  return givenUp_;
}

// Reads unlocked state, so callers hold mutex_.
TransferWatch::Clock::time_point TransferWatch::Deadline() const {
  return since_ + (phase_ == Phase::kConnecting ? limits_.connect : limits_.stall);
}

bool TransferWatch::WithinLimits(Clock::time_point now) {
  if (now < Deadline()) return true;
  // A body gets a new stretch when it moved at least a byte a second in the last one.
  const uint64_t moved = bodyBytes_ - stretchStartBytes_;
  // With a 30 s stall limit, 29 bytes in the stretch give up, and 30 start a new one.
  if (phase_ != Phase::kReadingBody || moved < static_cast<uint64_t>(limits_.stall.count())) {
    return false;
  }
  since_ = now;
  stretchStartBytes_ = bodyBytes_;
  return true;
}

bool TransferWatch::Await() {
  std::unique_lock lock(mutex_);
  while (phase_ != Phase::kFinished) {
    changed_.wait_until(lock, Deadline());
    if (phase_ == Phase::kFinished || WithinLimits(Clock::now())) continue;
    givenUp_ = true;
    result_.body.clear();
    lock.unlock();
    connection_.Cut();
    return false;
  }
  return true;
}

TransferResult TransferWatch::TakeResult() {
  std::lock_guard lock(mutex_);
  // Moves the result out, so it is whole only on the first call.
  return std::move(result_);
}

}  // namespace zerulin
