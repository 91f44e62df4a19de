#include <atomic>

#include "http/transfer.h"

namespace zerulin {
namespace {

// In seconds; both backends read them at the start of each transfer.
std::atomic<std::chrono::seconds::rep> connectSeconds{TransferTimeouts{}.connect.count()};
std::atomic<std::chrono::seconds::rep> stallSeconds{TransferTimeouts{}.stall.count()};

}  // namespace

TransferTimeouts CurrentTransferTimeouts() {
  return {.connect = std::chrono::seconds(connectSeconds.load()),
          .stall = std::chrono::seconds(stallSeconds.load())};
}

void SetTransferTimeoutsForTesting(TransferTimeouts timeouts) {
  connectSeconds = timeouts.connect.count();
  stallSeconds = timeouts.stall.count();
}

}  // namespace zerulin
