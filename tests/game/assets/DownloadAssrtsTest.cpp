// The pieces of a download pass that need no server: sizes and progress
// text in 64 bits, save names, address cutting, name checks, the gauge.
#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/platform/Settings.h"
#include "game/assets/DownloadAssrts.h"
#include "game/assets/DownloadGauge.h"
#include "testing/driver/TestDriver.h"

namespace {

// Typed as 64 bits so that products such as 5 * GiB aren't computed in int, where they would
// overflow.
constexpr uint64_t MiB = 1024 * 1024, GiB = 1024 * MiB;

struct SizeCase {
    uint64_t total;
    DownloadAssrts::ByteType unit;
    const char* figure;
};

// Among these totals only 0 is shown in Byte; a single byte already counts as MB and reads 0.00.
// The last case is 2^40 bytes plus 5 MiB, so 1048576 + 5 = 1048581 MB.
TEST(DownloadSizes, QuestionFigureAndUnit) {
    const SizeCase cases[] = {
        {1048576, DownloadAssrts::MB, "1.00"},
        {1, DownloadAssrts::MB, "0.00"},
        {0, DownloadAssrts::Byte, "0"},
        {3 * MiB, DownloadAssrts::MB, "3.00"},
        {MiB + MiB / 2, DownloadAssrts::MB, "1.50"},
        {5 * GiB, DownloadAssrts::MB, "5120.00"},  // past 32 bits
        {(1ull << 40) + 5 * MiB, DownloadAssrts::MB, "1048581.00"},
    };
    for (const auto& c : cases) {
        // Adds the total to a failure message, as the checks in the loop would otherwise look
        // alike.
        SCOPED_TRACE(c.total);
        EXPECT_EQ(DownloadAssrts::UnitOf(c.total), c.unit);
        EXPECT_EQ(DownloadAssrts::FormatAmount(c.total, DownloadAssrts::UnitOf(c.total)), c.figure);
    }
    EXPECT_STREQ(DownloadAssrts::UnitName(DownloadAssrts::MB), "MB");
    EXPECT_STREQ(DownloadAssrts::UnitName(DownloadAssrts::KB), "KB");
    EXPECT_STREQ(DownloadAssrts::UnitName(DownloadAssrts::Byte), "Byte");
}

// The unit is given here rather than taken from the total, so KB is covered too, which no total
// above selects.
struct ProgressCase {
    uint64_t received, total;
    DownloadAssrts::ByteType unit;
    const char* text;
};

// The percentage is cut while the amounts are rounded: 1536 of 4096 is 37.5 and shows 37, and one
// byte short of 3 MB shows 99% beside 3.00 MB. In the last row received * 100 would not fit in 64
// bits; the share is just under a half, hence 49.
TEST(DownloadSizes, ProgressText) {
    const ProgressCase cases[] = {
        {1572864, 3145728, DownloadAssrts::MB, "50% 1.50 MB / 3.00 MB"},
        {0, 3145728, DownloadAssrts::MB, "0% 0.00 MB / 3.00 MB"},
        {3145727, 3145728, DownloadAssrts::MB, "99% 3.00 MB / 3.00 MB"},  // cut, not rounded
        {3145728, 3145728, DownloadAssrts::MB, "100% 3.00 MB / 3.00 MB"},
        {1536, 4096, DownloadAssrts::KB, "37% 1.50 KB / 4.00 KB"},
        {3, 7, DownloadAssrts::Byte, "42% 3 Byte / 7 Byte"},
        {0, 0, DownloadAssrts::Byte, "0% 0 Byte / 0 Byte"},  // no division by zero
        {3 * GiB, 6 * GiB, DownloadAssrts::MB, "50% 3072.00 MB / 6144.00 MB"},
        {5 * GiB, 4 * GiB, DownloadAssrts::MB, "100% 5120.00 MB / 4096.00 MB"},  // more than listed
        {~0ull / 2, ~0ull, DownloadAssrts::Byte, "49% 9223372036854775807 Byte / 18446744073709551615 Byte"},
    };
    for (const auto& c : cases) EXPECT_EQ(DownloadAssrts::ProgressText(c.received, c.total, c.unit), c.text);
}

// A total of 0 gives 0 whatever was received, so nothing is divided by it, and receiving more than
// the total, as in 7 of 6 GiB, stops at 1.
TEST(DownloadSizes, FractionStaysWithinTheGauge) {
    EXPECT_EQ(DownloadAssrts::Fraction(0, 0), 0.0f);
    EXPECT_EQ(DownloadAssrts::Fraction(10, 0), 0.0f);
    EXPECT_EQ(DownloadAssrts::Fraction(7 * GiB, 6 * GiB), 1.0f);
    EXPECT_FLOAT_EQ(DownloadAssrts::Fraction(3 * GiB, 12 * GiB), 0.25f);
    EXPECT_FLOAT_EQ(DownloadAssrts::Fraction(1, 3), 1.0f / 3.0f);
}

// Only an ending of "_android" is cut. It stays in the middle of a name, and "android" without the
// underscore is left whole.
TEST(DownloadNames, SaveFileName) {
    const std::pair<const char*, const char*> cases[] = {
        {"bg001_android", "bg001"},
        {"_android", ""},
        {"x_android", "x"},
        {"android", "android"},
        {"bg001_ios", "bg001_ios"},
        {"bg_android_hd", "bg_android_hd"},
        {"abc", "abc"},
        {"", ""},
    };
    for (const auto& [id, save] : cases) EXPECT_EQ(DownloadAssrts::SaveFileName(id), save) << id;
}

// The first path part after the host is the bucket and the rest, slashes included, is the file. A
// single part is the file with no bucket. The query is dropped first, so the slash in sig=abc/def
// splits nothing.
TEST(DownloadNames, SplitFileURL) {
    engine::Settings::Set(DownloadAssrts::kStorageHostKey, "cdn.store.test/");
    struct Case {
        const char* url;
        const char* bucket;
        const char* file;
    } cases[] = {
        {"https://cdn.store.test/velq-assets/android/bg001", "velq-assets", "android/bg001"},
        {"https://cdn.store.test/velq-assets/ui?sig=abc/def", "velq-assets", "ui"},
        {"http://127.0.0.1:8080/files/android/bg001", "files", "android/bg001"},  // no marker: after the host
        {"https://cdn.store.test/lonely", "", "lonely"},
        {"https://host.only", "", ""},
    };
    for (const auto& c : cases) {
        auto a = DownloadAssrts::SplitFileURL(c.url);
        EXPECT_EQ(a.bucketName, c.bucket) << c.url;
        EXPECT_EQ(a.fileName, c.file) << c.url;
    }
}

// An empty result means the name is refused. The save name is used when there is one, otherwise
// the last part of the file path. Separators and ".." are refused because they would lead out of
// the folder the file is stored in, and schemes other than http and https are refused whatever the
// name; the scheme's case doesn't matter.
TEST(DownloadNames, StoredNameOnlyForBareNamesOverHttp) {
    struct Case {
        const char* url;
        const char* file;
        const char* save;
        const char* stored;
    } cases[] = {
        {"https://s/b/android/bg001", "android/bg001", "bg001", "bg001"},
        {"HTTP://s/b/android/bg001", "android/bg001", "", "bg001"},  // no ID: the file's bare name
        {"https://s/b/x", "x", "../escape", ""},
        {"https://s/b/x", "x", "a/b", ""},
        {"https://s/b/x", "x", "..", ""},
        {"https://s/b/x", "x", "a\\b", ""},
        {"https://s/b/", "", "", ""},
        {"https://s/b/a\\..", "a\\..", "", ""},
        {"file:///etc/passwd", "etc/passwd", "passwd", ""},
        {"ftp://s/b/x", "x", "x", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DownloadAssrts::StoredName(c.url, c.file, c.save), c.stored) << c.url << " " << c.save;
}

// The ".download" mark in a name tells a staging file from a finished one, also when a part suffix
// follows it.
TEST(DownloadNames, SweepRemovesOnlyStagingFiles) {
    const std::string dir = engine::Paths::MakeTempFolder("downloadsweep");
    for (const char* name : {"QUJD_ZA==", "QUJD_ZA==.download", "QUJD_ZA==.download.part12_3", "eHl6AAABBBCCCDDD="})
        ASSERT_TRUE(engine::Files::WriteText(dir + "/" + name, "x"));
    EXPECT_EQ(DownloadAssrts::SweepStagingFiles(dir), 2);
    EXPECT_EQ(engine::Files::List(dir), (std::vector<std::string>{"QUJD_ZA==", "eHl6AAABBBCCCDDD="}));
    // A folder that doesn't exist counts as nothing to remove, not as an error.
    EXPECT_EQ(DownloadAssrts::SweepStagingFiles(dir + "/missing"), 0);
    engine::Files::RemoveAll(dir);
}

TEST(DownloadGaugeTest, FillFollowsTheValueOnTheLateUpdate) {
    engine::GameObject* obj = engine::GameObject::Create("Gauge");
    auto* image = obj->AddComponent<engine::Image>();
    auto* gauge = obj->AddComponent<DownloadGauge>();
    gauge->fill = image;
    // Values outside 0 to 1 are clamped for the image: 1.5 fills it to 1 and -0.5 to 0.
    const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {1.5f, 1.0f}, {-0.5f, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
    for (const auto& [value, fill] : cases) {
        gauge->value = value;
        // Setting the value alone doesn't touch the image; the gauge copies it in the late update
        // of this frame.
        velq::testing::TestDriver().Step();
        EXPECT_FLOAT_EQ(image->fillAmount, fill) << value;
        EXPECT_EQ(image->type, engine::Image::Type::Filled);
    }
}

}  // namespace
