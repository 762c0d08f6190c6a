// The hub's NEXT decisions: the kind of next step, the gate of a started
// scenario and the mission marker.
#include <gtest/gtest.h>

#include "game/events/NextScenario.h"

namespace {

using events::NextKind;
using events::NextScenario;

// The id is the same for each entry because the tests look only at the number of entries and at
// their mission points.
NextScenario Next(std::optional<int> mission1, std::optional<int> mission2) {
    NextScenario n;
    n.eventScenarioID = "s";
    n.route1RequiredMissionPoint = mission1;
    n.route2RequiredMissionPoint = mission2;
    return n;
}

// The kind follows from the count alone: 0 entries or no list is the common first step, 1 is a
// single step, 2 is the ending branch.
TEST(NextScenarioTest, KindByListSize) {
    std::vector<NextScenario> list;
    EXPECT_EQ(events::KindOf(nullptr), NextKind::CommonFirst);
    EXPECT_EQ(events::KindOf(&list), NextKind::CommonFirst);  // empty counts as none
    list.push_back(Next(0, 0));
    EXPECT_EQ(events::KindOf(&list), NextKind::Single);
    list.push_back(Next(0, 0));
    EXPECT_EQ(events::KindOf(&list), NextKind::EndingBranch);
}

// Only a requirement of exactly 0 lets the player pass. A missing value blocks just as a positive
// one does, so an incomplete answer never leads to the story scene here.
TEST(NextScenarioTest, GateByRequiredPoints) {
    struct Case {
        std::optional<int> mission, story;
        const char* scene;
    };
    const Case cases[] = {{std::nullopt, 0, "EventMission"},
                          {5, 0, "EventMission"},
                          {0, std::nullopt, "EventAffection"},
                          {0, 3, "EventAffection"},
                          {0, 0, "Main"}};
    for (const Case& c : cases) {
        VELQMainSystem::EventScenarioStart s;
        s.route1RequiredMissionPoint = c.mission;
        s.route1RequiredStoryPoint = c.story;
        EXPECT_EQ(events::GateScene(s), c.scene);
    }
}

// The result has three states: false without a list, no value for an empty list, otherwise whether
// some entry has a missing or positive requirement. In the second pair a single missing route 2
// value is enough.
TEST(NextScenarioTest, MissionMarker) {
    EXPECT_EQ(events::MissionMarkerShown(nullptr), false);
    std::vector<NextScenario> list;
    EXPECT_EQ(events::MissionMarkerShown(&list), std::nullopt);
    list = {Next(0, 0), Next(0, 0)};
    EXPECT_EQ(events::MissionMarkerShown(&list), false);
    list = {Next(0, 0), Next(0, std::nullopt)};
    EXPECT_EQ(events::MissionMarkerShown(&list), true);
    list = {Next(2, 0)};
    EXPECT_EQ(events::MissionMarkerShown(&list), true);
}

}  // namespace
