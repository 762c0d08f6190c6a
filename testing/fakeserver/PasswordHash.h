#pragma once
// Secrets as the server keeps them. Transfer passwords:
// "pbkdf2-sha256$<rounds>$<salt hex>$<hash hex>"; tokens: their SHA-256.
#include <cstddef>
#include <string>

namespace velq::testing {

std::string HashPassword(const std::string& password);
// False for a wrong password and for a kept text that is not such a hash.
bool PasswordMatches(const std::string& kept, const std::string& password);

// Lowercase hex of cryptographically random bytes: tokens and codes a
// stranger must not guess. Throws when the system has no randomness.
std::string RandomSecretHex(size_t digits);

// Lowercase hex SHA-256 of the bytes.
std::string Sha256Hex(const std::string& bytes);

}  // namespace velq::testing
