#pragma once
// A throw-away certificate for 127.0.0.1 (subject alternative names
// IP:127.0.0.1 and DNS:localhost), made with OpenSSL at run time.
#include <optional>
#include <string>

namespace velq::testing {

struct CertFiles {
    std::string certFile;  // PEM certificate, also the CA file a client trusts
    std::string keyFile;  // PEM private key
};

// Writes cert.pem and key.pem into folder; nullopt on failure.
std::optional<CertFiles> MakeSelfSignedCert(const std::string& folder);

}  // namespace velq::testing
