// Which certificates the libcurl transfers trust.
#pragma once

#include <string>

namespace zerulin {

// Makes later transfers trust the certificates in the PEM file `path` instead of the system's;
// empty goes back to the system's. For tests, whose https servers have certificates of their own.
void SetTrustedCertificatesForTesting(std::string path);

}  // namespace zerulin
