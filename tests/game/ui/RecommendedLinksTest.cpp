// The recommended links: banners routed "link/<category>" grouped in reply
// order, the other routes left out, a tap opening the first address, and
// only web and mail links opening at all.
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "game/core/Config.h"
#include "game/ui/RecommendedLinks.h"
#include "game/ui/RecommendedLinksPaths.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {

namespace lp = ui_paths::links;
using namespace flow_test;

// Builds the picture's path under the build directory; the name is given without its extension.
std::string Frames(const std::string& name) { return std::string(VELQ_BINARY_DIR) + "/common-frames/" + name + ".png"; }

// Feeds a fixed banner reply to the screen. The order of the add calls in SetUp is the reply order
// that the tests check.
class RecommendedLinksTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        RegisterRecommendedLinksScene();
        auto get = std::make_shared<ServerRecords::BannerGet>();
        // Appends one banner. Each gets the same second address, so opening the wrong one of the
        // two would show in the opened list.
        auto add = [&](std::string route, std::string text, std::string url, int enable = 1) {
            ServerRecords::BannerData b;
            b.sceneCategoty = std::move(route);
            b.description = std::move(text);
            b.itemIDs = {std::move(url), "https://second.example/"};
            b.enable = enable;
            get->banners.push_back(b);
        };
        // Of the seven banners, four carry a category: three for rpg and one for puzzle. They are
        // mixed with other routes, so the rpg entries have to be collected across the gaps.
        add("link/rpg", "Sky Quest", "https://games.example/sky");
        add("linkm/x", "Home strip", "https://games.example/strip");
        add("link/puzzle", "Block Fall", "https://games.example/block", 0);
        add("event/1", "An event", "https://games.example/event");
        add("link/rpg", "Dragon Road", "https://games.example/dragon");
        add("link", "No category", "https://games.example/none");
        // The entry is listed like the others; its address is turned down only when it is tapped.
        add("link/rpg", "Bad link", "javascript:alert(1)");
        VELQMainSystem::bannerGet = get;
    }
    // The step gives the new scene a frame to build its lists before they are read. The result is
    // null when the root is missing, so callers assert on it first.
    OsusumeGameScript* Open() {
        engine::SceneManager::LoadScene(lp::kSceneName);
        Driver().Step();
        engine::GameObject* root = engine::GameObject::Find(lp::kRoot);
        return root ? root->GetComponent<OsusumeGameScript>() : nullptr;
    }
    // Reads the captions from the children of the category's content object, so the result shows
    // the order on the screen and not just the order of some list.
    static std::vector<std::string> Entries(const OsusumeGameScript::Category& c) {
        std::vector<std::string> out;
        engine::RectTransform* content = c.categoryScript->contentObj->transform();
        for (int i = 0; i < content->childCount(); ++i)
            out.push_back(
                content->GetChild(i)->gameObject()->GetComponent<OsusumeGameBannerScript>()->bannerText->text);
        return out;
    }
};

// The first part of the route must be exactly "link", which leaves out "linkm", and the category
// is the second part alone: "link/rpg/extra" still gives "rpg". An empty result means the banner
// is not for this screen.
TEST(LinkRoutes, OnlyLinkRoutesWithACategoryBelongHere) {
    EXPECT_EQ(LinkCategoryOf("link/rpg"), "rpg");
    EXPECT_EQ(LinkCategoryOf("link/rpg/extra"), "rpg");
    EXPECT_EQ(LinkCategoryOf("linkm/x"), "");
    EXPECT_EQ(LinkCategoryOf("event/1"), "");
    EXPECT_EQ(LinkCategoryOf("link"), "");
    EXPECT_EQ(LinkCategoryOf(""), "");
}

TEST_F(RecommendedLinksTest, CategoriesFollowTheirFirstBannerAndEntriesKeepReplyOrder) {
    OsusumeGameScript* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->categoryList.size(), 2u);
    // rpg comes first because its first banner precedes that of puzzle in the reply; the names are
    // not sorted.
    EXPECT_EQ(screen->categoryList[0].categoryID, "rpg");
    EXPECT_EQ(screen->categoryList[1].categoryID, "puzzle");
    EXPECT_EQ(Entries(screen->categoryList[0]), (std::vector<std::string>{"Sky Quest", "Dragon Road", "Bad link"}));
    EXPECT_EQ(Entries(screen->categoryList[1]), (std::vector<std::string>{"Block Fall"}));  // enable 0 still listed
    ASSERT_TRUE(Driver().SaveFrame(Frames("OsusumeGame_en")));
    Config::languageType = Config::Japanese;
    // The scene is loaded again because the picture must show the screen built in the new
    // language.
    Open();
    ASSERT_TRUE(Driver().SaveFrame(Frames("OsusumeGame_ja")));
    Config::languageType = Config::English;
}

TEST_F(RecommendedLinksTest, ATapOpensTheFirstAddressAndOtherSchemesAreRefused) {
    OsusumeGameScript* screen = Open();
    ASSERT_NE(screen, nullptr);
    // Children follow reply order: 0 is "Sky Quest", 1 is "Dragon Road" and 2 is "Bad link".
    engine::RectTransform* rpg = screen->categoryList[0].categoryScript->contentObj->transform();
    rpg->GetChild(1)->gameObject()->GetComponent<engine::Button>()->Press();
    ASSERT_EQ(opener->opened, (std::vector<std::string>{"https://games.example/dragon"}));
    rpg->GetChild(2)->gameObject()->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(opener->opened.size(), 1u);  // the javascript: link never reaches the platform
    // The scheme is checked in OpenURL itself, so the rule holds for callers other than this
    // screen too. The last entry has no colon and therefore no scheme.
    for (const char* bad : {"file:///etc/passwd", "javascript:x", "intent://x", "ftp://a/b", "http//no-colon"})
        EXPECT_FALSE(engine::Application::OpenURL(bad)) << bad;
    for (const char* good : {"http://a.example/", "https://a.example/x?y=1", "mailto:help@example.com"})
        EXPECT_TRUE(engine::Application::OpenURL(good)) << good;
    // One address from the tap and three from the good list make 4; the refused ones added
    // nothing.
    EXPECT_EQ(opener->opened.size(), 4u);
}

}  // namespace
