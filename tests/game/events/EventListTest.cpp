// The event list against the local server: the listed events by tab and
// their texts, the first join with its prologue, the paid join again through
// the refill panel, the refusal for too few gems, and the warning while
// another event is joined.
#include <algorithm>
#include <functional>

#include "engine/core/Log.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "game/core/widgets/MyScroll.h"
#include "game/economy/RefillPanelPaths.h"
#include "game/economy/ReplenishManager.h"
#include "game/events/EventList.h"
#include "game/events/EventListPaths.h"
#include "tests/game/events/EventTestSupport.h"

namespace {

using event_test::ActiveName;
using nlohmann::json;
namespace lp = events::list_paths;
namespace rp = economy::refill_paths;

// Makes the full path of a control in the refill panel from its path below the panel's root.
std::string Panel(const char* path) { return std::string(rp::kRoot) + "/" + path; }

// Adds to the shared event fixture the steps most join tests begin with: open the list, move to a
// row, and wait for the scene a join leads to.
class EventListTest : public event_test::EventRoadTest {
protected:
    // True only when the scene opened and one of the two buttons is up, so a test that asserts it
    // starts from a list with its row already selected.
    bool OpenList() {
        if (!Open(lp::kScene)) return false;
        flow_test::Driver().Step(3);  // the list selects its row a frame after it is built
        return Shown(lp::kJoin) || Shown(lp::kJoining);
    }
    // Moves by pressing the next arrow no times, so the number is a row only when counted from row
    // 0, where the list opens without a banner jump. A failed ASSERT leaves this helper only, and
    // the calling test runs on.
    void SelectRow(int no) {
        for (int i = 0; i < no; ++i) ASSERT_TRUE(Press(lp::kNext));
        flow_test::Driver().Step(2);
    }
    // The route and the ending mark of an earlier event, which a join forgets.
    void StoreOldRoute() {
        engine::PlayerPrefs::SetString("velq_event_route_id", "old_route");
        engine::PlayerPrefs::SetInt("velq_event_end_after_flag", 1);
    }
    // The scene's name alone is not enough: the change must also have finished, or the checks that
    // follow could run in the middle of it.
    bool Waiting(const std::string& scene) {
        return StepUntil([&] { return ActiveName() == scene && !ChangeSceneAsync::isProcessing; }, 30);
    }
};

TEST_F(EventListTest, TheHeldEventsAreListedWithTheSelectedOnesTexts) {
    ASSERT_TRUE(OpenList());
    // The event out of its time is not listed.
    EXPECT_EQ(RowNames(lp::kContent), (std::vector<std::string>{"header", "EventThumnail", "EventThumnail", "footer"}));
    // The header is row 0 of the content, so the first event's card is row 1. 90001 s is 86400 s
    // and 3601 s more, hence 1 day 1 hour.
    EXPECT_EQ(RowCaption(lp::kContent, 1), "Available for 1 day 1 hour");  // 90001 s
    EXPECT_EQ(TextAt(lp::kNeedCoin), "0");  // never played: no price shown
    EXPECT_EQ(TextAt(lp::kProgress), "0%");
    EXPECT_EQ(TextAt(lp::kLimit), "Available for 1 day 1 hour");
    EXPECT_TRUE(Shown(lp::kJoin));
    EXPECT_FALSE(Shown(lp::kJoining));
    EXPECT_FALSE(Shown(lp::kCommingSoon));
    SavePicture("event_list");

    SelectRow(1);
    EXPECT_EQ(TextAt(lp::kNeedCoin), "20");  // played: joining again costs
    EXPECT_EQ(TextAt(lp::kProgress), "CLEAR!");
    // Two days take 172800 s and leave 27200 s, which is 7 full hours.
    EXPECT_EQ(TextAt(lp::kLimit), "Available for 2 days 7 hours");  // 200000 s
}

// A keyboard or pad player steps through every card and back with the strip's arrows, reached by arrows.
struct StepInput {
    const char* what;
    // The order of the four does not matter, since the search below tries each arrow from every
    // control it visits.
    std::vector<std::function<void()>> arrows;
    std::function<void()> press;
};

TEST_F(EventListTest, KeysAndPadReachEveryCardAndBack) {
    auto& d = flow_test::Driver();
    // The key is captured by value because the returned function runs long after this call has
    // ended. The driver is captured by reference and outlives the test's lambdas.
    const auto key = [&d](engine::KeyCode k) { return [&d, k] { d.PressKey(k); }; };
    const auto pad = [&d](const char* b) { return [&d, b] { d.PressButton(b); }; };
    using K = engine::KeyCode;
    const std::vector<StepInput> inputs = {
        {"keys", {key(K::UpArrow), key(K::DownArrow), key(K::LeftArrow), key(K::RightArrow)}, key(K::Return)},
        {"pad", {pad("Dup"), pad("Ddown"), pad("Dleft"), pad("Dright")}, pad("Circle")},
    };
    for (const StepInput& in : inputs) {
        SCOPED_TRACE(in.what);
        ASSERT_TRUE(OpenList());
        // Looked up again for each input, because every pass opens the scene anew and must work on
        // that scene's objects.
        auto* es = engine::EventSystem::current.get();
        auto* scroll = engine::HeadlessDriver::Get<MyScroll>(lp::kView);
        ASSERT_TRUE(es && scroll);
        ASSERT_NE(es->currentSelectedGameObject(), nullptr) << "the screen selects a control when it opens";
        // The arrows lead from the selection to target, as a player would walk.
        const auto reach = [&](const char* path) {
            engine::GameObject* target = Find(path);
            // A breadth-first search over the controls. The list is both the queue of controls
            // still to try and the record of those already met, so a ring of neighbours cannot
            // keep it running for ever.
            std::vector<engine::GameObject*> seen = {es->currentSelectedGameObject()};
            // The loop goes by index because the list grows while it is being walked, which would
            // invalidate iterators. A target that was not found skips the loop and gives false.
            for (size_t i = 0; i < seen.size() && target; ++i)
                for (const auto& arrow : in.arrows) {
                    // The selection is put back before each arrow, so each arrow is tried from the
                    // same control and not from wherever the last one led.
                    es->SetSelectedGameObject(seen[i]);
                    arrow();
                    engine::GameObject* now = es->currentSelectedGameObject();
                    // Returning at once leaves the target selected, and the press that follows
                    // depends on this. A target that was selected from the start must still be
                    // landed on by an arrow.
                    if (now == target) return true;
                    if (now && std::find(seen.begin(), seen.end(), now) == seen.end()) seen.push_back(now);
                }
            return false;
        };
        const int last = static_cast<int>(scroll->GetMax());
        // With a single card both loops below would be skipped and the test would pass without
        // pressing anything.
        ASSERT_GE(last, 1);
        while (scroll->GetNum() < last) {
            const int was = scroll->GetNum();
            ASSERT_TRUE(reach(lp::kNext)) << "from card " << was;
            in.press();
            d.Step(2);
            // Exactly one card for each press. The ASSERT also ends the test when a press moves
            // nothing, where the loop would otherwise go on without end.
            ASSERT_EQ(scroll->GetNum(), was + 1);
        }
        EXPECT_EQ(TextAt(lp::kProgress), "CLEAR!") << "the last card's details";
        // The way back is walked separately, because reaching the next arrow from a card says
        // nothing about reaching the previous one.
        while (scroll->GetNum() > 0) {
            const int was = scroll->GetNum();
            ASSERT_TRUE(reach(lp::kPrev)) << "from card " << was;
            in.press();
            d.Step(2);
            ASSERT_EQ(scroll->GetNum(), was - 1);
        }
        EXPECT_EQ(TextAt(lp::kProgress), "0%");
    }
}

TEST_F(EventListTest, ACharacterTabListsItsOwnEventsAndThoseForAll) {
    // Only the first event is tied to chara01; the second stays open to every character. The ids
    // are nested, [["chara01"]], as groups within a list.
    WithWorld([](json& d) { d["eventGet"]["events"][0]["characterIDs"] = json::array({json::array({"chara01"})}); });
    ASSERT_TRUE(Refresh());
    ASSERT_TRUE(OpenList());
    // Two events and the header and footer make four rows, so a tab with a single event has three.
    EXPECT_EQ(RowNames(lp::kContent).size(), 4u);
    ASSERT_TRUE(Press(std::string(lp::kTabs) + "/Tab2"));  // Kai
    flow_test::Driver().Step(2);
    EXPECT_EQ(RowNames(lp::kContent).size(), 3u);
    EXPECT_EQ(TextAt(lp::kProgress), "CLEAR!");  // only the event for every character
    ASSERT_TRUE(Press(std::string(lp::kTabs) + "/Tab1"));  // Minato
    flow_test::Driver().Step(2);
    EXPECT_EQ(RowNames(lp::kContent).size(), 4u);
}

TEST_F(EventListTest, NoEventShowsTheComingSoonTextAndNoWayToJoin) {
    // The world is changed on the server, so the refresh has to come before the list is opened for
    // the list to be built from it.
    WithWorld([](json& d) { d["eventGet"]["events"] = json::array(); });
    ASSERT_TRUE(Refresh());
    ASSERT_TRUE(OpenList());
    EXPECT_EQ(RowNames(lp::kContent), (std::vector<std::string>{"header", "footer"}));
    EXPECT_TRUE(Shown(lp::kCommingSoon));
    EXPECT_EQ(TextAt(lp::kCommingSoon), "Under construction");
    EXPECT_EQ(TextAt(lp::kNeedCoin), "0");
    EXPECT_EQ(TextAt(lp::kProgress), "0");
    EXPECT_EQ(TextAt(lp::kLimit), "");
    EXPECT_TRUE(Shown(lp::kJoin));
    // The button is shown but takes no press, which is why Press is expected to fail here.
    EXPECT_FALSE(Press(lp::kJoin));
}

TEST_F(EventListTest, AFirstJoinForgetsTheOldRouteAndPlaysThePrologue) {
    StoreOldRoute();
    ASSERT_TRUE(OpenList());
    // Requests made while the list opened are dropped, so the counts below belong to the join
    // alone.
    server->ClearCalls();
    ASSERT_TRUE(Press(lp::kJoin));
    ASSERT_TRUE(Waiting("Main")) << ActiveName();
    const auto start = CallsTo("event/start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].Field("eventID"), "ev_lantern");
    EXPECT_TRUE(CallsTo("event/status").empty());  // no event was joined before
    EXPECT_EQ(CallsTo("user/status").size(), 1u);
    const auto story = CallsTo("event/scenario/start");
    ASSERT_EQ(story.size(), 1u);
    EXPECT_EQ(story[0].Field("eventID"), "ev_lantern");
    EXPECT_EQ(story[0].Field("scenarioID"), "evl_prologue");
    // The keys are removed altogether, not just set to empty values.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("velq_event_route_id"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("velq_event_end_after_flag"));
    EXPECT_TRUE(VELQMainSystem::isEventStoryPlay);
    EXPECT_EQ(ADVManagerStatics::returnScene, "EventRoute");
    // Read from the server's own record, so the join is known to have arrived there and not only
    // in the client's state.
    EXPECT_EQ(ServerProgress()["joinedEventID"], "ev_lantern");
    EXPECT_EQ(VELQMainSystem::userStatus->coin, 50);  // the first join is free
}

TEST_F(EventListTest, JoiningAPlayedEventAgainAsksThroughThePanelAndCostsItsGems) {
    ASSERT_TRUE(OpenList());
    SelectRow(1);
    server->ClearCalls();
    ASSERT_TRUE(Press(lp::kJoin));
    // The press on join only brings up the panel. The request waits for the panel's own decide
    // button.
    ASSERT_TRUE(StepUntil([] { return Shown(Panel(rp::kDecide)); }));
    EXPECT_EQ(economy::ReplenishManager::type, economy::ReplenishManager::Event);
    EXPECT_EQ(TextAt(Panel(rp::kMessage)), "You need 20 gems to join the event.");
    EXPECT_EQ(TextAt(Panel(rp::kMessage2)), "Gems owned: 50");
    // Some frames pass before the check, so that a request sent too early would have time to show
    // up.
    flow_test::Driver().Step(10);
    EXPECT_TRUE(CallsTo("event/start").empty());  // nothing before the player agrees
    ASSERT_TRUE(Press(Panel(rp::kDecide)));
    ASSERT_TRUE(Waiting("Main")) << ActiveName();
    ASSERT_EQ(CallsTo("event/start").size(), 1u);
    EXPECT_EQ(CallsTo("event/start")[0].Field("eventID"), "ev_tide");
    EXPECT_EQ(CallsTo("event/scenario/start")[0].Field("scenarioID"), "evt_prologue");
    // The player held 50 gems and the event costs 20, which leaves 30.
    EXPECT_EQ(VELQMainSystem::userStatus->coin, 30);
}

TEST_F(EventListTest, ClosingThePanelJoinsNothing) {
    ASSERT_TRUE(OpenList());
    SelectRow(1);
    // Cleared after the row is selected, so the empty list below means that neither opening the
    // panel nor closing it sent any request.
    server->ClearCalls();
    ASSERT_TRUE(Press(lp::kJoin));
    ASSERT_TRUE(StepUntil([] { return Shown(Panel(rp::kClose)); }));
    ASSERT_TRUE(Press(Panel(rp::kClose)));
    flow_test::Driver().Step(30);
    EXPECT_TRUE(server->Calls().empty());
    EXPECT_EQ(ActiveName(), lp::kScene);
    EXPECT_TRUE(flow_test::InputActive());
}

TEST_F(EventListTest, TooFewGemsEndTheJoinWithInputBackAndNothingForgotten) {
    // 5 gems are fewer than the 20 the second event asks for. The panel still opens and can be
    // agreed to; the refusal comes with the server's answer.
    WithPlayer([](json& p) { p["status"]["coin"] = 5; });
    ASSERT_TRUE(Refresh());
    StoreOldRoute();
    ASSERT_TRUE(OpenList());
    SelectRow(1);
    server->ClearCalls();
    ASSERT_TRUE(Press(lp::kJoin));
    ASSERT_TRUE(StepUntil([] { return Shown(Panel(rp::kDecide)); }));
    ASSERT_TRUE(Press(Panel(rp::kDecide)));
    // Waits for the request as well as for input, because input alone could already be active
    // before the request goes out.
    ASSERT_TRUE(StepUntil([this] { return !CallsTo("event/start").empty() && flow_test::InputActive(); }));
    flow_test::Driver().Step(30);
    // The refusal is a normal reply with its reason in accept, so no further request follows:
    // neither the player's status nor the prologue is asked for.
    EXPECT_EQ(VELQMainSystem::eventStart->accept, "short coin");
    EXPECT_EQ(ActiveName(), lp::kScene);
    EXPECT_TRUE(CallsTo("event/scenario/start").empty());
    EXPECT_TRUE(CallsTo("user/status").empty());
    // The old route survives, which shows that it is forgotten only once the join has been
    // accepted.
    EXPECT_EQ(engine::PlayerPrefs::GetString("velq_event_route_id", ""), "old_route");
    EXPECT_EQ(ServerProgress().value("joinedEventID", ""), "");
}

TEST_F(EventListTest, AJoinWhileAnotherEventIsJoinedAsksFirst) {
    WithProgress([](json& e) { e["joinedEventID"] = "ev_tide"; });
    ASSERT_TRUE(Refresh());
    ASSERT_TRUE(OpenList());
    EXPECT_TRUE(Shown(lp::kJoin));  // row 0 is the lantern event, not joined
    server->ClearCalls();
    // The dialogs are answered from this list. With false the player declines the change of event.
    answers = {false};
    ASSERT_TRUE(Press(lp::kJoin));
    ASSERT_TRUE(StepUntil([this] { return !seenDialogs.empty() && flow_test::InputActive(); }))
        << seenDialogs.size() << " " << flow_test::InputActive();
    flow_test::Driver().Step(10);
    EXPECT_EQ(seenDialogs.back(), "You are taking part in an event. Changing now may affect your event progress.");
    // The question comes before the first request, so declining it leaves the server untouched.
    EXPECT_TRUE(server->Calls().empty());

    // The script is replaced and its position set back to the start, so the second press meets a
    // dialog answered with yes.
    answers = {true};
    nextAnswer = 0;
    answered = nullptr;
    ASSERT_TRUE(Press(lp::kJoin));
    ASSERT_TRUE(Waiting("Main")) << ActiveName();
    std::vector<std::string> order;
    // Keeps only the event requests and the player's status, in the order they were sent, so
    // unrelated requests cannot disturb the comparison.
    for (const auto& c : server->Calls())
        if (c.path.rfind("event/", 0) == 0 || c.path == "user/status") order.push_back(c.path);
    // The first four entries are copied below, and with fewer the range would run past the end.
    // More may follow them.
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
              (std::vector<std::string>{"event/start", "event/status", "user/status", "event/scenario/start"}));
    EXPECT_EQ(CallsTo("event/status")[0].Field("eventID"), "ev_tide");  // the one joined before
}

TEST_F(EventListTest, TheGoButtonOfTheJoinedEventOpensItsHub) {
    // With this event joined on the server and its route stored on the client, the go button has a
    // hub to open.
    WithProgress([](json& e) { e["joinedEventID"] = "ev_lantern"; });
    ASSERT_TRUE(Refresh());
    engine::PlayerPrefs::SetString("velq_event_route_id", "ev_lantern_chara01");
    ASSERT_TRUE(OpenList());
    EXPECT_FALSE(Shown(lp::kJoin));
    ASSERT_TRUE(Press(lp::kJoining));
    EXPECT_TRUE(Waiting("EventMain")) << ActiveName();
}

TEST_F(EventListTest, AFailedJoinLeavesTheScreenAsItWas) {
    StoreOldRoute();
    ASSERT_TRUE(OpenList());
    // Only one request fails, so sending it again would succeed. The answer false below is what
    // makes the join end here.
    server->FailNext(velq::testing::Fault::Http500(), 1, "event/start");
    answers = {false};  // do not send again
    ASSERT_TRUE(Press(lp::kJoin));
    ASSERT_TRUE(StepUntil([this] { return !seenDialogs.empty() && flow_test::InputActive(); }));
    flow_test::Driver().Step(10);
    EXPECT_EQ(ActiveName(), lp::kScene);
    EXPECT_TRUE(CallsTo("event/scenario/start").empty());
    // As with a refusal, a join that never succeeded must not clear the stored route.
    EXPECT_EQ(engine::PlayerPrefs::GetString("velq_event_route_id", ""), "old_route");
}

}  // namespace

namespace {

// Takes over the list fixture unchanged; the tests only get a suite name of their own.
class EventJoinRecordTest : public EventListTest {};

TEST_F(EventJoinRecordTest, AStartRecordOfAnotherScenarioIsNeverPlayed) {
    // A reply that describes some other scenario than the prologue asked for.
    server->Route("event/scenario/start", [](const velq::testing::Call&, velq::testing::Model&) {
        // The reply is well formed but carries another scenario's id, so only comparing it with
        // the id that was asked for can reveal the mismatch.
        return velq::testing::Reply::Json({{"eventScenarioID", "evl_c01_01"}, {"title", "Elsewhere"}});
    });
    ASSERT_TRUE(OpenList());
    ASSERT_TRUE(Press(lp::kJoin));
    ASSERT_TRUE(StepUntil([this] { return !CallsTo("event/scenario/start").empty() && flow_test::InputActive(); }));
    flow_test::Driver().Step(30);
    EXPECT_EQ(ActiveName(), lp::kScene);
    EXPECT_FALSE(VELQMainSystem::isEventStoryPlay);
    EXPECT_TRUE(engine::Log::Contains("no start record for the prologue evl_prologue"));
}

TEST_F(EventJoinRecordTest, AnEventWithoutAPrologueGoesToTheRouteChoice) {
    WithWorld([](json& d) {
        json& stories = d["eventWorld"]["ev_lantern"]["stories"];
        // The first story of the event is its prologue. Without it the join has nothing to play
        // and goes straight on to the route choice.
        stories.erase(stories.begin());
    });
    ASSERT_TRUE(OpenList());
    server->ClearCalls();
    ASSERT_TRUE(Press(lp::kJoin));
    ASSERT_TRUE(Waiting("EventRoute")) << ActiveName();
    EXPECT_TRUE(CallsTo("event/scenario/start").empty());
    EXPECT_FALSE(VELQMainSystem::isEventStoryPlay);
}

}  // namespace

namespace {

TEST_F(EventListTest, ABannerJumpSelectsItsCharactersTabAndEventOnce) {
    // Both values are set before the list opens, since the jump is carried out while it is being
    // built.
    VELQMainSystem::bannerJumpCharaID = "chara02";
    VELQMainSystem::bannerJumpID = "ev_tide";
    ASSERT_TRUE(OpenList());
    auto* list = engine::GameObject::Find("EventManager")->GetComponent<events::EventManager>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->tabManager->tabNo, 2);  // Kai, with the tab of all characters first
    EXPECT_EQ(TextAt(lp::kProgress), "CLEAR!");  // the tide event's row
    // The jump is used up by the first opening. If the values stayed, a later opening would jump
    // to the same event again.
    EXPECT_FALSE(VELQMainSystem::bannerJumpCharaID.has_value());
    EXPECT_FALSE(VELQMainSystem::bannerJumpID.has_value());
    ASSERT_TRUE(Press(std::string(lp::kTabs) + "/Tab0"));
    flow_test::Driver().Step(3);
    // Changing the tab selects row 0 and not the tide event, so the jump does not act a second
    // time within the same screen either.
    EXPECT_EQ(TextAt(lp::kProgress), "0%");  // row 0 again
}

TEST_F(EventListTest, TheEventHintIsShownTheFirstTimeOnly) {
    // 0 means that the hint has not been shown yet, and showing it stores 1.
    engine::PlayerPrefs::SetInt("velq_tutorial_pop_event", 0);
    ASSERT_TRUE(OpenList());
    ASSERT_TRUE(StepUntil([this] { return !seenDialogs.empty(); }));
    EXPECT_EQ(seenDialogs[0], "Events are time-limited stories. Choose a route to begin.");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_tutorial_pop_event", 0), 1);
    // The condition is never true, so this simply lets time run before the scene is opened again.
    StepUntil([] { return false; }, 0.5);
    ASSERT_TRUE(Open(lp::kScene));
    flow_test::Driver().Step(5);
    StepUntil([] { return false; }, 0.5);
    // Still the one dialog of the first opening, after the second had time to show another.
    EXPECT_EQ(seenDialogs.size(), 1u);
}

}  // namespace
