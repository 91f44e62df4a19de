// A loopback server for the answers an ordinary HTTP server will not give: it records the
// exact bytes of every request and replies with whatever bytes a test scripts, then keeps the
// connection for the next request, closes, resets or stalls it. The same on every platform.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/loopback_socket.h"

namespace zerulin::loopback {

class RawServer {
 public:
  // What follows the reply bytes on a connection.
  enum class Then {
    // As an HTTP/1.1 server does: the connection waits for the next request after a reply
    // that announces its length and sends it whole (not to HEAD, nor when either side asks
    // for the close); it is closed after any other. (Closing after every reply would leave a
    // client that pools connections one it may reuse just before the close arrives.)
    kServeOn,
    kClose,
    kReset,
    kStall,               // reads and drops whatever comes until the client hangs up
    kCloseAtNextRequest,  // waits until the client sends more, then closes unanswered
  };
  struct Reply {
    std::string bytes;
    Then then = Then::kServeOn;
    // Sent over and over after `bytes`, until the client hangs up.
    std::string endlessly = {};
    // When set, `endlessly` goes out a byte at a time, one each `drip`.
    std::chrono::milliseconds drip = {};
  };
  // Builds the reply to one request from the request's bytes. Connections are served side by
  // side, each on a thread of its own, so a responder may be called on several at once.
  using Responder = std::function<Reply(const std::string& request)>;

  // Listens on a free port of 127.0.0.1.
  explicit RawServer(Responder responder);
  // Always the same reply.
  explicit RawServer(std::string replyBytes, Then then = Then::kServeOn);
  // Stops serving: every connection still open is closed.
  ~RawServer();
  RawServer(const RawServer&) = delete;
  RawServer& operator=(const RawServer&) = delete;

  int port() const { return port_; }
  // "127.0.0.1:<port>"
  std::string Host() const;
  // "http://127.0.0.1:<port>" followed by `path`.
  std::string Url(std::string_view path) const;
  // The bytes of every request received whole so far, in order of arrival.
  std::vector<std::string> Requests() const;

 private:
  void Serve();
  void Answer(Socket connection);

  Responder responder_;
  Socket listener_ = kNoSocket;
  int port_ = 0;
  // Closing `stopping_` wakes every thread waiting on `stopped_`.
  Socket stopping_ = kNoSocket;
  Socket stopped_ = kNoSocket;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  // The threads serving connections; each sets its flag as it ends.
  struct Connection {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> ended;
  };
  std::vector<Connection> connections_;
  std::thread acceptor_;
};

// A port on 127.0.0.1 that nothing listens on.
int ClosedPort();

// A port on 127.0.0.1 where a connection is never made: the listener takes none, and its
// queue is full. Gone with the object.
class UnconnectablePort {
 public:
  UnconnectablePort();
  ~UnconnectablePort();
  UnconnectablePort(const UnconnectablePort&) = delete;
  UnconnectablePort& operator=(const UnconnectablePort&) = delete;

  int port() const { return port_; }

 private:
  int port_ = 0;
  Socket listener_ = kNoSocket;
  std::vector<Socket> queued_;
};

}  // namespace zerulin::loopback
