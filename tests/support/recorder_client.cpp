/*
 * Talks to the recorder's control targets over plain HTTP. Each call opens a new loopback
 * connection, sends one request with Connection: close, and reads until the recorder closes. The
 * constructor reads both ports from files in the state directory. With no port file, port_ stays
 * 0, so every exchange returns an empty answer, Script does nothing and Requests returns no
 * requests.
 */
#include "tests/support/recorder_client.h"

#include <fstream>

#include "tests/support/loopback_socket.h"

namespace zerulin::loopback {
namespace {

std::string BodyOf(const std::string& answer) {
  const size_t end = answer.find("\r\n\r\n");
  // The body is everything after the first blank line; an answer with no blank line has no body.
  return end == std::string::npos ? std::string() : answer.substr(end + 4);
}

}  // namespace

RecorderClient::RecorderClient(const std::string& stateDir) {
  // A missing or unreadable file leaves the port at 0.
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
    // A trailing piece with no newline ends the parse.
    if (newline == std::string::npos) break;
    // The listing gives each request as its decimal length, a newline, then that many bytes:
    // "3\nabc2\nhi" yields "abc" and "hi".
    const size_t length = std::stoul(listing.substr(at, newline - at));
    requests.push_back(listing.substr(newline + 1, length));
    at = newline + 1 + length;
  }
  return requests;
}

std::string RecorderClient::Exchange(const std::string& request) const {
  if (port_ == 0) return std::string();
  const Socket connection = ConnectToLoopback(port_);
  if (connection == kNoSocket) return std::string();
  std::string answer;
  if (SendAll(connection, request)) {
    char piece[4096];
    // Reads until recv returns 0, when the recorder closes as Connection: close asks, or until it
    // fails.
    for (long got; (got = ReceiveSome(connection, piece, sizeof piece)) > 0;) {
      answer.append(piece, static_cast<size_t>(got));
    }
  }
  CloseSocket(connection);
  return answer;
}

}  // namespace zerulin::loopback
