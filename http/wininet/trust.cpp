// The Windows side of SetTrustedCertificatesForTesting, in a file of its own so that only the
// tests that call it link crypt32.
#include <windows.h>
// after windows.h, which declares the types it uses
#include <wincrypt.h>

#include <fstream>
#include <iterator>
#include <string>

#include "http/transfer.h"

namespace zerulin {

void SetTrustedCertificatesForTesting(std::string path) {
  if (path.empty()) return;
  std::ifstream file(path, std::ios::binary);
  const std::string pem{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  DWORD size = 0;
  if (!CryptStringToBinaryA(pem.c_str(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER,
                            nullptr, &size, nullptr, nullptr)) {
    return;
  }
  std::string der(size, '\0');
  if (CryptStringToBinaryA(pem.c_str(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER,
                           reinterpret_cast<BYTE*>(der.data()), &size, nullptr, nullptr)) {
    CertAddEncodedCertificateToSystemStoreA("ROOT", reinterpret_cast<const BYTE*>(der.data()),
                                            size);
  }
}

}  // namespace zerulin
