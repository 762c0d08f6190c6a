#pragma once
// Transfer passwords as the server keeps them: "pbkdf2-sha256$<rounds>$<salt hex>$<hash hex>".
#include <string>

namespace velq::testing {

std::string HashPassword(const std::string& password);
// False for a wrong password and for a kept text that is not such a hash.
bool PasswordMatches(const std::string& kept, const std::string& password);

}  // namespace velq::testing
