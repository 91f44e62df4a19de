#include "http/wininet/connection_cut.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <vector>

namespace zerulin {
namespace {

// Socket handles are small multiples of 4 in the process's handle table; a process of this
// program holds a few hundred handles at most.
constexpr uintptr_t kLastHandle = 0x10000;

// The calls below need Winsock started by this program, not only by WinInet; it is never
// stopped, since requests may run until the process ends.
bool WinsockReady() {
  static const bool ready = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return ready;
}

int PortOf(const sockaddr_storage& address) {
  if (address.ss_family == AF_INET) {
    return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
  }
  if (address.ss_family == AF_INET6) {
    return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
  }
  return 0;
}

// The ports of the two ends of a connected stream socket; false for any other handle.
bool ConnectedPorts(SOCKET socket, int* localPort, int* peerPort) {
  int type = 0;
  int length = sizeof type;
  if (getsockopt(socket, SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&type), &length) != 0 ||
      type != SOCK_STREAM) {
    return false;
  }
  sockaddr_storage local{};
  sockaddr_storage peer{};
  int localLength = sizeof local;
  int peerLength = sizeof peer;
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&local), &localLength) != 0 ||
      getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) {
    return false;
  }
  *localPort = PortOf(local);
  *peerPort = PortOf(peer);
  return true;
}

// Every request's noted socket, so that no two requests note the same one.
std::mutex notedMutex;
std::vector<uintptr_t>& NotedSockets() {
  static auto* noted = new std::vector<uintptr_t>();  // never destroyed: requests outlive main
  return *noted;
}

}  // namespace

void ConnectionCut::Note(int peerPort) {
  Forget();
  if (!WinsockReady()) return;
  std::lock_guard lockAll(notedMutex);
  std::vector<uintptr_t>& all = NotedSockets();
  Noted found;
  int candidates = 0;
  for (uintptr_t handle = 4; handle < kLastHandle; handle += 4) {
    int local = 0;
    int peer = 0;
    if (std::find(all.begin(), all.end(), handle) != all.end() ||
        !ConnectedPorts(static_cast<SOCKET>(handle), &local, &peer) || peer != peerPort) {
      continue;
    }
    found = {.socket = handle, .localPort = local, .peerPort = peer};
    ++candidates;
  }
  if (candidates != 1) return;
  all.push_back(found.socket);
  std::lock_guard lock(mutex_);
  noted_ = found;
}

void ConnectionCut::Forget() {
  std::lock_guard lockAll(notedMutex);
  std::lock_guard lock(mutex_);
  if (noted_.socket == 0) return;
  std::erase(NotedSockets(), noted_.socket);
  noted_ = Noted();
}

bool ConnectionCut::Cut() {
  std::lock_guard lock(mutex_);
  int local = 0;
  int peer = 0;
  const auto socket = static_cast<SOCKET>(noted_.socket);
  if (noted_.socket == 0 || !ConnectedPorts(socket, &local, &peer) || local != noted_.localPort ||
      peer != noted_.peerPort) {
    return false;
  }
  return shutdown(socket, SD_BOTH) == 0;
}

}  // namespace zerulin
