// Existence tests below an indexed tree come from folder listings made once;
// the program's own writes keep them equal to the disk.
#include "engine/core/FolderListings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"

namespace fs = std::filesystem;
using engine::Files::Exists;
using engine::Files::IsDirectory;
using engine::Files::IsFile;

namespace {

class FolderListingsTest : public ::testing::Test {
public:
    std::string root;
    void SetUp() override {
        root = engine::Paths::MakeTempFolder("listings");
        ASSERT_FALSE(root.empty());
        engine::FolderListings::IndexTree(root);
    }
    void TearDown() override {
        engine::FolderListings::Reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::string At(const std::string& rel) const { return root + "/" + rel; }

    // Every probe answers as the disk does.
    void ExpectSameAsDisk(const std::vector<std::string>& probes, const std::string& after) {
        for (const std::string& rel : probes) {
            const std::string p = At(rel);
            std::error_code ec;
            EXPECT_EQ(Exists(p), fs::exists(p, ec)) << rel << " after " << after;
            EXPECT_EQ(IsDirectory(p), fs::is_directory(p, ec)) << rel << " after " << after;
            EXPECT_EQ(IsFile(p), fs::is_regular_file(p, ec)) << rel << " after " << after;
        }
    }
};

// Writes in an order where each one changes what a listing made before it holds.
TEST_F(FolderListingsTest, AnswersEqualTheDiskAfterTheProgramsWritesRenamesAndDeletes) {
    using engine::Files::WriteText;
    const std::vector<std::string> probes{
        "a.txt",    "sub",       "sub/deep", "sub/deep/b.png",         "sub/a2.txt",      "empty", "empty/in", "moved",
        "moved/in", "sub/again", "missing",  "a.txt/not_below_a_file", "sub/deep/b.png/x"};
    struct Step {
        const char* name;
        std::function<bool(FolderListingsTest&)> run;
    };
    const std::vector<Step> steps{
        {"nothing yet", [](auto&) { return true; }},
        {"a file written", [](auto& t) { return WriteText(t.At("a.txt"), "a"); }},
        {"a file written with its folders", [](auto& t) { return WriteText(t.At("sub/deep/b.png"), "b"); }},
        {"a file renamed into a folder",
         [](auto& t) { return engine::Files::Rename(t.At("a.txt"), t.At("sub/a2.txt")); }},
        {"a file removed", [](auto& t) { return engine::Files::Remove(t.At("sub/a2.txt")); }},
        {"folders made", [](auto& t) { return engine::Files::CreateDirectories(t.At("empty/in")); }},
        {"a folder renamed", [](auto& t) { return engine::Files::Rename(t.At("empty"), t.At("moved")); }},
        {"a tree removed", [](auto& t) { return engine::Files::RemoveAll(t.At("sub")); }},
        {"a file where a folder was", [](auto& t) { return WriteText(t.At("sub"), "now a file"); }},
        {"bytes written below it again",
         [](auto& t) {
        return engine::Files::Remove(t.At("sub")) &&
               engine::Files::WriteBytes(t.At("sub/again"), std::vector<uint8_t>{1, 2});
         }},
        };
    for (const Step& step : steps) {
        ASSERT_TRUE(step.run(*this)) << step.name;
        ExpectSameAsDisk(probes, step.name);
    }
}

// The listing answers, not the disk: a file put there behind the program's
// back is not seen until the program itself writes in that folder.
TEST_F(FolderListingsTest, LookupsReadTheListingMadeOnce) {
    ASSERT_TRUE(engine::Files::WriteText(At("pics/one.png"), "1"));
    EXPECT_TRUE(IsFile(At("pics/one.png")));
    const int made = engine::FolderListings::ListingsMade();
    for (int k = 0; k < 50; ++k) EXPECT_FALSE(Exists(At("pics/other" + std::to_string(k) + ".png")));
    EXPECT_EQ(engine::FolderListings::ListingsMade(), made);

    std::ofstream(At("pics/behind.png")) << "x";
    EXPECT_FALSE(Exists(At("pics/behind.png")));
    // A write of the program's own in the folder does not make it list again;
    // only what it wrote is known.
    ASSERT_TRUE(engine::Files::WriteText(At("pics/two.png"), "2"));
    EXPECT_TRUE(IsFile(At("pics/two.png")));
    EXPECT_FALSE(Exists(At("pics/behind.png")));
    // Forgetting the tree asks the disk again.
    engine::FolderListings::ForgetTree(root);
    EXPECT_TRUE(IsFile(At("pics/behind.png")));
}

// A folder that cannot be listed is asked on the disk every time, so a file
// that appears in it later is found.
TEST_F(FolderListingsTest, AFolderThatCannotBeListedFallsBackToTheDisk) {
    ASSERT_TRUE(engine::Files::CreateDirectories(At("broken")));
    EXPECT_TRUE(IsDirectory(At("broken")));  // the root's listing holds it as a folder
    // Behind the program's back it turns into a file: its listing fails.
    fs::remove(At("broken"));
    std::ofstream(At("broken")) << "not a folder";
    EXPECT_FALSE(Exists(At("broken/x.png")));
    fs::remove(At("broken"));
    fs::create_directories(At("broken"));
    std::ofstream(At("broken/x.png")) << "x";
    EXPECT_TRUE(IsFile(At("broken/x.png")));
}

TEST_F(FolderListingsTest, ARootMadeAfterItsFirstLookupIsListedWhenWritten) {
    const std::string later = At("later");
    engine::FolderListings::IndexTree(later);
    EXPECT_FALSE(Exists(later + "/a.bin"));
    ASSERT_TRUE(engine::Files::WriteText(later + "/a.bin", "a"));
    EXPECT_TRUE(IsFile(later + "/a.bin"));
    EXPECT_FALSE(Exists(later + "/b.bin"));
}

TEST_F(FolderListingsTest, PathsOutsideAnIndexedTreeAskTheDisk) {
    const std::string other = engine::Paths::MakeTempFolder("unindexed");
    engine::Files::IsFile(other + "/a.txt");
    std::ofstream(other + "/a.txt") << "a";
    EXPECT_TRUE(IsFile(other + "/a.txt"));
    // The root itself and a path that only starts with its name are outside too.
    EXPECT_TRUE(IsDirectory(root));
    const std::string sibling = root + "_sibling";
    fs::create_directories(sibling);
    std::ofstream(sibling + "/s.txt") << "s";
    EXPECT_TRUE(IsFile(sibling + "/s.txt"));
    fs::remove_all(other);
    fs::remove_all(sibling);
}

// The resource store is indexed by its lookups; naming a store again lists it afresh.
TEST_F(FolderListingsTest, TheResourceStoreIsListedAndNamingItAgainListsItAfresh) {
    engine::Paths::SetResourcesPath(root);
    ASSERT_TRUE(engine::Files::WriteText(At("Json/table.json"), "{}"));
    EXPECT_EQ(engine::Resources::FindFile("Json/table", engine::Resources::TextExtensions()), At("Json/table.json"));
    std::ofstream(At("Json/other.txt")) << "made by another program";
    EXPECT_FALSE(engine::Resources::FindFile("Json/other", engine::Resources::TextExtensions()));
    engine::Paths::SetResourcesPath(root);
    EXPECT_EQ(engine::Resources::FindFile("Json/other", engine::Resources::TextExtensions()), At("Json/other.txt"));
    engine::Paths::SetResourcesPath("");
}

}  // namespace

// A file's stamp holds while nothing is written and moves with each write,
// also when the file comes back after its folder was made again.
TEST_F(FolderListingsTest, AStampMovesWithEveryWriteOfTheFile) {
    ASSERT_TRUE(engine::Files::WriteText(At("bg/sea.png"), "1"));
    const auto first = engine::FolderListings::Stamp(At("bg/sea.png"));
    ASSERT_TRUE(first);
    EXPECT_EQ(engine::FolderListings::Stamp(At("bg/sea.png")), first);
    ASSERT_TRUE(engine::Files::WriteText(At("bg/other.png"), "2"));
    EXPECT_EQ(engine::FolderListings::Stamp(At("bg/sea.png")), first);
    ASSERT_TRUE(engine::Files::WriteText(At("bg/sea.png"), "3"));
    const auto second = engine::FolderListings::Stamp(At("bg/sea.png"));
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    ASSERT_TRUE(engine::Files::RemoveAll(At("bg")));
    EXPECT_FALSE(engine::FolderListings::Stamp(At("bg/sea.png")));
    ASSERT_TRUE(engine::Files::WriteText(At("bg/sea.png"), "4"));
    const auto third = engine::FolderListings::Stamp(At("bg/sea.png"));
    ASSERT_TRUE(third);
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    EXPECT_FALSE(engine::FolderListings::Stamp(At("bg")));  // a folder has none
}

// Every spelling of one path is answered from the listing, as the plain one is.
TEST_F(FolderListingsTest, SpellingsOfAPathAnswerAsThePlainPath) {
    ASSERT_TRUE(engine::Files::WriteText(At("pics/one.png"), "1"));
    EXPECT_FALSE(Exists(At("pics/none.png")));  // the folder is listed
    std::ofstream(At("pics/behind.png")) << "x";
    for (const std::string folder : {"pics/", "pics//", "./pics/", "pics/./", "pics/../pics/", ".//pics/"}) {
        EXPECT_TRUE(IsFile(At(folder + "one.png"))) << folder;
        EXPECT_FALSE(Exists(At(folder + "behind.png"))) << folder;
        EXPECT_TRUE(IsDirectory(At(folder))) << folder;
        EXPECT_TRUE(IsDirectory(At(folder + "."))) << folder;
    }
}
