// The few socket calls the loopback test servers and clients make, the same on every platform:
// TCP on 127.0.0.1 only, through POSIX sockets or Winsock.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zerulin::loopback {

// A socket of the platform, as a number; kNoSocket when there is none.
using Socket = std::intptr_t;
inline constexpr Socket kNoSocket = -1;

// The longest queue of waiting connections the platform allows.
inline constexpr int kLongestQueue = -1;

// A socket listening on a free port of 127.0.0.1 with a queue of `queue` connections, and that
// port in *port; kNoSocket when the platform gives none.
Socket ListenOnLoopback(int* port, int queue = kLongestQueue);

// A socket listening on a free port of 127.0.0.1 (in *port) that never takes a connection, its
// queue filled by connection attempts of its own (in *queued), so that a further attempt waits
// unanswered; kNoSocket when the platform gives none.
Socket ListenWithoutRoom(int* port, std::vector<Socket>* queued);

// The next connection made to `listener`; kNoSocket when accepting failed.
Socket AcceptConnection(Socket listener);

// A connection to `port` of 127.0.0.1; kNoSocket when nobody took it.
Socket ConnectToLoopback(int port);

// A connection to `port` of 127.0.0.1 asked for without waiting to see it made; kNoSocket when
// the platform gives no socket.
Socket StartConnecting(int port);

// Waits until `socket` can be read from (or written to, with `forWriting`) or `wake` can be
// read from (kNoSocket: no wake); false when `wake` came first. A socket that failed counts as
// ready.
bool WaitFor(Socket socket, bool forWriting, Socket wake);

// Waits for `pause`, or until `wake` can be read from; false when `wake` came first.
bool Pause(std::chrono::milliseconds pause, Socket wake);

// Bytes received into `buffer`: 0 when the peer has closed, -1 on failure.
long ReceiveSome(Socket socket, char* buffer, size_t size);

// Sends as much of `bytes` as `socket` takes at once, without waiting for room: the count sent,
// 0 when it has none, -1 when the peer is gone.
long SendSome(Socket socket, std::string_view bytes);

// Sends all of `bytes`, waiting for room as needed; false when the peer is gone, or `wake` can
// be read from, first (kNoSocket: no wake). A peer that stops reading holds it only until then.
bool SendAll(Socket socket, std::string_view bytes, Socket wake = kNoSocket);

// Closes `socket`; with `reset`, the peer gets a reset instead of an orderly end.
void CloseSocket(Socket socket, bool reset = false);

}  // namespace zerulin::loopback
