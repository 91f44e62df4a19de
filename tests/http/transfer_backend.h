// What the request tests need to know of the transfer backend they run on: which one it is, for
// the few places where libcurl and WinInet send or hand back something else (each written down
// in docs/platform-differences.md), and how to make it trust the loopback certificate.
#pragma once

namespace zerulin {

enum class TransferBackend { kCurl, kWinInet };

TransferBackend ThisTransferBackend();

// Empties the process's cookie store, so that a test meets no cookie of another.
void ForgetStoredCookies();

// While it lives, this process's requests trust the certificate of the loopback TLS server,
// tests/support/loopback_tls_cert.pem; afterwards the system's trust is as it was.
class TrustedLoopbackCertificate {
 public:
  TrustedLoopbackCertificate();
  ~TrustedLoopbackCertificate();
  TrustedLoopbackCertificate(const TrustedLoopbackCertificate&) = delete;
  TrustedLoopbackCertificate& operator=(const TrustedLoopbackCertificate&) = delete;

 private:
  const void* added_ = nullptr;  // not null when the certificate was added, to take it back
};

}  // namespace zerulin
