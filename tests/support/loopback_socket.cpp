#include "tests/support/loopback_socket.h"

namespace zerulin::loopback {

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
