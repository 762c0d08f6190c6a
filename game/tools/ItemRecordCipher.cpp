// The item form's decryption routine: AES in CBC mode on OpenSSL with the
// padding left in the result.
#include <memory>

#include <openssl/evp.h>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "game/tools/ShopEntry.h"

namespace tools {

// Decrypts whole 16-byte blocks with AES-128 in CBC mode, reading the key and the IV from the
// settings at each call. Padding is not stripped, so 32 bytes of input give 32 bytes of output and
// any padding is left to the caller. A wrong length or a failing OpenSSL step gives an empty
// vector, as does empty input.
std::vector<uint8_t> ItemManager::Aes256CBCDecode(const std::vector<uint8_t>& input, const std::string& /*Key*/,
                                                  const std::string& /*IV*/) {
    const std::string key = engine::Settings::GetString(kKeySetting, kDefaultKey);
    const std::string iv = engine::Settings::GetString(kIvSetting, kDefaultIv);
    if (key.size() != 16 || iv.size() != 16 || input.size() % 16 != 0) {
        engine::Log::Warning("item cipher: the key, the IV or the input is not whole 16-byte blocks");
        return {};
    }
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // OpenSSL may ask for up to one block of room beyond the input length; the resize below cuts
    // the buffer to what was written.
    std::vector<uint8_t> out(input.size() + 16);
    int written = 0, last = 0;
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.data());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, k, v) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1 ||
        EVP_DecryptUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), out.data() + written, &last) != 1)
        return {};
    out.resize(static_cast<size_t>(written + last));
    return out;
}

}  // namespace tools
