#include "tests/support/recorder_client.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <fstream>

namespace zerulin::loopback {
namespace {

// Winsock is started once and kept for the life of the test program.
bool WinsockReady() {
  static const bool ready = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return ready;
}

std::string BodyOf(const std::string& answer) {
  const size_t end = answer.find("\r\n\r\n");
  return end == std::string::npos ? std::string() : answer.substr(end + 4);
}

}  // namespace

RecorderClient::RecorderClient(const std::string& stateDir) {
  std::ifstream(stateDir + "/port") >> port_;
  std::ifstream(stateDir + "/tls_port") >> tlsPort_;
}

std::string RecorderClient::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string RecorderClient::TlsUrl(const std::string& path) const {
  return "https://localhost:" + std::to_string(tlsPort_) + path;
}

void RecorderClient::Script(const std::string& path, const std::string& reply) const {
  Exchange("POST /control/reply?path=" + path +
           " HTTP/1.1\r\nConnection: close\r\nContent-Length: " + std::to_string(reply.size()) +
           "\r\n\r\n" + reply);
}

std::vector<std::string> RecorderClient::Requests(const std::string& prefix) const {
  const std::string listing = BodyOf(Exchange("GET /control/requests?prefix=" + prefix +
                                              " HTTP/1.1\r\nConnection: close\r\n\r\n"));
  std::vector<std::string> requests;
  for (size_t at = 0; at < listing.size();) {
    const size_t newline = listing.find('\n', at);
    if (newline == std::string::npos) break;
    const size_t length = std::stoul(listing.substr(at, newline - at));
    requests.push_back(listing.substr(newline + 1, length));
    at = newline + 1 + length;
  }
  return requests;
}

std::string RecorderClient::Exchange(const std::string& request) const {
  if (!WinsockReady() || port_ == 0) return std::string();
  const SOCKET connection = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (connection == INVALID_SOCKET) return std::string();
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(port_));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      send(connection, request.data(), static_cast<int>(request.size()), 0) ==
          static_cast<int>(request.size())) {
    char piece[4096];
    for (int got; (got = recv(connection, piece, sizeof piece, 0)) > 0;) answer.append(piece, got);
  }
  closesocket(connection);
  return answer;
}

int ClosedPort() {
  if (!WinsockReady()) return 0;
  const SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof address;
  int port = 0;
  if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  closesocket(probe);
  return port;
}

}  // namespace zerulin::loopback
