// The download writer: whatever the sizes and pieces, the file holds the
// bytes in order after what it held; a failed write is never reported as
// stored.
#include "engine/net/FileWriter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "engine/core/Files.h"
#include "engine/core/Paths.h"

namespace engine::net {
namespace {

// i * 31 alone would repeat every 256 bytes; i / 251 adds one more per 251 bytes, so a block
// stored at the wrong offset shows up. The seed sets the kept part (7) apart from the new body
// (1).
std::string Pattern(size_t size, int seed) {
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 31 + i / 251 + seed) & 0xff);
    return s;
}

class FileWriterTest : public ::testing::Test {
protected:
    void SetUp() override { dir = Paths::MakeTempFolder("filewriter"); }
    void TearDown() override { Files::RemoveAll(dir); }
    std::string dir;
};

TEST_F(FileWriterTest, BytesArriveWholeAndInOrderAfterWhatTheFileHeld) {
    struct Case {
        const char* name;
        size_t kept;  // already in the file (a resumed download)
        size_t size;
        size_t piece;  // as the network hands them over
        bool sync;
    };
    constexpr size_t kBlock = FileWriter::kBlockBytes;
    const Case cases[] = {
        {"nothing", 0, 0, 1, true},
        {"under a block", 0, 1000, 16384, true},
        {"exactly a block", 0, kBlock, 16384, false},
        {"a block and a byte", 0, kBlock + 1, 7, false},
        {"more than may wait in memory", 0, FileWriter::kMaxQueued + 3 * kBlock + 5, 16384, false},
        {"continuing a kept part", 300000, 5 * kBlock + 17, 16384, true},
    };
    for (const Case& c : cases) {
        const std::string path = dir + "/out.bin";
        const std::string kept = Pattern(c.kept, 7);
        // Also creates the file, since the open below has no O_CREAT, and replaces what the case
        // before left there.
        ASSERT_TRUE(Files::WriteText(path, kept));
        const std::string body = Pattern(c.size, 1);
        // O_APPEND sends each write to the end of the file, so the kept bytes stay ahead of the
        // new ones.
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        {
            FileWriter writer(fd, c.kept);
            // The last piece is cut to what is left: 1000 bytes in pieces of 16384 make one call
            // of 1000. With size 0 nothing is appended and Finish runs on its own.
            for (size_t at = 0; at < body.size(); at += c.piece)
                ASSERT_TRUE(writer.Append(body.data() + at, std::min(c.piece, body.size() - at))) << c.name;
            EXPECT_TRUE(writer.Finish(c.sync)) << c.name;
            EXPECT_TRUE(writer.Finish(c.sync)) << c.name << ": the second call repeats the first";
        }
        EXPECT_TRUE(Files::ReadText(path) == kept + body) << c.name;
    }
}

TEST_F(FileWriterTest, AFailedWriteIsReportedAndNeverAsStored) {
    for (size_t size : {size_t{1000}, FileWriter::kMaxQueued + FileWriter::kBlockBytes}) {
        for (bool sync : {false, true}) {
            // On Linux this device opens normally and then fails each write with ENOSPC.
            const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
            if (fd < 0) GTEST_SKIP() << "no /dev/full";
            const std::string body = Pattern(size, 2);
            FileWriter writer(fd, 0);
            bool taken = true;
            // Stops at the first refusal. What Append returned is not checked, as the failure may
            // come to light there or only in Finish; Finish must return false either way.
            for (size_t at = 0; at < body.size() && taken; at += 16384)
                taken = writer.Append(body.data() + at, std::min<size_t>(16384, body.size() - at));
            EXPECT_FALSE(writer.Finish(sync)) << size << " sync " << sync;
        }
    }
}

}  // namespace
}  // namespace engine::net
