// The refill panel against the fake server: the buttons each gem count
// allows, the chooser at its ends, and every refill type's call with the
// gauges and counters it leaves.
#include "engine/ui/WidgetTree.h"
#include "game/core/ApplicationManager.h"
#include "game/economy/RefillOfferPanel.h"
#include "game/economy/RefillPanel.h"
#include "game/economy/RefillPanelPaths.h"
#include "game/ui/PointUpNoticePaths.h"
#include "tests/game/economy/EconomyTestSupport.h"

namespace {

using economy::RefillPanel;
using economy::ReplenishManager;
using VMS = VELQMainSystem;
namespace paths = economy::refill_paths;

// Drives the refill panel from opening to server reply and checks the buttons, the previewed
// points, the posted fields and the values left on both sides. The tests load player data or set
// the coin count, open the panel through Open and tap or choose; for the types that ask,
// TapAndAnswer handles the question and CloseNotice the notice after a point refill. The player's
// values and the panel's limits are static and shared with the panel, so they must be set before
// Open. Completed refills are collected in told.
class RefillPanelTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        server->WithModel([](velq::testing::Model& m) { m.data["gemsPerStoryTicket"] = 1; });
        // The refill clocks run, with the next refill hours away.
        ApplicationManager::isCheckOK = true;
        VMS::StoryGaugeResetNextDateTime = VMS::MiniGameGaugeResetNextDateTime = kNoon.AddHours(5);
        Load("Blank");
    }
    void TearDown() override {
        // The gauge and the check flag are static and would otherwise carry over into the next
        // test.
        VMS::StoryGaugeSet(VMS::storyGaugeMax);
        ApplicationManager::isCheckOK = false;
        EconomyTest::TearDown();
    }

    // The player status and the characters, with the first one's story current.
    void FetchPlayer() {
        // The characters have to be fetched before the lines below write into them. A failed fetch
        // returns from this helper only.
        ASSERT_TRUE(Fetch("user/status"));
        ASSERT_TRUE(Fetch("character/get"));
        // This story id is the one the point refills are expected to post. The entry written here
        // and selectCharaNumber must stay the same number.
        VMS::characterGet->characters[1].storyID = "st001";
        VMS::selectCharaNumber = 1;
    }

    void SetCoin(int coin) {
        // Creates a status only when there is none, so fetched data keeps its other fields.
        if (!VMS::userStatus) VMS::userStatus = std::make_shared<VMS::UserStatus>();
        VMS::userStatus->coin = coin;
    }

    ReplenishManager* Open(ReplenishManager::Type kind) {
        // Gives null when the panel refuses to open, as with no gems. The callback records the
        // type of each completed refill.
        ReplenishManager* m =
            RefillPanel::Open(kind, {.refilled = [this](ReplenishManager::Type t) { told.push_back(t); }});
        Frames();
        return m;
    }

    static std::vector<bool> Interactable(const std::vector<engine::Ref<engine::Button>>& buttons) {
        std::vector<bool> out;
        // An unset reference counts as a button that is off.
        for (const auto& b : buttons) out.push_back(b && b->interactable());
        return out;
    }

    static std::string P(const std::string& path) { return engine::ui::Join(paths::kRoot, path); }

    // Opens the chooser and taps the option of that many gems (one the open list shows).
    void ChooseByTap(int gems) {
        // Goes through the visible list instead of set_value, so it also covers opening the list,
        // finding the row and closing it again.
        Tap(P(paths::kChooserDropdown));
        auto* dropdown = RefillPanel::Find()->dropdown.get();
        ASSERT_TRUE(dropdown && dropdown->IsExpanded());
        // A row is named after its index and its text. The prompt holds index 0, so the option for
        // three gems is index 3 and its row is "Item 3: 3".
        const std::string item = "Item " + std::to_string(gems) + ": " + std::to_string(gems);
        engine::RectTransform* content = dropdown->list()->transform()->Find("Content");
        // Searches under Content when the list has one, otherwise directly under the list.
        engine::RectTransform* row = (content ? content : dropdown->list()->transform())->Find(item);
        ASSERT_NE(row, nullptr) << item;
        Driver().Tap(row->gameObject());
        Frames();
        ASSERT_FALSE(dropdown->IsExpanded());
    }

    static bool PanelOpen() {
        engine::GameObject* go = Find(paths::kRoot);
        // Absent and hidden both count as closed.
        return go && go->activeInHierarchy();
    }
    static std::string TextAt(const char* path) {
        auto* t = Get<engine::Text>(P(path));
        return t ? t->text : "<missing>";
    }

    // Taps a button that asks, answers, and waits for the call to end.
    void TapAndAnswer(const std::string& path, bool yes, const std::string& call = "") {
        Tap(P(path));
        ASSERT_TRUE(AnswerDialog(yes)) << path;
        // With no call named, as when the answer is NO, there is nothing to wait for but the input
        // coming back.
        if (!call.empty()) {
            ASSERT_TRUE(WaitForCalls(call));
        }
        ASSERT_TRUE(WaitInput());
        Frames(3);
    }
    // The increased-points notice of an accepted point refill, closed by its button.
    void CloseNotice(const char* headline) {
        ASSERT_TRUE(Driver().StepUntil([] { return engine::GameObject::Find("IncreasedNotice") != nullptr; }, 10));
        engine::GameObject* notice = engine::GameObject::Find("IncreasedNotice");
        Frames(2);
        auto* text = notice->transform()->Find(pointup_paths::kHeadline)->gameObject()->GetComponent<engine::Text>();
        // rfind from position 0 tests for a prefix, so only the start of the notice has to match
        // and an empty headline accepts any notice.
        EXPECT_EQ(text->text.rfind(headline, 0), 0u) << text->text;
        notice->transform()->Find(pointup_paths::kClose)->gameObject()->GetComponent<engine::Button>()->Press();
        // The object must be gone before the test goes on; the frames after it let the panel
        // behind the notice finish.
        ASSERT_TRUE(Driver().StepUntil([] { return engine::GameObject::Find("IncreasedNotice") == nullptr; }, 10));
        Frames(3);
    }

    // Types passed to the refilled callback, in order; it stays empty when nothing was bought.
    std::vector<ReplenishManager::Type> told;
};

TEST_F(RefillPanelTest, StoryGaugeButtonsFollowGemsAndTheGaugeCeiling) {
    // Button n costs n gems and adds n to a gauge that ends at 5, so it is on when n is within
    // both the gems and the room left. With 3 gems at gauge 3, button 3 could be paid for but
    // would reach 6, so only 1 and 2 are on. An unknown gem count sets no limit: at gauge 1 the
    // first four are on.
    struct Case {
        int coin;  // -1: not known
        int gauge;
        std::vector<bool> on;
    } cases[] = {
        {3, 3, {true, true, false, false, false}},   {10, 0, {true, true, true, true, true}},
        {10, 4, {true, false, false, false, false}}, {-1, 1, {true, true, true, true, false}},
        {2, 0, {true, true, false, false, false}},
    };
    for (const Case& c : cases) {
        // Dropping the status is what makes the count unknown in the -1 case; otherwise the
        // previous case's coins would remain.
        VMS::userStatus.reset();
        if (c.coin >= 0) SetCoin(c.coin);
        VMS::StoryGaugeSet(c.gauge);
        ReplenishManager* m = Open(ReplenishManager::Normal);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(Interactable(m->replenishButtons), c.on) << "coin " << c.coin << " gauge " << c.gauge;
        m->Close();
    }
}

TEST_F(RefillPanelTest, NoGemsOpensNothingAndSwitchesEveryButtonOff) {
    SetCoin(0);
    // With no gems the panel is not opened at all, whether it is for the gauge or for points.
    EXPECT_EQ(RefillPanel::Open(ReplenishManager::Normal), nullptr);
    EXPECT_EQ(RefillPanel::Open(ReplenishManager::EventMission), nullptr);
    // A panel enabled anyway (the count fell to 0 while it was built) allows nothing.
    SetCoin(5);
    ReplenishManager* m = Open(ReplenishManager::Affection);
    SetCoin(0);
    // Switching the object off and on makes the panel set itself up again, now with a balance of
    // 0.
    m->gameObject()->SetActive(false);
    m->gameObject()->SetActive(true);
    Frames();
    EXPECT_EQ(Interactable(m->replenishAffectionButtons), std::vector<bool>(5, false));
    EXPECT_EQ(TextAt(paths::kChooserValue), "選択してください");
    EXPECT_FALSE(m->button_OK->interactable());
    ASSERT_EQ(m->dropdown->options.size(), 1u) << "only the prompt";
    // Option 1 does not exist when only the prompt is left, so the value is held at 0 and OK stays
    // off.
    m->dropdown->set_value(1);
    EXPECT_EQ(m->dropdown->value(), 0);
    EXPECT_FALSE(m->button_OK->interactable());
}

TEST_F(RefillPanelTest, TheChooserOffersOneOptionPerGemAfterThePrompt) {
    FetchPlayer();  // 35 gems, story point 40
    ReplenishManager* m = Open(ReplenishManager::Affection);
    ASSERT_NE(m->dropdown, nullptr);
    // 35 gems give options 1 to 35, plus the prompt at index 0. The index of an option is
    // therefore its number of gems.
    ASSERT_EQ(m->dropdown->options.size(), 36u);
    EXPECT_EQ(m->dropdown->options[0].text, "選択してください");
    EXPECT_EQ(m->dropdown->options[35].text, "35");
    EXPECT_EQ(TextAt(paths::kBefore), "40");
    // With only the prompt chosen the preview equals the present value.
    EXPECT_EQ(TextAt(paths::kAfter), "40");
    EXPECT_FALSE(m->button_OK->interactable());
    ChooseByTap(3);
    EXPECT_EQ(TextAt(paths::kChooserValue), "3");
    // Each gem adds 10 story points in the preview: 40 + 3 * 10 = 70, and with all 35 gems 40 +
    // 350 = 390.
    EXPECT_EQ(TextAt(paths::kAfter), "70");
    EXPECT_TRUE(m->button_OK->interactable());
    m->dropdown->set_value(35);
    EXPECT_EQ(TextAt(paths::kAfter), "390");
    m->dropdown->set_value(0);
    // Going back to the prompt takes the choice away, so OK must switch off again.
    EXPECT_FALSE(m->button_OK->interactable());

    // Reopened with the same balance the choice stays; a new balance starts over.
    ChooseByTap(2);
    m->Close();
    m = Open(ReplenishManager::Affection);
    // Same 35 gems as before, so the options are unchanged and the choice of 2 is still valid.
    EXPECT_EQ(m->dropdown->value(), 2);
    m->Close();
    SetCoin(5000);
    m = Open(ReplenishManager::Affection);
    EXPECT_EQ(m->dropdown->value(), 0);
    EXPECT_EQ(m->dropdown->options.size(), 5001u);
    m->dropdown->set_value(3000);
    // 40 + 3000 * 10 = 30040, reached without a cap on large balances.
    EXPECT_EQ(TextAt(paths::kAfter), "30040");
}

TEST_F(RefillPanelTest, StoryGaugeRefillPostsAndFillsTheGauge) {
    FetchPlayer();
    VMS::StoryGaugeSet(2);
    Open(ReplenishManager::Normal);
    EXPECT_EQ(TextAt(paths::kMessage), "所持ジェム：35");

    // NO comes first: it must leave the panel open and usable, since the same button is tapped
    // again below.
    TapAndAnswer(std::string(paths::kGaugeButtons) + "/Gems3", false);
    EXPECT_TRUE(server->CallsTo("user/storypoint/addStoryGauge").empty()) << "NO sends nothing";
    EXPECT_TRUE(PanelOpen());
    EXPECT_EQ(seenDialogs.back().text, "ジェムを3個使って回復しますか？");

    TapAndAnswer(std::string(paths::kGaugeButtons) + "/Gems3", true, "user/storypoint/addStoryGauge");
    const auto calls = server->CallsTo("user/storypoint/addStoryGauge");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Field("usePoint"), "3");
    // The gauge posted is the one before the refill.
    EXPECT_EQ(calls[0].Field("storyGauge"), "2");
    EXPECT_EQ(calls[0].Field("lang"), "ja");
    // Compares the names in order, so an added, missing or moved field fails as well.
    EXPECT_EQ(calls[0].FieldNames(), (std::vector<std::string>{"usePoint", "storyGauge", "lang"}));
    // 2 + 3 = 5 on the gauge and 35 - 3 = 32 gems, checked on the client and in the server's own
    // data.
    EXPECT_EQ(VMS::storyGauge, 5);
    EXPECT_EQ(VMS::userStatus->coin, 32);
    EXPECT_EQ(ServerInt("coin"), 32);
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(told, (std::vector<ReplenishManager::Type>{ReplenishManager::Normal}));
}

TEST_F(RefillPanelTest, FullGaugeRefillsNothing) {
    FetchPlayer();
    VMS::StoryGaugeSet(5);
    ReplenishManager* m = Open(ReplenishManager::Normal);
    // Called directly because a full gauge leaves no button to tap. The method has to refuse by
    // itself, before it asks anything.
    m->ReplenishStoryGauge(1);
    Frames(5);
    EXPECT_FALSE(DialogUp());
    EXPECT_TRUE(server->CallsTo("user/storypoint/addStoryGauge").empty());
}

// One row per point type: the player data to start from, the call it should post, and the texts
// shown before and after.
struct PointCase {
    ReplenishManager::Type type;
    const char* fixture;
    const char* token;
    const char* path;
    const char* question;
    const char* headline;  // of the increased-points notice
};

class PointRefillTest : public RefillPanelTest, public ::testing::WithParamInterface<PointCase> {
protected:
    void SetUp() override {
        // Fixture and token are set before the base SetUp runs, so that they are in place when it
        // prepares the server and the player.
        fixture = GetParam().fixture;
        token = GetParam().token;
        RefillPanelTest::SetUp();
    }
    // Reads the counter that belongs to the type under test. EventMission is the one that reaches
    // the default branch.
    std::optional<int> Point() {
        switch (GetParam().type) {
            case ReplenishManager::Affection: return VMS::GetCurrentScenarioStatus()->currentStoryPoint;
            case ReplenishManager::Mission: return VMS::GetCurrentScenarioStatus()->currentMissionPoint;
            case ReplenishManager::EventAffrction: return VMS::GetEventCurrentStoryPoint();
            default: return VMS::GetEventCurrentMissionPoint();
        }
    }
};

TEST_P(PointRefillTest, PostsItsPathAndShowsTheNewPoint) {
    const PointCase& c = GetParam();
    const bool event = c.type == ReplenishManager::EventAffrction || c.type == ReplenishManager::EventMission;
    FetchPlayer();
    // The event types also need the event's data and the stored route id; that id is what comes
    // back as eventStoryID in the post.
    if (event) {
        ASSERT_TRUE(Fetch("event/get"));
        ASSERT_TRUE(Fetch("event/status"));
        engine::PlayerPrefs::SetString("velq_event_route_id", "ev01_st");
    }
    const int coin = *VMS::userStatus->coin;
    const int before = Point().value_or(-1);
    // The preview counts 10 points per gem for affection and 100 for missions.
    const int perGem = c.type == ReplenishManager::Affection || c.type == ReplenishManager::EventAffrction ? 10 : 100;
    // High enough that the limit does not get in the way of the four gems chosen below.
    ReplenishManager::limitEventAffection = 999999;
    Open(c.type);
    RefillPanel::Find()->dropdown->set_value(4);
    EXPECT_EQ(TextAt(paths::kBefore), std::to_string(before));
    // Four gems preview 40 more points for affection and 400 more for missions.
    EXPECT_EQ(TextAt(paths::kAfter), std::to_string(before + 4 * perGem));

    TapAndAnswer(paths::kChooserOk, true, c.path);
    EXPECT_EQ(seenDialogs.back().text, c.question);
    EXPECT_TRUE(PanelOpen()) << "the panel waits behind the notice";
    // The panel closes only after the notice does, so the checks for a closed panel and for told
    // have to follow this.
    CloseNotice(c.headline);
    const auto calls = server->CallsTo(c.path);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Field("usePoint"), "4");
    if (event) {
        EXPECT_EQ(calls[0].Field("eventID"), "ev01");
        EXPECT_EQ(calls[0].Field("eventStoryID"), "ev01_st");
        EXPECT_EQ(calls[0].FieldNames(), (std::vector<std::string>{"usePoint", "eventID", "eventStoryID", "lang"}));
    } else {
        EXPECT_EQ(calls[0].Field("storyID"), "st001");
        EXPECT_EQ(calls[0].FieldNames(), (std::vector<std::string>{"usePoint", "storyID", "lang"}));
    }
    // The fake server adds one point per gem: the client shows what it answered.
    EXPECT_EQ(Point(), before + 4);
    // The cost is the four gems chosen, whatever number of points they brought.
    EXPECT_EQ(VMS::userStatus->coin, coin - 4);
    EXPECT_EQ(ServerInt("coin"), coin - 4);
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(told, (std::vector<ReplenishManager::Type>{c.type}));
}

// The 4 that ends each headline is the gain the fake server reports for four gems, so it has to
// change together with the value chosen in the test.
INSTANTIATE_TEST_SUITE_P(
    Types, PointRefillTest,
    ::testing::Values(PointCase{ReplenishManager::Affection, "mid_story", "token-mid-story",
                                "user/storypoint/addStoryPoint", "ジェムで好感度を上げますか？", "好感度が4"},
                      PointCase{ReplenishManager::Mission, "mid_story", "token-mid-story", "user/missionpoint/add",
                                "ジェムでミッションポイントを上げますか？", "ミッションポイントが4"},
                      PointCase{ReplenishManager::EventAffrction, "in_event", "token-in-event", "event/storypoint/add",
                                "ジェムで好感度を上げますか？", "好感度が4"},
                      PointCase{ReplenishManager::EventMission, "in_event", "token-in-event", "event/missionpoint/add",
                                "ジェムでミッションポイントを上げますか？", "ミッションポイントが4"}));

// Starts from the player who is in an event. As above, both values are set before the base SetUp
// runs.
class InEventRefillTest : public RefillPanelTest {
protected:
    void SetUp() override {
        fixture = "in_event";
        token = "token-in-event";
        RefillPanelTest::SetUp();
    }
};

TEST_F(InEventRefillTest, EventMissionChooserShowsBeforeAndAfter) {
    ASSERT_TRUE(Fetch("event/status"));
    ASSERT_TRUE(Fetch("user/status"));
    engine::PlayerPrefs::SetString("velq_event_route_id", "ev01_st");
    // Sets the client's value directly, which gives a known start: 250 + 4 * 100 = 650.
    VMS::SetEventCurrentMissionPoint(250);
    Open(ReplenishManager::EventMission);
    RefillPanel::Find()->dropdown->set_value(4);
    EXPECT_EQ(TextAt(paths::kBefore), "250");
    EXPECT_EQ(TextAt(paths::kAfter), "650");
}

TEST_F(RefillPanelTest, AffectionButtonsStopAtTheOpenersLimit) {
    FetchPlayer();  // story point 40
    ReplenishManager::limitAffection = 60;  // two gems reach it
    ReplenishManager* m = Open(ReplenishManager::Affection);
    // From 40 points one gem gives 50 and two give exactly 60, which is still allowed. Three would
    // give 70 and pass the limit.
    EXPECT_EQ(Interactable(m->replenishAffectionButtons), (std::vector<bool>{true, true, false, false, false}));
    // Zero means that no limit was given, not a limit of zero, so all five buttons come on. It
    // also clears the static for later tests.
    ReplenishManager::limitAffection = 0;  // never written: no limit
    m->Close();
    m = Open(ReplenishManager::Affection);
    EXPECT_EQ(Interactable(m->replenishAffectionButtons), std::vector<bool>(5, true));
}

TEST_F(RefillPanelTest, ServerRefusalLeavesThePanelAsItWas) {
    FetchPlayer();
    Open(ReplenishManager::Mission);
    // Fails each time, so the refusal does not depend on how often the call is sent.
    server->FailAlways(velq::testing::Fault::Http500(), "user/missionpoint/add");
    Tap(P(std::string(paths::kPointButtons) + "/Gems2"));
    ASSERT_TRUE(AnswerDialog(true));  // spend
    // The first dialog asks whether to spend, the second whether to try again; NO there ends the
    // refill.
    ASSERT_TRUE(AnswerDialog(false));  // give up the retry
    ASSERT_TRUE(WaitInput());
    Frames(3);
    EXPECT_TRUE(PanelOpen());
    // Points, gems and told are as before: nothing is taken off until the server has accepted.
    EXPECT_EQ(TextAt(paths::kBefore), "10");
    EXPECT_EQ(VMS::userStatus->coin, 35);
    EXPECT_TRUE(told.empty());
}

TEST_F(RefillPanelTest, MiniGameRefillAsksNothing) {
    FetchPlayer();
    VMS::MiniGameGaugeSet(0);
    Open(ReplenishManager::MiniGame);
    // The price is fixed at one gem, so the message shows the balance before and after instead of
    // offering a choice.
    EXPECT_EQ(TextAt(paths::kMessage), "所持ジェム：35 → 34");
    Tap(P(paths::kDecide));
    ASSERT_TRUE(WaitForCalls("user/stamina/add"));
    ASSERT_TRUE(WaitInput());
    EXPECT_FALSE(DialogUp());
    EXPECT_EQ(server->CallsTo("user/stamina/add")[0].Field("usePoint"), "1");
    EXPECT_EQ(server->CallsTo("user/stamina/add")[0].FieldNames(), (std::vector<std::string>{"usePoint", "lang"}));
    // One gem fills the gauge from 0 to its maximum, not by a single step.
    EXPECT_EQ(VMS::miniGameGauge, VMS::miniGameGaugeMax);
    EXPECT_EQ(ServerInt("coin"), 34);
    EXPECT_EQ(told, (std::vector<ReplenishManager::Type>{ReplenishManager::MiniGame}));
}

TEST_F(RefillPanelTest, JoinAgainShowsTheOpenersLinesOnce) {
    ReplenishManager::strReplenishText = "Join again?";
    ReplenishManager::strReplenishText2 = "10 gems";
    // Cleared first, so that finding it true at the end proves that the tap on the decide button
    // set it.
    ReplenishManager::isReplenish = false;
    ReplenishManager* m = Open(ReplenishManager::Event);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(TextAt(paths::kMessage), "Join again?");
    EXPECT_EQ(TextAt(paths::kMessage2), "10 gems");
    m->Close();
    Open(ReplenishManager::Event);
    // The first opening used the second line up, so an opener has to write it again each time it
    // wants it shown.
    EXPECT_EQ(TextAt(paths::kMessage2), "") << "the second line is shown once";
    Tap(P(paths::kDecide));
    // For this type the answer is handed back through the static flag, and the panel closes
    // without a notice.
    EXPECT_TRUE(ReplenishManager::isReplenish);
    EXPECT_FALSE(PanelOpen());
}

class RefillPanelPictureTest : public RefillPanelTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(RefillPanelPictureTest, GaugeAndChooser) {
    Config::SetLanguageType(GetParam().language);
    FetchPlayer();
    // A gauge of 2 leaves room for three, so the picture shows buttons that are on next to ones
    // that are off.
    VMS::StoryGaugeSet(2);
    ReplenishManager* m = Open(ReplenishManager::Normal);
    SaveFrame(std::string("economy_refill_gauge_") + GetParam().name);
    // As a floor for the number of colours, this catches a frame in which the panel was not drawn.
    EXPECT_GT(DistinctColours(), 5u);
    m->Close();
    Open(ReplenishManager::Affection);
    ChooseByTap(3);
    SaveFrame(std::string("economy_refill_points_") + GetParam().name);
    // And with the list open.
    Tap(P(paths::kChooserDropdown));
    SaveFrame(std::string("economy_refill_chooser_open_") + GetParam().name);
    EXPECT_GT(DistinctColours(), 5u);
}

INSTANTIATE_TEST_SUITE_P(Languages, RefillPanelPictureTest,
                         ::testing::Values(PictureCase{Config::Japanese, "ja"}, PictureCase{Config::English, "en"}),
                         PictureName);

TEST_F(RefillPanelTest, TheHubsOfferEndsWithThePanel) {
    FetchPlayer();  // story point 40
    // Both coroutines below run a member function of this object, so it has to outlive them; the
    // test waits for each to finish.
    economy::RefillOfferPanel offer;
    engine::Coroutine bought = host->StartCoroutine(
        offer.Offer({.type = RefillRequest::Affection, .limitAffection = 60}, engine::Ref<engine::GameObject>()));
    // The coroutine needs frames to run before the panel is there to be checked.
    Frames();
    ASSERT_TRUE(PanelOpen());
    EXPECT_EQ(ReplenishManager::type, ReplenishManager::Affection);
    // The limit from the request reaches the panel: from 40 points towards 60, two gems are the
    // most allowed.
    EXPECT_EQ(Interactable(RefillPanel::Find()->replenishAffectionButtons),
              (std::vector<bool>{true, true, false, false, false}));
    TapAndAnswer(std::string(paths::kPointButtons) + "/Gems2", true, "user/storypoint/addStoryPoint");
    // An empty headline accepts whatever the notice says; its wording is checked with the point
    // types.
    CloseNotice("");
    ASSERT_TRUE(Driver().StepUntil([&] { return bought.IsDone(); }, 30));
    // The result is true only for a completed refill, and it is read once the coroutine is done,
    // after the notice and the panel have gone.
    EXPECT_TRUE(bought.Result());
    EXPECT_EQ(server->CallsTo("user/storypoint/addStoryPoint")[0].Field("usePoint"), "2");

    // Closed without buying: nothing to redraw.
    engine::Coroutine none = host->StartCoroutine(offer.Offer({.type = RefillRequest::Normal}, {}));
    Frames();
    ASSERT_TRUE(PanelOpen());
    Tap(P(paths::kClose));
    // Closing the panel must end the waiting coroutine too, or the opener would hang.
    ASSERT_TRUE(Driver().StepUntil([&] { return none.IsDone(); }, 30));
    EXPECT_FALSE(none.Result());
}

}  // namespace
