/*
 * Implements the loopback socket helpers with Winsock: listening on a port the system chooses,
 * accepting, connecting with or without blocking, polling with an optional wake socket, partial
 * sends and closing with an optional reset. Every function that makes a socket first makes sure
 * Winsock has started and returns kNoSocket on any failure. Of and Native convert between SOCKET
 * and Socket, with INVALID_SOCKET mapped to kNoSocket.
 */
#include "tests/support/loopback_socket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace zerulin::loopback {
namespace {

// Winsock is started once and kept for the life of the test program.
bool WinsockReady() {
  // The static local is initialised once even with several threads, and a failed start is
  // remembered rather than tried again.
  static const bool ready = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return ready;
}

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

Socket Of(SOCKET socket) {
  return socket == INVALID_SOCKET ? kNoSocket : static_cast<Socket>(socket);
}

SOCKET Native(Socket socket) { return static_cast<SOCKET>(socket); }

}  // namespace

Socket ListenOnLoopback(int* port, int queue) {
  if (!WinsockReady()) return kNoSocket;
  const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  // Binding to port 0 lets the system pick a free port; getsockname then writes the chosen one
  // back into address, with length used both as input and as output.
  sockaddr_in address = Loopback(0);
  int length = sizeof address;
  // The steps run in order and stop at the first one that fails; kLongestQueue asks for the
  // system's SOMAXCONN backlog.
  if (listener == INVALID_SOCKET ||
      bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      listen(listener, queue == kLongestQueue ? SOMAXCONN : queue) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // A socket that was created but failed a later step is closed so it does not leak.
    if (listener != INVALID_SOCKET) closesocket(listener);
    return kNoSocket;
  }
  *port = ntohs(address.sin_port);
  return Of(listener);
}

Socket AcceptConnection(Socket listener) { return Of(accept(Native(listener), nullptr, nullptr)); }

Socket ConnectToLoopback(int port) {
  if (!WinsockReady()) return kNoSocket;
  const SOCKET connection = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  const sockaddr_in address = Loopback(port);
  if (connection == INVALID_SOCKET ||
      connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (connection != INVALID_SOCKET) closesocket(connection);
    return kNoSocket;
  }
  return Of(connection);
}

// The connect is started on a non-blocking socket, so its result, usually WSAEWOULDBLOCK, is not
// checked; the caller learns the outcome by waiting for writability with WaitFor.
Socket StartConnecting(int port) {
  if (!WinsockReady()) return kNoSocket;
  const SOCKET connection = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (connection == INVALID_SOCKET) return kNoSocket;
  u_long nonBlocking = 1;
  ioctlsocket(connection, FIONBIO, &nonBlocking);
  const sockaddr_in address = Loopback(port);
  connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  return Of(connection);
}

bool WaitFor(Socket socket, bool forWriting, Socket wake) {
  // The wake socket is the second entry; with kNoSocket only the first entry is passed to WSAPoll.
  WSAPOLLFD fds[2] = {{Native(socket), static_cast<SHORT>(forWriting ? POLLWRNORM : POLLRDNORM), 0},
                      {Native(wake), POLLRDNORM, 0}};
  // The wait has no timeout, and WSAPoll is called again whenever it reports an error.
  while (WSAPoll(fds, wake == kNoSocket ? 1 : 2, -1) < 0) {
  }
  // True means the wake socket stayed quiet, so the socket itself became ready; with no wake
  // socket, fds[1].revents keeps its initial 0 and the result is always true.
  return fds[1].revents == 0;
}

bool Pause(std::chrono::milliseconds pause, Socket wake) {
  WSAPOLLFD fd = {Native(wake), POLLRDNORM, 0};
  // True only when the whole pause ran out; a readable wake socket, or a WSAPoll error (-1), gives
  // false.
  return WSAPoll(&fd, 1, static_cast<INT>(pause.count())) == 0;
}

long ReceiveSome(Socket socket, char* buffer, size_t size) {
  // recv returns the byte count, 0 when the peer closed in order, and SOCKET_ERROR (-1) on
  // failure.
  return recv(Native(socket), buffer, static_cast<int>(size), 0);
}

// A blocking socket's send waits until every byte is taken, so the socket is switched to
// non-blocking for the one call, and back for the receives that follow.
long SendSome(Socket socket, std::string_view bytes) {
  u_long nonBlocking = 1;
  if (ioctlsocket(Native(socket), FIONBIO, &nonBlocking) != 0) return -1;
  const int sent = send(Native(socket), bytes.data(), static_cast<int>(bytes.size()), 0);
  // The error code is read straight after send, before the next ioctlsocket call.
  const bool noRoom = sent < 0 && WSAGetLastError() == WSAEWOULDBLOCK;
  nonBlocking = 0;
  ioctlsocket(Native(socket), FIONBIO, &nonBlocking);
  if (sent >= 0) return sent;
  // A full send buffer gives 0 so the caller can try again later, and any other failure gives -1.
  return noRoom ? 0 : -1;
}

void CloseSocket(Socket socket, bool reset) {
  if (reset) {
    const linger abort{1, 0};  // closing now sends RST instead of FIN
    setsockopt(Native(socket), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort),
               sizeof abort);
  }
  closesocket(Native(socket));
}

}  // namespace zerulin::loopback
