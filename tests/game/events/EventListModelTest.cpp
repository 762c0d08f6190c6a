// The event list: which events a tab lists, the time caption, the selected
// event's texts and the buttons offered.
#include <gtest/gtest.h>

#include <memory>

#include "game/core/Config.h"
#include "game/core/SystemTextManager.h"
#include "game/events/EventListModel.h"

namespace {

using events::VELQEvent;
using VMS = VELQMainSystem;

// Builds an event that is in time unless told otherwise. The characters are a list of lists, so
// one event can name several groups, as {{"c2"}, {"c1"}} does below.
VELQEvent Event(const std::string& id, std::vector<std::vector<std::string>> charas, bool inTime = true) {
    VELQEvent e;
    e.eventID = id;
    e.characterIDs = std::move(charas);
    e.inTime = inTime;
    return e;
}

std::vector<std::string> Ids(const std::vector<VELQEvent>& list) {
    std::vector<std::string> out;
    for (const auto& e : list) out.push_back(e.eventID);
    return out;
}

// The model functions read the character list and the event status from statics of VELQMainSystem,
// so the fixture fills them before each test and drops them afterwards.
class EventListModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SystemTextManager::InitSystemText());
        // The captions are compared as English text, so the language has to be fixed first.
        Config::SetLanguageType(Config::English);
        VMS::characterGet = std::make_shared<VMS::CharacterGet>();
        for (const char* id : {"c0", "c1", "c2"}) {
            VMS::characterGet->characters.emplace_back();
            VMS::characterGet->characters.back().characterID = id;
        }
    }
    // Both pointers are static and outlive the fixture, so a status set by one test would
    // otherwise still give its rest time in the next.
    void TearDown() override {
        VMS::characterGet.reset();
        VMS::eventStatus.reset();
    }
};

TEST_F(EventListModelTest, TabsListInTimeEventsOfTheirCharacter) {
    // One event for each rule: "off" is out of time and "none" names no character, so neither
    // appears under a tab, not even tab 0. "c" names c1 in its second group and is still found
    // there.
    const std::vector<VELQEvent> all = {Event("a", {{"c1"}}),          Event("b", {{"all"}}),
                                        Event("off", {{"c1"}}, false), Event("none", {}),
                                        Event("c", {{"c2"}, {"c1"}}),  Event("d", {{"c2"}})};
    EXPECT_EQ(Ids(events::ListedEvents(all, 0)), (std::vector<std::string>{"a", "b", "c", "d"}));
    // The tab number picks the entry of the same index in the character list: tab 1 is c1 and tab
    // 2 is c2.
    EXPECT_EQ(Ids(events::ListedEvents(all, 1)), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Ids(events::ListedEvents(all, 2)), (std::vector<std::string>{"b", "c", "d"}));
    // A tab past the character list keeps only the events of every character.
    EXPECT_EQ(Ids(events::ListedEvents(all, 9)), (std::vector<std::string>{"b"}));
}

TEST_F(EventListModelTest, JumpSelectsTheLastMatchOrRowZero) {
    // The id "b" stands twice so that the last match, row 2, can be told from the first, row 1.
    const std::vector<VELQEvent> listed = {Event("a", {{"all"}}), Event("b", {{"all"}}), Event("b", {{"all"}})};
    EXPECT_EQ(events::JumpRow(listed, "b"), 2);
    EXPECT_EQ(events::JumpRow(listed, "zz"), 0);
    EXPECT_EQ(events::JumpRow(listed, ""), 0);
}

TEST_F(EventListModelTest, CaptionUsesTheJoinWindowOrTheRestTime) {
    VELQEvent open = Event("a", {{"all"}});
    open.status = 0;
    // 90001 s is one day of 86400 s and 3601 s more, which gives 1 hour. The odd second is
    // dropped.
    open.limitTime = 25 * 3600 + 1;
    EXPECT_EQ(events::TimeCaption(open), "Available for 1 day 1 hour");
    VELQEvent joined = open;
    joined.status = 1;
    // A joined event takes its time from the event status and not from limitTime. With no status
    // yet, the caption counts from zero.
    EXPECT_EQ(events::TimeCaption(joined), "0 days 0 hours left");
    VMS::eventStatus = std::make_shared<VMS::EventStatus>();
    // 190859 s makes 2 days and 5 hours, and the last 59 s are dropped.
    VMS::eventStatus->restTime = 2 * 86400 + 5 * 3600 + 59;
    EXPECT_EQ(events::TimeCaption(joined), "2 days 5 hours left");
}

TEST_F(EventListModelTest, ScoreTexts) {
    VELQEvent e = Event("a", {{"all"}});
    e.status = 0;
    e.limitTime = 3600;
    e.needCoin = 50;
    e.progress = 99;
    auto t = events::ScoreFor({e}, 0);
    EXPECT_EQ(t.needCoin, "0");  // not played: joining is free
    EXPECT_EQ(t.progress, "99%");
    EXPECT_EQ(t.limit, "Available for 0 days 1 hour");
    e.played = true;
    e.progress = 100;
    t = events::ScoreFor({e}, 0);
    EXPECT_EQ(t.needCoin, "50");
    EXPECT_EQ(t.progress, "CLEAR!");
    // Row 0 does not exist in an empty list, so the texts fall back to fixed values, with a plain
    // "0" instead of "0%".
    t = events::ScoreFor({}, 0);
    EXPECT_EQ(t.needCoin, "0");
    EXPECT_EQ(t.progress, "0");
    EXPECT_EQ(t.limit, "");
}

TEST_F(EventListModelTest, ButtonsOfferJoinOrJoining) {
    // With no row selected the join button stays visible but cannot be pressed.
    const auto empty = events::ButtonsFor({}, -1);
    EXPECT_TRUE(empty.joinShown);
    EXPECT_FALSE(empty.joinInteractable);
    EXPECT_FALSE(empty.joiningShown);
    VELQEvent e = Event("a", {{"all"}});
    e.status = 1;
    const auto joined = events::ButtonsFor({e}, 0);
    EXPECT_FALSE(joined.joinShown);
    EXPECT_TRUE(joined.joiningShown);
    e.status = 0;
    const auto open = events::ButtonsFor({e}, 0);
    EXPECT_TRUE(open.joinShown);
    EXPECT_TRUE(open.joinInteractable);
    EXPECT_FALSE(open.joiningShown);
}

}  // namespace
