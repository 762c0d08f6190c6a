// The packing step of cmake/DemoContent.cmake on a made-up build folder: the
// stage archives taken as they are, the scenarios packed, cast and voice
// outputs picked up by their folder names, the list and index to match.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Files.h"
#include "engine/core/Paths.h"
#include "engine/data/ZipArchive.h"
#include "testing/fakeserver/ContentPack.h"
#include "testing/fakeserver/Model.h"
#include "tests/testing/fakeserver/ServerProcess.h"

namespace {

using nlohmann::json;

class DemoContentPackingTest : public ::testing::Test {
protected:
    void SetUp() override {
        build = engine::Paths::MakeTempFolder("demo-packing");
        Write("stage-store/AssetBundles/bg_stage_android", "bg archive");
        Write("stage-store/AssetBundles/faces_android", "face archive");
        Write("stage-store/AssetBundles/spriteatlas_en_android", "interface atlas archive");
        Write("stage-art/list/AssetBundleList.json",
              R"({"list":[{"fileName":"bg_stage","category":"bg"},{"fileName":"faces","category":"ui"}]})");
        // The list and the manifests in the store must be replaced by newly made ones. These plain
        // texts are no ZIP archives, so the tests could not open them if they were copied.
        Write("stage-store/AssetBundles/assetbundlelist_android", "the store's own list");
        Write("stage-store/AssetBundles/bg_assetbundlemanifestlist_android", "the store's own manifests");
        Write("stage-art/manifests/bg/bg_stage.manifest", "- Assets/bg/sea.png\n");
        Write("scenario/story_demo.txt", "[ms]\nこんにちは\n[/ms]\n");
        Write("scenario_en/story_demo.txt", "[ms]\nhello\n[/ms]\n");
        // Capitals and a dash in the folder name: the archive made from it must be called
        // cast_art_android.
        Write("Cast-Art/minato/body.png", "png bytes");
        Write("voice_ja/minato/v001.ogg", "ogg bytes");
        // The only file lies in a dot folder, yet the English voices must still get an archive.
        Write("voice_en/.keep/x", "x");
        // A matching folder name without any files, which must leave no trace in the index.
        engine::Files::CreateDirectories(build + "/cast-empty");
    }
    void TearDown() override { engine::Files::RemoveAll(build); }

    void Write(const std::string& path, const std::string& text) {
        const std::string full = build + "/" + path;
        // The folders have to exist before the file can be written, so everything before the last
        // slash is created first.
        engine::Files::CreateDirectories(full.substr(0, full.rfind('/')));
        ASSERT_TRUE(engine::Files::WriteText(full, text));
    }

    // Returns the script's exit code, or -1 if CMake could not be started at all; errors is filled
    // only in the first case.
    int Pack() {
        server_test::ServerProcess cmake;
        const std::string store = build + "/stage-store";
        // The definitions stand before -P, since CMake sets only those it has read by the time it
        // runs the script.
        if (!cmake.Start(VELQ_CMAKE_COMMAND,
                         {"-DPACK=" VELQ_PACK_PROGRAM, "-DSTORE=" + store, "-DART=" + build + "/stage-art",
                          "-DSCENARIOS=" + build + "/scenario", "-DBUILD=" + build, "-DOUT=" + out(), "-P",
                          VELQ_SOURCE_DIR "/cmake/DemoContent.cmake"}))
            return -1;
        const int rc = cmake.Wait();
        errors = cmake.Errors();
        return rc;
    }
    // Lies inside the build folder, so TearDown removes the pack with the rest.
    std::string out() const { return build + "/demo-content"; }

    std::string build, errors;
};

TEST_F(DemoContentPackingTest, PacksEveryOutputListsItByLanguageAndTheServerTakesIt) {
    ASSERT_EQ(Pack(), 0) << errors;
    const json index = json::parse(*engine::Files::ReadText(out() + "/content.json"));
    // A map ignores the order of the index, so the one position that matters, the archive list at
    // the front, is checked separately below.
    std::map<std::string, std::string> langs;
    for (const auto& a : index["assets"]) langs[a["assetID"]] = a["lang"];
    // The language follows from the name's ending: _en and _ja give their own and other names give
    // "all". The plain scenario folder is packed as the Japanese one.
    EXPECT_EQ(langs, (std::map<std::string, std::string>{{"assetbundlelist_android", "all"},
                                                         {"bg_assetbundlemanifestlist_android", "all"},
                                                         {"bg_stage_android", "all"},
                                                         {"cast_art_android", "all"},
                                                         {"faces_android", "all"},
                                                         {"scenario_en_android", "en"},
                                                         {"scenario_ja_android", "ja"},
                                                         {"spriteatlas_en_android", "en"},
                                                         {"voice_en_android", "en"},
                                                         {"voice_ja_android", "ja"}}));
    EXPECT_EQ(index["assets"][0]["assetID"], "assetbundlelist_android");
    // An archive from the store is copied unchanged, not packed a second time.
    EXPECT_EQ(engine::Files::ReadText(out() + "/android/bg_stage_android"), "bg archive");

    auto list = engine::ZipArchive::OpenFile(out() + "/android/assetbundlelist_android");
    ASSERT_TRUE(list);
    auto text = list->Read("AssetBundleList.json");
    ASSERT_TRUE(text);
    const json entries = json::parse(std::string(text->begin(), text->end()))["list"];
    // The interface atlas is downloaded but opened by its own name, never from the list.
    std::map<std::string, std::string> categories;
    for (const auto& e : entries) categories[e["fileName"]] = e["category"];
    // The names here have lost their _android ending, and the list leaves out itself and the
    // manifest archive.
    EXPECT_EQ(categories, (std::map<std::string, std::string>{{"bg_stage", "bg"},
                                                              {"cast_art", "cast"},
                                                              {"faces", "ui"},
                                                              {"scenario_en", "scenario"},
                                                              {"scenario_ja", "scenario"},
                                                              {"voice_en", "voice"},
                                                              {"voice_ja", "voice"}}));
    auto english = engine::ZipArchive::OpenFile(out() + "/android/scenario_en_android");
    ASSERT_TRUE(english);
    // Entry names are relative to the packed folder, so the script has no folder in front, while
    // the voice below keeps its character's folder.
    EXPECT_EQ(english->EntryNames(), std::vector<std::string>{"story_demo.txt"});
    // The scripts are also written as loose files, in the layout the server reads them from: the
    // plain version at the top, the English one in en/.
    EXPECT_EQ(engine::Files::ReadText(out() + "/scripts/story_demo.txt"), "[ms]\nこんにちは\n[/ms]\n");
    EXPECT_EQ(engine::Files::ReadText(out() + "/scripts/en/story_demo.txt"), "[ms]\nhello\n[/ms]\n");
    auto voices = engine::ZipArchive::OpenFile(out() + "/android/voice_ja_android");
    ASSERT_TRUE(voices);
    EXPECT_EQ(voices->EntryNames(), std::vector<std::string>{"minato/v001.ogg"});
    auto manifests = engine::ZipArchive::OpenFile(out() + "/android/bg_assetbundlemanifestlist_android");
    ASSERT_TRUE(manifests);
    EXPECT_EQ(manifests->EntryNames(), std::vector<std::string>{"bg_stage.manifest"});

    // The index matches its files: the server takes the pack.
    velq::testing::Model model;
    std::string error;
    EXPECT_TRUE(velq::testing::UseContentPack(out(), model, error)) << error;

    // Packing again gives the same pack, with the same version.
    ASSERT_EQ(Pack(), 0) << errors;
    // Comparing the whole index covers hashes and timestamp as well. An archive that recorded the
    // time of packing would change its hash and fail here.
    EXPECT_EQ(json::parse(*engine::Files::ReadText(out() + "/content.json")), index);
}

// A picture in both a language's archive and the plain one is looked up in list order: the language's comes first.
TEST_F(DemoContentPackingTest, ALanguagesPictureArchiveIsListedBeforeThePlainOne) {
    Write("stage-store/AssetBundles/banner_stage_android", "plain banners");
    Write("stage-store/AssetBundles/banner_stage_en_android", "English banners");
    // Replaces the list SetUp wrote. The plain archive comes first on purpose, so the order
    // expected below can only come from the packing.
    Write(
        "stage-art/list/AssetBundleList.json",
        R"({"list":[{"fileName":"banner_stage","category":"banner"},{"fileName":"banner_stage_en","category":"banner"}]})");
    ASSERT_EQ(Pack(), 0) << errors;
    auto list = engine::ZipArchive::OpenFile(out() + "/android/assetbundlelist_android");
    ASSERT_TRUE(list);
    auto text = list->Read("AssetBundleList.json");
    ASSERT_TRUE(text);
    const json entries = json::parse(std::string(text->begin(), text->end()))["list"];
    // A vector, not a map as in the test above, because the order is what is being checked.
    std::vector<std::string> banners;
    for (const auto& e : entries)
        if (e["category"] == "banner") banners.push_back(e["fileName"]);
    EXPECT_EQ(banners, (std::vector<std::string>{"banner_stage_en", "banner_stage"}));
}

}  // namespace
