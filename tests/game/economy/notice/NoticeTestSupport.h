#pragma once
// The notice board and the present box against the local game server: the
// economy screen fixture with banner pictures, a recorded link opener and
// helpers that start the program again over the same settings store.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/gfx/Texture.h"
#include "engine/platform/Application.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/economy/NoticeBoard.h"
#include "game/economy/NoticeBoardPaths.h"
#include "tests/game/economy/EconomyTestSupport.h"

class NoticeTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        opener = std::make_shared<engine::LoggingUrlOpener>();
        engine::Application::SetUrlOpener(opener);
        economy::InfoManager::forceViewChecked = false;
        engine::PlayerPrefs::SetInt("velq_tutorial_pop_home", 1);
        engine::PlayerPrefs::Save();
        auto chars = std::make_shared<VELQMainSystem::CharacterGet>();
        for (const char* id : {"", "c1", "c2"}) chars->characters.push_back({.characterID = id});
        VELQMainSystem::characterGet = chars;
        VELQMainSystem::selectCharaNumber = 2;
        VELQMainSystem::bannerJumpID.reset();
        VELQMainSystem::bannerJumpCharaID.reset();
        for (const char* id : {"Trade", "Event", "Gacha", "Tech"})
            engine::SceneManager::Register(id, [](engine::Scene& s) { s.CreateRoot("Arrived"); });
    }

    void TearDown() override {
        MyAssetBundleManager::assetBundleLoadedDataDic_BANNER.clear();
        engine::Application::SetUrlOpener(nullptr);
        EconomyTest::TearDown();
    }

    // A banner picture of that name, as a banner archive would give it.
    static void Banner(const std::string& name, int w, int h, engine::Color c) {
        auto sprite = engine::Sprite::Create(std::make_shared<engine::Texture>(w, h, c));
        sprite->name = name;
        MyAssetBundleManager::assetBundleLoadedDataDic_BANNER[name] = {sprite, nullptr};
    }

    // The player's notices and limited notices on the server.
    void SeedNotices(const nlohmann::json& info, const nlohmann::json& limited = nlohmann::json::array()) {
        server->WithModel([&](velq::testing::Model& m) {
            m.data["players"][0]["infoGet"] = {{"info", info}};
            m.data["players"][0]["limitInfoGet"] = {{"limitInfo", limited}};
        });
    }

    // A new process over the same settings store: the start-up's notice
    // calls, then the screen that carries the board.
    void StartProgram() {
        Reopen();
        economy::InfoManager::forceViewChecked = false;
        VELQMainSystem::infoGet.reset();
        VELQMainSystem::limitInfoGet.reset();
        ASSERT_TRUE(Fetch("info/get"));
        ASSERT_TRUE(Fetch("limitinfo/get"));
        OpenBoard();
    }

    // The screen that carries the board opens (again, in the same run).
    void OpenBoard() {
        Load("Blank");
        Load(economy::notice_paths::kScene);
        Frames(2);
    }

    static std::string P(const std::string& path) { return std::string(economy::notice_paths::kCanvas) + "/" + path; }
    static economy::InfoManager* Board() {
        engine::GameObject* go = Find(economy::notice_paths::kManager);
        return go ? go->GetComponent<economy::InfoManager>() : nullptr;
    }
    static bool Shown(const std::string& path) {
        engine::GameObject* go = Find(P(path));
        return go && go->activeInHierarchy();
    }
    static std::string TextAt(const std::string& path) {
        auto* t = Get<engine::Text>(P(path));
        return t ? t->text : "<none>";
    }
    std::string DetailTitle() {
        return Shown(economy::notice_paths::kDetail) ? TextAt(economy::notice_paths::kDetailTitle) : "";
    }

    // Closes the detail, with the don't-show-again toggle switched on first when asked.
    void CloseDetail(bool dontShowAgain = false) {
        if (dontShowAgain) Tap(P(economy::notice_paths::kDontDisplay));
        Tap(P(economy::notice_paths::kDetailClose));
        Frames(3);
    }

    static std::string FramePath(const std::string& folder, const std::string& name) {
        return (std::filesystem::path(VELQ_BINARY_DIR) / folder / (name + ".png")).string();
    }

    std::shared_ptr<engine::LoggingUrlOpener> opener;
};

// A notice record as the server sends it.
inline nlohmann::json Notice(int id, const std::string& title, const std::string& category, int forceView = 0,
                             int enable = 1, const std::string& body = "") {
    return {{"id", id},
            {"infoTitle", title},
            {"infoOpenDate", "2024-03-31 15:30:00"},
            {"infoData", body.empty() ? title + " body" : body},
            {"category", category},
            {"enable", enable},
            {"forceView", forceView},
            {"imagePath", ""}};
}

inline nlohmann::json LimitedNotice(int id, const std::string& title, const std::string& category, int enable = 1) {
    return {{"id", id},         {"title", title}, {"data", title + " body"}, {"category", category},
            {"enable", enable}, {"imagePath", ""}};
}
