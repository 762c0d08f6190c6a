/*
 * Wraps OpenSSL's one-shot and streaming calls in functions that take and return byte vectors, and
 * builds text codecs, random identifiers and password hashes on top of them. Failure shows in the
 * return value: nullopt from the optional functions, an empty vector from the key derivation,
 * digest and HMAC helpers. HashPassword and VerifyPassword share one text format, so a change to
 * its tag, separator or field order has to be made in both.
 */
#include "engine/data/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <sys/random.h>

#include <cstdio>
#include <memory>
#include <mutex>

#include "engine/core/Log.h"

namespace engine::Crypto {
namespace {

constexpr size_t kBlock = 16;
// Goes into each new hash as text, so changing it leaves older stored hashes verifiable, as long
// as it stays within kMaxStoredIterations.
constexpr int kPasswordIterations = 100000;
// Bounds the work a damaged stored value can ask for; its eight digits could otherwise request
// 99999999 rounds.
constexpr int kMaxStoredIterations = 10000000;
const char kHashTag[] = "pbkdf2-sha256";
const char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// OpenSSL's reason strings are a table of thousands of entries, loaded on its
// first use unless told otherwise; nothing here shows them, and curl's own
// messages name the failure.
void InitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CRYPTO_STRINGS, nullptr); });
}

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<Bytes> AesCbc(const Bytes& in, const Bytes& key, const Bytes& iv, bool encrypt) {
    InitOnce();
    if (key.size() != kBlock || iv.size() != kBlock) return std::nullopt;
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // Encryption adds 1 to 16 bytes of padding, so a spare block is needed: 16 bytes in give 32
    // out.
    Bytes out(in.size() + kBlock);
    int n1 = 0, n2 = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &n1, in.data(), static_cast<int>(in.size())) != 1) return std::nullopt;
    // Writes after the n1 bytes already produced. When encrypting it emits the padded last block;
    // when decrypting it checks the padding, and a mismatch ends here as nullopt.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + n1, &n2) != 1) return std::nullopt;
    out.resize(static_cast<size_t>(n1 + n2));
    return out;
}

Bytes Pbkdf2(const Bytes& password, const Bytes& salt, int iterations, size_t keyLength, const EVP_MD* md) {
    InitOnce();
    Bytes out(keyLength);
    static const uint8_t empty = 0;
    // data() of an empty vector may be null, so an empty password or salt is passed as a real
    // address with length 0.
    const char* pass = password.empty() ? reinterpret_cast<const char*>(&empty)
                                        : reinterpret_cast<const char*>(password.data());
    if (iterations < 1 || keyLength == 0 ||
        PKCS5_PBKDF2_HMAC(pass, static_cast<int>(password.size()), salt.empty() ? &empty : salt.data(),
                          static_cast<int>(salt.size()), iterations, md, static_cast<int>(keyLength), out.data()) != 1)
        return {};
    return out;
}

Bytes Digest(const Bytes& data, const EVP_MD* md) {
    InitOnce();
    // Sized for the largest digest OpenSSL has, then cut to the length reported: 32 bytes for
    // SHA-256, 20 for SHA-1.
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int n = 0;
    if (EVP_Digest(data.data(), data.size(), out.data(), &n, md, nullptr) != 1) return {};
    out.resize(n);
    return out;
}

int B64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

void InitLibrary() { InitOnce(); }

Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }
std::string TextOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string ToHex(const Bytes& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

std::optional<Bytes> FromHex(std::string_view hex) {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Two digits make one byte, so an odd count is refused; empty text gives an empty vector, not
    // nullopt.
    if (hex.size() % 2) return std::nullopt;
    Bytes out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return out;
}

std::optional<Bytes> Aes128CbcEncrypt(const Bytes& plain, const Bytes& key, const Bytes& iv) {
    return AesCbc(plain, key, iv, true);
}

std::optional<Bytes> Aes128CbcDecrypt(const Bytes& cipher, const Bytes& key, const Bytes& iv) {
    // Padding makes even an empty plain text one whole block, so an empty cipher text cannot be a
    // valid one.
    if (cipher.empty() || cipher.size() % kBlock) return std::nullopt;
    return AesCbc(cipher, key, iv, false);
}

Bytes Pbkdf2HmacSha1(const Bytes& password, const Bytes& salt, int iterations, size_t keyLength) {
    return Pbkdf2(password, salt, iterations, keyLength, EVP_sha1());
}

Bytes Pbkdf2HmacSha256(const Bytes& password, const Bytes& salt, int iterations, size_t keyLength) {
    return Pbkdf2(password, salt, iterations, keyLength, EVP_sha256());
}

Bytes Sha256(const Bytes& data) { return Digest(data, EVP_sha256()); }
std::string Sha256Hex(const Bytes& data) { return ToHex(Sha256(data)); }

std::optional<std::string> Sha256FileHex(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!file || !ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return std::nullopt;
    std::vector<unsigned char> piece(1 << 16);
    for (;;) {
        const size_t n = std::fread(piece.data(), 1, piece.size(), file.get());
        if (n > 0 && EVP_DigestUpdate(ctx.get(), piece.data(), n) != 1) return std::nullopt;
        // A short read means either the end of the file or an error; ferror below tells them
        // apart, since otherwise a file read halfway would get a plausible digest.
        if (n < piece.size()) break;
    }
    if (std::ferror(file.get())) return std::nullopt;
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), out.data(), &length) != 1) return std::nullopt;
    out.resize(length);
    return ToHex(out);
}
Bytes Sha1(const Bytes& data) { return Digest(data, EVP_sha1()); }
std::string Sha1Hex(const Bytes& data) { return ToHex(Sha1(data)); }

Bytes HmacSha256(const Bytes& key, const Bytes& data) {
    InitOnce();
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int n = 0;
    static const uint8_t empty = 0;
    if (!HMAC(EVP_sha256(), key.empty() ? &empty : key.data(), static_cast<int>(key.size()), data.data(), data.size(),
              out.data(), &n))
        return {};
    out.resize(n);
    return out;
}

std::string Base64Encode(const Bytes& data) {
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    for (size_t i = 0; i < data.size(); i += 3) {
        // Packs up to three bytes into 24 bits and cuts them into four 6-bit indexes. A lone byte
        // 0x4D gives v = 0x4D0000, indexes 19 and 16, and so "TQ==".
        uint32_t v = static_cast<uint32_t>(data[i]) << 16;
        size_t left = data.size() - i;
        if (left > 1) v |= static_cast<uint32_t>(data[i + 1]) << 8;
        if (left > 2) v |= data[i + 2];
        out.push_back(kB64[(v >> 18) & 63]);
        out.push_back(kB64[(v >> 12) & 63]);
        out.push_back(left > 1 ? kB64[(v >> 6) & 63] : '=');
        out.push_back(left > 2 ? kB64[v & 63] : '=');
    }
    return out;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
    if (text.size() % 4) return std::nullopt;
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int pad = 0;
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = text[i + k];
            // Padding counts only as the third or fourth character of the last group. It still
            // shifts v, so the bytes sit where a full group has them: "TQ==" gives 0x4D0000, pad
            // 2, and one byte out.
            if (c == '=' && last && k >= 2) {
                ++pad;
                v <<= 6;
                continue;
            }
            int d = B64Value(c);
            if (d < 0 || pad) return std::nullopt;  // stray character, or data after "="
            v = (v << 6) | static_cast<uint32_t>(d);
        }
        out.push_back(static_cast<uint8_t>(v >> 16));
        if (pad < 2) out.push_back(static_cast<uint8_t>(v >> 8));
        if (pad < 1) out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

Bytes RandomBytes(size_t count) {
    InitOnce();
    Bytes out(count);
    // Returns before a null data() pointer could reach the generator.
    if (count == 0) return out;
    if (RAND_bytes(out.data(), static_cast<int>(count)) == 1) return out;
    Log::Warning("crypto: the OpenSSL generator failed; reading the system generator");
    size_t done = 0;
    while (done < count) {
        // getrandom may return fewer bytes than asked for, so each turn continues after the bytes
        // already filled.
        ssize_t n = getrandom(out.data() + done, count - done, 0);
        if (n > 0) done += static_cast<size_t>(n);
    }
    return out;
}

std::string NewGuidHex() {
    Bytes b = RandomBytes(16);
    // Bytes 6 and 8 hold the fixed bits, so the 13th hex digit is 4 and the 17th is one of 8, 9, a
    // or b.
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return ToHex(b);
}

std::string RandomHex(size_t count) {
    // Rounds up to whole bytes and then cuts: 5 digits take 3 bytes, which give 6 digits, and the
    // last is dropped.
    std::string hex = ToHex(RandomBytes((count + 1) / 2));
    hex.resize(count);
    return hex;
}

bool ConstantTimeEquals(const Bytes& a, const Bytes& b) {
    if (a.size() != b.size()) return false;
    // Vectors of different length have already returned; two empty ones are equal without passing
    // their pointers on.
    return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string HashPassword(const std::string& password) {
    Bytes salt = RandomBytes(16);
    Bytes hash = Pbkdf2HmacSha256(BytesOf(password), salt, kPasswordIterations, 32);
    // Neither the tag, the digits nor Base64 contains "$", so the separator splits the text
    // without escaping.
    return std::string(kHashTag) + "$" + std::to_string(kPasswordIterations) + "$" + Base64Encode(salt) + "$" +
           Base64Encode(hash);
}

bool VerifyPassword(const std::string& password, const std::string& stored) {
    // tag $ iterations $ salt $ hash
    size_t a = stored.find('$');
    // A missing separator carries npos through to c, so one test below covers the first three, and
    // a fourth is refused as well.
    size_t b = a == std::string::npos ? a : stored.find('$', a + 1);
    size_t c = b == std::string::npos ? b : stored.find('$', b + 1);
    if (c == std::string::npos || stored.find('$', c + 1) != std::string::npos) return false;
    if (stored.compare(0, a, kHashTag) != 0 || a != sizeof kHashTag - 1) return false;
    std::string iterText = stored.substr(a + 1, b - a - 1);
    // Digits only and at most eight of them: stoi then cannot throw, as 99999999 fits an int.
    if (iterText.empty() || iterText.size() > 8 || iterText.find_first_not_of("0123456789") != std::string::npos)
        return false;
    int iterations = std::stoi(iterText);
    if (iterations < 1 || iterations > kMaxStoredIterations) return false;
    auto salt = Base64Decode(std::string_view(stored).substr(b + 1, c - b - 1));
    auto hash = Base64Decode(std::string_view(stored).substr(c + 1));
    // An empty hash must be refused here, because a failed derivation also gives an empty vector
    // and the two would compare equal.
    if (!salt || !hash || hash->empty()) return false;
    // Derives as many bytes as the stored hash holds, with the stored salt and count, so the text
    // alone decides the parameters.
    return ConstantTimeEquals(Pbkdf2HmacSha256(BytesOf(password), *salt, iterations, hash->size()), *hash);
}

}  // namespace engine::Crypto
