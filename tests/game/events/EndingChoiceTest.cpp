// The ending choice: the scenario each decide button starts (never an empty
// id for a row out of range), the required-point label and the point gate.
#include <gtest/gtest.h>

#include "game/core/Config.h"
#include "game/events/EndingChoice.h"

namespace {

using events::EventEndRoute;
using events::NextScenario;

NextScenario Next(const std::string& id, std::optional<int> stage) {
    NextScenario n;
    n.eventScenarioID = id;
    n.stage = stage;
    return n;
}

TEST(EndingChoiceTest, ModesKeepTheirValues) {
    EXPECT_EQ(static_cast<int>(EventEndRoute::Type::List), 0);
    EXPECT_EQ(static_cast<int>(EventEndRoute::Type::Pair), 1);
}

TEST(EndingChoiceTest, DecideTakesTheLastScenarioOfTheStage) {
    const std::vector<NextScenario> next = {Next("h1", 100), Next("n1", 200), Next("h2", 100), Next("x", std::nullopt)};
    EXPECT_EQ(EventEndRoute::StageScenarioID(next, 100), "h2");
    EXPECT_EQ(EventEndRoute::StageScenarioID(next, 200), "n1");
    EXPECT_EQ(EventEndRoute::StageScenarioID(next, 300), "");
    EXPECT_EQ(EventEndRoute::RowScenarioID(next, 1), "n1");
    EXPECT_EQ(EventEndRoute::RowScenarioID(next, 4), "");
    EXPECT_EQ(EventEndRoute::RowScenarioID({}, 0), "");
}

// The label reads as written in Japanese and in the player's language elsewhere.
TEST(EndingChoiceTest, RequiredPointLabel) {
    const struct {
        int language;
        const char *thirty, *none;
    } cases[] = {{Config::Japanese, "必要ポイント\u300030", "必要ポイント\u3000"},
                 {Config::English, "Points needed: 30", "Points needed: "},
                 {Config::Korean, "필요 포인트 30", "필요 포인트 "}};
    for (const auto& c : cases) {
        Config::SetLanguageType(c.language);
        EXPECT_EQ(EventEndRoute::NeedPointText(30), c.thirty);
        EXPECT_EQ(EventEndRoute::NeedPointText(std::nullopt), c.none);
    }
    Config::SetLanguageType(Config::English);
}

TEST(EndingChoiceTest, GateOpensAtTheRequiredPoint) {
    EXPECT_FALSE(EventEndRoute::CanStart(30, 29));
    EXPECT_TRUE(EventEndRoute::CanStart(30, 30));
    EXPECT_TRUE(EventEndRoute::CanStart(std::nullopt, 0));
}

}  // namespace
