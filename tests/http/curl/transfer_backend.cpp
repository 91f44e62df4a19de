/*
 * Binds the shared transfer tests to the libcurl backend: it names that backend, clears its cookie
 * store on request, and, while a TrustedLoopbackCertificate lives, trusts the test certificate.
 */
#include "tests/http/transfer_backend.h"

#include "http/curl/cookie_store.h"
#include "http/curl/trusted_certificates.h"

namespace zerulin {

TransferBackend ThisTransferBackend() { return TransferBackend::kCurl; }

void ForgetStoredCookies() { cookie_store::ClearForTesting(); }

TrustedLoopbackCertificate::TrustedLoopbackCertificate() {
  SetTrustedCertificatesForTesting(ZERULIN_TLS_CERTIFICATE);
}

TrustedLoopbackCertificate::~TrustedLoopbackCertificate() { SetTrustedCertificatesForTesting({}); }

}  // namespace zerulin
