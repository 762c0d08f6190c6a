// The point-trade shop and the techniques shop: the items of a character
// tab, the price and hearts held, a trade with its result pop-up and side
// story, the sold-out swap in place, the extra item and the banner jump.
#include "game/album/StoryAlbum.h"
#include "game/economy/GachaItem.h"
#include "game/economy/TradeManager.h"
#include "game/economy/TradePaths.h"
#include "tests/game/album/BetweenBars.h"
#include "tests/game/economy/shop/ShopTestSupport.h"

namespace {

using economy::TradeManager;
using VMS = VELQMainSystem;
using velq::testing::Fault;
using namespace shop_test;
namespace paths = economy::trade_paths;

// Both shops are run by a TradeManager, so these helpers serve either scene. Except for Screen()
// itself, those that read the manager need the scene loaded.
class TradeTest : public ShopTest {
protected:
    // Both scenes read the same item list from the server; the scene alone decides which types are
    // shown.
    void OpenTrade(const char* scene = paths::kTradeScene) { Open(scene, {"shopitem/get"}); }

    static TradeManager* Screen() {
        engine::GameObject* go = Find("TradeManager");
        return go ? go->GetComponent<TradeManager>() : nullptr;
    }
    static std::vector<std::string> Listed() {
        std::vector<std::string> ids;
        for (const auto& item : Screen()->itemDataList) ids.push_back(item.shopItemID);
        return ids;
    }
    // The number is a place in the open tab: s_story 0, s_open 1, s_dear 2 and s_two 3 in the
    // first.
    static void Select(int no) {
        Screen()->thumnailMyScroll->SetNum(no);
        Frames(2);
    }
    // Unlike in the gacha there is no tab for everything: tab 0 is ch01, 1 is ch02 and 2 is the
    // extra character.
    static void PickTab(int tab) {
        Tap(paths::Tab(tab));
        Frames(3);
    }
    // Trades the selected item, answering YES; true once the pop-up is up.
    bool TradeSelected() {
        Tap(paths::kTrade);
        // A trade asks first, so no dialog means that no trade was started and the result is false
        // at once.
        if (!AnswerDialog(true)) return false;
        return Driver().StepUntilWithin([this] { return Shown(paths::kPopup) && InputActive(); }, 20);
    }
    // Returns a copy of the item in the server's model, or a null value if no item has the id.
    json ServerItem(const std::string& id) {
        const json player = Player();
        for (const auto& item : player["shopItemGet"]["shopitems"])
            if (item["shopItemID"] == id) return item;
        return {};
    }
};

TEST_F(TradeTest, EachTabListsItsCharactersItemsButNotTheTechniques) {
    OpenTrade();
    // s_tech belongs to ch01 as well but is left out for its type.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"s_story", "s_open", "s_dear", "s_two"}));
    PickTab(1);
    EXPECT_EQ(Listed(), std::vector<std::string>{"s_sora"});
    EXPECT_EQ(Rows(paths::kListContent).size(), 1u);
}

TEST_F(TradeTest, TheTechniquesShopListsOnlyItsOwnType) {
    OpenTrade(paths::kTechScene);
    EXPECT_EQ(Listed(), std::vector<std::string>{"s_tech"});
    EXPECT_FALSE(Find(paths::kTabScroll));
    // The title object exists in this scene but is switched off, so it is looked up and asked
    // directly.
    EXPECT_FALSE(Find(paths::kPopupTitle)->activeSelf());
    ASSERT_TRUE(TradeSelected());
    EXPECT_EQ(seenDialogs[0].text, "Item s_tech を取得しますか？");
    EXPECT_EQ(Fields("shopitem/buy", "shopItemID"), std::vector<std::string>{"s_tech"});
}

TEST_F(TradeTest, ATradeSwapsTheSoldOutItemWithoutRebuildingTheList) {
    OpenTrade();
    EXPECT_EQ(TextOf(paths::kNeedPoint), "30個");
    EXPECT_EQ(TextOf(paths::kCurrent), "100個");
    EXPECT_TRUE(Pressable(paths::kTrade));
    EXPECT_FALSE(Shown(paths::kCheck));
    // The row pointers are kept to show later that the sold-out mark was set on the same objects.
    const auto before = Rows(paths::kListContent);
    ASSERT_TRUE(TradeSelected());
    ASSERT_FALSE(seenDialogs.empty());
    EXPECT_EQ(seenDialogs[0].text, "Item s_story をトレードしますか？");
    const auto& buy = server->CallsTo("shopitem/buy");
    ASSERT_EQ(buy.size(), 1u);
    // Compares the names in order, so an added, missing or moved field fails here.
    EXPECT_EQ(buy[0].FieldNames(), (std::vector<std::string>{"shopItemID", "purchaseType", "amount", "lang"}));
    EXPECT_EQ(buy[0].Field("shopItemID"), "s_story");
    EXPECT_EQ(buy[0].Field("purchaseType"), "point");
    EXPECT_EQ(buy[0].Field("amount"), "1");
    // The opening fetch was cleared, so this one is the list being fetched again after the trade.
    EXPECT_EQ(server->CallsTo("shopitem/get").size(), 1u);
    EXPECT_EQ(TextOf(paths::kCurrent), "70個");
    EXPECT_EQ(Player()["status"]["point"], 70);
    EXPECT_EQ(ServerItem("s_story")["purchasedCount"], 1);
    // With a limit of 1 and one bought the item is sold out: the check button takes the place of
    // the trade button. The hearts went from 100 to 70.
    EXPECT_TRUE(Shown(paths::kCheck));
    EXPECT_FALSE(Shown(paths::kTrade));
    EXPECT_EQ(Rows(paths::kListContent), before) << "the same row objects";
    auto* card = Screen()->gachaItemScript.get();
    EXPECT_EQ(card->titleText->text, "Item s_story");
    EXPECT_EQ(card->subText->text, "About s_story");
    // Shown because s_story carries a side story; an item without one hides this button.
    EXPECT_TRUE(Shown(paths::kPopupStory));
}

// The question, its title and the counts in the player's language; Japanese keeps the shop's own words.
TEST_F(TradeTest, TheQuestionAndTheCountsReadInThePlayersLanguage) {
    struct Case {
        Config::LangType language;
        const char *title, *question, *need;
    };
    const Case cases[] = {
        {Config::Japanese, "確認", "Item s_story をトレードしますか？", "30個"},
        {Config::English, "Confirm", "Trade your hearts for Item s_story?", "30"},
        {Config::Korean, "확인", "Item s_story을(를) 교환하시겠습니까?", "30개"},
    };
    for (const Case& c : cases) {
        // Set before the screen opens, so that its texts are made in this language.
        Config::SetLanguageType(c.language);
        OpenTrade();
        EXPECT_EQ(TextOf(paths::kNeedPoint), c.need) << c.language;
        Tap(paths::kTrade);
        // Waits for the panel as well as the dialog, since the texts are read from the panel.
        ASSERT_TRUE(Driver().StepUntilWithin([this] { return DialogUp() && ShownPanel(); }, 20)) << c.language;
        EXPECT_EQ(dialog_test::TextOf(ShownPanel(), "Window/TitleBar/Title"), c.title) << c.language;
        EXPECT_EQ(dialog_test::TextOf(ShownPanel(), "Window/Message"), c.question) << c.language;
        // Declining keeps the hearts and the item as they were, so the next language meets the
        // same state.
        ASSERT_TRUE(AnswerDialog(false));
        Load("Blank");
    }
}

// The arrows beside the list step through it as a drag does; each is gone at its end of the list.
TEST_F(TradeTest, TheArrowsStepThroughTheItemsAndEachEndsAtItsEnd) {
    OpenTrade();
    EXPECT_FALSE(Shown(paths::kPrev));
    const char* prices[] = {"30個", "10個", "500個", "20個"};
    // Starts at 1 because the first item is already selected when the screen opens. Three steps
    // reach the last of four, where the next arrow goes.
    for (int i = 1; i < 4; ++i) {
        Tap(paths::kNext);
        Frames(3);
        EXPECT_EQ(TextOf(paths::kNeedPoint), prices[i]) << i;
        EXPECT_TRUE(Shown(paths::kPrev)) << i;
    }
    EXPECT_FALSE(Shown(paths::kNext));
    Tap(paths::kPrev);
    Frames(3);
    EXPECT_EQ(TextOf(paths::kNeedPoint), prices[2]);
    EXPECT_TRUE(Shown(paths::kNext));
    // Back to the last item after the step to the one at 500, which could not be paid with 100
    // hearts; s_two at 20 can.
    Tap(paths::kNext);
    Frames(3);
    ASSERT_TRUE(TradeSelected());
    EXPECT_EQ(Fields("shopitem/buy", "shopItemID"), std::vector<std::string>{"s_two"}) << "the item stepped to";
}

TEST_F(TradeTest, AnItemWithoutALimitNeverSellsOut) {
    OpenTrade();
    // s_open has a null limit, so one purchase does not use it up and the trade button stays on.
    Select(1);
    ASSERT_TRUE(TradeSelected());
    EXPECT_FALSE(Shown(paths::kCheck));
    EXPECT_TRUE(Pressable(paths::kTrade));
    EXPECT_FALSE(Shown(paths::kPopupStory)) << "no side story to start";
}

TEST_F(TradeTest, TooFewHeartsOrNoIdLeaveTheTradeButtonOff) {
    // Priced at 1 and not yet bought, so only the empty id can keep its button off. It is added
    // last and becomes number 4.
    WithPlayer([](json& p) { p["shopItemGet"]["shopitems"].push_back(ShopItem("", "ch01", 1, 1, 0)); });
    OpenTrade();
    Select(2);
    EXPECT_EQ(TextOf(paths::kNeedPoint), "500個");
    EXPECT_TRUE(Shown(paths::kTrade));
    EXPECT_FALSE(Pressable(paths::kTrade));
    Select(4);
    EXPECT_FALSE(Pressable(paths::kTrade));
    // Called past the disabled button: the method itself must refuse, without a question and
    // without a call.
    Screen()->TradeItem();
    Frames(10);
    EXPECT_FALSE(DialogUp());
    EXPECT_TRUE(server->CallsTo("shopitem/buy").empty());
}

TEST_F(TradeTest, ARefusedTradeChangesNothing) {
    OpenTrade();
    server->FailNext(Fault::Http500(), 1, "shopitem/buy");
    Tap(paths::kTrade);
    ASSERT_TRUE(AnswerDialog(true));  // trade it
    ASSERT_TRUE(AnswerDialog(false));  // do not send again
    Frames(5);
    EXPECT_TRUE(InputActive());
    EXPECT_FALSE(Shown(paths::kPopup));
    // A trade that failed has nothing new to fetch, so the list is not asked for again.
    EXPECT_TRUE(server->CallsTo("shopitem/get").empty());
    EXPECT_EQ(TextOf(paths::kCurrent), "100個");
    EXPECT_TRUE(Pressable(paths::kTrade));
}

TEST_F(TradeTest, TheExtraCharactersTabHoldsOnlyTheSoldOutExtraItem) {
    OpenTrade();
    PickTab(2);
    // No item in the test data belongs to this character, so the one listed was added by the
    // screen itself. It keeps the tab from showing the notice.
    ASSERT_EQ(Screen()->itemDataList.size(), 1u);
    EXPECT_TRUE(Screen()->itemDataList[0].isExtraItem);
    EXPECT_FALSE(Shown(paths::kComingSoon));
    EXPECT_TRUE(Shown(paths::kCheck));
    EXPECT_FALSE(Shown(paths::kTrade));
}

TEST_F(TradeTest, AnEmptyTabAsksToWait) {
    // The extra item appears on its own tab only, so the first tab is really empty here.
    WithPlayer([](json& p) { p["shopItemGet"]["shopitems"] = json::array(); });
    OpenTrade();
    EXPECT_TRUE(Shown(paths::kComingSoon));
    EXPECT_EQ(TextOf(paths::kComingSoon), "配信開始までお待ちください");
    EXPECT_EQ(TextOf(paths::kNeedPoint), "0個");
    EXPECT_TRUE(Shown(paths::kTrade));
    EXPECT_FALSE(Pressable(paths::kTrade));
}

TEST_F(TradeTest, BannerJumpSelectsTabAndItemOnceAndIsCleared) {
    ASSERT_TRUE(Fetch("character/get"));
    ASSERT_TRUE(Fetch("shopitem/get"));
    // The order of the list counts, not the order of the names: x is unknown, s_two is number 3
    // and s_open number 1, so number 1 is selected.
    VMS::bannerJumpID = "x,s_two,s_open";
    Load(paths::kTradeScene);
    EXPECT_FALSE(VMS::bannerJumpID.has_value());
    Frames(3);
    EXPECT_EQ(Screen()->thumnailMyScroll->GetNum(), 1) << "the first list item named";
    EXPECT_EQ(TextOf(paths::kNeedPoint), "10個");

    VMS::bannerJumpCharaID = "ch02";
    Load(paths::kTradeScene);
    EXPECT_FALSE(VMS::bannerJumpCharaID.has_value());
    EXPECT_EQ(Screen()->tabNo, 1);
    EXPECT_EQ(Screen()->tabManager->tabNo, 1);
    EXPECT_EQ(Listed(), std::vector<std::string>{"s_sora"});

    // The banner values were used up by the earlier loads, so this visit opens on the first tab
    // and item.
    Load(paths::kTradeScene);  // a later visit without a banner
    Frames(3);
    EXPECT_EQ(Screen()->tabNo, 0);
    EXPECT_EQ(Screen()->thumnailMyScroll->GetNum(), 0);
}

TEST_F(TradeTest, AfterTwoTradesThePopupStartsTheSecondItemsStoryOnly) {
    OpenTrade();
    ASSERT_TRUE(TradeSelected());
    Tap(paths::kPopupClose);
    // s_two costs 20, which the 70 hearts left after the first trade still cover. The pop-up is
    // used a second time and must have dropped the first item's story.
    Select(3);
    ASSERT_TRUE(TradeSelected());
    Tap(paths::kPopupStory);
    ASSERT_TRUE(Driver().StepUntilWithin([] { return ActiveScene() == "Main"; }, 20));
    EXPECT_EQ(Fields("user/sidestory/start", "sideStoryID"), std::vector<std::string>{"ss_trade2"});
    EXPECT_TRUE(VMS::isSideStoryPlay);
    EXPECT_EQ(ADVManagerStatics::returnScene, "ScenarioAlbum");
    EXPECT_EQ(ScenarioAlbunManager::retTab1No, 3);
    EXPECT_EQ(ScenarioAlbunManager::retTab2No, 0);
}

TEST_F(TradeTest, ASoldOutItemLeadsToTheAlbumOnItsTabs) {
    // The count equals the limit of 1, so the item is sold out from the start, with no trade made
    // in this test.
    WithPlayer([](json& p) { p["shopItemGet"]["shopitems"][0]["purchasedCount"] = 1; });
    OpenTrade();
    EXPECT_TRUE(Shown(paths::kCheck));
    Tap(paths::kCheck);
    ASSERT_TRUE(Driver().StepUntilWithin([] { return ActiveScene() == "ScenarioAlbum"; }, 20));
    EXPECT_EQ(ScenarioAlbunManager::retTab1No, 3);
    EXPECT_EQ(ScenarioAlbunManager::retTab2No, 0);
}

TEST_F(TradeTest, Picture) {
    OpenTrade();
    SavePicture("shop-frames", "trade_screen_ja");
    EXPECT_GT(DistinctColours(), 6u);
    ASSERT_TRUE(TradeSelected());
    Frames(3);
    SavePicture("shop-frames", "trade_result_ja");
    EXPECT_GT(DistinctColours(), 6u);
}

TEST_F(TradeTest, BothShopsLieBetweenTheKeptBars) {
    for (const char* scene : {paths::kTradeScene, paths::kTechScene}) {
        OpenTrade(scene);
        Frames(3);
        // The helper returns what lies under the bars, so an empty list is the wanted result, and
        // a failure prints the offending entries.
        EXPECT_EQ(bars_test::UnderTheBars(Find(paths::kCanvas)), std::vector<std::string>{}) << scene;
        SavePicture("trade-frames", scene);
        Load("Blank");
    }
}

}  // namespace
