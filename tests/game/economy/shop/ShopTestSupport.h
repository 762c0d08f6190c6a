/*
 * Puts a known player into the fake server and gives the shop tests one way to open a screen, read
 * its widgets and look at the calls it sent. SetUp() resets the static state that survives between
 * tests and then writes the player's data into the server's model. The client learns of that data
 * only through a fetch, so a test changes the model first and calls Open() afterwards. Open() then
 * clears the recorded calls, so what a test counts begins with the loaded scene. The widget
 * helpers turn a missing object into a plain value, which lets a check fail without a crash.
 */
#pragma once
// The gacha and trade screens against the fake server: four characters
// (the placeholder, two heroes and "chara_05"), gacha boxes with fixed
// prizes and shop items, the player with known gems and hearts.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/ui/WidgetTree.h"
#include "game/core/ADVManagerStatics.h"
#include "game/economy/GachaManager.h"
#include "game/economy/ShopGachaScenes.h"
#include "game/flow/ChangeSceneAsync.h"
#include "tests/game/economy/EconomyTestSupport.h"

namespace shop_test {

using nlohmann::json;

// With stories the prize holds one item per story and no hearts; without any it holds a single
// item of 5 hearts. The order of the stories is kept, which matters where the first one is
// started.
inline json Prize(const std::string& title, std::vector<std::string> stories = {}) {
    json items = json::array();
    for (const auto& s : stories) items.push_back({{"itemMID", "story"}, {"itemSideStoryID", s}});
    if (stories.empty()) items.push_back({{"itemMID", "heart"}, {"amount", 5}});
    return {{"presentTitle", title},
            {"presentDescription", title + " prize"},
            {"imagePath", "present/" + title + ".png"},
            {"items", items}};
}

// The prizes left are count less have, and price is for one of them: a price of 10 with 5 and 2
// leaves 3, or 30 for all. The owned number is given here and not derived from the prize list.
inline json Gacha(const std::string& id, std::vector<std::string> charas, int price, int count, int have) {
    return {{"gachaID", id},
            {"name", id},
            {"characterIDs", charas},
            {"usePaidPoint", price},
            {"imagePath", "gacha/" + id + ".png"},
            {"itemCount", count},
            {"haveItemCount", have}};
}

// The limit is json so that it can be null, meaning no limit. An item is sold out once its count
// reaches the limit, as with 1 of 1. The type decides which of the two shops lists it.
inline json ShopItem(const std::string& id, const std::string& chara, int price, json limit, json count,
                     const std::string& story = "", int type = 1) {
    json items = json::array();
    if (!story.empty()) items.push_back({{"itemID", id}, {"sideStoryID", story}});
    return {{"shopItemID", id},
            {"shopType", type},
            {"shopItemName", "Item " + id},
            {"shopItemDescription", "About " + id},
            {"imagePath", "trade/" + id + ".png;present/" + id + "_card.png"},
            {"pointPrice", price},
            {"purchaseLimit", limit},
            {"purchasedCount", count},
            {"characterIDs", {chara}},
            {"items", items}};
}

class ShopTest : public EconomyTest {
protected:
    // The base class goes first because the server used further down must exist by then.
    void SetUp() override {
        EconomyTest::SetUp();
        engine::PlayerPrefs::SetInt(economy::GachaManager::kTutorialKey, 1);
        // These two scenes hold a single object each. They let a test see by name where a scene
        // change led without building the story or the album.
        engine::SceneManager::Register("Main", [](engine::Scene& s) { s.CreateRoot("Story"); });
        engine::SceneManager::Register("ScenarioAlbum", [](engine::Scene& s) { s.CreateRoot("Album"); });
        // From here on static values are put back, since they outlive a test: a banner or a saved
        // place left by an earlier one would open the wrong tab.
        ChangeSceneAsync::isProcessing = false;
        VELQMainSystem::appVersion = "1.0.0";  // no update asked for on a scene change
        VELQMainSystem::bannerJumpCharaID.reset();
        VELQMainSystem::bannerJumpID.reset();
        economy::GachaManager::isSavedReturnInfo = false;
        economy::GachaManager::savedReturnInfoTabNo = -1;
        economy::GachaManager::savedReturnInfoGachaId.clear();
        VELQMainSystem::isSideStoryPlay = false;
        ADVManagerStatics::returnScene.clear();
        WithPlayer([](json& p) {
            p["characterGet"] = {{"characters",
                                  {{{"characterID", "ch00"}},
                                   {{"characterID", "ch01"}, {"firstName", "Kaito"}},
                                   {{"characterID", "ch02"}, {"firstName", "Sora"}},
                                   {{"characterID", "chara_05"}, {"firstName", "Ren"}}}}};
            p["status"]["coin"] = 1000;
            p["status"]["point"] = 100;
            // The order fixes the numbers used in the tests: g_one 0 to g_full 3 in tab zero.
            // g_none has no characters and g_ten has "all", the two special cases for the tabs.
            p["gachaGet"] = {{"gachas",
                              {Gacha("g_one", {"ch01"}, 50, 10, 3), Gacha("g_three", {"ch01"}, 10, 5, 2),
                               Gacha("g_ten", {"all"}, 5, 10, 0), Gacha("g_full", {"ch02"}, 10, 4, 4),
                               Gacha("g_none", {}, 10, 4, 0)}}};
            p["gachaPrizes"] = {
                {"g_three",
                 {Prize("P1"), Prize("P2"), Prize("P3", {"ss_first", "ss_second"}), Prize("P4"), Prize("P5")}}};
            // Against 100 hearts s_dear at 500 cannot be paid, and s_open has no limit. s_tech has
            // its own type and belongs to the techniques shop. No item is given to chara_05.
            p["shopItemGet"] = {
                {"shopitems",
                 {ShopItem("s_story", "ch01", 30, 1, 0, "ss_trade1"), ShopItem("s_open", "ch01", 10, nullptr, 0),
                  ShopItem("s_dear", "ch01", 500, 1, 0), ShopItem("s_two", "ch01", 20, 1, 0, "ss_trade2"),
                  ShopItem("s_sora", "ch02", 10, 1, 0), ShopItem("s_tech", "ch01", 10, 1, 0, "", 1060)}}};
            // The side stories the prizes and items open.
            json stories = json::array();
            for (const char* id : {"ss_first", "ss_second", "ss_trade1", "ss_trade2"})
                stories.push_back({{"sideStoryID", id}, {"title", id}, {"characterIDs", {"ch01"}}});
            p["sideStoryGet"] = {{"sideStories", stories}};
        });
    }

    // The function gets the first player by reference inside the server's model. The client keeps
    // its old values until it fetches again.
    void WithPlayer(const std::function<void(json&)>& fn) {
        server->WithModel([&](velq::testing::Model& m) { fn(m.data["players"][0]); });
    }
    // Returns a copy, so later changes on the server do not show in it. Keep it in a variable
    // before looping over a part of it.
    json Player() {
        json out;
        WithPlayer([&](json& p) { out = p; });
        return out;
    }

    // What the scene change would have fetched, then the scene itself.
    void Open(const char* scene, std::vector<std::string> fetch) {
        // Put in front, so status and characters are there before the data that a screen adds.
        fetch.insert(fetch.begin(), {"user/status", "character/get"});
        for (const auto& path : fetch) ASSERT_TRUE(Fetch(path)) << path;
        server->ClearCalls();
        Load(scene);
    }

    static std::string ActiveScene() {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s ? s->name() : "";
    }
    // The marker differs from an empty text, so a wrong path cannot pass for a blank label.
    static std::string TextOf(const std::string& path) {
        auto* t = Get<engine::Text>(path);
        return t ? t->text : "<missing>";
    }
    // An object under a hidden parent counts as not shown, and so does one that does not exist.
    static bool Shown(const std::string& path) {
        engine::GameObject* go = Find(path);
        return go && go->activeInHierarchy();
    }
    static bool Pressable(const std::string& path) {
        auto* b = Get<engine::Button>(path);
        return b && b->gameObject()->activeInHierarchy() && b->interactable();
    }
    // The item rows under a content object (spacers left out), in order.
    static std::vector<engine::GameObject*> Rows(const std::string& content) {
        std::vector<engine::GameObject*> rows;
        engine::GameObject* c = Find(content);
        if (!c) return rows;
        for (int i = 0; i < c->transform()->childCount(); ++i) {
            engine::GameObject* row = c->transform()->GetChild(i)->gameObject();
            // Rows already marked for destruction are still children until they are removed, so
            // they are skipped along with the spacers.
            if (row->name != "header" && row->name != "footer" && !row->IsDestroyRequested()) rows.push_back(row);
        }
        return rows;
    }

    // One entry per call, in the order sent. Comparing with a list of one value therefore also
    // checks that there was exactly one call.
    std::vector<std::string> Fields(const std::string& path, const std::string& field) const {
        std::vector<std::string> out;
        for (const auto& c : server->CallsTo(path)) out.push_back(c.Field(field));
        return out;
    }

    // Saves the frame under the build's folder for the area.
    std::string SavePicture(const std::string& folder, const std::string& name) {
        const std::string path = (std::filesystem::path(VELQ_BINARY_DIR) / folder / (name + ".png")).string();
        // A frame that cannot be saved fails the test but does not stop it.
        EXPECT_TRUE(Driver().SaveFrame(path)) << path;
        return path;
    }
};

}  // namespace shop_test
