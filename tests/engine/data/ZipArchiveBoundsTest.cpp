// Archives whose headers claim more than they hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/data/ZipArchive.h"

using namespace engine;

namespace {

// Bitwise CRC-32 as ZIP uses it. The term 0u - (crc & 1u) is all ones when the low bit is set and
// zero otherwise, so the polynomial is mixed in only for a set bit.
uint32_t Crc32(const std::string& data) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Low byte first, as ZIP requires: 0x0021 is written as 21 00.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
// The low half goes first, so 0x04034b50 becomes the bytes 50 4b 03 04.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// One stored entry whose headers (local and central, in agreement) record
// `claimed` as its uncompressed size.
std::vector<uint8_t> StoredArchive(const std::string& name, const std::string& data, uint32_t claimed) {
    std::vector<uint8_t> z;
    // Writes both header kinds from one list of fields, so they cannot disagree; the central one
    // has extra fields near the front and before the name.
    auto header = [&](bool central) {
        Put32(z, central ? 0x02014b50 : 0x04034b50);
        if (central) Put16(z, 20);  // made by
        Put16(z, 20);  // needed
        Put16(z, 0);  // flags
        Put16(z, 0);  // stored
        Put16(z, 0);  // time
        Put16(z, 0x21);  // 1980-01-01
        Put32(z, Crc32(data));
        // The stored size and the CRC are true; only the uncompressed size on the next line can be
        // false.
        Put32(z, static_cast<uint32_t>(data.size()));
        Put32(z, claimed);
        Put16(z, static_cast<uint32_t>(name.size()));
        Put16(z, 0);  // extra
        if (central) {
            Put16(z, 0);  // comment
            Put16(z, 0);  // disk
            Put16(z, 0);  // internal attributes
            Put32(z, 0);  // external attributes
            Put32(z, 0);  // local header offset
        }
        z.insert(z.end(), name.begin(), name.end());
    };
    // Has to come first, because the central header gives 0 as the offset of this one.
    header(false);
    z.insert(z.end(), data.begin(), data.end());
    // For a.txt with ten bytes this is 30 + 5 + 10 = 45, and the whole archive comes to 118 bytes.
    const uint32_t cdOffset = static_cast<uint32_t>(z.size());
    header(true);
    const uint32_t cdSize = static_cast<uint32_t>(z.size()) - cdOffset;
    Put32(z, 0x06054b50);
    Put16(z, 0);
    Put16(z, 0);
    // One entry on this disk, then one in total.
    Put16(z, 1);
    Put16(z, 1);
    Put32(z, cdSize);
    Put32(z, cdOffset);
    Put16(z, 0);
    return z;
}

}  // namespace

TEST(ZipArchiveBoundsTest, HonestStoredEntryReads) {
    // Shows that the hand-built archive is valid, so the refusals in the other tests come from the
    // claimed size.
    auto zip = ZipArchive::OpenMemory(StoredArchive("a.txt", "0123456789", 10), "honest");
    ASSERT_TRUE(zip);
    auto data = zip->Read("a.txt");
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), "0123456789");
}

TEST(ZipArchiveBoundsTest, ClaimedSizesFarBeyondTheArchiveAreRefusedBeforeReading) {
    Log::SetQuiet(true);
    const std::string dir = Paths::MakeTempFolder("zipbounds");
    for (uint32_t claimed : {0xFFFFFFF0u, 0x40000000u, 400000u}) {
        SCOPED_TRACE(claimed);
        const auto bytes = StoredArchive("a.txt", "0123456789", claimed);
        ASSERT_LT(bytes.size(), 300u);
        Log::ClearRecent();
        auto memory = ZipArchive::OpenMemory(bytes, "hostile");
        // Opening succeeds even with the false size; the refusal belongs to Read.
        ASSERT_TRUE(memory);
        EXPECT_FALSE(memory->Read("a.txt"));
        EXPECT_TRUE(Log::Contains("is beyond what a")) << "refused for its claim, not after reading";

        const std::string path = dir + "/hostile.zip";
        ASSERT_TRUE(Files::WriteBytes(path, bytes));
        auto file = ZipArchive::OpenFile(path);
        ASSERT_TRUE(file);
        // Cleared again so that the message from the in-memory read cannot satisfy the check for
        // the file.
        Log::ClearRecent();
        EXPECT_FALSE(file->Read("a.txt"));
        EXPECT_TRUE(Log::Contains("is beyond what a"));
    }
    Files::RemoveAll(dir);
}

TEST(ZipArchiveBoundsTest, ClaimWithinTheBoundButLongerThanTheDataIsShort) {
    Log::SetQuiet(true);
    Log::ClearRecent();
    // 20000 passes the size limit but only ten bytes exist, so Read must fail for lack of data,
    // without the limit's message.
    auto zip = ZipArchive::OpenMemory(StoredArchive("a.txt", "0123456789", 20000), "short");
    ASSERT_TRUE(zip);
    EXPECT_FALSE(zip->Read("a.txt"));
    EXPECT_FALSE(Log::Contains("is beyond what a"));
}
