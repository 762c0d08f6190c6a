// The home banners: which banners reach which strip, their jump strings,
// what a tap opens and hands on, and the carousel's swipe, arrows,
// automatic advance and slide.
#include "engine/core/Log.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/WidgetTree.h"
#include "game/ui/HomeBannerManager.h"
#include "tests/game/ui/HomeTestSupport.h"

namespace {

using Banner = VELQMainSystem::BannerData;

// The picture path is derived from the ID, so "g" gets "banner/g.png". A banner is enabled unless
// a test passes 0, and the category and the item IDs stay at their defaults until a test sets
// them.
Banner Make(std::string id, std::string scene, std::vector<std::string> characters = {}, int enable = 1) {
    Banner b;
    b.bannerID = std::move(id);
    b.imagePath = "banner/" + b.bannerID + ".png";
    b.scene = std::move(scene);
    b.enable = enable;
    b.characterIDs = std::move(characters);
    return b;
}

// As large as the strip, so a picture's own size is the strip's.
engine::SpritePtr Picture(engine::Color c) {
    return engine::Sprite::Create(std::make_shared<engine::Texture>(800, 300, c));
}

class HomeBannerTest : public home_test::HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        auto chars = std::make_shared<VELQMainSystem::CharacterGet>();
        // selectCharaNumber is a zero-based index into this list, so 3 means "c05" and 2 means
        // "c03". The order matters to the tap test, which names "c03" in no banner.
        for (const char* id : {"", "c02", "c03", "c05"}) chars->characters.push_back({.characterID = id});
        VELQMainSystem::characterGet = chars;
        engine::SceneManager::Register("Strip", [](engine::Scene& scene) {
            namespace eui = engine::ui;
            eui::Build({.name = "Canvas",
                        .parts = {eui::CanvasPart{}},
                        .children = {{.name = "Banner",
                                      .place = {eui::Anchor::Center, {0, 0}, {800, 300}},
                                      .image = eui::ImageSpec{}},
                                     {.name = "LinkBanner",
                                      .place = {eui::Anchor::Bottom, {0, 40}, {800, 100}},
                                      .image = eui::ImageSpec{}}}},
                       scene);
        });
        Load("Strip");
        bannerImage = home_test::Find("Canvas/Banner");
        carousel = bannerImage->AddComponent<ScrollSpriteChange>();
        // Only the carousel gets an image and a scene service here. The tests read the link
        // strip's jump strings and active state but never tap it.
        carousel->targetImage = bannerImage->GetComponent<engine::Image>();
        carousel->isBanner = true;
        carousel->changeSceneAsync = flow::ChangeSceneAsyncService::Host();
        link = home_test::Find("Canvas/LinkBanner")->AddComponent<ScrollSpriteChange>();
        link->isBanner = true;
    }

    // A banner manager over the two strips for this reply.
    BannerManager* Init(std::vector<Banner> banners) {
        // InitBanner reads the static reply, so the reply has to be in place, and the manager's
        // four fields wired, before it is called. Each call makes a new manager over the same two
        // strips, which lets a test follow one reply with another.
        auto reply = std::make_shared<VELQMainSystem::BannerGet>();
        reply->banners = std::move(banners);
        VELQMainSystem::bannerGet = reply;
        engine::GameObject* go = engine::GameObject::Create("Banners");
        auto* m = go->AddComponent<BannerManager>();
        m->banner = bannerImage;
        m->linkBanner = link->gameObject();
        m->scrollSpriteChange_Banner = carousel;
        m->scrollSpriteChange_LinkBanner = link;
        m->InitBanner();
        return m;
    }

    void Pictures(int count) {
        std::vector<engine::SpritePtr> pictures;
        for (int i = 0; i < count; ++i) pictures.push_back(Picture({0.1f * static_cast<float>(i), 0.5f, 0.5f}));
        // Both lists have the same length and order: picture i opens the address ending in i. An
        // opened address therefore tells which picture the carousel held at the tap.
        carousel->SetSprites(pictures);
        std::vector<std::string> jumps;
        for (int i = 0; i < count; ++i) jumps.push_back("link/https://example.com/" + std::to_string(i));
        carousel->SetChangeSceneList(jumps);
    }

    engine::Vector2 Centre() const { return engine::HeadlessDriver::CentreOf(bannerImage); }

    engine::GameObject* bannerImage = nullptr;
    ScrollSpriteChange* carousel = nullptr;
    ScrollSpriteChange* link = nullptr;
};

TEST_F(HomeBannerTest, BannersGoToTheirStripWithTheirJumpStrings) {
    Banner linkm = Make("l1", "");
    // The category "linkm" sends this banner to the link strip, and its address comes from the
    // item ID instead of the scene. The double slash in the address shows that it is not split and
    // joined again.
    linkm.sceneCategoty = "linkm";
    linkm.itemIDs = {"https://example.com/a//b/c"};
    Banner category = Make("cat", "gacha/1");
    category.sceneCategoty = "tech/9";  // the category text wins over the scene
    BannerManager* m =
        Init({Make("g", "/gacha/7"), Make("e", "event/3", {"c02", "c05"}), Make("t", "trade/4/x"),
              Make("off", "gacha/2", {}, 0), Make("shop", "shop/1"), linkm, category, Make("empty", "")});
    std::vector<std::string> ids;
    // Four of the eight banners stay, in reply order. "off" is disabled, "shop" and "empty" lead
    // to no strip, and "l1" goes to the other list.
    for (const auto& b : m->bannerDataList) ids.push_back(b.bannerID);
    EXPECT_EQ(ids, (std::vector<std::string>{"g", "e", "t", "cat"}));
    // A leading slash is dropped, the first letter is raised, and character IDs are joined by
    // commas as a third part: "/gacha/7" becomes "Gacha/7", and "event/3" with c02 and c05 becomes
    // "Event/3/c02,c05". For "cat" the category "tech/9" replaces "gacha/1".
    EXPECT_EQ(carousel->changeScenes, (std::vector<std::string>{"Gacha/7", "Event/3/c02,c05", "Trade/4/x", "Tech/9"}));
    ASSERT_EQ(m->linkBannerDataList.size(), 1u);
    EXPECT_EQ(link->changeScenes, std::vector<std::string>{"link/https://example.com/a//b/c"});
    EXPECT_TRUE(bannerImage->activeSelf());
    EXPECT_TRUE(link->gameObject()->activeSelf());
}

TEST_F(HomeBannerTest, AStripWithoutBannersIsHiddenAndALinkWithoutAddressOpensNothing) {
    // Here "linkm" stands in the scene and not in the category, and it still selects the link
    // strip. With no item ID the address part stays empty, which gives "link/".
    Banner bare = Make("l", "linkm");
    Init({Make("off", "event/1", {}, 0), bare});
    EXPECT_FALSE(bannerImage->activeSelf());
    EXPECT_EQ(link->changeScenes, std::vector<std::string>{"link/"});
    // The second reply is empty, so the link strip, which had an entry a moment ago, has to be
    // hidden as well.
    Init({});
    EXPECT_FALSE(bannerImage->activeSelf());
    EXPECT_FALSE(link->gameObject()->activeSelf());
}

TEST_F(HomeBannerTest, ATapHandsOnTheItemAndTheSelectedCharacterAndOpensTheScreen) {
    struct Case {
        int selected;
        const char* character;
    };
    for (const Case c : {Case{3, "c05"}, Case{2, "c02"}}) {
        // Both values are static and would survive from the previous case, so they are cleared to
        // make sure this jump wrote them.
        VELQMainSystem::bannerJumpID.reset();
        VELQMainSystem::bannerJumpCharaID.reset();
        VELQMainSystem::selectCharaNumber = c.selected;
        // The previous pass left the Event scene active. Loading the strip again replaces its
        // objects, so the banner pointer is looked up anew.
        Load("Strip");
        bannerImage = home_test::Find("Canvas/Banner");
        // Of the listed characters the selected one wins, otherwise the first is taken. Index 3 is
        // "c05", which is listed; index 2 is "c03", which is not, so "c02" is handed on.
        home::FollowJump("Event/3/c02,c05", flow::ChangeSceneAsyncService::Host());
        // The scene change runs over several frames, so the active scene is read only after the
        // processing flag has dropped.
        ASSERT_TRUE(StepUntil([] { return !ChangeSceneAsync::isProcessing; }));
        EXPECT_EQ(flow_test::ActiveName(), "Event");
        EXPECT_EQ(VELQMainSystem::bannerJumpID, "3");
        EXPECT_EQ(VELQMainSystem::bannerJumpCharaID, std::optional<std::string>(c.character)) << c.selected;
    }
    // The item and the character are recorded even with no scene service given. "x" is not the
    // selected character, but it is the first one listed.
    home::FollowJump("Trade/4/x", nullptr);
    EXPECT_EQ(VELQMainSystem::bannerJumpID, "4");
    EXPECT_EQ(VELQMainSystem::bannerJumpCharaID, "x");
}

TEST_F(HomeBannerTest, ALinkOpensItsWholeAddressAndOnlyWebAndMailLinksOpen) {
    // Everything after "link/" is the address, slashes and query included. The file address and
    // the empty one must not reach the opener, so four jumps leave two entries.
    home::FollowJump("link/https://example.com/a//b/c?d=1", nullptr);
    home::FollowJump("link/mailto:support@example.com", nullptr);
    home::FollowJump("link/file:///etc/passwd", nullptr);
    home::FollowJump("link/", nullptr);
    EXPECT_EQ(opener->opened,
              (std::vector<std::string>{"https://example.com/a//b/c?d=1", "mailto:support@example.com"}));
}

TEST_F(HomeBannerTest, AJumpToNoKnownScreenIsLoggedAndIgnored) {
    // The marker shows that an unknown screen name is turned down before the jump ID is
    // overwritten.
    VELQMainSystem::bannerJumpID = "kept";
    // Older entries are dropped so that the check at the end can only match what this jump logs.
    engine::Log::ClearRecent();
    home::FollowJump("Nowhere/5/c02", flow::ChangeSceneAsyncService::Host());
    flow_test::Driver().Step(3);
    EXPECT_FALSE(ChangeSceneAsync::isProcessing);
    EXPECT_EQ(flow_test::ActiveName(), "Strip");
    EXPECT_EQ(VELQMainSystem::bannerJumpID, "kept");
    EXPECT_TRUE(engine::Log::Contains("Nowhere/5/c02"));
}

TEST_F(HomeBannerTest, ASwipeOfMoreThanTenUnitsChangesThePictureAndTheLastWrapsToTheFirst) {
    Pictures(3);
    const engine::Vector2 c = Centre();
    // The limit is strict: exactly 10 units is still a tap, 11 is a swipe.
    flow_test::Driver().Drag(c, c - engine::Vector2{10, 0}, 2);
    EXPECT_EQ(carousel->spritesNo, 0);
    // Not a swipe: the lifted finger taps the banner.
    EXPECT_EQ(opener->opened, std::vector<std::string>{"https://example.com/0"});
    // Dragging left goes to the next picture, here from 0 to 1. The count of opened addresses
    // stays at 1, because a swipe must not also count as a tap.
    flow_test::Driver().Drag(c, c - engine::Vector2{11, 0}, 2);
    EXPECT_EQ(carousel->spritesNo, 1);
    EXPECT_EQ(opener->opened.size(), 1u);
    flow_test::Driver().Drag(c, c + engine::Vector2{40, 0}, 2);
    EXPECT_EQ(carousel->spritesNo, 0);
    // Dragging right from picture 0 wraps backwards to the last one, 2. The button then steps
    // forward from 2 and wraps to 0.
    flow_test::Driver().Drag(c, c + engine::Vector2{40, 0}, 2);
    EXPECT_EQ(carousel->spritesNo, 2);
    carousel->SpriteChangeButton(1);
    EXPECT_EQ(carousel->spritesNo, 0);
    EXPECT_FALSE(carousel->changed);
    EXPECT_EQ(opener->opened.size(), 1u);
}

TEST_F(HomeBannerTest, OnePictureNeitherSwipesNorAdvancesButStillTakesATap) {
    Pictures(1);
    carousel->autoChange = true;
    const engine::Vector2 c = Centre();
    // With more pictures 80 units would be a clear swipe.
    flow_test::Driver().Drag(c, c - engine::Vector2{80, 0}, 4);
    // 300 frames is well past the 121 after which a strip of two pictures advances. The idle
    // counter stays at 0, so with one picture it does not even run.
    flow_test::Driver().Step(300);
    EXPECT_EQ(carousel->spritesNo, 0);
    EXPECT_EQ(carousel->frame, 0);
    // Nothing to swipe to: the lifted finger was a tap.
    EXPECT_EQ(opener->opened, std::vector<std::string>{"https://example.com/0"});
    // The jump string is looked up at the tap, so a replaced list counts at once, without setting
    // the pictures again.
    carousel->changeScenes = {"link/https://example.com/one"};
    flow_test::Driver().Tap(bannerImage);
    EXPECT_EQ(opener->opened, (std::vector<std::string>{"https://example.com/0", "https://example.com/one"}));
}

TEST_F(HomeBannerTest, TheStripAdvancesAfterItsIdleFrames) {
    Pictures(2);
    carousel->autoChange = true;
    // The idle count has to pass 120, so the change comes on frame 121. The counter then starts
    // again from 0, and the next change takes another 121 frames.
    flow_test::Driver().Step(120);
    EXPECT_EQ(carousel->spritesNo, 0);
    flow_test::Driver().Step(1);
    EXPECT_EQ(carousel->spritesNo, 1);
    EXPECT_EQ(carousel->frame, 0);
    flow_test::Driver().Step(121);
    EXPECT_EQ(carousel->spritesNo, 0);
}

TEST_F(HomeBannerTest, TheSlideMovesThePictureOutWhileItFadesAndTheNextOneIn) {
    Pictures(2);
    carousel->slideAnimation = true;
    carousel->animationframe = 4;  // two frames a half: W = 800, s = 200
    engine::RectTransform* t = bannerImage->transform();
    // Positions are recorded relative to the resting place, so the expected values are pure
    // offsets.
    const float x0 = t->anchoredPosition.x;
    std::vector<std::pair<float, float>> seen;
    carousel->SpriteChangeButton(1);  // runs to its first frame at once
    // Each sample is taken before the step, so the first shows the state right after the button
    // call. The cap of 7 ends the loop even if the slide never finishes.
    for (int i = 0; i < 7 && carousel->animated; ++i) {
        seen.emplace_back(t->anchoredPosition.x - x0, carousel->targetImage->color.a);
        flow_test::Driver().Step();
    }
    // In the first half the offset falls by 200 a frame while alpha goes 1, 0.5, 0. At -400 the
    // picture is invisible, so it can jump to +400 unseen and come back in with alpha rising. The
    // last pair repeats because the slide stays marked as running for one more frame at rest.
    const std::vector<std::pair<float, float>> expected = {{0, 1},      {-200, 0.5f}, {-400, 0}, {400, 0},
                                                           {200, 0.5f}, {0, 1},       {0, 1}};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(carousel->animated);
    EXPECT_FALSE(carousel->changed);
    EXPECT_EQ(carousel->spritesNo, 1);
}

TEST_F(HomeBannerTest, ATapDuringAButtonChangeIsIgnoredButOneAfterASwipeIsTaken) {
    Pictures(2);
    carousel->slideAnimation = true;
    carousel->SetChangeSceneList({"link/https://example.com/0", "link/https://example.com/1"});
    carousel->SpriteChangeButton(1);
    // This tap falls into the slide started by the button, so it must open nothing.
    flow_test::Driver().Tap(bannerImage);
    EXPECT_TRUE(opener->opened.empty());
    flow_test::Driver().Step(40);
    ASSERT_FALSE(carousel->animated);
    const engine::Vector2 c = Centre();
    flow_test::Driver().Drag(c, c - engine::Vector2{60, 0}, 3);  // lifted while the slide runs
    ASSERT_TRUE(carousel->animated);
    // After a swipe this flag is already down although the slide still runs. That is the
    // difference from a button change, and it lets the following click through.
    EXPECT_FALSE(carousel->changed);
    carousel->BannerClick();
    // The button had moved the strip from 0 to 1. The swipe is on its way from 1 back to 0, but
    // early in the slide the number is still 1, so address 1 opens.
    EXPECT_EQ(opener->opened, std::vector<std::string>{"https://example.com/1"});
}

}  // namespace
