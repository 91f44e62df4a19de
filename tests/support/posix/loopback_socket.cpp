#include "tests/support/loopback_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace zerulin::loopback {
namespace {

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

}  // namespace

Socket ListenOnLoopback(int* port, int queue) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Port 0 lets bind pick a free port, and getsockname then reads the chosen port back into
  // address.
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      listen(fd, queue == kLongestQueue ? SOMAXCONN : queue) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // Any failing step closes the descriptor before returning.
    if (fd >= 0) close(fd);
    return kNoSocket;
  }
  *port = ntohs(address.sin_port);
  return fd;
}

Socket AcceptConnection(Socket listener) {
  // The peer's address is not wanted, so both address arguments are null.
  const int fd = accept4(static_cast<int>(listener), nullptr, nullptr, SOCK_CLOEXEC);
  return fd < 0 ? kNoSocket : fd;
}

Socket ConnectToLoopback(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = Loopback(port);
  if (fd < 0 || connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (fd >= 0) close(fd);
    return kNoSocket;
  }
  return fd;
}

Socket StartConnecting(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return kNoSocket;
  const sockaddr_in address = Loopback(port);
  // A non-blocking connect normally returns at once with EINPROGRESS, so the result is ignored and
  // the socket is returned either way.
  connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  return fd;
}

bool WaitFor(Socket socket, bool forWriting, Socket wake) {
  // kNoSocket is -1, and poll skips entries with a negative descriptor and leaves their revents 0,
  // so with no wake only socket is waited on.
  pollfd fds[2] = {{static_cast<int>(socket), static_cast<short>(forWriting ? POLLOUT : POLLIN), 0},
                   {static_cast<int>(wake), POLLIN, 0}};
  // A timeout of -1 waits without limit; a failed poll, such as one cut short by a signal, is
  // simply retried.
  while (poll(fds, 2, -1) < 0) {
  }
  // Any event on wake, including hang-up or error, counts as wake first, even when socket is also
  // ready.
  return fds[1].revents == 0;
}

bool Pause(std::chrono::milliseconds pause, Socket wake) {
  pollfd fd = {static_cast<int>(wake), POLLIN, 0};
  // Returns true only on the timeout; with no wake this is a plain sleep.
  return poll(&fd, 1, static_cast<int>(pause.count())) == 0;
}

long ReceiveSome(Socket socket, char* buffer, size_t size) {
  return recv(static_cast<int>(socket), buffer, size, 0);
}

long SendSome(Socket socket, std::string_view bytes) {
  const ssize_t sent =
      send(static_cast<int>(socket), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  if (sent >= 0) return sent;
  // A full buffer or an interrupted call counts as 0 sent, so the caller waits and retries; any
  // other error means the peer is gone.
  return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
}

void CloseSocket(Socket socket, bool reset) {
  if (reset) {
    const linger abort{1, 0};  // closing now sends RST instead of FIN
    setsockopt(static_cast<int>(socket), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  }
  close(static_cast<int>(socket));
}

}  // namespace zerulin::loopback
