// The demo content pack from the stand-alone server through the game's own
// download scene into the enciphered cache, and the archive list read back
// from there by the archive registry.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "engine/data/PlayerPrefs.h"
#include "game/assets/DownloadAssrts.h"
#include "game/assets/Encrypt_Decrypt.h"
#include "game/assets/FileManager.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/core/VELQMainSystem.h"
#include "testing/driver/TestDriver.h"
#include "tests/game/assets/DownloadClient.h"
#include "tests/testing/fakeserver/ServerClient.h"
#include "tests/testing/fakeserver/ServerProcess.h"

#ifndef VELQ_DEMO_CONTENT
// Starts the server program on the demo pack, runs the game's download scene against it and
// compares the cached files with the pack's own. SetUp prepares a client folder, reads the pack's
// index, takes the address from the server's output and registers a player, then puts address and
// token into the client's global state. Only after that can RunPass load the scene and step it
// until the Loading scene is active. The tests then look into the cache, the saved preferences and
// the archive list.
#define VELQ_DEMO_CONTENT ""  // no pack in this build: the tests skip
#endif

namespace {

using nlohmann::json;

// Takes the digits after the last colon, because the scheme of an address has a colon of its own:
// an address ending in ":8080" gives 8080.
int PortOf(const std::string& address) { return std::atoi(address.c_str() + address.rfind(':') + 1); }

class DemoContentDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string(VELQ_DEMO_CONTENT).empty()) GTEST_SKIP() << "this build has no demo content pack";
        engine::Log::SetQuiet(true);
        folder = engine::Paths::MakeTempFolder("demo-download");
        ASSERT_TRUE(download_test::SetUpClient(folder));
        auto text = engine::Files::ReadText(std::string(VELQ_DEMO_CONTENT) + "/content.json");
        ASSERT_TRUE(text);
        index = json::parse(*text);
        ASSERT_TRUE(
            server.Start(VELQ_SERVER_PROGRAM, {"--content", VELQ_DEMO_CONTENT, "--state", folder + "/server.sqlite"}));
        // The server prints its address as a line of output. An empty read means it did not come
        // up, and its error output then explains why.
        const std::string address = server.ReadLine();
        ASSERT_FALSE(address.empty()) << server.Errors();
        server_test::ServerClient client(PortOf(address));
        const std::string token = client.Register();
        ASSERT_FALSE(token.empty());
        VELQMainSystem::apiURL = address;
        VELQMainSystem::userToken = token;
        engine::PlayerPrefs::SetString("velq_user_token", token);
    }
    // GoogleTest runs this even when SetUp skipped or failed halfway, so it can meet a server that
    // was never started.
    void TearDown() override {
        server.Stop();
        engine::PlayerPrefs::Close();
    }

    // One pass of the download scene, answering YES to the size question.
    bool RunPass() {
        engine::SceneManager::LoadScene(DownloadAssrts::kSceneName);
        return velq::testing::TestDriver().StepUntilWithin(
            [] {
            // Looked for at each step, since the dialog is not there from the start; until it
            // shows, the panel is null and nothing is pressed.
            if (engine::GameObject* panel = download_test::ShownDialogPanel())
                if (engine::Button* yes = dialog_test::AnswerButton(panel, true)) yes->Press();
            engine::Scene* active = engine::SceneManager::GetActiveScene();
            return active && active->name() == "Loading";
            },
            60);
    }

    // Files in the cache lie under enciphered names, so the plain name is enciphered first. The
    // contents come back as stored, which lets a test compare them with the pack byte for byte.
    std::optional<std::string> Cached(const std::string& plainName) const {
        return engine::Files::ReadText(folder + "/" + FileManager::kCacheFolder + "/" +
                                       Encrypt_Decrypt::EncryptionString(plainName));
    }

    std::string folder;
    json index;
    server_test::ServerProcess server;
};

TEST_F(DemoContentDownloadTest, EveryArchiveOfThePackLandsInTheCacheAndTheListReadsBack) {
    ASSERT_TRUE(RunPass());
    std::set<std::string> listed;
    for (const auto& asset : index["assets"]) {
        const std::string id = asset["assetID"];
        // The player is Japanese, so only the shared archives and the Japanese ones are expected
        // in the cache.
        if (asset["lang"] != "all" && asset["lang"] != "ja") continue;
        auto packed = engine::Files::ReadText(std::string(VELQ_DEMO_CONTENT) + "/" + asset["file"].get<std::string>());
        ASSERT_TRUE(packed);
        EXPECT_EQ(Cached(DownloadAssrts::SaveFileName(id)), packed) << id;
        listed.insert(DownloadAssrts::SaveFileName(id));
    }
    // The loop above would also pass on an index that lacks an archive, so the ones the game needs
    // are named here.
    for (const char* name : {"assetbundlelist", "bg_stage", "cg_stage", "bg_assetbundlemanifestlist",
                             "cg_assetbundlemanifestlist", "scenario_ja"})
        EXPECT_TRUE(listed.count(name)) << name;
    // A Japanese player takes the Japanese stories only.
    EXPECT_FALSE(Cached(DownloadAssrts::SaveFileName("scenario_en_android")));
    // The pass keeps the pack's version under a key for the language; the second test relies on
    // this to get an empty list.
    EXPECT_EQ(engine::PlayerPrefs::GetString("velq_timestamp_ja"), index["timestamp"]);

    // The registry prefers the downloaded list to the built-in one.
    FileManager::Instance()->RefreshFileIndex();
    MyAssetBundleManager::AssetBundleListLoad();
    ASSERT_TRUE(VELQMainSystem::assetBundleList);
    std::map<std::string, std::string> categories;
    for (const auto& entry : VELQMainSystem::assetBundleList->list) categories[entry.fileName] = entry.category;
    EXPECT_EQ(categories["bg_stage"], "bg");
    EXPECT_EQ(categories["cg_stage"], "cg");
    EXPECT_EQ(categories["scenario_ja"], "scenario");
    // The list names the English stories too, although this player did not download them: it
    // describes the pack, not the cache.
    EXPECT_EQ(categories["scenario_en"], "scenario");
    // Asked with count, since operator[] would add the missing name to the map.
    EXPECT_FALSE(categories.count("assetbundlelist"));
}

TEST_F(DemoContentDownloadTest, ASecondPassFindsNothingNew) {
    ASSERT_TRUE(RunPass());
    const auto list = Cached("assetbundlelist");
    ASSERT_TRUE(list);
    ASSERT_TRUE(RunPass());
    ASSERT_TRUE(VELQMainSystem::assetGet);
    // The first pass stored the pack's version, so the server has nothing to offer the second, and
    // the cached list must stay as it was.
    EXPECT_TRUE(VELQMainSystem::assetGet->assets.empty());
    EXPECT_EQ(Cached("assetbundlelist"), list);
}

}  // namespace
