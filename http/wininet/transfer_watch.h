// The waiting limits of one WinInet transfer, kept by the thread that asked for it while
// another thread makes the WinInet calls. WinInet's own time-outs cannot be relied on: Wine's
// ignores the connect time-out, and a read of headers or body that keeps receiving a byte now
// and then, or headers without end, goes on for ever; a call once made cannot be called off.
//
// The limits are the libcurl transfer's, as far as WinInet lets them be seen: each hop's
// connection within the connect limit; its answer's headers within the stall limit of the
// request going out; then, in every stretch of the stall limit, at least a byte a second of
// the body. A transfer past a limit is given up at once: its connection is cut so that WinInet
// stops reading, and the thread making the calls is left to end by itself.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "http/transfer.h"
#include "http/wininet/connection_cut.h"

namespace zerulin {

class TransferWatch {
 public:
  explicit TransferWatch(TransferTimeouts limits) : limits_(limits) {}

  // Reports of the thread making the calls, in this order for each hop.
  void Connecting();           // a hop starts: its connection is being made
  void Sending(int peerPort);  // connected to `peerPort`: the request goes out
  void AnswerArrived(std::optional<std::string> headers);  // the hop's headers are in
  void BodyArrived(size_t bytes);                          // bytes of the final answer's body
  // The transfer's outcome; the watch's last report.
  void Finish(TransferResult result);

  // Whether the asking thread has given up, so the calls may stop.
  bool GivenUp();

  // The asking thread waits for the outcome, or until a limit passes: then it gives up and
  // has what had arrived (the headers of the answer, no body). True when the transfer ended
  // by itself.
  bool Await();
  TransferResult TakeResult();

 private:
  enum class Phase { kConnecting, kAwaitingAnswer, kReadingBody, kFinished };
  using Clock = std::chrono::steady_clock;

  // When the present phase runs out of time; for a body, when its stretch ends.
  Clock::time_point Deadline() const;
  // At the deadline: whether the transfer may go on (a body that moved enough starts a new
  // stretch).
  bool WithinLimits(Clock::time_point now);

  const TransferTimeouts limits_;
  std::mutex mutex_;
  std::condition_variable changed_;
  Phase phase_ = Phase::kConnecting;
  Clock::time_point since_ = Clock::now();  // start of the phase, or of the body's stretch
  uint64_t bodyBytes_ = 0;
  uint64_t stretchStartBytes_ = 0;
  bool givenUp_ = false;
  TransferResult result_;
  ConnectionCut connection_;
};

}  // namespace zerulin
