#include "tests/support/loopback_socket.h"

namespace zerulin::loopback {

Socket ListenWithoutRoom(int* port, std::vector<Socket>* queued) {
  const Socket listener = ListenOnLoopback(port, /*queue=*/0);
  if (listener == kNoSocket) return kNoSocket;
  // A queue of length 0 still takes a connection or two; attempts past them wait.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const Socket filler = StartConnecting(*port);
    if (filler == kNoSocket) break;
    queued->push_back(filler);
  }
  return listener;
}

bool SendAll(Socket socket, std::string_view bytes, Socket wake) {
  while (!bytes.empty()) {
    if (!WaitFor(socket, /*forWriting=*/true, wake)) return false;
    const long sent = SendSome(socket, bytes);
    if (sent < 0) return false;
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
  return true;
}

}  // namespace zerulin::loopback
