/*
 * Enciphers a bare file name into a cache name and turns it back, with byte-level versions of both
 * steps. Each cipher call first goes through Key(), which keeps one key and IV for the process and
 * renews them when the settings change. With unchanged settings a name gives the same cache name
 * each time, so a stored file can be found again.
 */
#include "game/assets/Encrypt_Decrypt.h"

#include "engine/core/Log.h"
#include "engine/data/Crypto.h"
#include "engine/platform/Settings.h"

namespace {

constexpr int kIterations = 1000;

struct DerivedKey {
    std::string password;
    std::string salt;
    Encrypt_Decrypt::Bytes key;
    Encrypt_Decrypt::Bytes iv;
    bool ready = false;
    int derivations = 0;
};

DerivedKey& Cached() {
    static DerivedKey k;
    return k;
}

// The settings are read on every call (a map lookup); PBKDF2 runs only when
// they differ from the pair the cached key was made from.
const DerivedKey& Key() {
    DerivedKey& k = Cached();
    std::string password =
        engine::Settings::GetString(Encrypt_Decrypt::kPasswordKey, Encrypt_Decrypt::kDefaultPassword);
    std::string salt = engine::Settings::GetString(Encrypt_Decrypt::kSaltKey, Encrypt_Decrypt::kDefaultSalt);
    // ready covers the first call, when the stored pair is still blank and could equal blank
    // settings.
    if (!k.ready || k.password != password || k.salt != salt) {
        auto stream = engine::Crypto::Pbkdf2HmacSha1(engine::Crypto::BytesOf(password), engine::Crypto::BytesOf(salt),
                                                     kIterations, 32);
        // The 32 derived bytes are split in order: 0 to 15 are the key, 16 to 31 the IV.
        k.key.assign(stream.begin(), stream.begin() + 16);
        k.iv.assign(stream.begin() + 16, stream.end());
        k.password = std::move(password);
        k.salt = std::move(salt);
        k.ready = true;
        ++k.derivations;
    }
    return k;
}

std::string FileNameOf(const std::string& str) {
    auto slash = str.rfind('/');
    return slash == std::string::npos ? str : str.substr(slash + 1);
}

// The search resumes behind the inserted text, so a replacement is not scanned again. from must
// not be empty.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}

}  // namespace

Encrypt_Decrypt::Bytes Encrypt_Decrypt::Encryption(const Bytes& src) {
    const DerivedKey& k = Key();
    auto out = engine::Crypto::Aes128CbcEncrypt(src, k.key, k.iv);
    return out ? *out : Bytes{};
}

Encrypt_Decrypt::Bytes Encrypt_Decrypt::Decryption(const Bytes& src) {
    const DerivedKey& k = Key();
    auto out = engine::Crypto::Aes128CbcDecrypt(src, k.key, k.iv);
    if (!out) {
        engine::Log::Warning("Encrypt_Decrypt: " + std::to_string(src.size()) +
                             " bytes do not decipher (not whole blocks or bad padding)");
        return {};
    }
    return *out;
}

std::string Encrypt_Decrypt::EncryptionString(const std::string& str) {
    // "bgm/a.ogg" is cut to "a.ogg": 5 bytes pad to one 16-byte block, which Base64 writes as 24
    // characters.
    std::string text = engine::Crypto::Base64Encode(Encryption(engine::Crypto::BytesOf(FileNameOf(str))));
    ReplaceAll(text, "/", "_");
    if (text.find('+') != std::string::npos) engine::Log::Info("禁止文字：" + str);
    ReplaceAll(text, "+", kPlusText);
    return text;
}

std::string Encrypt_Decrypt::DecryptionString(const std::string& str) {
    std::string text = str;
    ReplaceAll(text, "_", "/");
    ReplaceAll(text, kPlusText, "+");
    auto bytes = engine::Crypto::Base64Decode(text);
    if (!bytes) {
        engine::Log::Warning("Encrypt_Decrypt: \"" + str + "\" is not a cache name");
        return "";
    }
    // Calls the cipher directly, since Decryption() returns empty bytes both for a failure and for
    // an empty plain text.
    auto plain = engine::Crypto::Aes128CbcDecrypt(*bytes, Key().key, Key().iv);
    if (!plain) {
        engine::Log::Warning("Encrypt_Decrypt: \"" + str + "\" does not decipher");
        return "";
    }
    return engine::Crypto::TextOf(*plain);
}

// Reads the cache without Key(), so asking for the count cannot itself cause a derivation.
int Encrypt_Decrypt::KeyDerivationCount() { return Cached().derivations; }
