// The kept header and footer: which scenes show them, the back buttons, the
// stamina gauge, the free-reward balloons and the story highlight.
#include "engine/data/Clock.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/DateTime.h"
#include "game/core/widgets/GaugeTexts.h"
#include "game/ui/HeaderHooterCommonScript.h"
#include "tests/game/ui/HomeTestSupport.h"

namespace {

using home_test::Footer;
using home_test::Header;
using home_test::Shows;
namespace hp = ui_paths::header;
namespace fp = ui_paths::footer;

// The lists as the screens' owners wrote them down.
const std::vector<std::string> kNoHeader = {"Top",
                                            "BirthDayRegist",
                                            "HowToPlay",
                                            "EventEndMission",
                                            "Main",
                                            "EventEndingAfter",
                                            "Loading",
                                            "EventRoute",
                                            "Stopover",
                                            "PrologueEnd",
                                            "LoginBonus",
                                            "DownloadAssets",
                                            "ScriptWorkTitle",
                                            "EventMain",
                                            "EventMission",
                                            "PrivacyPolicy",
                                            "EventData"};
// Each name here also stands in kNoHeader, so a scene without a footer has no header either. The
// reverse does not hold: kNoHeader has 17 names against 11 here.
const std::vector<std::string> kNoFooter = {
    "Top",        "BirthDayRegist", "HowToPlay",       "Main",         "Loading", "Stopover", "PrologueEnd",
    "LoginBonus", "DownloadAssets", "ScriptWorkTitle", "PrivacyPolicy"};
// The six names that are in kNoHeader but not in kNoFooter, 17 less 11. A scene added to just one
// of those lists has to be weighed against this one too.
const std::vector<std::string> kEventScreens = {"EventMain",    "EventRoute",      "EventData",
                                                "EventMission", "EventEndMission", "EventEndingAfter"};
// NewScreen is in neither of the hiding lists on purpose of the rule tested: a scene nobody listed
// shows both bars.
const std::vector<std::string> kWithBoth = {"MyPage", "Gacha", "Story", "ScenarioAlbum", "Menu", "Help", "NewScreen"};

bool Listed(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

class HeaderFooterTest : public home_test::HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // The event screens need no list of their own here, since all six are already among the
        // names in kNoHeader.
        for (const auto* list : {&kNoHeader, &kNoFooter, &kWithBoth})
            for (const auto& name : *list) Blank(name);
        Blank("LanguageSelect");
        // A fixed noon makes the remaining times exact; the reward test counts from it to
        // 13:05:30.
        engine::Clock::SetNow({2025, 6, 1, 12, 0, 0});
    }
    // advReturn is static and outlives the test. Left true, it would hide the bars in whichever
    // test runs next.
    void TearDown() override {
        ADVManagerStatics::advReturn = false;
        HomeTest::TearDown();
    }
    // Sets when the next free reward falls due, written by the game's own store function so that
    // the test does not depend on how the time is laid out.
    static void StoreFreeRecovery(const engine::DateTime& t) {
        StoredDateTime::Store(t, "velq_watch_ads_recovery_date_time_", "");
    }
};

TEST_F(HeaderFooterTest, EachListedSceneHidesItsBarAndEveryOtherSceneShowsBoth) {
    // The lists are simply joined, so a name in both hiding lists is loaded twice with the same
    // expectation each time.
    std::vector<std::string> scenes = kNoHeader;
    scenes.insert(scenes.end(), kNoFooter.begin(), kNoFooter.end());
    scenes.insert(scenes.end(), kWithBoth.begin(), kWithBoth.end());
    for (const auto& scene : scenes) {
        Load(scene);
        // The expectation comes from the lists by name. EventMain, for instance, is in kNoHeader
        // but not in kNoFooter, so its header must be off and its footer on.
        EXPECT_EQ(header->activeSelf(), !Listed(kNoHeader, scene)) << scene;
        EXPECT_EQ(footer->activeSelf(), !Listed(kNoFooter, scene)) << scene;
    }
    // Here the result is written out instead of derived, so the split between the bars stays
    // checked even if one of the long lists is changed.
    for (const auto& scene : kEventScreens) {
        Load(scene);
        EXPECT_FALSE(header->activeSelf()) << scene;
        EXPECT_TRUE(footer->activeSelf()) << scene;
    }
    // MyPage shows both bars, so the no can only come from the second argument.
    EXPECT_FALSE(HeaderHooterCommonScript::CheckHeaderFooter("MyPage", 2));
}

TEST_F(HeaderFooterTest, TheLanguageScreenShowsTheBarsOnlyAfterTheFirstStartAndWithoutAStoryWaiting) {
    struct Case {
        int firstStartup;
        bool advReturn;
        bool shows;
    };
    // The values are set before each load because the bars are decided when the scene loads. Only
    // a start count of 1 with no story waiting shows them; either condition on its own is not
    // enough.
    for (const Case c : {Case{0, false, false}, Case{1, false, true}, Case{1, true, false}}) {
        engine::PlayerPrefs::SetInt("velq_first_startup", c.firstStartup);
        ADVManagerStatics::advReturn = c.advReturn;
        Load("LanguageSelect");
        EXPECT_EQ(header->activeSelf(), c.shows) << c.firstStartup << c.advReturn;
        EXPECT_EQ(footer->activeSelf(), c.shows) << c.firstStartup << c.advReturn;
    }
}

TEST_F(HeaderFooterTest, NoBarShowsBeforeACharacterIsChosenWhileAStoryWaitsOrDuringThePrologue) {
    engine::PlayerPrefs::SetInt("velq_chara_selected", 0);
    Load("MyPage");
    EXPECT_FALSE(header->activeSelf());
    EXPECT_FALSE(footer->activeSelf());
    // Each obstacle is lifted before the next one is raised, so every hidden pair of bars has a
    // single cause.
    engine::PlayerPrefs::SetInt("velq_chara_selected", 1);
    ADVManagerStatics::advReturn = true;
    Load("Gacha");
    EXPECT_FALSE(header->activeSelf());
    EXPECT_FALSE(footer->activeSelf());
    ADVManagerStatics::advReturn = false;
    VELQMainSystem::isPrologue = true;
    Load("MyPage");
    EXPECT_FALSE(header->activeSelf());
    EXPECT_FALSE(footer->activeSelf());
    // With all three obstacles gone the bars return, which shows that the flags had hidden them.
    // It also puts the static flag back for later tests.
    VELQMainSystem::isPrologue = false;
    Load("MyPage");
    EXPECT_TRUE(header->activeSelf());
    EXPECT_TRUE(footer->activeSelf());
}

TEST_F(HeaderFooterTest, AnAddedSceneDecidesByItsOwnName) {
    Load("MyPage");
    // MyPage stays loaded beneath, and by its name both bars would show; the name of the scene
    // just added has to win.
    Load("Main", engine::LoadSceneMode::Additive);
    EXPECT_FALSE(header->activeSelf());
    EXPECT_FALSE(footer->activeSelf());
}

TEST_F(HeaderFooterTest, TheBackButtonsShowOnlyWithAScreenToGoBackTo) {
    ChangeSceneAsync::returnSceneName.clear();
    Load("Gacha");
    EXPECT_FALSE(Shows(Header(hp::kBackButton)));
    ChangeSceneAsync::returnSceneName.push_back("MyPage");
    EXPECT_FALSE(Shows(Header(hp::kBackButton)));  // decided at the next load
    Load("ScenarioAlbum");
    EXPECT_TRUE(Shows(Header(hp::kBackButton)));
}

TEST_F(HeaderFooterTest, TheStaminaGaugeIsDrawnOnChangeAndNeverBeyondFull) {
    auto* manager = header->GetComponent<HeaderManager>();
    auto* gauge = manager->MiniGameGauge_GaugeMaskScript.get();
    ASSERT_NE(gauge, nullptr);
    Load("MyPage");
    // The value drawn is stamina divided by the maximum, capped at 1: 2 of 5 gives 0.4 and 7 of 5
    // stays at 1.0. As 5 and 7 look the same, only prevMiniGameGauge shows that the second change
    // was noticed.
    for (const auto& [stamina, drawn] :
         {std::pair{2, 0.4f}, std::pair{5, 1.0f}, std::pair{7, 1.0f}, std::pair{0, 0.0f}}) {
        // The fields are written directly, without a call to the header, so only its own check
        // during the next frame can bring the gauge up to date.
        VELQMainSystem::miniGameGauge = stamina;
        VELQMainSystem::miniGameGaugeMax = 5;
        flow_test::Driver().Step();
        EXPECT_FLOAT_EQ(gauge->value, drawn) << stamina;
        EXPECT_EQ(manager->prevMiniGameGauge, stamina);
    }
}

TEST_F(HeaderFooterTest, TheStaminaCountShowsTheGaugeOrTheTimeToItsRefill) {
    Load("MyPage");
    auto* count = home_test::Find(home_test::Header(ui_paths::header::kStaminaCount))->GetComponent<engine::Text>();
    ASSERT_NE(count, nullptr);
    for (int stamina : {3, 0}) {
        VELQMainSystem::MiniGameGaugeSet(stamina);
        flow_test::Driver().Step(2);
        // The expected text is built from the count as the game reports it, not from the number
        // put in, so both sides of the comparison start from the same value.
        const int now = VELQMainSystem::MiniGameGaugeGet();
        EXPECT_EQ(count->text, VELQMiniGameGaugeTextUpdate::GetRemainTimeText(
                                   now, VELQMainSystem::miniGameGaugeMax, VELQMainSystem::MiniGameGaugeRecoverMinutes))
            << stamina;
        // The comparison above would also hold if both texts were empty; this rules that out.
        EXPECT_FALSE(count->text.empty());
    }
}

TEST_F(HeaderFooterTest, ARewardToCollectShowsItsBalloonOnEveryScreenWithTheFooter) {
    // Never stored: the clock's default lies in the past.
    for (const char* scene : {"MyPage", "Gacha"}) {
        Load(scene);
        flow_test::Driver().Step();
        EXPECT_TRUE(Shows(Footer(fp::kBalloon))) << scene;
        EXPECT_FALSE(Shows(Footer(fp::kBalloonNextTime))) << scene;
    }
}

TEST_F(HeaderFooterTest, TheWaitForTheNextRewardShowsHoursAndMinutesOnTheHomeScreenOnly) {
    // From noon this is 1 hour, 5 minutes and 30 seconds. The text shows 01:05, so the seconds are
    // dropped and not rounded up.
    StoreFreeRecovery({2025, 6, 1, 13, 5, 30});
    Load("MyPage");
    flow_test::Driver().Step();
    EXPECT_FALSE(Shows(Footer(fp::kBalloon)));
    ASSERT_TRUE(Shows(Footer(fp::kBalloonNextTime)));
    EXPECT_EQ(engine::HeadlessDriver::Get<engine::Text>(Footer(fp::kBalloonNextTimeText))->text, "Next video in 01:05");
    // The same wait is still running here, so the missing balloon is due to the scene and not to
    // the time.
    Load("Gacha");
    flow_test::Driver().Step();
    EXPECT_FALSE(Shows(Footer(fp::kBalloon)));
    EXPECT_FALSE(Shows(Footer(fp::kBalloonNextTime)));
}

TEST_F(HeaderFooterTest, TheStoryHighlightFollowsTicketsAndGemsOnTheHomeScreen) {
    // The test keeps its own pointer to the status it hands to the game, so that the loop can
    // change the gems in place.
    auto status = std::make_shared<VELQMainSystem::UserStatus>();
    VELQMainSystem::userStatus = status;
    Load("MyPage");
    // before is the state forced on the highlight and after the one expected a frame later. A
    // ticket or a gem lights it and zero of both puts it out; with the gems unknown and no ticket
    // it keeps whatever state it had, which is why that case appears with both starting states.
    struct Case {
        int tickets;
        std::optional<int> gems;
        bool before, after;
    };
    for (const Case c : {Case{0, 0, true, false}, Case{1, 0, false, true}, Case{0, 1, false, true},
                         Case{0, std::nullopt, true, true}, Case{0, std::nullopt, false, false}}) {
        VELQMainSystem::storyGauge = c.tickets;
        status->coin = c.gems;
        home_test::Find(Footer(fp::kStoryEffect))->SetActive(c.before);
        flow_test::Driver().Step();
        EXPECT_EQ(Shows(Footer(fp::kStoryEffect)), c.after) << c.tickets << " " << c.gems.value_or(-1) << c.before;
    }
    // Three tickets would light the highlight on the home screen, so its absence here comes from
    // the scene alone.
    VELQMainSystem::storyGauge = 3;
    Load("Gacha");
    flow_test::Driver().Step();
    // Asks the object's own flag, so a hidden parent could not make this pass.
    EXPECT_FALSE(home_test::Find(Footer(fp::kStoryEffect))->activeSelf());
}

// The event button against the server: its pop-up while an event is joined,
// else the event list, each with the screen left on the back stack.
class EventButtonTest : public HeaderFooterTest {
protected:
    void SetUp() override {
        HeaderFooterTest::SetUp();
        Blank("Gacha");
        Load("Gacha");
        // Emptied after the load, so that the exact comparisons with {"Gacha"} see only what the
        // event button itself pushed.
        ChangeSceneAsync::returnSceneName.clear();
    }
    // Gives the player a single event. The tests use status 1 for an event that is joined and 2
    // for one that is not.
    void Events(int status) {
        WithPlayer([status](nlohmann::json& p) {
            p["eventGet"] = {{"events", {{{"eventID", "ev01"}, {"title", "Spring"}, {"status", status}}}}};
        });
    }
    // Taps and then waits until no scene change is running and input is back, so the caller sees
    // the finished result. False means that this did not happen in time.
    bool Press(const char* path) {
        flow_test::Driver().Tap(Footer(path));
        return StepUntil([] { return !ChangeSceneAsync::isProcessing && flow_test::InputActive(); }, 20);
    }
};

TEST_F(EventButtonTest, AJoinedEventOpensItsPopUpAndItsButtonTheEventScreen) {
    Events(1);
    ASSERT_TRUE(Press(fp::kEventButton));
    // One press makes one request; a second would mean that the tap was handled twice.
    EXPECT_EQ(server->CallsTo("event/get").size(), 1u);
    EXPECT_EQ(flow_test::ActiveName(), "Gacha");
    ASSERT_TRUE(Shows(Footer(fp::kEventTapPOP)));
    ASSERT_TRUE(Press(fp::kEventTapGo));
    EXPECT_NE(flow_test::ActiveName(), "Gacha");  // the event screen, or its route choice first
    // The stack holds one entry although two buttons were pressed: opening the pop-up leaves no
    // scene, so only the second press records one.
    EXPECT_EQ(ChangeSceneAsync::returnSceneName, flow_test::Paths{"Gacha"});
}

TEST_F(EventButtonTest, WithoutAJoinedEventTheButtonOpensTheEventList) {
    Events(2);
    ASSERT_TRUE(Press(fp::kEventButton));
    EXPECT_EQ(flow_test::ActiveName(), "Event");
    EXPECT_FALSE(Shows(Footer(fp::kEventTapPOP)));
    EXPECT_EQ(ChangeSceneAsync::returnSceneName, flow_test::Paths{"Gacha"});
}

TEST_F(EventButtonTest, AFailedCallLeavesTheScreenAsItWasWithInputBack) {
    Events(1);
    // The fault covers a run of calls, not just one, so that sending again does not succeed before
    // the question appears.
    server->FailNext(velq::testing::Fault::Http500(), 20, "event/get");
    answers = {false};  // the question to send again: no
    ASSERT_TRUE(Press(fp::kEventButton));
    EXPECT_FALSE(seenDialogs.empty());
    EXPECT_EQ(flow_test::ActiveName(), "Gacha");
    EXPECT_FALSE(Shows(Footer(fp::kEventTapPOP)));
    EXPECT_TRUE(flow_test::InputActive());
}

}  // namespace
