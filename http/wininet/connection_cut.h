// The connection one WinInet request waits on, found among the process's sockets so that
// another thread can end the wait. Closing a request's handle is WinInet's documented way to
// cancel a blocking call, but Wine's WinInet goes on reading, or waiting, regardless; a
// connection shut down ends the wait at once. (What WinInet already holds it still digests:
// Wine's merges each repeated header into those before it, so a thread cut off from headers
// without end can stay busy for long after the request was given up.)
#pragma once

#include <cstdint>
#include <mutex>

namespace zerulin {

class ConnectionCut {
 public:
  ConnectionCut() = default;
  ~ConnectionCut() { Forget(); }
  ConnectionCut(const ConnectionCut&) = delete;
  ConnectionCut& operator=(const ConnectionCut&) = delete;

  // Called on the thread that sends the request, as it goes out: notes the one connected
  // socket of this process whose far end has port `peerPort` and that no other request has
  // noted. Notes nothing when there is none, or more than one (requests side by side to the
  // same port, or connections WinInet keeps for later): a connection is never taken for
  // another's.
  void Note(int peerPort);

  // Forgets the connection noted, which other requests may then note.
  void Forget();

  // Shuts the noted connection down when it is still the one noted (the same socket, between
  // the same two ports): every read on it ends. False when there is none to cut.
  bool Cut();

 private:
  struct Noted {
    uintptr_t socket = 0;  // 0: none
    int localPort = 0;
    int peerPort = 0;
  };
  std::mutex mutex_;
  Noted noted_;
};

}  // namespace zerulin
