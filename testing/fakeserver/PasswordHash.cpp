/*
 * Makes and checks salted password hashes, and supplies SHA-256 digests and random secrets as
 * lowercase hex. HashPassword joins scheme, round count, salt and hash with '$', and
 * PasswordMatches takes the rounds and salt back from that string to repeat the same derivation.
 */
#include "testing/fakeserver/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <sstream>
#include <stdexcept>
#include <vector>

namespace velq::testing {

namespace {

// Used for new hashes only: kept ones carry their own count, so changing this leaves them valid.
// Changing kHashBytes would make PasswordMatches refuse them.
constexpr int kRounds = 20000;
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;

std::string Hex(const unsigned char* p, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

// Accepts only what Hex writes: uppercase digits or an odd length fail. "2f" becomes 2 * 16 + 15 =
// 47. On failure `out` may be partly filled.
bool FromHex(const std::string& text, std::vector<unsigned char>& out) {
    if (text.size() % 2) return false;
    out.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        int v = 0;
        for (size_t j = i; j < i + 2; ++j) {
            const char c = text[j];
            const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (d < 0) return false;
            v = v * 16 + d;
        }
        out.push_back(static_cast<unsigned char>(v));
    }
    return true;
}

bool Derive(const std::string& password, const std::vector<unsigned char>& salt, int rounds, unsigned char* out) {
    return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                             static_cast<int>(salt.size()), rounds, EVP_sha256(), kHashBytes, out) == 1;
}

}  // namespace

std::string HashPassword(const std::string& password) {
    std::vector<unsigned char> salt(kSaltBytes);
    unsigned char hash[kHashBytes];
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1 || !Derive(password, salt, kRounds, hash))
        return "";  // matches nothing
    return "pbkdf2-sha256$" + std::to_string(kRounds) + "$" + Hex(salt.data(), salt.size()) + "$" +
           Hex(hash, kHashBytes);
}

bool PasswordMatches(const std::string& kept, const std::string& password) {
    std::istringstream in(kept);
    std::string scheme, rounds, saltHex, hashHex;
    if (!std::getline(in, scheme, '$') || !std::getline(in, rounds, '$') || !std::getline(in, saltHex, '$') ||
        !std::getline(in, hashHex) || scheme != "pbkdf2-sha256")
        return false;
    std::vector<unsigned char> salt, want;
    int n = 0;
    try {
        n = std::stoi(rounds);
    } catch (...) {
        return false;
    }
    // The upper limit bounds the work a kept string can ask for, and the size check ensures the
    // comparison below has kHashBytes to read.
    if (n < 1 || n > 10000000 || !FromHex(saltHex, salt) || !FromHex(hashHex, want) || want.size() != kHashBytes)
        return false;
    unsigned char got[kHashBytes];
    // CRYPTO_memcmp takes the same time wherever the bytes differ, unlike memcmp.
    return Derive(password, salt, n, got) && CRYPTO_memcmp(got, want.data(), kHashBytes) == 0;
}

std::string Sha256Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Fetched once: a fetch per call takes the library's global locks.
    static EVP_MD* const sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, sha256 ? sha256 : EVP_sha256(), nullptr);
    return Hex(digest, length);
}

std::string RandomSecretHex(size_t digits) {
    // An odd count is rounded up and the surplus digit cut: 5 digits take 3 bytes, which give 6.
    std::vector<unsigned char> bytes((digits + 1) / 2);
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) throw std::runtime_error("no random bytes");
    return Hex(bytes.data(), bytes.size()).substr(0, digits);
}

}  // namespace velq::testing
