// The ending choice at route ev02_st3's branch (happy ending ev02_h01 needs
// 500 mission points, normal ending ev02_n01 none; the player has 499):
// which buttons each ending shows, the refill that opens the happy ending,
// the scenario each decide posts, and the list form's rows.
#include "engine/ui/ScrollRect.h"
#include "game/core/widgets/PictureSlot.h"
#include "game/events/EventEndRoute.h"
#include "game/events/EventEndRoutePaths.h"
#include "game/ui/Thumbnail.h"
#include "tests/game/events/end/EventEndTestSupport.h"

namespace {

namespace paths = events::endroute_paths;
using economy::ReplenishManager;

constexpr const char* kListScene = "EventEndRouteList";

// Both forms of the screen are covered. The helpers give the list form a scene of its own, build
// entries by hand, and turn a press into the list of scenario ids the server received.
class EventEndRouteTest : public EventEndTest {
protected:
    void SetUp() override {
        EventEndTest::SetUp();
        canvas = paths::kCanvas;
        // Under this name the list form can be loaded directly, whatever stages the route offers.
        // The normal scene name leaves the form to the route.
        engine::SceneManager::Register(kListScene, events::BuildEventEndRouteList);
    }

    void Open(const char* scene = paths::kScene) {
        Enter("ev02_st3");
        Load(scene);
    }

    // Sets only what the screen sorts and gates by: the stage and the first route's need. An empty
    // stage makes an entry that belongs to neither ending, an empty need one that asks for no
    // points.
    static events::NextScenario Next(const std::string& id, std::optional<int> stage, std::optional<int> need) {
        events::NextScenario n;
        n.eventScenarioID = id;
        n.stage = stage;
        n.route1RequiredMissionPoint = need;
        return n;
    }

    // Presses a decide button and waits for the post (or its absence) to settle.
    void Decide(const char* path) {
        // Cleared before the tap, so the calls read afterwards belong to this press alone, even
        // when a test decides twice.
        server->ClearCalls();
        TapOn(path);
        // The press needs frames to take effect. Waiting at once could succeed on the idle state
        // from before the change started.
        Frames(2);
        // Holds in both outcomes: after a started story has finished its scene change, and when
        // nothing was posted and input was never taken away.
        ASSERT_TRUE(Driver().StepUntilWithin([] { return !ChangeSceneAsync::isProcessing && InputActiveNow(); }, 10));
    }
    // Static, so lambdas without a capture can call it. A missing event system counts as input
    // being off, which keeps a wait going while a scene is replaced.
    static bool InputActiveNow() { return VMS::eventSystemObj && VMS::eventSystemObj->activeSelf(); }

    // Keeps the order and the duplicates of the posts, so comparing with a one-element list also
    // proves that nothing was posted twice.
    std::vector<std::string> StartedScenarios() const {
        std::vector<std::string> out;
        for (const auto& c : server->CallsTo("event/scenario/start")) out.push_back(c.Field("scenarioID"));
        return out;
    }

    // The rows between the spacers of the list form.
    static std::vector<engine::GameObject*> Rows() {
        std::vector<engine::GameObject*> rows;
        engine::GameObject* content = Find(engine::ui::Join(paths::kCanvas, paths::kContent));
        if (!content) return rows;
        for (int i = 0; i < content->transform()->childCount(); ++i) {
            engine::GameObject* go = content->transform()->GetChild(i)->gameObject();
            if (go->GetComponent<ThumnailScript>()) rows.push_back(go);
        }
        return rows;
    }
    // A row without the script or the icon counts as not cleared. The icon's own active flag is
    // read, so a hidden parent does not change the answer.
    static bool ClearIconShown(engine::GameObject* row) {
        ThumnailScript* t = row->GetComponent<ThumnailScript>();
        return t && t->clearIcon && t->clearIcon->gameObject()->activeSelf();
    }
};

// The happy card swaps its buttons on points against need: 499 of 500 shows the gems and mini game
// buttons, and 500 shows decide. Reaching the need exactly is enough.
TEST_F(EventEndRouteTest, ShortPointsOfferTheEarnButtonsAndARefillOpensTheEnding) {
    Open();
    EXPECT_EQ(TextAt(paths::kPoint), "499");
    EXPECT_EQ(TextAt(paths::kHappyNeed), "500");
    EXPECT_FALSE(Shown(paths::kDecideHappy));
    EXPECT_TRUE(Shown(paths::kGems));
    EXPECT_TRUE(Shown(paths::kMiniGame));
    // The normal ending asks for no point: decided at once, its need text empty.
    EXPECT_EQ(TextAt(paths::kNormalNeed), "");
    EXPECT_TRUE(Shown(paths::kDecideNormal));
    EXPECT_FALSE(Shown(paths::kGemsNormal));
    EXPECT_FALSE(VMS::isEventStoryPlay);
    KeepFrame("event_end_route_pair");

    // One refill adds a single point, 499 + 1 = 500, which is just what the happy ending asks for.
    RefillMissionFrom(paths::kGems);
    EXPECT_EQ(TextAt(paths::kPoint), "500");
    EXPECT_TRUE(Shown(paths::kDecideHappy));
    EXPECT_FALSE(Shown(paths::kGems));
    EXPECT_FALSE(Shown(paths::kMiniGame));
    KeepFrame("event_end_route_pair_open");
}

// Both cards hold a picture slot that their ending fills (the tour looks at the pictures themselves).
TEST_F(EventEndRouteTest, BothEndingsCardsHoldTheirEndingsPicture) {
    Open();
    for (const char* path : {paths::kHappyPicture, paths::kNormalPicture}) {
        engine::GameObject* slot = Find(engine::ui::Join(paths::kCanvas, path));
        ASSERT_NE(slot, nullptr) << path;
        EXPECT_TRUE(slot->activeInHierarchy()) << path;
        EXPECT_NE(slot->GetComponent<PictureSlot>(), nullptr) << path << " is filled as a picture";
    }
}

TEST_F(EventEndRouteTest, DecidePostsTheChosenEndingAndPlaysIt) {
    Open();
    // Raises the points on the client's record instead of refilling. The screen is already open,
    // so a frame has to pass before the decide button replaces the earn buttons.
    Route("ev02_st3").currentMissionPoint = 500;
    Frames();
    Decide(paths::kDecideHappy);
    const auto calls = server->CallsTo("event/scenario/start");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Field("eventID"), "ev02");
    EXPECT_EQ(calls[0].Field("scenarioID"), "ev02_h01");
    EXPECT_EQ(calls[0].Field("lang"), "ja");
    EXPECT_EQ(ActiveName(), "Main");
    EXPECT_TRUE(VMS::isEventStoryPlay);
    EXPECT_EQ(ADVManagerStatics::returnScene, "EventMain");

    // Opens the screen again because the first decision left for the story scene. The normal
    // ending has no need, so it can be decided right away.
    Open();
    Decide(paths::kDecideNormal);
    EXPECT_EQ(StartedScenarios(), std::vector<std::string>{"ev02_n01"});
    EXPECT_EQ(ActiveName(), "Main");
}

// When two entries share a stage, the pair form keeps the last one: of ev02_h01 and ev02_h02, both
// at stage 100, the happy button starts ev02_h02.
TEST_F(EventEndRouteTest, TheLaterEntryOfAStageIsStarted) {
    Enter("ev02_st3");
    // None of the entries has a need, so the happy button is ready without touching the points.
    Route("ev02_st3").nextScenarios = std::vector<events::NextScenario>{
        Next("ev02_h01", 100, std::nullopt), Next("ev02_n01", 200, std::nullopt), Next("ev02_h02", 100, std::nullopt)};
    Load(paths::kScene);
    Decide(paths::kDecideHappy);
    EXPECT_EQ(StartedScenarios(), std::vector<std::string>{"ev02_h02"});
}

TEST_F(EventEndRouteTest, AStageWithoutAScenarioPostsNothing) {
    Enter("ev02_st3");
    // The second entry has no stage, so it fills neither card and the normal side is left without
    // a scenario id.
    Route("ev02_st3").nextScenarios =
        std::vector<events::NextScenario>{Next("ev02_h01", 100, std::nullopt), Next("ev02_x", std::nullopt, 3)};
    Load(paths::kScene);
    auto* normal = Get<engine::Button>(On(paths::kDecideNormal));
    ASSERT_NE(normal, nullptr);
    EXPECT_FALSE(normal->interactable()) << "an empty scenario id is never posted";
    ::EventEndRoute* screen = engine::GameObject::Find("EventEndRoute")->GetComponent<::EventEndRoute>();
    server->ClearCalls();
    // Called directly because the button cannot be pressed. This checks that the method itself
    // refuses an empty id and does not rely on the button's state.
    screen->DecideNormal();
    Frames(5);
    EXPECT_TRUE(server->CallsTo("event/scenario/start").empty());
    EXPECT_TRUE(InputActive());
    EXPECT_EQ(ActiveName(), paths::kScene);
}

TEST_F(EventEndRouteTest, RefusedStartLeavesTheScreenAsItWas) {
    Open();
    // Only the next start request fails, so the refusal meets the first post of this test.
    server->FailNext(velq::testing::Fault{}, 1, "event/scenario/start");
    TapOn(paths::kDecideNormal);
    ASSERT_TRUE(AnswerDialog(false));
    ASSERT_TRUE(Driver().StepUntilWithin([] { return InputActiveNow(); }, 10));
    Frames(3);
    EXPECT_EQ(ActiveName(), paths::kScene);
    // The story flag must still be off: a refused start may not leave the client believing that an
    // event story is playing.
    EXPECT_FALSE(VMS::isEventStoryPlay);
    EXPECT_TRUE(Shown(paths::kDecideNormal));
}

TEST_F(EventEndRouteTest, NoGemsOpensNoRefill) {
    Open();
    VMS::userStatus->coin = 0;
    // The value 7 is only a marker. Finding it unchanged shows that the tap stopped before
    // preparing a refill, not merely that no window appeared.
    ReplenishManager::limitEventAffection = 7;
    TapOn(paths::kGems);
    Frames();
    EXPECT_FALSE(RefillOpen());
    EXPECT_EQ(ReplenishManager::limitEventAffection, 7);
}

TEST_F(EventEndRouteTest, MiniGameButtonLeavesForTheMiniGames) {
    Open();
    TapOn(paths::kMiniGame);
    ASSERT_TRUE(WaitChange());
    EXPECT_EQ(ActiveName(), "MiniGame");
}

TEST_F(EventEndRouteTest, ListFormShowsEachStageWithItsEndingsClearMarks) {
    Enter("ev02_st3");
    // A reference into the route's own list, so the two entries added here are part of what the
    // scene reads when it loads afterwards. Both have stage 300, which gives the list a third tab
    // with two rows.
    auto& next = *Route("ev02_st3").nextScenarios;
    next.push_back(Next("ev02_x01", 300, 20));
    next.push_back(Next("ev02_x02", 300, std::nullopt));
    Load(kListScene);
    // Stage 100: the happy ending is not cleared yet: its picture, no clear mark.
    auto rows = Rows();
    // The list opens on the first tab, stage 100, where the only entry is the happy ending.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(ClearIconShown(rows[0]));
    EXPECT_EQ(TextAt(paths::kNeedPointText), "必要ポイント\u3000500");
    EXPECT_TRUE(Shown(paths::kNeedPoint));
    KeepFrame("event_end_route_list");

    // Stage 200: the server reports the normal ending as seen.
    TapOn(std::string(paths::kTabs) + "/Tab1");
    // The rows belong to the selected tab and are replaced after a tap, so pointers from the
    // earlier call to Rows must not be used again.
    Frames(2);
    rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(ClearIconShown(rows[0]));

    // Stage 300 has no ending of its own: every row shows the clear mark.
    TapOn(std::string(paths::kTabs) + "/Tab2");
    Frames(2);
    rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(ClearIconShown(rows[0]));
    EXPECT_TRUE(ClearIconShown(rows[1]));
    // The need shown is that of the selected row. Here it is the first, ev02_x01 with 20, and not
    // ev02_x02, which has none.
    EXPECT_EQ(TextAt(paths::kNeedPointText), "必要ポイント\u300020");

    Decide(paths::kDecide);
    // The list form starts the selected row, so the first of two entries sharing a stage is posted
    // here, unlike in the pair form.
    EXPECT_EQ(StartedScenarios(), std::vector<std::string>{"ev02_x01"});
}

TEST_F(EventEndRouteTest, ListFormWithAnEmptyStageHidesTheNeedAndPostsNothing) {
    Enter("ev02_st3");
    // Only stage 200 has an entry, while the list opens on stage 100, so the tab on show has no
    // row.
    Route("ev02_st3").nextScenarios = std::vector<events::NextScenario>{Next("ev02_n01", 200, std::nullopt)};
    Load(kListScene);
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(Shown(paths::kNeedPoint));
    // Without a row there is no scenario to start. The press must end with input on and the scene
    // unchanged.
    Decide(paths::kDecide);
    EXPECT_TRUE(server->CallsTo("event/scenario/start").empty());
    EXPECT_EQ(ActiveName(), kListScene);
}

// The registered scene picks its form from the route: the pair for the
// happy and normal stages, the list once another stage is offered.
TEST_F(EventEndRouteTest, TheRouteDecidesWhichFormOpens) {
    using Type = ::EventEndRoute::Type;
    struct Case {
        const char* name;
        std::vector<events::NextScenario> next;
        Type form;
    };
    // What counts is whether an entry has a stage other than 100 and 200, not how many entries
    // there are: a lone stage 300 gives the list, while two entries at stage 100 stay a pair. An
    // entry without a stage does not ask for the list either.
    const Case cases[] = {
        {"both endings", {Next("h", 100, 500), Next("n", 200, std::nullopt)}, Type::Pair},
        {"the happy ending only", {Next("h", 100, 500)}, Type::Pair},
        {"a third stage", {Next("h", 100, 500), Next("n", 200, 0), Next("x", 300, 20)}, Type::List},
        {"two happy scenarios", {Next("h1", 100, 0), Next("h2", 100, 10)}, Type::Pair},
        {"a scenario without a stage", {Next("h", 100, 0), Next("s", std::nullopt, 0)}, Type::Pair},
        {"a third stage alone", {Next("x", 300, 0)}, Type::List},
    };
    // Entering once is enough, since each pass replaces the route's entries and loads the scene
    // again, and the form is chosen during loading.
    Enter("ev02_st3");
    for (const Case& c : cases) {
        Route("ev02_st3").nextScenarios = c.next;
        Load(paths::kScene);
        auto* screen = Get<::EventEndRoute>("EventEndRoute");
        ASSERT_NE(screen, nullptr) << c.name;
        EXPECT_EQ(screen->type, c.form) << c.name;
        // The list form's decide button exists only in that form. Looking for it checks that the
        // objects built match the reported type.
        EXPECT_EQ(Find(engine::ui::Join(paths::kCanvas, paths::kDecide)) != nullptr, c.form == Type::List) << c.name;
    }
}

}  // namespace
