#include "tests/app/win32/loopback_server.h"

#include <ws2tcpip.h>

#include <cstdlib>

namespace zerulin {
namespace {

// Reads one request: its head and as many body bytes as Content-Length announces.
bool ReadRequest(SOCKET connection) {
  std::string request;
  char buffer[4096];
  std::size_t headEnd = std::string::npos;
  std::size_t length = 0;
  for (;;) {
    // The head's end is searched for only until it is found. Content-Length counts only when it
    // appears inside the head, and without it the body length is 0.
    if (headEnd == std::string::npos && (headEnd = request.find("\r\n\r\n")) != std::string::npos) {
      const std::size_t field = request.find("Content-Length:");
      if (field != std::string::npos && field < headEnd) {
        // The 15 skips the field name, and strtoul skips the blanks after it.
        length = std::strtoul(request.c_str() + field + 15, nullptr, 10);
      }
    }
    // For example, a head ending at 100 with a body length of 2 needs 106 bytes.
    if (headEnd != std::string::npos && request.size() >= headEnd + 4 + length) return true;
    const int got = recv(connection, buffer, sizeof buffer, 0);
    // A closed peer, an error or the 30 s receive timeout all end reading without a request.
    if (got <= 0) return false;
    request.append(buffer, got);
  }
}

}  // namespace

LoopbackServer::LoopbackServer(bool answering) : answering_(answering) {
  WSADATA data;
  // On any failure port_ stays 0, so host() returns an empty string.
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
  listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // The port is left at 0 so the system picks one, and getsockname reads it back.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof address;
  if (listener_ == INVALID_SOCKET ||
      bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, SOMAXCONN) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    return;
  }
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread(&LoopbackServer::Accept, this);
}

LoopbackServer::~LoopbackServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  // stopping_ is set before the listener closes, so a connection accepted in between is closed at
  // once.
  if (listener_ != INVALID_SOCKET) closesocket(listener_);  // ends the accept loop
  if (acceptor_.joinable()) acceptor_.join();
  // Serve threads waiting on changed_ were woken by stopping_; one still in recv ends at its
  // timeout.
  for (std::thread& thread : threads_) thread.join();

  WSACleanup();
}

std::string LoopbackServer::host() const {
  return port_ == 0 ? "" : "127.0.0.1:" + std::to_string(port_);
}

int LoopbackServer::RequestsArrived() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LoopbackServer::AnswerRequests() {
  {
    std::lock_guard lock(mutex_);
    answering_ = true;
  }
  changed_.notify_all();
}

void LoopbackServer::Accept() {
  for (;;) {
    const SOCKET connection = accept(listener_, nullptr, nullptr);
    if (connection == INVALID_SOCKET) return;
    // The lock makes checking stopping_ and adding to threads_ one step against the destructor.
    std::lock_guard lock(mutex_);
    if (stopping_) {
      closesocket(connection);
      return;
    }
    // A connection that sends nothing ends after 30 s, and with it its thread.
    const DWORD timeout = 30000;
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout),
               sizeof timeout);
    threads_.emplace_back(&LoopbackServer::Serve, this, connection);
  }
}

void LoopbackServer::Serve(SOCKET connection) {
  // One request a connection: under Wine, shutting a connection down does not wake a recv()
  // waiting on it, so none is left waiting for a next request.
  if (ReadRequest(connection)) {
    std::unique_lock lock(mutex_);
    ++requests_;
    // Requests are counted before they are answered, so RequestsArrived can see a request still
    // waiting.
    changed_.wait(lock, [&] { return answering_ || stopping_; });
    if (!stopping_) {
      // The lock is released before sending, so other connections are not held up by this one.
      lock.unlock();
      const char answer[] =
          "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 0\r\n"
          "Connection: close\r\n\r\n";
      send(connection, answer, sizeof answer - 1, 0);
    }
  }
  shutdown(connection, SD_BOTH);
  closesocket(connection);
}

}  // namespace zerulin
