/*
 * Makes an RSA key and a certificate signed with that same key, then writes both as PEM files. The
 * certificate is filled in first, gets its extensions through AddExtension and is signed last, and
 * the files are opened only once signing has worked. A failed key, extension, signature or write
 * ends in nullopt, and the smart pointers release whatever was made.
 */
#include "testing/fakeserver/SelfSignedCert.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>

namespace velq::testing {

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// The certificate is passed as both issuer and subject because it signs itself. X509_add_ext
// stores a copy, so ext is freed here whether or not adding worked.
bool AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

}  // namespace

std::optional<CertFiles> MakeSelfSignedCert(const std::string& folder) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_RSA_gen(2048), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    if (!key || !cert) return std::nullopt;

    // X.509 counts versions from zero: 2 means version 3, which extensions need.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Starts an hour in the past, so a clock slightly behind still accepts it.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(cert.get(), name);
    if (!AddExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") ||
        !AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE"))
        return std::nullopt;
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) <= 0) return std::nullopt;

    CertFiles files{folder + "/cert.pem", folder + "/key.pem"};
    FilePtr c(std::fopen(files.certFile.c_str(), "wb"));
    FilePtr k(std::fopen(files.keyFile.c_str(), "wb"));
    if (!c || !k) return std::nullopt;
    if (PEM_write_X509(c.get(), cert.get()) != 1) return std::nullopt;
    if (PEM_write_PrivateKey(k.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) return std::nullopt;
    return files;
}

}  // namespace velq::testing
