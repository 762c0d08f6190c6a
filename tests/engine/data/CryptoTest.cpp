/*
 * Compares encryption, key derivation, digests, Base64 and password hashing with published vectors
 * where the result is fixed, and with round trips where it is not. Hex and BytesOf turn readable
 * text into the byte vectors these functions take. Functions that can refuse their input return a
 * result that tests false, so the tests check for refusal as well as for values. Random output is
 * judged by its length, alphabet and variety alone.
 */
#include "engine/data/Crypto.h"

#include <gtest/gtest.h>

#include <set>

using namespace engine;
using namespace engine::Crypto;

namespace {

Bytes Hex(const char* hex) { return FromHex(hex).value(); }

// NIST SP 800-38A, F.2.1 CBC-AES128.Encrypt.
const char* const kNistKey = "2b7e151628aed2a6abf7158809cf4f3c";
const char* const kNistIv = "000102030405060708090a0b0c0d0e0f";
const char* const kNistPlain =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
const char* const kNistCipher =
    "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
    "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7";

TEST(CryptoTest, AesCbcMatchesNistVectorAndPadsAFullBlock) {
    auto cipher = Aes128CbcEncrypt(Hex(kNistPlain), Hex(kNistKey), Hex(kNistIv));
    ASSERT_TRUE(cipher);
    // Data that already fills its last block still gets padding, so that the reader can tell
    // padding from data. It comes at the end and leaves the first 64 bytes equal to the vector.
    ASSERT_EQ(cipher->size(), 80u);  // 64 bytes of data + one block of PKCS7 padding
    EXPECT_EQ(ToHex(Bytes(cipher->begin(), cipher->begin() + 64)), kNistCipher);
    EXPECT_EQ(Aes128CbcDecrypt(*cipher, Hex(kNistKey), Hex(kNistIv)), Hex(kNistPlain));
}

TEST(CryptoTest, AesRoundTripsEveryLengthAroundABlock) {
    Bytes key = BytesOf("0123456789abcdef"), iv = BytesOf("fedcba9876543210");
    for (size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 100u}) {
        SCOPED_TRACE(n);
        Bytes plain(n, 0x5A);
        auto cipher = Aes128CbcEncrypt(plain, key, iv);
        ASSERT_TRUE(cipher);
        // The size goes up to the next multiple of 16, and a full block more when n is one
        // already: 15 gives 16, 16 gives 32, 100 gives 112.
        EXPECT_EQ(cipher->size(), (n / 16 + 1) * 16);
        EXPECT_EQ(Aes128CbcDecrypt(*cipher, key, iv), plain);
    }
}

TEST(CryptoTest, AesRefusesWrongKeyBadSizesAndDamage) {
    Bytes key = BytesOf("0123456789abcdef"), iv = BytesOf("fedcba9876543210");
    auto cipher = Aes128CbcEncrypt(BytesOf("bg/bg001.png"), key, iv).value();
    // Decryption sees a wrong key just by the padding, which no longer fits. Key, IV and text are
    // constants, so the outcome is the same in each run.
    EXPECT_FALSE(Aes128CbcDecrypt(cipher, BytesOf("0123456789abcdeX"), iv));
    EXPECT_FALSE(Aes128CbcDecrypt(Bytes(cipher.begin(), cipher.end() - 1), key, iv));
    // Even empty text encrypts to one block, so empty input cannot be a valid cipher text.
    EXPECT_FALSE(Aes128CbcDecrypt({}, key, iv));
    EXPECT_FALSE(Aes128CbcEncrypt(BytesOf("x"), BytesOf("short"), iv));
    EXPECT_FALSE(Aes128CbcDecrypt(cipher, key, Bytes(17, 0)));
}

TEST(CryptoTest, Pbkdf2HmacSha1MatchesRfc6070) {
    // SHA-1 yields 20 bytes at a time: 25 bytes need a second block and 16 cut the first one
    // short. The last row gives explicit lengths because its texts hold a zero byte.
    struct Case {
        std::string password, salt;
        int iterations;
        size_t length;
        const char* hex;
    } cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(ToHex(Pbkdf2HmacSha1(BytesOf(c.password), BytesOf(c.salt), c.iterations, c.length)), c.hex);
    }
}

// PBKDF2 computes each block from its own index, so asking for more output leaves the earlier
// bytes unchanged.
TEST(CryptoTest, Pbkdf2LongOutputContinuesTheFirstBlock) {
    // A key and an IV read from one 32-byte derivation: the first 20 bytes
    // equal the 20-byte derivation.
    Bytes both = Pbkdf2HmacSha1(BytesOf("pw"), BytesOf("salt1234"), 1000, 32);
    Bytes first = Pbkdf2HmacSha1(BytesOf("pw"), BytesOf("salt1234"), 1000, 20);
    ASSERT_EQ(both.size(), 32u);
    EXPECT_EQ(Bytes(both.begin(), both.begin() + 20), first);
}

TEST(CryptoTest, DigestsAndHmacMatchKnownValues) {
    EXPECT_EQ(Sha256Hex(BytesOf("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha1Hex(BytesOf("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Sha256(BytesOf("")).size(), 32u);
    // RFC 4231 test case 2.
    EXPECT_EQ(ToHex(HmacSha256(BytesOf("Jefe"), BytesOf("what do ya want for nothing?"))),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(CryptoTest, Base64RoundTripAndKnownForms) {
    // The rows cover the three endings: one byte left over gives two padding signs, two give one,
    // and a full group of three gives none.
    struct Case {
        const char* plain;
        const char* encoded;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Encode(BytesOf(c.plain)), c.encoded);
        EXPECT_EQ(Base64Decode(c.encoded), BytesOf(c.plain));
    }
    // Covers each byte value, zero included; 256 is 85 groups of three and one byte over, so
    // padding is involved too.
    Bytes all(256);
    for (int i = 0; i < 256; ++i) all[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    EXPECT_EQ(Base64Decode(Base64Encode(all)), all);
}

TEST(CryptoTest, Base64RefusesBadInput) {
    // The decoder is strict: missing or excess padding, padding before the end, a trailing newline
    // and the URL variant of the alphabet are each refused, not skipped.
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v!A==", "Zg==Zg==", "Zm=v", "Zm9v\n", "_-AA"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Base64Decode(bad));
    }
}

TEST(CryptoTest, RandomIdentifiers) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        std::string g = NewGuidHex();
        ASSERT_EQ(g.size(), 32u);
        EXPECT_EQ(g.find_first_not_of("0123456789abcdef"), std::string::npos);
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 50u);
    // The argument counts hex digits, not bytes, so an odd number has to work.
    EXPECT_EQ(RandomHex(7).size(), 7u);
    // Two equal draws of 128 random bits are too unlikely to disturb the test.
    EXPECT_NE(RandomBytes(16), RandomBytes(16));
}

TEST(CryptoTest, PasswordHashVerifies) {
    std::string stored = HashPassword("hunter2hunter");
    EXPECT_EQ(stored.rfind("pbkdf2-sha256$100000$", 0), 0u);
    EXPECT_TRUE(VerifyPassword("hunter2hunter", stored));
    EXPECT_FALSE(VerifyPassword("hunter2hunteR", stored));
    // The same password gives a different text each time, so stored values must be checked with
    // VerifyPassword and not compared with a new hash.
    EXPECT_NE(HashPassword("hunter2hunter"), stored);  // fresh salt
}

TEST(CryptoTest, PasswordVerifyRefusesMalformedStoredValues) {
    std::string good = HashPassword("pw");
    // The scheme name takes 13 characters and its dollar sign index 13. Searching from 14 finds
    // the sign after the iteration count, so this keeps the salt together with the digest.
    std::string salt = good.substr(good.find('$', 14) + 1);
    // The values break one thing after another: the number of fields, the scheme, a count that is
    // zero, negative or too large for 32 bits, the Base64 text, and an empty digest. The password
    // is the right one for good, so its extra field alone causes the last refusal.
    const std::vector<std::string> bads = {"",
                                           "pw",
                                           "sha1$1$" + salt,
                                           "pbkdf2-sha256$0$" + salt,
                                           "pbkdf2-sha256$99999999999$" + salt,
                                           "pbkdf2-sha256$-5$" + salt,
                                           "pbkdf2-sha256$1$!!$AAAA",
                                           "pbkdf2-sha256$1$AAAA$",
                                           good + "$x"};
    for (const std::string& bad : bads) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(VerifyPassword("pw", bad));
    }
}

}  // namespace
