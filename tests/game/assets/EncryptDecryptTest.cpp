/*
 * Pins the cache names that Encrypt_Decrypt makes from file names, so that files stored under
 * those names can still be found. A name loses its folders, is enciphered, written as Base64 and
 * then has "/" and "+" replaced; deciphering takes the same steps back. Fixed answers check each
 * stage, and further tests cover block lengths, logging, reuse of the derived key, changed
 * settings and damaged names. The fixture puts the settings back to their defaults and empties the
 * recent log first, since both are shared by the tests in the process.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/data/Crypto.h"
#include "engine/platform/Settings.h"
#include "game/assets/Encrypt_Decrypt.h"

namespace {

class CipherTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Settings::Reset();
        engine::Log::ClearRecent();
    }
};

// Expected values computed with the openssl command line:
//   openssl kdf -keylen 32 -kdfopt digest:SHA1 -kdfopt pass:tor_wembixa
//       -kdfopt salt:90817263 -kdfopt iter:1000 PBKDF2
//   printf '%s' NAME | openssl enc -aes-128-cbc -K <key> -iv <iv> -base64 -A
// then "/" -> "_" and "+" -> "AAABBBCCCDDD".
struct KnownAnswer {
    const char* name;
    const char* base64;  // openssl's output
    const char* cacheName;  // after the two replacements
};
// The rows include the empty name, results with "/" or "+", a name of exactly 16 bytes, which
// takes two blocks, and a name outside ASCII.
const KnownAnswer kAnswers[] = {
    {"", "EdSQd2q69Os55X4oUXqgJQ==", "EdSQd2q69Os55X4oUXqgJQ=="},
    {"bg001", "fc/c9/9Qd4g8OtwFm7wnkg==", "fc_c9_9Qd4g8OtwFm7wnkg=="},
    {"assetbundlelist", "Zeh5qSyIba5quu9zg46sfA==", "Zeh5qSyIba5quu9zg46sfA=="},
    {"bg_assetbundlemanifestlist",
     "2wqW3yOZoboSr4ilS4MaLdqaCIz1RhpHlnO5ziRBgp4=", "2wqW3yOZoboSr4ilS4MaLdqaCIz1RhpHlnO5ziRBgp4="},
    {"0123456789abcdef",
     "CFpr5xsQc2xW6WcvN5XXrJuNBa7t9dwoqs9cRTnsicY=", "CFpr5xsQc2xW6WcvN5XXrJuNBa7t9dwoqs9cRTnsicY="},
    {"voice_c01_001.ogg",
     "hUVe25i5i44ka027vny4UAAlFwSAGK5Fas9lgXf+yO0=", "hUVe25i5i44ka027vny4UAAlFwSAGK5Fas9lgXfAAABBBCCCDDDyO0="},
    {"日本語.png", "XecKQiSst2kpdgx+K9gjMw==", "XecKQiSst2kpdgxAAABBBCCCDDDK9gjMw=="},
    {"bgm00", "IDCOehtEO5M4Qa4hm+xUug==", "IDCOehtEO5M4Qa4hmAAABBBCCCDDDxUug=="},
};

TEST_F(CipherTest, KnownAnswersFromOpenssl) {
    for (const auto& a : kAnswers) {
        SCOPED_TRACE(a.name);
        auto bytes = Encrypt_Decrypt::Encryption(engine::Crypto::BytesOf(a.name));
        EXPECT_EQ(engine::Crypto::Base64Encode(bytes), a.base64);
        EXPECT_EQ(Encrypt_Decrypt::EncryptionString(a.name), a.cacheName);
        // Deciphering takes the cache name, so it has to undo both replacements before it decodes
        // the Base64.
        EXPECT_EQ(Encrypt_Decrypt::DecryptionString(a.cacheName), a.name);
    }
}

TEST_F(CipherTest, LengthFollowsWholeBlocks) {
    // Padding is always added: 0 and 15 bytes fill one block of 16, while 16 bytes need a second
    // block that holds nothing but padding.
    EXPECT_EQ(Encrypt_Decrypt::Encryption({}).size(), 16u);
    EXPECT_EQ(Encrypt_Decrypt::Encryption(engine::Crypto::Bytes(15, 'a')).size(), 16u);
    EXPECT_EQ(Encrypt_Decrypt::Encryption(engine::Crypto::Bytes(16, 'a')).size(), 32u);
    // Base64 turns 16 bytes into 24 characters and 32 bytes into 44. A "+" in the result would
    // lengthen the name by 11, so these two names are ones without it.
    EXPECT_EQ(Encrypt_Decrypt::EncryptionString("0123456789abcde").size(), 24u);
    EXPECT_EQ(Encrypt_Decrypt::EncryptionString("0123456789abcdef").size(), 44u);
}

TEST_F(CipherTest, FoldersAreDroppedAndNamesAreStable) {
    EXPECT_EQ(Encrypt_Decrypt::EncryptionString("https://cdn.example.invalid/a/b/bg001"),
              Encrypt_Decrypt::EncryptionString("bg001"));
    EXPECT_EQ(Encrypt_Decrypt::EncryptionString("Cache/bg001"), "fc_c9_9Qd4g8OtwFm7wnkg==");
    // The folders are gone for good: the round trip gives back the last part of the name, not
    // "x/y/".
    EXPECT_EQ(Encrypt_Decrypt::DecryptionString(Encrypt_Decrypt::EncryptionString("x/y/voice_c01_001.ogg")),
              "voice_c01_001.ogg");
}

TEST_F(CipherTest, PlusIsReportedOncePerCallWithTheWholeArgument) {
    // Only "bgm00" is enciphered, and its Base64 holds a "+", yet the log line must quote the
    // argument with its folder.
    Encrypt_Decrypt::EncryptionString("dir/bgm00");
    int lines = 0;
    for (const auto& l : engine::Log::Recent())
        if (l.find("禁止文字：dir/bgm00") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
    engine::Log::ClearRecent();
    Encrypt_Decrypt::EncryptionString("bg001");  // no "+" in its Base64
    EXPECT_FALSE(engine::Log::Contains("禁止文字"));
}

TEST_F(CipherTest, KeyIsDerivedOncePerProcess) {
    // Two hundred different names and one deciphering share a single derivation, whose 1000 rounds
    // would be costly to repeat per name.
    for (int i = 0; i < 200; ++i) Encrypt_Decrypt::EncryptionString("name" + std::to_string(i));
    Encrypt_Decrypt::DecryptionString("fc_c9_9Qd4g8OtwFm7wnkg==");
    EXPECT_EQ(Encrypt_Decrypt::KeyDerivationCount(), 1);
}

TEST_F(CipherTest, PasswordAndSaltAreSettings) {
    // openssl kdf ... pass:other_pass salt:12345678 ..., then enc of "bg001".
    engine::Settings::Set(Encrypt_Decrypt::kPasswordKey, "other_pass");
    // The key for the default settings may already be in use here, so a changed password or salt
    // must lead to a new key, and the reset must bring the old names back.
    engine::Settings::Set(Encrypt_Decrypt::kSaltKey, "12345678");
    EXPECT_EQ(Encrypt_Decrypt::EncryptionString("bg001"), "yHfAQw8rlP4nzm6xvec4ZA==");
    engine::Settings::Reset();
    EXPECT_EQ(Encrypt_Decrypt::EncryptionString("bg001"), "fc_c9_9Qd4g8OtwFm7wnkg==");
}

TEST_F(CipherTest, DamagedCacheNamesDecipherToNothing) {
    // In order: characters outside Base64, three bytes instead of a block, missing "=" signs, and
    // the name of bg001 with its last cipher byte changed from 0x92 to 0x90, which spoils the
    // padding.
    const char* bad[] = {"not base64!", "AAAA", "EdSQd2q69Os55X4oUXqgJQ", "fc_c9_9Qd4g8OtwFm7wnkA=="};
    for (const char* name : bad) {
        SCOPED_TRACE(name);
        engine::Log::ClearRecent();
        EXPECT_EQ(Encrypt_Decrypt::DecryptionString(name), "");
        EXPECT_TRUE(engine::Log::Contains("Encrypt_Decrypt"));
    }
    // Seven bytes are not a whole block, so there is nothing to decipher.
    EXPECT_TRUE(Encrypt_Decrypt::Decryption(engine::Crypto::Bytes(7, 1)).empty());
}

}  // namespace
