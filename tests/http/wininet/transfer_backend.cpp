#include <windows.h>
// after windows.h, which declares the types it uses
#include <wincrypt.h>
#include <wininet.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/http/transfer_backend.h"

namespace zerulin {

TransferBackend ThisTransferBackend() { return TransferBackend::kWinInet; }

// The test cookies are session cookies, which the end of a browser session forgets.
void ForgetStoredCookies() {
  InternetSetOptionA(nullptr, INTERNET_OPTION_END_BROWSER_SESSION, nullptr, 0);
}

// WinInet checks certificates against the user's trusted roots: the loopback certificate joins
// them while the object lives.
TrustedLoopbackCertificate::TrustedLoopbackCertificate() {
  std::ifstream file(ZERULIN_TLS_CERTIFICATE, std::ios::binary);
  const std::string pem{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  DWORD size = 0;
  if (!CryptStringToBinaryA(pem.c_str(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER,
                            nullptr, &size, nullptr, nullptr)) {
    return;
  }
  std::string der(size, '\0');
  const HCERTSTORE roots = CertOpenSystemStoreA(0, "ROOT");
  PCCERT_CONTEXT added = nullptr;
  if (roots != nullptr &&
      CryptStringToBinaryA(pem.c_str(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER,
                           reinterpret_cast<BYTE*>(der.data()), &size, nullptr, nullptr) &&
      CertAddEncodedCertificateToStore(roots, X509_ASN_ENCODING,
                                       reinterpret_cast<const BYTE*>(der.data()), size,
                                       CERT_STORE_ADD_REPLACE_EXISTING, &added)) {
    added_ = added;
  }
  if (roots != nullptr) CertCloseStore(roots, 0);
}

TrustedLoopbackCertificate::~TrustedLoopbackCertificate() {
  if (added_ != nullptr) CertDeleteCertificateFromStore(static_cast<PCCERT_CONTEXT>(added_));
}

}  // namespace zerulin
