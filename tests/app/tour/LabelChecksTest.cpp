// The label check on its own: which texts the table holds for a language,
// and which drawn texts of a screen it reports.
#include <gtest/gtest.h>

#include "engine/app/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/core/SystemTextManager.h"
#include "tests/app/tour/LabelChecks.h"

namespace {

class LabelChecksTest : public ::testing::Test {
protected:
    // Tables copy the system texts when they are built, so these are loaded before each test body
    // runs.
    void SetUp() override {
        engine::World::Reset();
        ASSERT_TRUE(SystemTextManager::InitSystemText());
    }
    void TearDown() override { engine::World::Reset(); }
};

// One text and whether a table for the suffix should hold it.
struct HoldCase {
    const char* suffix;
    const char* text;
    bool held;
};

// Inherits the fixture's SetUp, so the system texts are loaded anew for each case.
class TextTableTest : public LabelChecksTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(TextTableTest, HoldsTheLanguagesTextsDataAndTextsWithoutLetters) {
    // The data texts are in two scripts on purpose: data is held whatever the table's language. It
    // is matched whole, which is why "Aoba" alone is refused.
    const tour::TextTable table(GetParam().suffix, {"Aoba Minato", "さびた鉄のかぎ。"});
    EXPECT_EQ(table.Holds(GetParam().text), GetParam().held) << GetParam().suffix << " \"" << GetParam().text << "\"";
}

// The two-line cases show that every line counts: "Menu" is held in English both times, but
// "Einstellungen" is not, so that pair fails. The megabyte case passes in Korean because, once its
// units are removed, "8% 0.85 / 9.96" has no letter.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextTableTest,
    ::testing::Values(HoldCase{"_en", "Menu", true}, HoldCase{"_ko", "메뉴", true}, HoldCase{"_ja", "メニュー", true},
                      // another language's caption is the fault the check is for
                      HoldCase{"_ko", "Menu", false}, HoldCase{"_ja", "Story", false},
                      HoldCase{"_en", "メニュー", false}, HoldCase{"_ko", "YES", false}, HoldCase{"_ko", "예", true},
                      // placeholders filled, word choices made, lines put together
                      HoldCase{"_en", "Character 3", true}, HoldCase{"_ko", "Character 3", false},
                      HoldCase{"_en", "Use 1 gem to refill?", true}, HoldCase{"_en", "Menu\nSettings", true},
                      HoldCase{"_en", "Menu\nEinstellungen", false},
                      // numbers, units and data
                      HoldCase{"_ko", "50", true}, HoldCase{"_ko", "8% 0.85 MB / 9.96 MB", true},
                      HoldCase{"_ko", "Aoba Minato", true}, HoldCase{"_en", "さびた鉄のかぎ。", true},
                      HoldCase{"_en", "Aoba", false}));

// Each object tests one way through the check: a Korean caption, an English one, a number without
// letters, an inactive object and an empty text.
TEST_F(LabelChecksTest, ReportsEveryDrawnTextOutsideTheTableAndNothingHidden) {
    engine::GameObject* screen = engine::GameObject::Create("Screen");
    auto text = [&](const char* name, const char* shown) {
        engine::GameObject* go = engine::UiBuild::Rect(screen, name, {0, 0}, {200, 60});
        go->AddComponent<engine::Text>()->text = shown;
        return go;
    };
    text("Title", "메뉴");
    text("Back", "Back");
    text("Count", "12");
    // Switched off after its text is set, so it is passed over before the table is asked.
    text("Hidden", "Close")->SetActive(false);
    text("Empty", "");
    const tour::TextTable table("_ko", {});
    // Comparing the whole list proves both sides at once: "Back" is reported with its path from
    // the root, and none of the other four is.
    EXPECT_EQ(tour::LabelsOutsideTable(screen, table), (std::vector<std::string>{"Screen/Back: \"Back\""}));
}

}  // namespace
