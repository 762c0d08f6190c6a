/*
 * Packs a small folder tree into a zip archive and checks what comes back when it is loaded from a
 * path, from memory or over a frame step. The fixture writes the source files, Pack turns them
 * into the archive, and the tests look entries up by bare name, meaning the file name without
 * folder or last extension. Loaded bundles sit in a list shared by the whole process, which is how
 * a second load of the same archive gets refused. That list and the recent log are shared state,
 * so each test starts with a cleared log and ends by unloading.
 */
#include "engine/data/AssetBundle.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/data/AssetBundleCreateRequest.h"
#include "engine/data/AssetPacker.h"
#include "testing/driver/TestDriver.h"

using namespace engine;

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

class AssetBundleTest : public ::testing::Test {
protected:
    // The log is cleared last, so that Log::Contains in a test finds messages from that test and
    // not from an earlier one.
    void SetUp() override {
        dir_ = Paths::MakeTempFolder("velq-bundle-");
        ASSERT_FALSE(dir_.empty());
        src_ = Files::Join(dir_, "src");
        for (const auto& [path, text] : files_) ASSERT_TRUE(Files::WriteText(Files::Join(src_, path), text));
        archive_ = Files::Join(dir_, "out/bg001.zip");
        Log::ClearRecent();
    }
    // Bundles are unloaded before their folder goes away. Without this, a bundle left loaded would
    // still be in the shared list and upset the counts in the next test.
    void TearDown() override {
        AssetBundle::UnloadAll(true);
        Files::RemoveAll(dir_);
    }
    // Builds the archive again from whatever src_ holds now and overwrites the previous one, so a
    // test adds its extra files first. It uses EXPECT because a gtest ASSERT cannot stand in a
    // function that returns a value.
    std::string Pack() {
        EXPECT_TRUE(AssetPacker::PackFolder(src_, archive_));
        return archive_;
    }

    // The picture text needs its length of 10, since it ends in two zero bytes that a plain
    // literal would lose. Case.txt and case.txt need a file system that tells capitals apart;
    // elsewhere they would be one file and the counts of seven would not hold.
    const std::vector<std::pair<std::string, std::string>> files_ = {
        {"bg/bg001.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
        {"text/Hello.txt", "hello world"},
        {"Readme", "no extension"},
        {"deep/a/b/voice01.vol.csv", "0,1,2"},
        {"deep/Case.txt", "upper"},
        {"deep/case.txt", "lower"},
        {"empty.bin", ""},
    };
    std::string dir_, src_, archive_;
};

TEST_F(AssetBundleTest, PackedFolderRoundTripsByBareName) {
    auto bundle = AssetBundle::LoadFromFile(Pack());
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->name(), "bg001.zip");
    // Names are in byte order, so capitals come before small letters. Just the last extension is
    // dropped, which turns voice01.vol.csv into voice01.vol.
    EXPECT_EQ(bundle->GetAllAssetNames(),
              (std::vector<std::string>{"Case", "Hello", "Readme", "bg001", "case", "empty", "voice01.vol"}));
    for (const auto& [path, text] : files_) {
        std::string bare = Files::Stem(Files::FileName(path));
        SCOPED_TRACE(bare);
        EXPECT_TRUE(bundle->Contains(bare));
        EXPECT_EQ(bundle->EntryPath(bare), path);
        // For empty.bin this demands a present result with no bytes in it, which differs from the
        // false result of an unknown name.
        EXPECT_EQ(bundle->LoadBytes(bare), Bytes(text));
    }
    EXPECT_EQ(bundle->LoadText("case"), "lower");
    EXPECT_EQ(bundle->LoadAllBytes().size(), files_.size());
    // Lookup is exact: wrong case, an added extension, an added folder, a name cut before its
    // inner dot and an empty name each miss.
    for (const char* miss : {"BG001", "bg001.png", "bg/bg001", "voice01", "hello", ""}) {
        SCOPED_TRACE(miss);
        EXPECT_FALSE(bundle->Contains(miss));
        EXPECT_FALSE(bundle->LoadBytes(miss));
        EXPECT_EQ(bundle->EntryPath(miss), "");
    }
}

// Pictures are compressed already: the archive stores them, and deflates the rest.
TEST_F(AssetBundleTest, PicturesAreStoredAndOtherEntriesDeflated) {
    // Sixty-four equal letters would deflate well and are no real picture, so being stored shows
    // that the choice follows the extension, in capitals too.
    ASSERT_TRUE(Files::WriteText(Files::Join(src_, "cg/Scene.JPG"), std::string(64, 'j')));
    int err = 0;
    zip* z = zip_open(Pack().c_str(), ZIP_RDONLY, &err);
    ASSERT_TRUE(z);
    for (const auto& [entry, method] : std::vector<std::pair<std::string, int>>{
             {"bg/bg001.png", ZIP_CM_STORE}, {"cg/Scene.JPG", ZIP_CM_STORE}, {"text/Hello.txt", ZIP_CM_DEFLATE}}) {
        zip_stat_t st;
        ASSERT_EQ(zip_stat(z, entry.c_str(), 0, &st), 0) << entry;
        EXPECT_EQ(st.comp_method, method) << entry;
    }
    // Discarding closes the handle without writing anything back, which suits an archive that was
    // opened to be read.
    zip_discard(z);
}

// Zip entries carry a modification time in local time, so file times and the time zone could both
// leak into the bytes if the packer used them.
TEST_F(AssetBundleTest, PackingIsDeterministic) {
    Pack();
    auto first = Files::ReadBytes(archive_);
    // Other file times and another time zone give the same bytes.
    std::filesystem::last_write_time(Files::Join(src_, "Readme"), std::filesystem::file_time_type::clock::now());
    const char* oldTz = std::getenv("TZ");
    // The text is copied now because setenv may invalidate the pointer from getenv. Afterwards
    // oldTz serves just to tell whether TZ was set.
    std::string saved = oldTz ? oldTz : "";
    ::setenv("TZ", "Asia/Tokyo", 1);
    ::tzset();
    std::string second = Files::Join(dir_, "second.zip");
    ASSERT_TRUE(AssetPacker::PackFolder(src_, second));
    // An unset TZ has to be removed again, not set to empty text, because an empty TZ means UTC
    // instead of the machine's own zone.
    if (oldTz)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
    EXPECT_EQ(first, Files::ReadBytes(second));
}

TEST_F(AssetBundleTest, SameFileIsRefusedUntilUnloaded) {
    Log::SetQuiet(true);
    auto first = AssetBundle::LoadFromFile(Pack());
    ASSERT_TRUE(first);
    EXPECT_FALSE(AssetBundle::LoadFromFile(archive_));
    EXPECT_TRUE(Log::Contains("is already loaded"));
    // Another spelling of the same file is the same archive.
    EXPECT_FALSE(AssetBundle::LoadFromFile(Files::Join(dir_, "out/../out/./bg001.zip")));
    // The two refused loads left no entry behind; the first bundle is still the single one listed.
    EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 1u);

    // The caller's pointer stays usable after unloading, but lookups through it now miss.
    // Unloading also frees the path, so the same file can be loaded again below.
    first->Unload(false);
    EXPECT_FALSE(first->isLoaded());
    EXPECT_FALSE(first->Contains("bg001"));
    EXPECT_FALSE(first->LoadBytes("bg001"));
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    auto again = AssetBundle::LoadFromFile(archive_);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->LoadText("Hello"), "hello world");
}

// A bundle from memory has no path or name to compare, so the duplicate check has to rest on the
// bytes themselves.
TEST_F(AssetBundleTest, SameBytesAreRefusedUntilUnloaded) {
    Log::SetQuiet(true);
    auto bytes = *Files::ReadBytes(Pack());
    auto first = AssetBundle::LoadFromMemory(bytes);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), "");
    EXPECT_FALSE(AssetBundle::LoadFromMemory(bytes));
    EXPECT_TRUE(Log::Contains("is already loaded"));
    // A different archive loads beside it.
    ASSERT_TRUE(Files::WriteText(Files::Join(src_, "extra.txt"), "x"));
    // This Pack call includes extra.txt, so its bytes differ from the first archive although the
    // file path is the same.
    auto other = AssetBundle::LoadFromMemory(*Files::ReadBytes(Pack()));
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->Contains("extra"));
    EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 2u);

    AssetBundle::UnloadAll(true);
    // The true given to UnloadAll reaches the single bundles, and the one held here reports it.
    EXPECT_TRUE(first->unloadedAllObjects());
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    EXPECT_TRUE(AssetBundle::LoadFromMemory(bytes));
}

TEST_F(AssetBundleTest, DamagedArchivesAreRefusedCleanly) {
    Log::SetQuiet(true);
    auto good = *Files::ReadBytes(Pack());
    // A zip reader starts from the end record at the tail of the file. Both cuts damage that
    // record, and the last three cases have none at all.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"truncated to half", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"last byte cut", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"garbage", Bytes("this is not a zip archive at all, only text bytes")},
        {"empty", {}},
        {"header only", Bytes("PK\x03\x04")},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log::ClearRecent();
        EXPECT_FALSE(AssetBundle::LoadFromMemory(c.bytes));
        EXPECT_TRUE(Log::Contains("cannot open"));
        std::string path = Files::Join(dir_, "bad.zip");
        ASSERT_TRUE(Files::WriteBytes(path, c.bytes));
        // Clearing here keeps the message of the memory load from satisfying the check on the file
        // load.
        Log::ClearRecent();
        EXPECT_FALSE(AssetBundle::LoadFromFile(path));
        EXPECT_TRUE(Log::Contains("cannot open"));
    }
    // A missing file gets its own message, apart from the one for a file that exists but cannot be
    // opened.
    EXPECT_FALSE(AssetBundle::LoadFromFile(Files::Join(dir_, "missing.zip")));
    EXPECT_TRUE(Log::Contains("no such file"));
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(AssetBundleTest, EntryWithBadCrcFailsAloneAndOthersStillRead) {
    Log::SetQuiet(true);
    // A stored (uncompressed) archive, so one data byte can be flipped in place.
    std::string path = Files::Join(dir_, "stored.zip");
    int err = 0;
    zip* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_TRUE(z);
    // These strings must live until zip_close: libzip keeps pointers to them and reads the data
    // when it writes the archive.
    const std::string a = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", b = "BBBBBBBB";
    for (const auto& [name, text] : {std::pair{"a.txt", &a}, std::pair{"b.txt", &b}}) {
        zip_int64_t i = zip_file_add(z, name, zip_source_buffer(z, text->data(), text->size(), 0), 0);
        ASSERT_GE(i, 0);
        zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
    }
    ASSERT_EQ(zip_close(z), 0);
    auto bytes = *Files::ReadBytes(path);
    auto at = std::search(bytes.begin(), bytes.end(), a.begin(), a.end());
    ASSERT_NE(at, bytes.end());
    // One data byte changes while the recorded CRC stays as it was, so the entry no longer matches
    // its checksum.
    at[5] = 'Z';
    ASSERT_TRUE(Files::WriteBytes(path, bytes));

    auto bundle = AssetBundle::LoadFromFile(path);
    // Opening still succeeds, because the directory of the archive is intact and the checksum
    // matters when the entry's data is read.
    ASSERT_TRUE(bundle);
    Log::ClearRecent();
    EXPECT_FALSE(bundle->LoadBytes("a"));
    EXPECT_TRUE(Log::Contains("cannot read a.txt"));
    EXPECT_EQ(bundle->LoadText("b"), b);
    EXPECT_EQ(bundle->LoadAllBytes().count("a"), 0u);
}

TEST_F(AssetBundleTest, SharedBareNameUsesTheFirstEntry) {
    Log::SetQuiet(true);
    // This gives two entries the bare name Hello. The clash is logged, the load goes on, and
    // text/Hello.txt keeps the name.
    ASSERT_TRUE(Files::WriteText(Files::Join(src_, "z/Hello.png"), "second"));
    auto bundle = AssetBundle::LoadFromFile(Pack());
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(Log::Contains("share the name \"Hello\""));
    EXPECT_EQ(bundle->EntryPath("Hello"), "text/Hello.txt");
}

TEST_F(AssetBundleTest, AsyncLoadCompletesOnTheNextFrame) {
    Log::SetQuiet(true);
    Pack();
    auto request = AssetBundle::LoadFromFileAsync(archive_);
    auto failed = AssetBundle::LoadFromFileAsync(Files::Join(dir_, "missing.zip"));
    // The same archive is requested by path and by memory, and both succeed below, so the two
    // kinds of load do not count as duplicates of each other.
    auto memory = AssetBundle::LoadFromMemoryAsync(*Files::ReadBytes(archive_));
    EXPECT_FALSE(request->isDone);
    EXPECT_FALSE(request->assetBundle);
    int completed = 0;
    request->completed.AddListener([&](AsyncOperation&) { ++completed; });
    velq::testing::TestDriver().Step();
    EXPECT_TRUE(request->isDone);
    EXPECT_EQ(request->progress, 1.0f);
    EXPECT_EQ(completed, 1);
    ASSERT_TRUE(request->assetBundle);
    EXPECT_EQ(request->assetBundle->LoadText("Readme"), "no extension");
    // A failed request is finished as well; callers have to look at assetBundle to learn whether
    // it worked.
    EXPECT_TRUE(failed->isDone);
    EXPECT_FALSE(failed->assetBundle);
    EXPECT_TRUE(memory->isDone);
    EXPECT_TRUE(memory->assetBundle);
    // A further frame must not call the listeners again.
    velq::testing::TestDriver().Step();
    EXPECT_EQ(completed, 1);
}

TEST_F(AssetBundleTest, ManifestListsEntriesSortedByBareName) {
    std::string manifest = Files::Join(dir_, "out/bg001.txt");
    ASSERT_TRUE(AssetPacker::WriteManifest(Pack(), manifest));
    // Lines are ordered by bare name, not by path, so deep/Case.txt leads and deep/case.txt comes
    // after bg/bg001.png. The path keeps its extension.
    EXPECT_EQ(Files::ReadText(manifest),
              "- Assets/deep/Case.txt\n"
              "- Assets/text/Hello.txt\n"
              "- Assets/Readme\n"
              "- Assets/bg/bg001.png\n"
              "- Assets/deep/case.txt\n"
              "- Assets/empty.bin\n"
              "- Assets/deep/a/b/voice01.vol.csv\n");
}

TEST_F(AssetBundleTest, PackCommandLine) {
    Log::SetQuiet(true);
    std::string out = Files::Join(dir_, "cmd/ui.zip"), manifest = Files::Join(dir_, "cmd/ui.txt");
    EXPECT_EQ(AssetPacker::RunCommand({src_, out, "--manifest", manifest}), 0);
    auto bundle = AssetBundle::LoadFromFile(out);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->GetAllAssetNames().size(), 7u);
    EXPECT_NE(Files::ReadText(manifest)->find("- Assets/bg/bg001.png\n"), std::string::npos);

    // The command returns 2 when its arguments are wrong, including a --manifest without a value,
    // and 1 when the arguments are fine but packing fails.
    EXPECT_EQ(AssetPacker::RunCommand({src_}), 2);
    EXPECT_EQ(AssetPacker::RunCommand({src_, out, "--manifest"}), 2);
    EXPECT_EQ(AssetPacker::RunCommand({src_, out, "--bogus"}), 2);
    EXPECT_EQ(AssetPacker::RunCommand({Files::Join(dir_, "nope"), out}), 1);
    EXPECT_TRUE(Log::Contains("is not a folder"));
}

TEST_F(AssetBundleTest, PackingAFolderThatHoldsTheArchiveLeavesItOut) {
    std::string inside = Files::Join(src_, "self.zip");
    ASSERT_TRUE(AssetPacker::PackFolder(src_, inside));
    // Were the output not skipped, this second run would pack the first archive into itself as an
    // eighth entry named self.
    ASSERT_TRUE(AssetPacker::PackFolder(src_, inside));  // again, with the first copy present
    auto bundle = AssetBundle::LoadFromFile(inside);
    ASSERT_TRUE(bundle);
    EXPECT_FALSE(bundle->Contains("self"));
    EXPECT_EQ(bundle->GetAllAssetNames().size(), 7u);

    std::string emptyDir = Files::Join(dir_, "empty");
    ASSERT_TRUE(Files::CreateDirectories(emptyDir));
    std::string emptyZip = Files::Join(dir_, "empty.zip");
    // An empty folder is no error: it yields an archive that loads and lists no names.
    ASSERT_TRUE(AssetPacker::PackFolder(emptyDir, emptyZip));
    auto none = AssetBundle::LoadFromFile(emptyZip);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->GetAllAssetNames().empty());
}

}  // namespace
