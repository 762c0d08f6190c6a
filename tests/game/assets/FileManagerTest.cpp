/*
 * Checks how FileManager turns a file name into a path and what else the one store object looks
 * after. A lookup takes the last part of the name, prefers a copy below the data folder and
 * otherwise gives the path directly in the data folder, whether or not a file is there. An index
 * of the folder speeds this up and must stay true when files change, with or without the store's
 * help. A development tree beside the install folder has its own lookups for pictures, scenarios,
 * characters and music. The remaining tests follow the common dialog, preloading and the sprite
 * dictionary, which use static state that outlives a single store.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "game/assets/FolderIndex.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/core/MyDialog.h"
#include "game/story/ADVManager.h"
#include "tests/game/assets/AssetsFixture.h"

using namespace assets_test;
using engine::Files::WriteBytes;

namespace {

class FileManagerTest : public AssetsFixture {
protected:
    // The store is asked for anew on each use, so a test that destroyed it gets the new one and
    // not a dangling pointer.
    FileManager* fm() { return FileManager::Instance(); }
};

TEST_F(FileManagerTest, InstanceIsOneObjectThatSurvivesSceneLoads) {
    FileManager* a = FileManager::Instance();
    EXPECT_EQ(a->gameObject()->name, "FileManager");
    engine::SceneManager::Register("Next", [](engine::Scene& s) { s.CreateRoot("NextRoot"); });
    engine::SceneManager::LoadScene("Next");
    Frames(1);
    EXPECT_EQ(FileManager::Instance(), a);
    EXPECT_NE(engine::GameObject::Find("FileManager"), nullptr);
}

TEST_F(FileManagerTest, CacheCopyWinsOverTheDataFolderCopy) {
    // The two copies share a name, so the returned path alone shows which one was chosen.
    ASSERT_TRUE(WriteBytes(data_ + "/bg001", Text("root")));
    ASSERT_TRUE(WriteBytes(data_ + "/Cache/bg001", Text("cache")));
    EXPECT_EQ(fm()->FilePath("bg001"), data_ + "/Cache/bg001");
    EXPECT_EQ(fm()->FilePath("https://cdn.example.invalid/files/bg001"), data_ + "/Cache/bg001");
    EXPECT_TRUE(fm()->FileExists("bg001"));
}

TEST_F(FileManagerTest, AFileOnlyInTheDataFolderIsNotFoundBelowIt) {
    ASSERT_TRUE(WriteBytes(data_ + "/only_root", Text("x")));
    // The path is the same either way, and the file does exist there.
    EXPECT_EQ(fm()->FilePath("only_root"), data_ + "/only_root");
    EXPECT_TRUE(fm()->FileExists("only_root"));
}

TEST_F(FileManagerTest, MissingNameGivesADataFolderPathThatDoesNotExist) {
    // A missing file still gets a usable path, so a caller has to ask FileExists to learn whether
    // anything is there.
    EXPECT_EQ(fm()->FilePath("nothing"), data_ + "/nothing");
    EXPECT_FALSE(fm()->FileExists("nothing"));
    ASSERT_TRUE(engine::Files::CreateDirectories(data_ + "/Cache/afolder"));
    EXPECT_FALSE(fm()->FileExists("afolder"));  // a folder of that name does not count
}

TEST_F(FileManagerTest, WritesAndDeletesThroughTheStoreKeepTheIndexTrue) {
    EXPECT_FALSE(fm()->FileExists("v001"));  // builds the index
    // The index already exists and lacks v001, so the write has to enter the new file for the next
    // lookup to find it.
    ASSERT_TRUE(fm()->WriteCacheFile("v001", Text("voice")));
    EXPECT_EQ(fm()->FilePath("v001"), data_ + "/Cache/v001");
    EXPECT_EQ(*engine::Files::ReadText(fm()->FilePath("v001")), "voice");
    ASSERT_TRUE(fm()->DeleteCacheFile("v001"));
    EXPECT_FALSE(fm()->FileExists("v001"));
    ASSERT_TRUE(fm()->WriteCacheFile("v002", Text("x")));
    // Clearing the cache removes the folder itself as well as the files, and the index must forget
    // v002 with it.
    ASSERT_TRUE(fm()->DeleteCache());
    EXPECT_FALSE(fm()->FileExists("v002"));
    EXPECT_FALSE(engine::Files::Exists(data_ + "/Cache"));
}

TEST_F(FileManagerTest, FilesWrittenOrRemovedBehindTheStoreAreStillSeen) {
    // This miss leaves an index without "late". The file is then written directly, so the next
    // lookup must not trust the earlier miss.
    EXPECT_FALSE(fm()->FileExists("late"));
    ASSERT_TRUE(WriteBytes(data_ + "/Cache/late", Text("x")));
    EXPECT_TRUE(fm()->FileExists("late"));
    ASSERT_TRUE(WriteBytes(data_ + "/Cache/sub/deeper", Text("x")));
    // A file in a subfolder of the cache is found by its bare name.
    EXPECT_EQ(fm()->FilePath("deeper"), data_ + "/Cache/sub/deeper");
    // Here the index still holds the file, so a hit has to be checked against the disk. Once the
    // file is gone the path falls back to the data folder.
    ASSERT_TRUE(engine::Files::Remove(data_ + "/Cache/late"));
    EXPECT_FALSE(fm()->FileExists("late"));
    EXPECT_EQ(fm()->FilePath("late"), data_ + "/late");
}

TEST(FolderIndexTest, HitsDoNotListTheTreeAgain) {
    std::string root = engine::Paths::MakeTempFolder("index");
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(WriteBytes(root + "/Cache/f" + std::to_string(i), Text("x")));
    FolderIndex index(root);
    // 150 successful lookups over 50 files must get by with the one listing made for the first of
    // them.
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 50; ++i) ASSERT_TRUE(index.FindBelow("f" + std::to_string(i)));
    EXPECT_EQ(index.rebuildCount(), 1);
    // Only files are counted; the Cache folder that holds them is not.
    EXPECT_EQ(index.fileCount(), 50u);
    index.Added(root + "/Cache/new");  // reported writes need no listing
    ASSERT_TRUE(WriteBytes(root + "/Cache/new", Text("x")));
    EXPECT_TRUE(index.FindBelow("new"));
    engine::Files::RemoveAll(root);
}

TEST_F(FileManagerTest, HostileNamesAreRefusedAndNothingLeavesTheFolder) {
    // What counts is the last part: "Cache/.." ends in "..", and the address ends in "/" and so
    // leaves an empty name. Names with a backslash are refused as a whole.
    const char* hostile[] = {"..", "Cache/..", ".", "", "https://x.invalid/", "..\\..\\etc\\passwd", "a\\b"};
    // This file must keep its text through the refused writes and deletes below.
    ASSERT_TRUE(WriteBytes(work_ + "/outside", Text("keep")));
    for (const char* name : hostile) {
        SCOPED_TRACE(name);
        engine::Log::ClearRecent();
        EXPECT_EQ(fm()->FilePath(name), "");
        EXPECT_TRUE(engine::Log::Contains("refused file name"));
        EXPECT_FALSE(fm()->FileExists(name));
    }
    // The length is given because a plain literal would be cut at the NUL and become the harmless
    // name "a".
    std::string withNul("a\0b", 3);
    EXPECT_EQ(fm()->FilePath(withNul), "");
    // Writes and deletes take bare names only.
    const char* notBare[] = {"../outside", "/etc/passwd", "sub/file", "..", ""};
    for (const char* name : notBare) {
        SCOPED_TRACE(name);
        engine::Log::ClearRecent();
        EXPECT_FALSE(fm()->WriteCacheFile(name, Text("evil")));
        EXPECT_FALSE(fm()->DeleteCacheFile(name));
        EXPECT_TRUE(engine::Log::Contains("refused file name"));
    }
    EXPECT_EQ(*engine::Files::ReadText(work_ + "/outside"), "keep");
    // An absolute path is looked up by its last part, inside the data folder.
    EXPECT_EQ(fm()->FilePath("/etc/passwd"), data_ + "/passwd");
}

// Adds an install folder with a sibling ExternalResources folder, which is where the lookups by
// kind search. Tests fill the tree with Put and compare against tree_.
class DevelopmentTreeTest : public FileManagerTest {
protected:
    void SetUp() override {
        FileManagerTest::SetUp();
        // The folder must exist, since a path through "install/.." cannot be followed otherwise.
        ASSERT_TRUE(engine::Files::CreateDirectories(work_ + "/install"));
        FileManager::installDataPath = work_ + "/install";
        // The ".." stays in the text, because the store's paths are compared as strings and are
        // not shortened.
        tree_ = work_ + "/install/../ExternalResources";
    }
    // Creates a file in the tree with its own relative path as content.
    void Put(const std::string& rel) { ASSERT_TRUE(WriteBytes(work_ + "/ExternalResources/" + rel, Text(rel))); }
    std::string tree_;
};

TEST_F(DevelopmentTreeTest, WithoutTheTreeEveryLookupGivesTheDataFolder) {
    // No ExternalResources folder lies beside this path, so the lookups behave as in an installed
    // game.
    FileManager::installDataPath = work_ + "/nowhere/install";
    EXPECT_EQ(fm()->CGFilePath("cg001.png"), data_ + "/cg001.png");
    EXPECT_EQ(fm()->ScenarioFilePath("macro.txt"), data_ + "/macro.txt");
    EXPECT_EQ(fm()->CharaFilePath("c01"), data_ + "/c01");
}

TEST_F(DevelopmentTreeTest, AMissingFileGivesTheKindFolderPath) {
    // The cg folder exists but lacks cg001.png, so the result is a path directly in cg, not in its
    // subfolder ev.
    Put("cg/ev/other.png");
    EXPECT_EQ(fm()->CGFilePath("cg001.png"), tree_ + "/cg/cg001.png");
    EXPECT_EQ(fm()->CharaFilePath("c01"), data_ + "/c01");  // no chara folder at all
    // Any file below chara is enough to make the kind folder exist, which changes the answer for
    // the missing c01 from the data folder to the tree.
    Put("chara/x/unrelated.png");
    EXPECT_EQ(fm()->CharaFilePath("c01"), tree_ + "/chara/c01");  // no extension added
}

TEST_F(DevelopmentTreeTest, AllTrialsOfOneFolderComeBeforeTheNextFolder) {
    // The name has no extension, so several are tried. Folder a wins with a .jpg although folder b
    // has a .png: the search finishes one folder before it goes on to the next.
    Put("chara/a/c01.jpg");
    Put("chara/b/c01.png");
    EXPECT_EQ(fm()->CharaFilePath("c01"), tree_ + "/chara/a/c01.jpg");
    Put("characsv/t/c01.csv");
    EXPECT_EQ(fm()->CharaCSVFilePath("c01"), tree_ + "/characsv/t/c01.csv");
    // The extension is added only where it is missing, so both spellings reach the same file.
    EXPECT_EQ(fm()->CharaCSVFilePath("c01.csv"), tree_ + "/characsv/t/c01.csv");
    Put("scenario/main/s01.txt");
    EXPECT_EQ(fm()->ScenarioFilePath("dir/s01.txt"), tree_ + "/scenario/main/s01.txt");
}

TEST_F(DevelopmentTreeTest, MusicFallsBackOnTheDownloadedCopy) {
    Put("bgm/sub/bgm01.ogg");
    Put("bgm/bgm02.ogg");
    ASSERT_TRUE(WriteBytes(data_ + "/Cache/bgm03.ogg", Text("x")));
    EXPECT_EQ(fm()->BGMFilePath("bgm01.ogg"), tree_ + "/bgm/sub/bgm01.ogg");
    EXPECT_EQ(fm()->BGMFilePath("bgm02.ogg"), tree_ + "/bgm/bgm02.ogg");
    // Unlike a missing picture, which gives a path in its kind folder, missing music goes on to
    // the ordinary lookup and finds the cached copy.
    EXPECT_EQ(fm()->BGMFilePath("bgm03.ogg"), fm()->FilePath("bgm03.ogg"));
    EXPECT_EQ(fm()->BGMFilePath("bgm03.ogg"), data_ + "/Cache/bgm03.ogg");
}

TEST_F(FileManagerTest, DialogComesFromItsTemplateOnTheFirstFrame) {
    // Counts how often the template is built, to show that a scene change does not build it again.
    int built = 0;
    engine::Resources::RegisterTemplate(FileManager::kDialogTemplate, [&built](engine::RectTransform* parent) {
        ++built;
        return engine::GameObject::Create("DialogTemplate", parent);
    });
    FileManager* store = fm();
    // Creating the store does not build the dialog yet; code that needs it has to wait for the
    // first frame.
    EXPECT_FALSE(store->dialog);
    Frames(1);
    ASSERT_TRUE(store->dialog);
    // The copy is renamed from the template's "DialogTemplate", so it can be found under a fixed
    // name.
    EXPECT_EQ(store->dialog->name, "Dialog");
    engine::SceneManager::Register("Other", [](engine::Scene& s) { s.CreateRoot("R"); });
    engine::SceneManager::LoadScene("Other");
    Frames(2);
    EXPECT_TRUE(store->dialog);
    EXPECT_EQ(built, 1);
}

TEST_F(FileManagerTest, AStoreMadeAgainKeepsTheOneCommonDialog) {
    MyDialog::RegisterTemplate();
    FileManager* first = fm();
    Frames(1);
    ASSERT_TRUE(first->dialog);
    engine::GameObject* dialog = first->dialog.get();
    MyDialog* common = FileManager::myDialog.get();
    ASSERT_NE(common, nullptr);
    // The reference turns empty when its object is destroyed, which a raw pointer could not show.
    engine::Ref<FileManager> old = first;
    engine::Destroy(first->gameObject());
    Frames(1);
    ASSERT_FALSE(old);
    FileManager* second = fm();
    Frames(1);
    // The second store must adopt the existing dialog, so pointers held elsewhere stay valid.
    EXPECT_EQ(second->dialog.get(), dialog);
    EXPECT_EQ(FileManager::myDialog.get(), common);
    EXPECT_EQ(MyDialog::Instance(), common);
    // Counts the dialogs over all scenes, since a second copy could sit in another scene than the
    // first.
    int dialogs = 0;
    for (engine::Scene* scene : engine::SceneManager::AllScenes())
        for (engine::GameObject* root : scene->GetRootGameObjects()) dialogs += root->name == "Dialog" ? 1 : 0;
    EXPECT_EQ(dialogs, 1);
}

TEST_F(FileManagerTest, WithoutADialogTemplateTheDialogStaysEmpty) {
    FileManager* store = fm();
    Frames(2);
    EXPECT_FALSE(store->dialog);
    EXPECT_TRUE(engine::Log::Contains("Prefab/Dialog"));
}

TEST_F(FileManagerTest, PreLoadWaitsForTheGateThenWarmsTheTemplate) {
    engine::Resources::RegisterTemplate(
        "chara/body01", [](engine::RectTransform* parent) { return engine::GameObject::Create("body01", parent); });
    FileManager* store = fm();
    // The list is static and may hold entries from an earlier test, while the checks below rely on
    // exact sizes.
    FileManager::objlist.clear();
    auto run = store->StartCoroutine(store->PreLoadData("chara/body01"));
    // Several frames pass with the gate shut, and the routine must neither finish nor load
    // anything.
    Frames(5);
    EXPECT_TRUE(run.IsRunning());
    EXPECT_TRUE(FileManager::objlist.empty());
    ADVManager::skip = true;  // skip mode opens the gate
    Frames(4);
    EXPECT_TRUE(store->preload);
    EXPECT_TRUE(run.IsDone());
    ASSERT_EQ(FileManager::objlist.size(), 1u);
    ASSERT_NE(FileManager::objlist[0], nullptr);
    EXPECT_EQ(FileManager::objlist[0]->path, "chara/body01");

    // The gate is still open, so this run ends quickly. A template that does not exist adds an
    // empty entry instead of stopping the routine, so users of the list must expect null.
    auto missing = store->StartCoroutine(store->PreLoadData("chara/none"));
    Frames(3);
    EXPECT_TRUE(missing.IsDone());
    ASSERT_EQ(FileManager::objlist.size(), 2u);
    EXPECT_EQ(FileManager::objlist[1], nullptr);
    // The flag is static, and left on it would open the gate for later tests.
    ADVManager::skip = false;
}

TEST_F(FileManagerTest, SpriteDictionaryReplacesByName) {
    auto tex = std::make_shared<engine::Texture>(2, 2);
    auto a = engine::Sprite::Create(tex);
    a->name = "eye_01";
    auto b = engine::Sprite::Create(tex);
    b->name = "eye_01";
    // The null entry is skipped, and the second call replaces the sprite of the same name, so one
    // entry remains.
    FileManager::AddSpriteDic({a, nullptr});
    FileManager::AddSpriteDic({b});
    ASSERT_EQ(FileManager::spriteDic.size(), 1u);
    EXPECT_EQ(FileManager::spriteDic["eye_01"], b);
    FileManager::InitSpriteDic();
    EXPECT_TRUE(FileManager::spriteDic.empty());
}

}  // namespace
