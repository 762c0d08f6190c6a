// The ending-after screen of route ev02_st3: the rows each ending result
// brings (presents by id or by item, read stories with their icons), which
// of the present box and album buttons it offers, the cleared-stage line,
// the ending-after mark, and the album jump.
#include "engine/gfx/Texture.h"
#include "game/album/StoryAlbum.h"
#include "game/assets/SpriteAtlasManager.h"
#include "game/core/Config.h"
#include "game/events/EventEndingAfterPaths.h"
#include "game/events/EventRewardItemScript.h"
#include "tests/game/events/end/EventEndTestSupport.h"

namespace {

namespace paths = events::endingafter_paths;
using Result = VMS::EventScenarioEnd;

// The name is the part that counts: Rows() reports each icon by its sprite name, so a test tells
// pictures apart by name and the fill colour only matters in the kept frames.
engine::SpritePtr Picture(const std::string& name, engine::Color fill) {
    auto sprite = engine::Sprite::Create(std::make_shared<engine::Texture>(64, 64, fill));
    sprite->name = name;
    return sprite;
}

// Each test describes an ending result, hands it to Open(), and then reads the built screen back
// through Rows(), ChildNames() and the shared Shown() and TextAt(). The result is placed in VMS by
// hand, so a case can take a shape that the server data does not contain.
class EventEndingAfterTest : public EventEndTest {
protected:
    void SetUp() override {
        EventEndTest::SetUp();
        canvas = paths::kCanvas;
        auto atlas = std::make_shared<engine::SpriteAtlas>("UISpriteAtlas");
        // These are the icon names the tests expect to find in the rows. A test that expects a new
        // picture needs its name added here.
        for (const char* name : {"p_clear", "p_still", "p_voice", "p32_character_icon_3", "ev02_read_b"})
            atlas->Add(Picture(name, {0.9f, 0.6f, 0.3f, 1}));
        SpriteAtlasManager::spriteAtlas = atlas;
    }
    void TearDown() override {
        // The atlas pointer is static and would outlive the test, so it is dropped here before the
        // shared teardown runs.
        SpriteAtlasManager::spriteAtlas = nullptr;
        EventEndTest::TearDown();
    }

    // Fetches the hub's records first, then sets the ending result, then loads the scene, because
    // the screen fills its rows from both while it loads. The parameter hides the fixture's own
    // result flag, which Fetch() reads; Enter() still uses that flag.
    void Open(Result result) {
        Enter("ev02_st3");
        // Filled in here so that the tests can leave the story out and still match the route given
        // to Enter().
        result.eventStoryID = "ev02_st3";
        VMS::eventScenarioEnd = std::make_shared<Result>(std::move(result));
        Load(paths::kScene);
    }

    struct Row {
        std::string title, description, icon;
    };
    // Reads the rows in the order of the content's children. Children without an
    // EventRewardItemScript are skipped, which is how the header and footer drop out, so rows[0]
    // is the first reward. A row without a sprite gives an empty icon name, and a missing content
    // object gives no rows.
    static std::vector<Row> Rows() {
        std::vector<Row> rows;
        engine::GameObject* content = Find(engine::ui::Join(paths::kCanvas, paths::kContent));
        if (!content) return rows;
        for (int i = 0; i < content->transform()->childCount(); ++i) {
            auto* item = content->transform()->GetChild(i)->gameObject()->GetComponent<EventRewardItemScript>();
            if (!item) continue;
            const auto& sprite = item->itemIcon->sprite;
            rows.push_back({item->titleText->text, item->DescriptionText->text, sprite ? sprite->name : ""});
        }
        return rows;
    }
    // Unlike Rows(), this keeps the header and footer, so a test can check that the rows were put
    // between them.
    static std::vector<std::string> ChildNames() {
        std::vector<std::string> names;
        engine::GameObject* content = Find(engine::ui::Join(paths::kCanvas, paths::kContent));
        for (int i = 0; content && i < content->transform()->childCount(); ++i)
            names.push_back(content->transform()->GetChild(i)->gameObject()->name);
        return names;
    }
    // Stricter than Shown(): the button must also be interactable, since a visible but disabled
    // button offers nothing.
    bool PresentBoxOn() const {
        auto* b = Get<engine::Button>(On(paths::kPresentBox));
        return b && b->interactable() && b->gameObject()->activeInHierarchy();
    }
};

// Only the thumbnail is filled in. The row's title is expected from the route's character and its
// description from the album line, so neither depends on this record.
VMS::EventScenarioEndClearReadScenario Read(const std::string& thumbnail) {
    VMS::EventScenarioEndClearReadScenario r;
    r.thumbnail = thumbnail;
    return r;
}

// Looks the sentence up the same way for the current language, so the expectation follows the
// system text and not a copy of it.
std::string AlbumLine() {
    const auto& entry = SystemTextManager::systemTextJson.etc.youVanReadTheEventStoryAtAnyTimeFromTheAlbum;
    return SystemTextManager::GetSystemTextAutoLanguageSelect(entry);
}

// One clear present, one special present and two read stories give 1 + 1 + 2 = 4 rows, in that
// order.
TEST_F(EventEndingAfterTest, PresentAndReadStoriesFillTheRowsAndOfferThePresentBox) {
    Result r;
    r.clearPresentID = "ev02_clear_01";
    r.specialPresentIDs.push_back({.presentID = 12});
    // The first thumbnail has two parts split by a semicolon and should show the second,
    // ev02_read_b. The other has one part and should fall back to the character icon.
    r.clearReadScenarios = {Read("ev02_read_a;ev02_read_b"), Read("ev02_read_c")};
    Open(r);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].title, "Route clear set");
    EXPECT_EQ(rows[0].description, "Gems x10");
    EXPECT_EQ(rows[0].icon, "p_clear");
    EXPECT_EQ(rows[1].title, "Special still") << "the special id 12 is looked up as \"12\"";
    EXPECT_EQ(rows[1].icon, "p_still");
    // Read stories: the route character's name, the second thumbnail part or the character icon.
    EXPECT_EQ(rows[2].title.rfind("Yuu", 0), 0u) << rows[2].title;
    EXPECT_EQ(rows[2].description, AlbumLine());
    EXPECT_EQ(rows[2].icon, "ev02_read_b");
    EXPECT_EQ(rows[3].icon, "p32_character_icon_3");
    EXPECT_EQ(ChildNames().front(), "header");
    EXPECT_EQ(ChildNames().back(), "footer");
    EXPECT_TRUE(Shown(paths::kItemSpace));
    EXPECT_TRUE(PresentBoxOn());
    EXPECT_FALSE(Shown(paths::kScenarioCheck)) << "the album button stays as the scene has it";
    EXPECT_EQ(TextAt(paths::kClearText), "Final chapter をクリアしました");
    EXPECT_EQ(TextAt(paths::kClearText2), "");
    // The default of 0 makes the check fail when the screen has not written the flag.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_event_end_after_flag", 0), 1);
    KeepFrame("event_ending_after");
}

// Without any present the offer turns round: the album button shows and the present box is hidden.
TEST_F(EventEndingAfterTest, ReadStoriesAloneOfferTheAlbum) {
    Result r;
    r.clearReadScenarios = {Read("ev02_read_c")};
    Open(r);
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_TRUE(Shown(paths::kScenarioCheck));
    EXPECT_FALSE(Shown(paths::kPresentBox));
    EXPECT_EQ(TextAt(paths::kClearText), "Final chapter をクリアしました");

    TapOn(paths::kScenarioCheck);
    ASSERT_TRUE(WaitChange());
    EXPECT_EQ(ActiveName(), "ScenarioAlbum");
    EXPECT_EQ(ScenarioAlbunManager::retTab1No, 2);
    EXPECT_EQ(ScenarioAlbunManager::retTab2No, 2) << "character 3's tab";
}

// With nothing brought, the cleared-stage sentence moves from the first text to the second and the
// first stays empty.
TEST_F(EventEndingAfterTest, AnEndingThatBroughtNothingWritesTheOtherLine) {
    Open(Result{});
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(ChildNames(), (std::vector<std::string>{"header", "footer"}));
    EXPECT_FALSE(Shown(paths::kItemSpace));
    EXPECT_EQ(TextAt(paths::kClearText), "");
    EXPECT_EQ(TextAt(paths::kClearText2), "Final chapter をクリアしました");
    KeepFrame("event_ending_after_nothing");
}

// The clear line in the player's language; Japanese reads it as the ending's own line (above).
TEST_F(EventEndingAfterTest, TheClearLineIsInThePlayersLanguage) {
    // The language is set before each Open() because the line is written while the scene loads; a
    // change afterwards needs another load to be seen.
    Config::languageType = Config::English;
    Open(Result{});
    EXPECT_EQ(TextAt(paths::kClearText2), "Cleared: Final chapter");
    Config::languageType = Config::Korean;
    Open(Result{});
    EXPECT_EQ(TextAt(paths::kClearText2), "Final chapter 클리어!");
    // The shared SetUp() chooses Japanese again for the next test.
    Config::languageType = Config::English;
}

TEST_F(EventEndingAfterTest, PresentsAreFoundByIdThenByItemAndUnknownOnesKeepTheTemplate) {
    Result r;
    r.clearPresentID = "ev02_voice";  // an item of present 77
    r.specialPresentIDs.push_back({.presentID = 404});
    // A special present with no id at all must still give a row, as the unknown id 404 does, so
    // three entries make three rows.
    r.specialPresentIDs.push_back({});
    Open(r);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].title, "Ending voice");
    EXPECT_EQ(rows[0].icon, "p_voice");
    EXPECT_EQ(rows[1].title, "");
    EXPECT_EQ(rows[1].icon, "");
    EXPECT_EQ(rows[2].title, "");
    EXPECT_TRUE(PresentBoxOn());
}

// The id matches a present directly, but that one has no picture, so the search goes on to the
// present that holds the item and the row takes its title and description from there.
TEST_F(EventEndingAfterTest, APresentWithoutPictureIsTakenFromThePresentHoldingIt) {
    Result r;
    r.clearPresentID = "ev02_bonus";  // present "ev02_bonus" has no picture; present 78 holds the item
    Open(r);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].title, "Bonus pack");
    EXPECT_EQ(rows[0].description, "Hearts x5");
    // A clear present alone counts as something brought.
    EXPECT_EQ(TextAt(paths::kClearText), "Final chapter をクリアしました");
    EXPECT_EQ(TextAt(paths::kClearText2), "");
    EXPECT_TRUE(PresentBoxOn());
}

TEST_F(EventEndingAfterTest, ARouteCharacterOutsideTheListGetsNoNameAndNoIcon) {
    Enter("ev02_st3");
    // Open() cannot be used here: it would fetch the status again just before the load, and this
    // change has to come between the two.
    Route("ev02_st3").characterIDs = {"chara_99"};
    Result r;
    r.eventStoryID = "ev02_st3";
    r.clearReadScenarios = {Read("ev02_read_c")};
    VMS::eventScenarioEnd = std::make_shared<Result>(r);
    Load(paths::kScene);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].icon, "");
    // rfind with position 0 is a starts-with test, so npos means the title does not begin with the
    // name.
    EXPECT_EQ(rows[0].title.rfind("Yuu", 0), std::string::npos);
}

}  // namespace
