#pragma once
// Ciphers, digests and random identifiers on OpenSSL: AES-128-CBC with PKCS7
// padding, PBKDF2, SHA-1/SHA-256, HMAC-SHA256, strict Base64, secure random
// bytes, and salted password hashes for passwords kept on the device.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Crypto {

using Bytes = std::vector<uint8_t>;

// OpenSSL's set-up as every user of it in the process wants it; done by the
// calls below and to be done before another library starts OpenSSL.
void InitLibrary();

Bytes BytesOf(std::string_view text);
std::string TextOf(const Bytes& bytes);
std::string ToHex(const Bytes& bytes);  // lowercase
std::optional<Bytes> FromHex(std::string_view hex);

// Key and IV must be 16 bytes each (nullopt otherwise). Decryption also gives
// nullopt on a length that is not whole blocks or on bad padding.
std::optional<Bytes> Aes128CbcEncrypt(const Bytes& plain, const Bytes& key, const Bytes& iv);
std::optional<Bytes> Aes128CbcDecrypt(const Bytes& cipher, const Bytes& key, const Bytes& iv);

// PBKDF2 (RFC 2898); iterations of at least 1.
Bytes Pbkdf2HmacSha1(const Bytes& password, const Bytes& salt, int iterations, size_t keyLength);
Bytes Pbkdf2HmacSha256(const Bytes& password, const Bytes& salt, int iterations, size_t keyLength);

Bytes Sha256(const Bytes& data);
std::string Sha256Hex(const Bytes& data);
// The SHA-256 of a file's bytes, read in pieces; nullopt when it cannot be read.
std::optional<std::string> Sha256FileHex(const std::string& path);
Bytes Sha1(const Bytes& data);
std::string Sha1Hex(const Bytes& data);
Bytes HmacSha256(const Bytes& key, const Bytes& data);

// Standard alphabet with "=" padding. Decoding refuses anything else
// (wrong length, stray characters, misplaced padding).
std::string Base64Encode(const Bytes& data);
std::optional<Bytes> Base64Decode(std::string_view text);

Bytes RandomBytes(size_t count);
// A random 128-bit identifier (version 4) as 32 lowercase hex digits.
std::string NewGuidHex();
// count random lowercase hex digits.
std::string RandomHex(size_t count);

// "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>" with a fresh
// 16-byte salt and 100000 iterations.
std::string HashPassword(const std::string& password);
// Constant-time check of a password against HashPassword's output; false
// for any malformed stored value.
bool VerifyPassword(const std::string& password, const std::string& stored);

// Compares without an early exit, so timing tells nothing about the contents.
bool ConstantTimeEquals(const Bytes& a, const Bytes& b);

}  // namespace engine::Crypto
