#include <windows.h>
// after windows.h, which declares the types they use
#include <wincrypt.h>
#include <wininet.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/http/transfer_backend.h"

namespace zerulin {
namespace {

// The loopback certificate's DER bytes; empty when the PEM file cannot be read.
std::string LoopbackCertificate() {
  std::ifstream file(ZERULIN_TLS_CERTIFICATE, std::ios::binary);
  const std::string pem{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  DWORD size = 0;
  if (!CryptStringToBinaryA(pem.c_str(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER,
                            nullptr, &size, nullptr, nullptr)) {
    return {};
  }
  std::string der(size, '\0');
  if (!CryptStringToBinaryA(pem.c_str(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER,
                            reinterpret_cast<BYTE*>(der.data()), &size, nullptr, nullptr)) {
    return {};
  }
  der.resize(size);
  return der;
}

}  // namespace

TransferBackend ThisTransferBackend() { return TransferBackend::kWinInet; }

// The test cookies are session cookies, which the end of a browser session forgets.
void ForgetStoredCookies() {
  InternetSetOptionA(nullptr, INTERNET_OPTION_END_BROWSER_SESSION, nullptr, 0);
}

// WinInet checks certificates against the user's trusted roots: the loopback certificate joins
// them while the object lives.
TrustedLoopbackCertificate::TrustedLoopbackCertificate() {
  const std::string der = LoopbackCertificate();
  if (!der.empty() &&
      CertAddEncodedCertificateToSystemStoreA("ROOT", reinterpret_cast<const BYTE*>(der.data()),
                                              static_cast<DWORD>(der.size()))) {
    added_ = this;
  }
}

TrustedLoopbackCertificate::~TrustedLoopbackCertificate() {
  if (added_ == nullptr) return;
  const std::string der = LoopbackCertificate();
  const PCCERT_CONTEXT certificate = CertCreateCertificateContext(
      X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()), static_cast<DWORD>(der.size()));
  const HCERTSTORE roots =
      CertOpenStore(CERT_STORE_PROV_SYSTEM_A, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, "ROOT");
  if (certificate != nullptr && roots != nullptr) {
    if (const PCCERT_CONTEXT stored = CertFindCertificateInStore(
            roots, X509_ASN_ENCODING, 0, CERT_FIND_EXISTING, certificate, nullptr)) {
      CertDeleteCertificateFromStore(stored);  // frees `stored` too
      // Wine writes a deletion to the registry only when told to.
      CertControlStore(roots, 0, CERT_STORE_CTRL_COMMIT, nullptr);
    }
  }
  if (roots != nullptr) CertCloseStore(roots, 0);
  if (certificate != nullptr) CertFreeCertificateContext(certificate);
}

}  // namespace zerulin
