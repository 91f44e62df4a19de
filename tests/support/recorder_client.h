// The test side of tests/support/recorder.py, which a ctest fixture starts on 127.0.0.1:
// scripts its replies and reads back the exact bytes of the requests it received.
#pragma once

#include <string>
#include <vector>

namespace zerulin::loopback {

class RecorderClient {
 public:
  // Reads the port the recorder wrote into `stateDir`; port() is 0 when there is none.
  explicit RecorderClient(const std::string& stateDir);

  int port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by `path`.
  std::string Url(const std::string& path) const;
  // "https://localhost:<TLS port>" followed by `path`: the recorder over TLS, with the
  // certificate tests/support/loopback_tls_cert.pem. (Wine checks a certificate's name only
  // against its DNS names, not against an IP address.)
  std::string TlsUrl(const std::string& path) const;
  // Makes `reply` the answer to every later request for `path`; "@" in it stands for
  // "127.0.0.1:<port>".
  void Script(const std::string& path, const std::string& reply) const;
  // The bytes of every request for a target starting with `prefix` received since the last
  // call, in order of arrival. Tests running at once keep apart by their prefixes.
  std::vector<std::string> Requests(const std::string& prefix) const;

 private:
  // Sends `request` on a connection of its own and returns all the bytes of the answer.
  std::string Exchange(const std::string& request) const;
  int port_ = 0;
  int tlsPort_ = 0;
};

}  // namespace zerulin::loopback
