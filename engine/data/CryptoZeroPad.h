#pragma once
// AES-128-CBC with zero padding: the plain text is filled with zero bytes up
// to whole blocks, as peers that expect that format require.
#include "engine/data/Crypto.h"

namespace engine::Crypto {

// Key and IV must be 16 bytes each (nullopt otherwise). An empty plain text
// gives an empty cipher text.
std::optional<Bytes> Aes128CbcEncryptZeroPadded(const Bytes& plain, const Bytes& key, const Bytes& iv);

}  // namespace engine::Crypto
