// A cpp-httplib server on 127.0.0.1 for ordinary answers, running until the test ends.
#pragma once

#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace zerulin::loopback {

class HttplibServer {
 public:
  using Routes = std::function<void(httplib::Server&)>;

  // `addRoutes` sets the server up before it starts listening.
  explicit HttplibServer(const Routes& addRoutes)
      : HttplibServer(std::make_unique<httplib::Server>(), "http", addRoutes) {}
  ~HttplibServer() {
    server_->stop();
    thread_.join();
  }
  HttplibServer(const HttplibServer&) = delete;
  HttplibServer& operator=(const HttplibServer&) = delete;

  // The same over TLS with the loopback certificate, which SetTrustedCertificatesForTesting
  // takes as `LoopbackCertificate()`.
  static std::unique_ptr<HttplibServer> Tls(const Routes& addRoutes) {
    return std::unique_ptr<HttplibServer>(new HttplibServer(
        std::make_unique<httplib::SSLServer>(LoopbackCertificate().c_str(),
                                             (kDirectory + "/loopback_tls_key.pem").c_str()),
        "https", addRoutes));
  }
  // A self-signed certificate for localhost and IP address 127.0.0.1, valid until 2126, made by
  //   openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 36500
  //     -subj /CN=localhost -addext subjectAltName=DNS:localhost,IP:127.0.0.1
  //     -keyout loopback_tls_key.pem -out loopback_tls_cert.pem
  static std::string LoopbackCertificate() { return kDirectory + "/loopback_tls_cert.pem"; }

  int port() const { return port_; }
  std::string Url(std::string_view path) const {
    return scheme_ + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
  }

 private:
  inline static const std::string kDirectory = ZERULIN_TEST_HTTP_DIR;

  HttplibServer(std::unique_ptr<httplib::Server> server, std::string scheme,
                const Routes& addRoutes)
      : server_(std::move(server)), scheme_(std::move(scheme)) {
    addRoutes(*server_);
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  std::unique_ptr<httplib::Server> server_;
  std::string scheme_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace zerulin::loopback
