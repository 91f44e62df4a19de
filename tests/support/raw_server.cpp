#include "tests/support/raw_server.h"

#include <cstdlib>
#include <stdexcept>

#include "text/ascii.h"

namespace zerulin::loopback {
namespace {

// The values of every header line `name` (small letters, with its colon) in `head`, lowered.
std::vector<std::string> HeaderValues(std::string_view head, std::string_view name) {
  std::vector<std::string> values;
  const std::string lowered = AsciiLowered(std::string(head));
  for (size_t at = lowered.find("\r\n"); at != std::string::npos;
       at = lowered.find("\r\n", at + 2)) {
    if (lowered.compare(at + 2, name.size(), name) != 0) continue;
    const size_t begin = at + 2 + name.size();
    values.emplace_back(
        TrimBlanks(std::string_view(lowered).substr(begin, lowered.find("\r\n", begin) - begin)));
  }
  return values;
}

// Where the first whole request in `bytes` ends: its header block and as many body bytes as
// its Content-Length says; 0 while it is not whole. Bytes that do not open with a capital
// letter (a TLS hello) count at once.
size_t WholeRequestLength(const std::string& bytes) {
  if (bytes.empty()) return 0;
  if (bytes[0] < 'A' || bytes[0] > 'Z') return bytes.size();
  const size_t end = bytes.find("\r\n\r\n");
  if (end == std::string::npos) return 0;
  const std::vector<std::string> lengths = HeaderValues(bytes.substr(0, end), "content-length:");
  const size_t length =
      end + 4 + (lengths.empty() ? 0 : std::strtoul(lengths[0].c_str(), nullptr, 10));
  return bytes.size() >= length ? length : 0;
}

// Whether the connection may carry another request after `reply` to `request`.
bool KeepsOpen(const std::string& request, const std::string& reply) {
  const size_t end = reply.find("\r\n\r\n");
  if (request.starts_with("HEAD ") || !reply.starts_with("HTTP/1.1 ") || end == std::string::npos) {
    return false;
  }
  const std::string_view requestHead =
      std::string_view(request).substr(0, request.find("\r\n\r\n"));
  const std::string_view head = std::string_view(reply).substr(0, end);
  for (const std::string_view either : {requestHead, head}) {
    for (const std::string& value : HeaderValues(either, "connection:")) {
      if (value == "close") return false;
    }
  }
  const std::vector<std::string> lengths = HeaderValues(head, "content-length:");
  return lengths.size() == 1 && lengths[0] == std::to_string(reply.size() - end - 4);
}

}  // namespace

RawServer::RawServer(Responder responder) : responder_(std::move(responder)) {
  listener_ = ListenOnLoopback(&port_);
  // A connected pair: closing one end makes the other readable for every waiting thread.
  int wakePort = 0;
  const Socket wakeListener = ListenOnLoopback(&wakePort);
  if (listener_ == kNoSocket || wakeListener == kNoSocket) {
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  stopping_ = ConnectToLoopback(wakePort);
  stopped_ = AcceptConnection(wakeListener);
  CloseSocket(wakeListener);
  if (stopping_ == kNoSocket || stopped_ == kNoSocket) throw std::runtime_error("no wake pair");
  acceptor_ = std::thread([this] { Serve(); });
}

RawServer::RawServer(std::string replyBytes, Then then)
    : RawServer(
          [reply = Reply{std::move(replyBytes), then}](const std::string&) { return reply; }) {}

RawServer::~RawServer() {
  CloseSocket(stopping_);
  acceptor_.join();
  for (Connection& connection : connections_) connection.thread.join();
  CloseSocket(listener_);
  CloseSocket(stopped_);
}

std::string RawServer::Host() const { return "127.0.0.1:" + std::to_string(port_); }

std::string RawServer::Url(std::string_view path) const {
  return "http://" + Host() + std::string(path);
}

std::vector<std::string> RawServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void RawServer::Serve() {
  while (WaitFor(listener_, /*forWriting=*/false, stopped_)) {
    const Socket connection = AcceptConnection(listener_);
    if (connection == kNoSocket) continue;
    // Threads that have ended give their stacks back before another starts.
    std::erase_if(connections_, [](Connection& served) {
      if (!*served.ended) return false;
      served.thread.join();
      return true;
    });
    auto ended = std::make_shared<std::atomic<bool>>(false);
    connections_.push_back({std::thread([this, connection, ended] {
                              Answer(connection);
                              *ended = true;
                            }),
                            ended});
  }
}

void RawServer::Answer(Socket connection) {
  std::string received;
  char buffer[16384];
  // False once the client has hung up or the server stops.
  const auto receive = [&] {
    if (!WaitFor(connection, false, stopped_)) return false;
    const long got = ReceiveSome(connection, buffer, sizeof buffer);
    if (got <= 0) return false;
    received.append(buffer, static_cast<size_t>(got));
    return true;
  };
  for (;;) {
    size_t length = 0;
    bool open = true;
    while ((length = WholeRequestLength(received)) == 0 && (open = receive())) {
    }
    if (length == 0 && received.empty()) break;
    const std::string request = length == 0 ? received : received.substr(0, length);
    received.erase(0, request.size());
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    const Reply reply = responder_(request);
    bool sent = SendAll(connection, reply.bytes, stopped_);
    for (size_t at = 0; sent && !reply.endlessly.empty();) {
      // A piece at a time, so that a stop is noticed between pieces.
      const size_t pieceSize = reply.drip.count() > 0 ? 1 : 4096;
      const std::string_view piece = std::string_view(reply.endlessly).substr(at, pieceSize);
      sent = (reply.drip.count() == 0 || Pause(reply.drip, stopped_)) &&
             SendAll(connection, piece, stopped_);
      at = (at + piece.size()) % reply.endlessly.size();
    }
    if (reply.then == Then::kStall) {
      while (receive()) received.clear();
    } else if (reply.then == Then::kCloseAtNextRequest) {
      receive();
    } else if (reply.then == Then::kServeOn && open && sent && KeepsOpen(request, reply.bytes)) {
      continue;
    }
    CloseSocket(connection, reply.then == Then::kReset);
    return;
  }
  CloseSocket(connection);
}

int ClosedPort() {
  int port = 0;
  const Socket probe = ListenOnLoopback(&port);
  if (probe == kNoSocket) return 0;
  CloseSocket(probe);
  return port;
}

UnconnectablePort::UnconnectablePort() {
  listener_ = ListenWithoutRoom(&port_, &queued_);
  if (listener_ == kNoSocket) throw std::runtime_error("cannot listen on 127.0.0.1");
}

UnconnectablePort::~UnconnectablePort() {
  CloseSocket(listener_);
  for (const Socket queued : queued_) CloseSocket(queued);
}

}  // namespace zerulin::loopback
