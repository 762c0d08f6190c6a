#include "engine/data/CryptoZeroPad.h"

namespace engine::Crypto {

namespace {
constexpr size_t kBlock = 16;
}

std::optional<Bytes> Aes128CbcEncryptZeroPadded(const Bytes& plain, const Bytes& key, const Bytes& iv) {
    if (key.size() != kBlock || iv.size() != kBlock) return std::nullopt;
    Bytes padded = plain;
    padded.resize((plain.size() + kBlock - 1) / kBlock * kBlock, 0);
    // On whole blocks PKCS7 only appends one block of padding; CBC leaves
    // the blocks before it as they would be without.
    auto sealed = Aes128CbcEncrypt(padded, key, iv);
    if (!sealed) return std::nullopt;
    sealed->resize(padded.size());
    return sealed;
}

}  // namespace engine::Crypto
