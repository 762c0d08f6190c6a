#pragma once
// Cache names of downloaded files: the AES-128-CBC encipherment of the plain
// file name, written in Base64 with "/" as "_" and "+" as "AAABBBCCCDDD" so
// that it suits a file name. Key and IV come from PBKDF2-HMAC-SHA1 over a
// password and a salt that are deployment settings; every build sharing a
// cache must use the same two values.
#include <cstdint>
#include <string>
#include <vector>

class Encrypt_Decrypt {
public:
    using Bytes = std::vector<uint8_t>;

    // Settings keys of the password and salt, and their shipped values.
    static constexpr const char* kPasswordKey = "cache_name_password";
    static constexpr const char* kSaltKey = "cache_name_salt";
    static constexpr const char* kDefaultPassword = "tor_wembixa";
    static constexpr const char* kDefaultSalt = "90817263";
    static constexpr const char* kPlusText = "AAABBBCCCDDD";

    Encrypt_Decrypt() = default;

    // Whole input in one pass with PKCS7 padding: n bytes give 16 * (n / 16 + 1).
    static Bytes Encryption(const Bytes& src);
    // Padding removed; empty (and a log line) for input that is not a whole
    // number of blocks or whose padding is wrong.
    static Bytes Decryption(const Bytes& src);

    // Cache name of the file named by str (its part after the last "/").
    static std::string EncryptionString(const std::string& str);
    // Plain name of a cache name; "" (and a log line) when it does not decipher.
    static std::string DecryptionString(const std::string& str);

    // How many times key and IV were derived in this process (once per
    // password and salt pair).
    static int KeyDerivationCount();
};
