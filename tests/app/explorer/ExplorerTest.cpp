// The explorer: the program with its real bindings against the local
// server's demo world and content pack, from a fresh start. On every place
// it reaches it presses every control a player can tap, then Return, then
// Escape; every scene the program registers for players must be reached,
// and no screen may be a stand-in. Each run saves a picture of each place
// and a record of its presses into <build>/explorer/<run>/.
#include <algorithm>
#include <fstream>

#include "app/ProgramScenes.h"
#include "engine/app/World.h"
#include "engine/core/Files.h"
#include "game/album/SelectCharacterPaths.h"
#include "game/album/StoryHubPaths.h"
#include "game/flow/TitlePadPaths.h"
#include "game/ui/HeaderFooterPaths.h"
#include "game/ui/MyPagePaths.h"
#include "tests/app/explorer/Explorer.h"
#include "tests/app/explorer/ExplorerReport.h"
#include "tests/app/tour/DemoWorldStart.h"
#include "tests/game/flow/FlowTestSupport.h"

#ifndef VELQ_DEMO_CONTENT
#define VELQ_DEMO_CONTENT ""
#endif

namespace {

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += "\n  " + l;
    return out;
}

class ExplorerTest : public flow_test::FlowTest {
protected:
    ExplorerTest() { startsWithRuntimeInit = true; }

    void SetUp() override {
        if (std::string(VELQ_DEMO_CONTENT).empty()) GTEST_SKIP() << "this build has no demo content pack";
        FlowTest::SetUp();
        std::string error;
        ASSERT_TRUE(tour::StartInDemoWorld(*server, VELQ_DEMO_CONTENT, folder, error)) << error;
        engine::SceneManager::sceneLoaded.AddListener([this](engine::Scene* scene, engine::LoadSceneMode) {
            if (explorer) explorer->SceneLoaded(scene->name());
        });
        Startup::RuntimeInit(&app::RegisterProgramScenes);
        VELQMainSystem::apiURL = server->apiUrl();
    }

    // Each run's pictures lie in a folder of its own: the runs go side by side.
    const std::string pictures = std::string(VELQ_BINARY_DIR) + "/explorer";
    std::unique_ptr<explorer::Explorer> explorer;
};

// Each run starts afresh and keeps to its share of the roads (so the runs stay short and go side by
// side); together they reach every player scene.
struct Share {
    const char* name;
    explorer::Start start;
    std::vector<std::string> scenes;  // the player scenes this run must reach
};

std::string Footer(const char* path) { return std::string(ui_paths::footer::kRoot) + "/" + path; }

// Home's ways into the stories: the footer's and the menu's.
std::vector<std::string> StoryWays() {
    return {Footer(ui_paths::footer::kStoryButton), ui_paths::mypage::InScene(ui_paths::mypage::kStoryButton)};
}

// From home, the character chosen by the character choice's own controls.
explorer::Road Choose(int chara) {
    using explorer::Press;
    return {{Press::Tap, ui_paths::mypage::InScene(ui_paths::mypage::MenuButton("SelectCharacter"))},
            {Press::Tap, std::string(select_paths::kCanvas) + "/" + select_paths::CharaButton(chara)},
            {Press::Tap, "Season1st"},
            {Press::Tap, "YesButton"}};
}

// Home's ways to the events: the footer's button and the pop-up it opens.
std::vector<std::string> EventWays() {
    return {Footer(ui_paths::footer::kEventButton), Footer(ui_paths::footer::kEventTapPOP)};
}

// The character chosen (after another one, so that the start's own choice of them, made in the
// prologue, gives way to their own story), then their first story begun from the hub and read through.
explorer::Road ReadFirstStory(int chara) {
    using explorer::Press;
    explorer::Road road = Choose(chara == 1 ? 2 : 1);
    road.push_back({Press::Tap, Footer(ui_paths::footer::kHomeButton)});
    for (const Press& p : Choose(chara)) road.push_back(p);
    road.push_back({Press::Tap, std::string(hub_paths::kCanvas) + "/" + hub_paths::kStartButton});
    return road;
}

// The pad title's menu entries other than the one given.
std::vector<std::string> TitleEntriesBut(int kept) {
    namespace tp = flow::pad_title_paths;
    std::vector<std::string> out;
    for (int entry : {tp::kStartEntry, tp::kNameEntry, tp::kConfigEntry, tp::kTransferEntry, tp::kExtrasEntry})
        if (entry != kept) out.push_back(std::string(tp::kCanvas) + "/" + tp::kEntry + std::to_string(entry) + "/");
    return out;
}

const std::vector<Share>& Shares() {
    static const std::vector<Share> shares = {
        // The footer's menu and what it opens; every run passes the start's screens on its way home.
        {"Menu",
         {.within = {Footer(ui_paths::footer::kMenuButton)}},
         {"LanguageSelect", "PrivacyPolicy", "Top", "SelectCharacter", "DownloadAssets", "Loading", "Stopover", "Story",
          "Main", "LoginBonus", "MyPage", "Menu", "Config_Main", "Help", "FAQ", "BirthDayRegist", "DateTransfer",
          "OsusumeGame"}},
        // The footer's shops.
        {"Shops",
         {.within = {Footer(ui_paths::footer::kGachaButton), Footer(ui_paths::footer::kFreeButton)}},
         {"Gacha", "GachaGet", "FREE"}},
        // What home's banners and notices lead to.
        {"Banners",
         {.within = {ui_paths::mypage::InScene(ui_paths::mypage::kBanner),
                     ui_paths::mypage::InScene(ui_paths::mypage::kLinkBanner), "InfoCanvas", "MailCanvas"}},
         {"Trade", "Tech", "Info", "Mail"}},
        // Home's menu of albums, rooms and the character choice.
        {"Albums",
         {.within = {ui_paths::mypage::InScene("Menu/")},
          .outside = {ui_paths::mypage::InScene(ui_paths::mypage::kStoryButton)}},
         {"SelectCharacter", "CharaList", "CharacterIntroduction", "ScenarioAlbum", "ImageAlbum", "CGmode",
          "VoiceAlbum", "Extra", "MovieRoom", "MusicRoom", "SceneReplayRoom", "MyDate"}},
        // The event joined and read on through its gates, its games and its endings (a later round finds the
        // gates the games' points opened), and the event's own pages.
        {"Events",
         {.within = EventWays(), .rounds = 2},
         {"Event", "EventRoute", "EventMain", "EventMission", "MiniGame", "MiniGameMain", "MiniGameAnimation",
          "MiniGameResult", "EventAffection", "EventEndRoute", "EventEndingAfter", "EventData", "EventFAQ"}},
        // The first story held open: its menu leads to the pad title and on to the name entry.
        {"StoryMenu",
         {.lead = Choose(1), .within = StoryWays(), .holdStory = true},
         {"Story", "Main", "Title", "NameInput"}},
        // Minato's first story read through offers hearts for the stress check.
        {"Minato",
         {.lead = ReadFirstStory(1), .within = StoryWays(), .answersOn = true},
         {"Story", "Main", "StressCheckTop", "StressCheckMain", "StressCheckResult"}},
        // A new player's prologue held open: its menu's title, the name entry, the route choice and the
        // prologue's end (the title's other entries are the menu run's and the story menu run's).
        {"Prologue",
         {.within = StoryWays(), .fromPrologue = true, .leaves = TitleEntriesBut(flow::pad_title_paths::kNameEntry)},
         {"Main", "Title", "NameInput", "RouteSelect", "PrologueEnd"}},
        // Sora's first story ends on the mission its next one needs.
        {"Sora",
         {.lead = Choose(3), .within = StoryWays(), .rounds = 2},
         {"StoryMission", "MissionOccurrence", "MissionClear"}},
        // Haru's stories: a movie, a map and a route choice.
        {"Haru",
         {.lead = Choose(4), .within = StoryWays(), .readsAll = true},
         {"ChangeName", "Movie", "Map", "RouteSelect"}},
        // A story with two routes, and two endings after it.
        {"Ren", {.lead = Choose(5), .within = StoryWays()}, {"StorySelectRoute", "StorySelectEnd"}},
        // A story that asks for affection before it begins.
        {"Yui", {.lead = Choose(6), .within = StoryWays()}, {"StoryMissionAffection"}},
    };
    return shares;
}

// Named in the test's name and its messages by the run's name.
void PrintTo(const Share& share, std::ostream* out) { *out << share.name; }

class ExplorerShareTest : public ExplorerTest, public ::testing::WithParamInterface<Share> {};

TEST_P(ExplorerShareTest, ReachesItsShareOfThePlayerScenesByPressingTheControlsOfTheScreensBeforeIt) {
    const Share& share = GetParam();
    const std::string shown = pictures + "/" + share.name;
    engine::Files::RemoveAll(shown);
    engine::Files::CreateDirectories(shown);
    explorer = std::make_unique<explorer::Explorer>(explorer::Budget{}, shown, share.start);
    ASSERT_TRUE(explorer->Run()) << "the start did not reach home; on " << explorer->Here().Key()
                                 << Lines(explorer->faults()) << Lines(explorer->trail());
    std::vector<std::string> missing;
    for (const std::string& scene : share.scenes)
        if (!explorer->scenes().count(scene)) missing.push_back(scene + ": never reached");
    std::vector<std::string> reached, places;
    for (const auto& [scene, how] : explorer->scenes())
        reached.push_back(scene + "  <-  " + how.from + " by " + explorer::TextOf(how.road));
    for (const auto& [place, how] : explorer->places()) places.push_back(place + "  <-  " + explorer::TextOf(how.road));
    const std::string record = "\nscenes reached:" + Lines(reached) + "\nplaces reached (" +
                               std::to_string(places.size()) + ", " + std::to_string(explorer->presses()) +
                               " presses):" + Lines(places) + "\nnotes:" + Lines(explorer->notes());
    // The whole run, beside its pictures, for the next developer.
    std::ofstream(shown + "/record.txt") << record << "\ntrail:" << Lines(explorer->trail()) << "\n";
    EXPECT_TRUE(missing.empty()) << "player scenes of this share with no road:" << Lines(missing) << record;
    EXPECT_TRUE(explorer->faults().empty()) << Lines(explorer->faults());
}

INSTANTIATE_TEST_SUITE_P(Runs, ExplorerShareTest, ::testing::ValuesIn(Shares()),
                         [](const ::testing::TestParamInfo<Share>& info) { return std::string(info.param.name); });

// The shares are the whole: every scene the program registers for players is some run's.
TEST_F(ExplorerTest, TheRunsSharesTogetherHoldEveryRegisteredPlayerScene) {
    std::vector<std::string> held, exempt;
    for (const Share& share : Shares()) held.insert(held.end(), share.scenes.begin(), share.scenes.end());
    for (const auto& e : explorer::ExemptScenes()) exempt.push_back(e.name);
    std::vector<std::string> missing;
    for (const explorer::Missing& m : explorer::MissingScenes(engine::SceneManager::RegisteredNames(), exempt, held))
        missing.push_back(m.scene);
    EXPECT_TRUE(missing.empty()) << "registered player scenes no run must reach:" << Lines(missing);
}

}  // namespace
