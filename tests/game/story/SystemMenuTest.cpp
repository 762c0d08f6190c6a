// The in-story system menu: it slides in over the story and out again, opens
// the settings scene over the story and slides back when it closes, and
// leaves for the title after its question without anything reported to the
// game server as finished.
#include <nlohmann/json.hpp>

#include "OverlayTestSupport.h"
#include "engine/net/StepFrames.h"
#include "game/core/Config.h"
#include "game/core/MyWebRequest.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/screens/ScreenScenes.h"
#include "game/core/services/IScreenPages.h"
#include "game/story/SystemMenu.h"
#include "game/story/SystemMenuPaths.h"
#include "testing/fakeserver/FakeGameServer.h"

namespace {

namespace menu_paths = story::systemmenu_paths;
using S = ADVManagerStatics;

// Empty on purpose: it only gives a test an object on which to start a coroutine.
class Host : public engine::MonoBehaviour {};

// The hub scene as far as a story's results go: what the story left pending
// is reported on the road to the next scene, which it then loads.
class StandInHub : public engine::MonoBehaviour {
protected:
    void Start() override { StartCoroutine(Pass()); }

private:
    // Reports at most one result, then moves on. A side story is reported whenever its flag is set
    // and an id is pending; a scenario only if the story left towards "Story". Leaving for the
    // title must therefore clear the side story flag, or this would post it as finished.
    engine::Routine Pass() {
        if (VELQMainSystem::isSideStoryPlay && !VELQMainSystem::sideStoryFinish_Post->sideStoryID.empty()) {
            engine::WWWForm form = MyWebRequest::LangForm();
            form.AddField("sideStoryID", VELQMainSystem::sideStoryFinish_Post->sideStoryID);
            engine::Routine post = MyWebRequest::Post("user/sidestory/finish", MyWebRequest::OK, form, true);
            // Waiting for the request keeps the order: the report is done before the next scene is
            // loaded.
            co_await std::move(post);
            // Cleared only after the post, so a later pass does not report the same side story
            // again.
            VELQMainSystem::isSideStoryPlay = false;
        } else if (story::StoryExit::nextScene == "Story" && !VELQMainSystem::scenarioFinish_Post->scenarioID.empty()) {
            engine::WWWForm form = MyWebRequest::LangForm();
            form.AddField("scenarioID", VELQMainSystem::scenarioFinish_Post->scenarioID);
            engine::Routine post = MyWebRequest::Post("user/scenario/finish", MyWebRequest::OK, form, true);
            co_await std::move(post);
        }
        if (VELQMainSystem::eventSystemObj) VELQMainSystem::eventSystemObj->SetActive(true);
        // The target is whatever the story or its menu wrote on leaving. This scene does not
        // choose it.
        engine::SceneManager::LoadSceneAsync(story::StoryExit::nextScene);
    }
};

// Route 1 holds two blocks, parted by an empty line. A test needs one Advance() to reach "The end
// of it." and a second one to end the story.
const char* kSideStory = R"({
  "sideStoryID": "side_harbour", "characterIDs": ["c01"], "title": "Side road",
  "route1ScenarioData": "【ミナト】\nA quiet side road.\n\n【ミナト】\nThe end of it.",
  "route1ScenarioDescription": "", "route2ScenarioData": "", "route2ScenarioDescription": "",
  "choice1Item": "", "choice1ScenarioData": "", "choice2Item": "", "choice2ScenarioData": "",
  "choice3Item": "", "choice3ScenarioData": "", "afterChoiceScenarioData": "", "routeChoice": 1
})";

class SystemMenuTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        screens::RegisterScreenScenes();
        ScreenPagesService::Bind(std::make_shared<DirectScreenPages>());
        engine::SceneManager::Register(
            "Stopover", [](engine::Scene& scene) { scene.CreateRoot("Hub")->AddComponent<StandInHub>(); });
        engine::SceneManager::Register("Title", [](engine::Scene& scene) { scene.CreateRoot("TitleStandIn"); });
    }

    // Null before the first Play, while no menu is open, and again once a closed menu has been
    // destroyed. The helpers below pass that null on, so they can be called at any of these times.
    engine::GameObject* MenuObject() const { return adv ? adv->systemmenuobj.get() : nullptr; }
    story::SystemMenu* Menu() const { return MenuObject() ? MenuObject()->GetComponent<story::SystemMenu>() : nullptr; }
    // Null means either no menu or no such entry. A test that wants to prove an entry missing must
    // first make sure that the menu is open.
    engine::GameObject* Entry(const char* name) const {
        auto* t = MenuObject() ? MenuObject()->transform()->Find(name) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    // Both flags are needed: one says that the menu is on its way in, the other that its motion
    // has ended. While it still slides, this is false.
    bool MenuShown() const {
        story::SystemMenu* m = Menu();
        return m && m->showmovepos && m->moveposend;
    }
    // Returns only after the slide-in has ended, because the menu ignores B before that. It is a
    // void method since the fatal checks of GoogleTest cannot be used in one that returns a value.
    void OpenMenu() {
        TapScreen(story::paths::kMenuButton);
        ASSERT_NE(Menu(), nullptr);
        ASSERT_TRUE(driver.StepUntil([this] { return MenuShown(); }, 60));
    }
    // Without an active scene the result is an empty name, which equals none of the scene names
    // the tests wait for.
    std::string ActiveScene() const {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s ? s->name() : "";
    }
    engine::GameObject* Selected() const {
        auto* es = engine::EventSystem::current.get();
        return es ? es->currentSelectedGameObject() : nullptr;
    }

    // Posts the side story's start as the story screen does, then plays it.
    void StartSideStory(velq::testing::FakeGameServer& server) {
        server.Route("user/sidestory/start", [](const velq::testing::Call&, velq::testing::Model&) {
            return velq::testing::Reply::Json(nlohmann::json::parse(kSideStory));
        });
        ASSERT_TRUE(server.Start());
        VELQMainSystem::apiURL = server.apiUrl();
        VELQMainSystem::userToken = "token-menu";
        auto* host = engine::GameObject::Create("Host")->AddComponent<Host>();
        engine::WWWForm form = MyWebRequest::LangForm();
        form.AddField("sideStoryID", "side_harbour");
        // Set from the request's own result, so a failed request leaves it false and the wait
        // below runs into its limit instead of playing on without data.
        bool done = false;
        host->StartCoroutine(MyWebRequest::Post("user/sidestory/start", MyWebRequest::OK, form, true, std::nullopt,
                                                std::nullopt, [&done](bool ok, long) { done = ok; }));
        ASSERT_TRUE(engine::StepFramesUntil([&] { return done; }, 20.0));
        // The reply must have been stored here before the scene loads, since the story to play
        // comes from it.
        ASSERT_TRUE(VELQMainSystem::sideStoryStart);
        if (VELQMainSystem::eventSystemObj) VELQMainSystem::eventSystemObj->SetActive(true);
        // The story screen's part is done by hand: the flag marks the play as a side story, and
        // the hub later decides by it what to report.
        VELQMainSystem::isSideStoryPlay = true;
        ADVManager::returnScene = "Story";
        // Loaded directly and not through Play(), which would write a fixture script and name it
        // as the scenario.
        engine::SceneManager::LoadScene("Main");
        adv = story::FindStoryController();
        ASSERT_NE(adv, nullptr);
        ASSERT_TRUE(StepUntilWaiting());
        // This text exists only in the server's reply, so it proves that the side story is running
        // and not a script from the folder.
        ASSERT_EQ(Shown(), "A quiet side road.");
    }
    bool ReachTitle() {
        return engine::StepFramesUntil([this] { return ActiveScene() == "Title"; }, 20.0);
    }
};

TEST_F(SystemMenuTest, SlidesInOverTheStoryHoldsItsInputAndSlidesOutOnB) {
    Play("First.\n\nSecond.\n");
    ASSERT_TRUE(StepUntilWaiting());
    TapScreen(story::paths::kMenuButton);
    ASSERT_NE(MenuObject(), nullptr);
    EXPECT_EQ(MenuObject()->name, menu_paths::kPanel);
    // The same object must be found by its full path, which shows that the menu hangs under its
    // host in the story's canvas.
    EXPECT_EQ(engine::GameObject::Find(std::string(story::paths::kCanvas) + "/" + story::paths::kSystemMenuHost + "/" +
                                       menu_paths::kPanel),
              MenuObject());
    EXPECT_EQ(CountOf("sysse_ok"), 1);
    EXPECT_FALSE(story::MessageWindow::show);
    EXPECT_EQ(Selected(), Entry(menu_paths::kConfig)) << "the first entry has the focus";
    ASSERT_TRUE(driver.StepUntil([this] { return MenuShown(); }, 60));
    // 660 is the menu's resting place on screen; the other tests find it at 1300 when it is slid
    // out.
    EXPECT_FLOAT_EQ(MenuObject()->transform()->anchoredPosition.x, 660.0f);
    EXPECT_FLOAT_EQ(MenuObject()->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
    // The story under the menu takes no taps.
    input->Tap({300, 540});
    driver.Step(10);
    EXPECT_EQ(Shown(), "First.");
    // Stepping a single frame shows that the sound and the message window come at once, while the
    // menu itself is still sliding out.
    Press("B", 1);
    EXPECT_EQ(CountOf("sysse_cancel"), 1);
    EXPECT_TRUE(story::MessageWindow::show);
    ASSERT_TRUE(driver.StepUntil([this] { return MenuObject() == nullptr; }, 60)) << "destroyed after its slide-out";
    // The story takes taps again only after the menu has gone, so the Advance() below would be too
    // early before this point.
    driver.Step(2);
    Advance();
    EXPECT_EQ(Shown(), "Second.");
}

TEST_F(SystemMenuTest, BIsIgnoredWhileTheMenuStillSlidesIn) {
    Play("First.\n");
    ASSERT_TRUE(StepUntilWaiting());
    TapScreen(story::paths::kMenuButton);
    driver.Step(3);
    // Makes sure that the three frames really end inside the slide-in; otherwise B would be tested
    // on a menu at rest.
    ASSERT_FALSE(MenuShown());
    Press("B", 1);
    EXPECT_EQ(CountOf("sysse_cancel"), 0);
    // The ignored press must not stop or turn the motion either: the menu still arrives.
    ASSERT_TRUE(driver.StepUntil([this] { return MenuShown(); }, 60));
    EXPECT_NE(MenuObject(), nullptr);
}

TEST(SystemMenuMotionTest, MotionsCountAtSixtyFramesASecondAtMost) {
    // The frame rate is a global setting, so it is kept here and put back at the end for the tests
    // that follow.
    const int rate = engine::FramePacing::targetFrameRate;
    // At 60 frames a second, 500 ms make 60 * 0.5 = 30 frames. A rate of 9999 gives the same 30,
    // as the rate is capped at 60.
    for (int r : {60, 9999}) {
        engine::FramePacing::targetFrameRate = r;
        EXPECT_FLOAT_EQ(story::SystemMenu::MotionFrames(500), 30.0f) << r;
    }
    engine::FramePacing::targetFrameRate = 30;
    // Below the cap the real rate counts: 30 * 0.5 = 15 frames.
    EXPECT_FLOAT_EQ(story::SystemMenu::MotionFrames(500), 15.0f);
    engine::FramePacing::targetFrameRate = rate;
}

TEST_F(SystemMenuTest, SettingsOpenOverTheStoryAndTheMenuSlidesBack) {
    Play("First.\n");
    ASSERT_TRUE(StepUntilWaiting());
    OpenMenu();
    TapAt(Entry(menu_paths::kConfig));
    EXPECT_TRUE(S::_config);
    ASSERT_TRUE(driver.StepUntil([this] { return ActiveScene() == screens::kConfigScene; }, 120));
    // Over the story, not in its place.
    ASSERT_NE(engine::SceneManager::GetSceneByName("Main"), nullptr);
    // The same controller as before proves that the story was kept and not loaded a second time.
    EXPECT_EQ(story::FindStoryController(), adv);
    // While the settings are open the menu still exists, but it is transparent and parked at its
    // outer position.
    EXPECT_FLOAT_EQ(MenuObject()->GetComponent<engine::CanvasGroup>()->alpha, 0.0f);
    EXPECT_FLOAT_EQ(MenuObject()->transform()->anchoredPosition.x, 1300.0f);
    // A second press while it is open loads nothing more.
    Menu()->Config();
    // Counts the loaded scenes by name, since a second settings scene would not show in the name
    // of the active one.
    int configScenes = 0;
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        if (engine::SceneManager::GetSceneAt(i)->name() == screens::kConfigScene) ++configScenes;
    EXPECT_EQ(configScenes, 1);
    driver.Step(5);
    Press("B", 1);  // the settings screen's close: nothing changed, so it just leaves
    // Both conditions are awaited together: the story scene becomes active again and the menu has
    // finished its way back.
    ASSERT_TRUE(driver.StepUntil([this] { return ActiveScene() == "Main" && MenuShown(); }, 120));
    EXPECT_FALSE(S::_config);
    EXPECT_EQ(engine::SceneManager::GetSceneByName(screens::kConfigScene), nullptr);
    EXPECT_FLOAT_EQ(MenuObject()->transform()->anchoredPosition.x, 660.0f);
    EXPECT_EQ(Selected(), Entry(menu_paths::kConfig)) << "the focus is back on the settings entry";
    EXPECT_EQ(Shown(), "First.");
}

TEST_F(SystemMenuTest, SaveAndLoadOnlySlideTheMenuOutAndIn) {
    Play("First.\n");
    ASSERT_TRUE(StepUntilWaiting());
    OpenMenu();
    for (const char* entry : {menu_paths::kSave, menu_paths::kLoad}) {
        TapAt(Entry(entry));
        // The outer position is awaited first. The menu is still shown at the moment of the tap,
        // so waiting for MenuShown() alone could succeed before anything has moved.
        ASSERT_TRUE(driver.StepUntil([this] { return MenuObject()->transform()->anchoredPosition.x == 1300.0f; }, 60))
            << entry;
        ASSERT_TRUE(driver.StepUntil([this] { return MenuShown(); }, 60)) << entry;
    }
    EXPECT_EQ(Shown(), "First.");
    // The one entry is the block on screen. Neither button may replay the block or add to the log.
    EXPECT_EQ(ADVManager::backlogText.size(), 1u);
}

TEST_F(SystemMenuTest, TitleAsksAndNoSlidesTheMenuBack) {
    Play("First.\n");
    ASSERT_TRUE(StepUntilWaiting());
    OpenMenu();
    TapAt(Entry(menu_paths::kTitle));
    ASSERT_TRUE(WaitForDialog());
    EXPECT_EQ(
        DialogText(),
        "タイトル画面に戻ります。よろしいですか？\n（進行状況をセーブしていない場合は続きからプレイができません）");
    ASSERT_TRUE(Answer(false));
    ASSERT_TRUE(driver.StepUntil([this] { return MenuShown(); }, 60));
    EXPECT_EQ(ActiveScene(), "Main");
    // Nothing may be decided before the answer is yes: no next scene is set and the backlog is not
    // marked for clearing.
    EXPECT_TRUE(story::StoryExit::nextScene.empty());
    EXPECT_FALSE(S::initbacklog);
}

// Back to the title asks in Japanese in every language; back to a room asks in the player's language.
TEST(SystemMenuQuestionTest, EachBackDialogAsksWithItsOwnText) {
    using story::SystemMenu;
    // The last argument of BackQuestion picks between the two texts of the replay room: true asks
    // about the picture gallery, false about the scene replay. The title's question is checked in
    // each round against the same Japanese text.
    const struct {
        int language;
        const char *stills, *replay;
    } cases[] = {{Config::Japanese, "画像集に戻ります。\nよろしいですか？", "シーン再生に戻ります。\nよろしいですか？"},
                 {Config::English, "Return to the picture gallery?\nIs that all right?",
                  "Return to the scene replay?\nIs that all right?"},
                 {Config::Korean, "이미지 갤러리로 돌아갑니다.\n괜찮으시겠습니까?",
                  "장면 재생으로 돌아갑니다.\n괜찮으시겠습니까?"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stills);
        Config::SetLanguageType(c.language);
        EXPECT_EQ(SystemMenu::BackQuestion("Title", false, false), "タイトル画面に戻ります。\nよろしいですか？");
        EXPECT_EQ(SystemMenu::BackQuestion("SceneReplayRoom", false, true), c.stills);
        EXPECT_EQ(SystemMenu::BackQuestion("SceneReplayRoom", false, false), c.replay);
    }
    // The language is shared by all tests, and the gallery test further down expects its question
    // in English.
    Config::SetLanguageType(Config::English);
}

TEST_F(SystemMenuTest, BackToTheTitleMidStoryReportsNothingAsFinished) {
    velq::testing::FakeGameServer server;
    StartSideStory(server);
    OpenMenu();
    TapAt(Entry(menu_paths::kTitle));
    ASSERT_TRUE(Answer(true));
    ASSERT_TRUE(ReachTitle());
    EXPECT_EQ(story::StoryExit::nextScene, "Title");
    EXPECT_EQ(story::StoryExit::returnUIName, "Title2");
    EXPECT_EQ(story::StoryExit::returnShowType, "Show");
    EXPECT_TRUE(S::initbacklog) << "the backlog is cleared when a story next starts";
    // The condition never becomes true, so the frames run for the whole span.
    engine::StepFramesUntil([] { return false; }, 0.3);  // anything late would have arrived
    EXPECT_TRUE(server.CallsTo("user/sidestory/finish").empty());
    EXPECT_TRUE(server.CallsTo("user/scenario/finish").empty());
    EXPECT_TRUE(server.CallsTo("event/scenario/end").empty());
    EXPECT_FALSE(VELQMainSystem::isSideStoryPlay);
    server.Stop();
}

// The counterpart to the test above: with the same server, story and hub, a finished play does
// post. The empty call lists there are thus not just the result of a hub that never reports.
TEST_F(SystemMenuTest, TheSameSideStoryPlayedToItsEndIsReported) {
    velq::testing::FakeGameServer server;
    StartSideStory(server);
    // The first step leads to the second block, the next one past the end of the script.
    Advance();
    Advance();
    ASSERT_TRUE(engine::StepFramesUntil([&] { return !server.CallsTo("user/sidestory/finish").empty(); }, 20.0));
    EXPECT_EQ(server.CallsTo("user/sidestory/finish")[0].Field("sideStoryID"), "side_harbour");
    server.Stop();
}

}  // namespace

namespace {

TEST_F(SystemMenuTest, TheStoryButtonsWaitWhileTheMenuIsOpen) {
    Play("First.\n");
    ASSERT_TRUE(StepUntilWaiting());
    OpenMenu();
    // Kept for comparison: if a tap replaced the menu with a new one, a mere check for null would
    // not notice.
    engine::GameObject* menu = MenuObject();
    for (const char* button : {story::paths::kMenuButton, story::paths::kBackLogButton, story::paths::kHelpButton})
        TapScreen(button);
    driver.Step(5);
    EXPECT_EQ(MenuObject(), menu) << "no second menu";
    EXPECT_FALSE(WindowOpen());
    EXPECT_EQ(Screen(std::string(story::paths::kHelpHost) + "/KihonSousaView"), nullptr);
    EXPECT_FALSE(adv->inputDisable);
}

}  // namespace

namespace {

TEST_F(SystemMenuTest, InAGalleryReplayTheRoomEntryLeadsBackToTheGallery) {
    // Registered here because the fixture's set-up only knows the title and the stopover as places
    // to go.
    engine::SceneManager::Register("CGmode", [](engine::Scene& scene) { scene.CreateRoot("GalleryStandIn"); });
    S::isNormalPlay = false;
    // The flags must stand before Play(), since the scene is loaded there. Together they mark a
    // replay that was started from the picture gallery.
    S::isStillRePlay = true;
    Play("First.\n");
    ASSERT_TRUE(StepUntilWaiting());
    OpenMenu();
    EXPECT_EQ(Entry(menu_paths::kSave), nullptr) << "replays offer no save";
    TapAt(Entry(menu_paths::kReplayRoom));
    ASSERT_TRUE(WaitForDialog());
    // This is the text that BackQuestion gives for the replay room when its last argument is true,
    // here reached through the real menu entry.
    EXPECT_EQ(DialogText(), "Return to the picture gallery?\nIs that all right?");
    ASSERT_TRUE(Answer(true));
    ASSERT_TRUE(driver.StepUntil([this] { return ActiveScene() == "CGmode"; }, 120));
    EXPECT_EQ(story::StoryExit::nextScene, "CGmode");
    // The mark is taken back on leaving, so the next story is not treated as a gallery replay.
    EXPECT_FALSE(S::isStillRePlay);
    EXPECT_EQ(story::StoryExit::returnUIName, "") << "only the way to the title reopens a title panel";
}

}  // namespace
