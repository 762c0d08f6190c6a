#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "StoryTestSupport.h"
#include "engine/core/Files.h"
#include "engine/core/Paths.h"
#include "game/story/MacroCache.h"
#include "game/story/ScriptText.h"

using story::MacroFileCache;
using story::MacroTable;
using story::ParseMacroText;
namespace fs = std::filesystem;

namespace {

std::string Def(const std::string& name, const std::string& body) {
    return "[macro name=" + name + "]\n" + body + "\n[endmacro]\n";
}

// A file whose time stamp lies well in the past, as an old macro text has.
void WriteOld(const std::string& path, const std::string& text, std::chrono::hours age = std::chrono::hours(2)) {
    ASSERT_TRUE(engine::Files::WriteText(path, text));
    fs::last_write_time(path, fs::file_time_type::clock::now() - age);
}

class MacroFileCacheTest : public ::testing::Test {
protected:
    std::string dir;
    std::string path;
    MacroFileCache cache;
    MacroFileCache::Reader read = [this] { return engine::Files::ReadText(path); };

    void SetUp() override {
        dir = engine::Paths::MakeTempFolder("macro_cache_");
        ASSERT_FALSE(dir.empty());
        path = engine::Files::Join(dir, "macro.txt");
    }
    void TearDown() override { fs::remove_all(dir); }
};

}  // namespace

TEST(MacroTable, AgreesWithTheLineScanForEveryName) {
    const std::string text =
        "; macros\r\n"
        "[macro name=greet]\r\n"
        "  [bg file=a]\r\n"
        "\r\n"
        "Hello\r\n"
        "[endmacro]\r\n"
        "[macro name=\"quoted\"]\nQ\n[endmacro]\n"
        "[macro]\nnot a definition\n[endmacro]\n"
        "  [ macro name=spaced ]\nS\n[endmacro]\n"
        "; [macro name=commented]\nC\n[endmacro]\n"
        "[macro name=outer]\n[macro name=inner]\nI\n[endmacro]\n"
        "[macro name=greet]\nsecond\n[endmacro]\n"
        "[macro name=open]\nrest\n";
    MacroTable table(text);
    for (const char* name :
         {"greet", "quoted", "spaced", "commented", "outer", "inner", "open", "Greet", "macro]", "", "none"}) {
        EXPECT_EQ(table.Body(name), ParseMacroText(text, name)) << name;
        EXPECT_EQ(table.Body(name), ParseMacroText(text, name)) << name << ", asked again";
    }
    EXPECT_EQ(table.Body("greet"), "[bg file=a]\n\nHello\n");
    EXPECT_EQ(table.Body("inner"), "I\n");
    EXPECT_EQ(table.Body("outer"), "[macro name=inner]\nI\n");
    EXPECT_EQ(MacroTable().Body("greet"), "");
}

TEST_F(MacroFileCacheTest, UnchangedOldFileIsReadOnce) {
    WriteOld(path, Def("a", "A1") + Def("b", "B1"));
    EXPECT_EQ(cache.Body(path, "a", read), "A1\n");
    EXPECT_EQ(cache.Body(path, "b", read), "B1\n");
    EXPECT_EQ(cache.Body(path, "missing", read), "");
    EXPECT_EQ(cache.Body(path, "a", read), "A1\n");
    EXPECT_EQ(cache.reads(), 1);
}

TEST_F(MacroFileCacheTest, SameSizeRewriteWithNewTimeIsSeen) {
    WriteOld(path, Def("a", "A1"), std::chrono::hours(3));
    EXPECT_EQ(cache.Body(path, "a", read), "A1\n");
    WriteOld(path, Def("a", "A2"), std::chrono::hours(2));
    EXPECT_EQ(cache.Body(path, "a", read), "A2\n");
    EXPECT_EQ(cache.reads(), 2);
}

TEST_F(MacroFileCacheTest, NewSizeWithSameTimeIsSeen) {
    WriteOld(path, Def("a", "A1"));
    auto stamp = fs::last_write_time(path);
    EXPECT_EQ(cache.Body(path, "a", read), "A1\n");
    ASSERT_TRUE(engine::Files::WriteText(path, Def("a", "longer body")));
    fs::last_write_time(path, stamp);
    EXPECT_EQ(cache.Body(path, "a", read), "longer body\n");
}

TEST_F(MacroFileCacheTest, FreshFileIsCheckedEvenWhenSizeAndTimeMatch) {
    // Two writes in one tick of a coarse file system clock share a time stamp.
    ASSERT_TRUE(engine::Files::WriteText(path, Def("a", "A1")));
    auto stamp = fs::last_write_time(path);
    EXPECT_EQ(cache.Body(path, "a", read), "A1\n");
    ASSERT_TRUE(engine::Files::WriteText(path, Def("a", "A2")));
    fs::last_write_time(path, stamp);
    EXPECT_EQ(cache.Body(path, "a", read), "A2\n");
}

TEST_F(MacroFileCacheTest, RemovedFileGivesNothing) {
    WriteOld(path, Def("a", "A1"));
    EXPECT_EQ(cache.Body(path, "a", read), "A1\n");
    fs::remove(path);
    EXPECT_EQ(cache.Body(path, "a", read), "");
    WriteOld(path, Def("a", "A3"));
    EXPECT_EQ(cache.Body(path, "a", read), "A3\n");
}

// The story controller's lookup over the file store's "macro.txt" and the
// built-in text "macro".
class MacroLookupTest : public StoryTest {
protected:
    std::string resources;
    std::string previousResources;

    void SetUp() override {
        StoryTest::SetUp();
        previousResources = engine::Paths::ResourcesPath();
        resources = engine::Paths::MakeTempFolder("macro_res_");
        ASSERT_FALSE(resources.empty());
        Play("Waiting.\n");
        engine::Paths::SetResourcesPath(resources);
    }
    void TearDown() override {
        engine::Paths::SetResourcesPath(previousResources);
        fs::remove_all(resources);
        StoryTest::TearDown();
    }
    std::string StorePath() const { return engine::Files::Join(dir, "macro.txt"); }
    std::string BuiltInPath() const { return engine::Files::Join(resources, "macro.txt"); }
};

TEST_F(MacroLookupTest, BuiltInTextAlone) {
    WriteOld(BuiltInPath(), Def("rain", "[bg file=rain]") + Def("wind", "[se file=wind]"));
    EXPECT_EQ(adv->ParseMacro("rain"), "[bg file=rain]\n");
    EXPECT_EQ(adv->ParseMacro("wind"), "[se file=wind]\n");
    EXPECT_EQ(adv->ParseMacro("snow"), "");
}

TEST_F(MacroLookupTest, NoMacroTextAtAllGivesNothing) { EXPECT_EQ(adv->ParseMacro("rain"), ""); }

TEST_F(MacroLookupTest, FileStoreCopyWinsAndAnEditOnDiskIsSeen) {
    WriteOld(BuiltInPath(), Def("rain", "built-in") + Def("only_built_in", "B"));
    WriteOld(StorePath(), Def("rain", "store one"), std::chrono::hours(3));
    EXPECT_EQ(adv->ParseMacro("rain"), "store one\n");
    EXPECT_EQ(adv->ParseMacro("only_built_in"), "");
    WriteOld(StorePath(), Def("rain", "store two"), std::chrono::hours(2));
    driver.Step(1);  // a change on disk is seen from the next frame on
    EXPECT_EQ(adv->ParseMacro("rain"), "store two\n");
    // Written just now, as an editor saving it would.
    ASSERT_TRUE(engine::Files::WriteText(StorePath(), Def("rain", "store three")));
    driver.Step(1);  // a change on disk is seen from the next frame on
    EXPECT_EQ(adv->ParseMacro("rain"), "store three\n");
}

TEST_F(MacroLookupTest, RemovingTheFileStoreCopyFallsBackToTheBuiltInText) {
    WriteOld(BuiltInPath(), Def("rain", "built-in"));
    WriteOld(StorePath(), Def("rain", "store"));
    EXPECT_EQ(adv->ParseMacro("rain"), "store\n");
    fs::remove(StorePath());
    driver.Step(1);  // a change on disk is seen from the next frame on
    EXPECT_EQ(adv->ParseMacro("rain"), "built-in\n");
    WriteOld(StorePath(), Def("rain", "back"));
    driver.Step(1);  // a change on disk is seen from the next frame on
    EXPECT_EQ(adv->ParseMacro("rain"), "back\n");
}

TEST_F(MacroLookupTest, BuiltInTextEditedOnDiskIsSeen) {
    WriteOld(BuiltInPath(), Def("rain", "one"), std::chrono::hours(3));
    EXPECT_EQ(adv->ParseMacro("rain"), "one\n");
    WriteOld(BuiltInPath(), Def("rain", "two"), std::chrono::hours(2));
    driver.Step(1);  // a change on disk is seen from the next frame on
    EXPECT_EQ(adv->ParseMacro("rain"), "two\n");
}

TEST_F(MacroLookupTest, OneFrameLooksAtTheFilesOnce) {
    // Counts what the lookup asks of the file store.
    struct CountingFiles : story::FolderScriptFiles {
        using FolderScriptFiles::FolderScriptFiles;
        int asked = 0;
        bool FileExists(const std::string& name) override { return ++asked, FolderScriptFiles::FileExists(name); }
        std::optional<std::string> PathOf(const std::string& name) override {
            return ++asked, FolderScriptFiles::PathOf(name);
        }
    };
    auto files = std::make_shared<CountingFiles>(dir);
    adv->filemanager = files;
    WriteOld(StorePath(), Def("rain", "store"));
    EXPECT_EQ(adv->ParseMacro("rain"), "store\n");
    const int once = files->asked;
    EXPECT_GE(once, 1);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(adv->ParseMacro(i % 2 ? "rain" : "snow"), i % 2 ? "store\n" : "");
    EXPECT_EQ(files->asked, once);
    // Written within the same frame: not seen yet, and seen at the next one.
    WriteOld(StorePath(), Def("rain", "edited"), std::chrono::hours(1));
    EXPECT_EQ(adv->ParseMacro("rain"), "store\n");
    driver.Step(1);
    EXPECT_EQ(adv->ParseMacro("rain"), "edited\n");
}
