// The character introduction against the local server: the pages per
// character with their voices and synopsis, the remembered tab, and the
// route choice asked and stored.
#include "engine/audio/AudioDevice.h"
#include "engine/core/Files.h"
#include "engine/core/Paths.h"
#include "engine/ui/Graphic.h"
#include "game/assets/AudioManager.h"
#include "game/assets/SoundClipLoader.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/screens/BarSpace.h"
#include "game/flow/ServerCall.h"
#include "game/stage/BustUp.h"
#include "game/stage/FaceTexture.h"
#include "game/ui/BustUpShow.h"
#include "game/ui/CharaIntroduction.h"
#include "game/ui/CharaIntroductionPaths.h"
#include "game/ui/UiScenes.h"
#include "tests/game/assets/AssetsFixture.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {

using engine::HeadlessDriver;
using flow_test::ActiveName;
using flow_test::Driver;
using nlohmann::json;
namespace cp = chara_intro_paths;

// A routine of its own because the call is awaited, which the plain SetUp function cannot do;
// SetUp starts it and steps frames until it is done.
engine::Routine FetchCharacters() { co_await flow::Call("character/get", MyWebRequest::OK_RETRY); }

class CharaIntroductionTest : public flow_test::FlowTest {
protected:
    // The base set-up comes first because the lines below already use its server. The scenes are
    // registered before any test loads one, and the side stories are in the server's data before
    // the characters are fetched.
    void SetUp() override {
        FlowTest::SetUp();
        engine::AudioDevice::Open(engine::AudioDeviceKind::Null);
        ui::RegisterUiScenes();
        // A bare root stands in for the story scene, so the synopsis test can see Main become
        // active without a story running in it.
        engine::SceneManager::Register("Main", [](engine::Scene& scene) { scene.CreateRoot("StoryStandIn"); });
        // The ids have to match what the synopsis buttons send: page 1 is expected to ask for
        // synopsis_chara02, which must exist in the player's list.
        server->WithModel([](velq::testing::Model& m) {
            auto& list = m.data["players"][0]["sideStoryGet"]["sideStories"];
            for (const char* id : {"synopsis_chara01", "synopsis_chara02"})
                list.push_back({{"sideStoryID", id}, {"title", id}, {"characterIDs", json::array()}});
        });
        am = AudioManager::Instance();
        SoundClipLoader::preViewMode = SoundClipLoader::LocalAndBuildIn;  // voices from the data folder
        engine::Coroutine c = engine::RoutineScheduler::Start(FetchCharacters(), nullptr);
        // The lambda holds its own copy of the coroutine handle. A fatal failure here also keeps
        // the test body from running without character data.
        ASSERT_TRUE(StepUntil([c] { return c.IsDone(); }));
        MyWebRequest::SetInputActive(true);  // a good reply leaves input to its caller
    }

    // Loads the scene afresh on each call, which the tests with several visits rely on, and steps
    // two frames before anything on the screen is read.
    static void Open() {
        engine::SceneManager::LoadScene(cp::kScene);
        Driver().Step(2);
    }
    static std::string At(const std::string& path) { return std::string(cp::kCanvas) + "/" + path; }
    // Looked up on each call instead of being kept, because every Open loads the scene again and
    // an earlier pointer would belong to the previous load.
    static CharacterIntroductionScript* Screen() {
        return HeadlessDriver::Get<CharacterIntroductionScript>("CharacterIntroduction");
    }
    // Presses the button component itself, so the result does not depend on a tap landing at its
    // place on the screen.
    static void Press(const std::string& path) { HeadlessDriver::Get<engine::Button>(At(path))->Press(); }
    // Counts hidden parents too: an object that is itself active but lies on a hidden page is not
    // shown. The path has to exist, as the result of the search is used directly.
    static bool Shown(const std::string& path) { return HeadlessDriver::Find(At(path))->activeInHierarchy(); }
    // Both conditions must hold in the same frame: input is back with the player and no dialog is
    // open. It returns false when that does not come about in time.
    bool Settle() {
        return StepUntil([] { return flow_test::InputActive() && !MyDialog::Instance()->GetShowDialog(); }, 10);
    }

    AudioManager* am = nullptr;
};

TEST_F(CharaIntroductionTest, EachPageShowsItsCharacterAndPlaysItsSampleVoices) {
    // The samples are written before the screen opens, since the fixture reads voices from the
    // data folder and a missing file would leave nothing to play.
    for (const char* v : {"haru_demo_01", "haru_demo_02"})
        ASSERT_TRUE(engine::Files::WriteBytes(folder + "/" + v + ".wav", assets_test::Wav(4000)));
    Open();
    EXPECT_EQ(HeadlessDriver::Get<engine::Text>(At(cp::PageName(0)))->text, "Aizawa Kaito");
    EXPECT_TRUE(Shown(cp::Page(0)));
    EXPECT_FALSE(Shown(cp::Page(1)));
    Press(cp::Tab(1));
    Driver().Step();
    EXPECT_EQ(Screen()->TAB1->tabNo, 1);
    EXPECT_FALSE(Shown(cp::Page(0)));
    ASSERT_TRUE(Shown(cp::Page(1)));
    EXPECT_EQ(HeadlessDriver::Get<engine::Text>(At(cp::PageName(1)))->text, "Takeda Sora");
    EXPECT_NE(HeadlessDriver::Get<engine::Text>(At(cp::PageProfile(1)))->text, "");
    engine::AudioRecorder::Clear();
    // Both arguments count from zero: page 1 is the second character and voice 1 the second
    // sample, which is why haru_demo_02 is expected below.
    Press(cp::PageVoice(1, 1));
    // The voice is read from a file, so a few frames pass between the press and the question
    // whether it plays.
    Driver().Step(4);
    EXPECT_TRUE(am->GetVoiceisPlay(0));
    EXPECT_EQ(AudioManager::voicename, "haru_demo_02");
}

// The tab travels through the static retTab1No. Starting the synopsis from tab 1 stores 1, the
// next opening reads it and puts it back to 0, and the opening after that therefore lands on tab
// 0.
TEST_F(CharaIntroductionTest, ASynopsisStartsItsSideStoryAndTheScreenReopensOnItsTabOnce) {
    Open();
    Press(cp::Tab(1));
    Driver().Step();
    Press(cp::PageSynopsis(1));
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Main"; }));
    const auto calls = server->CallsTo("user/sidestory/start");
    // Exactly one start per press, and a fatal check because calls[0] is read next.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Field("sideStoryID"), "synopsis_chara02");
    EXPECT_EQ(calls[0].Field("lang"), "en");
    EXPECT_TRUE(VELQMainSystem::isSideStoryPlay);
    ASSERT_TRUE(VELQMainSystem::sideStoryStart);
    EXPECT_EQ(VELQMainSystem::sideStoryStart->sideStoryID, "synopsis_chara02");
    // The story has to know where to go when it ends, so the introduction must have named itself
    // as the scene to return to.
    EXPECT_EQ(ADVManagerStatics::returnScene, cp::kScene);
    EXPECT_EQ(CharacterIntroductionScript::retTab1No, 1);

    Open();  // the story is over
    EXPECT_EQ(Screen()->TAB1->tabNo, 1);
    EXPECT_TRUE(Shown(cp::Page(1)));
    EXPECT_EQ(CharacterIntroductionScript::retTab1No, 0);
    Open();  // any other way in: the first tab
    EXPECT_EQ(Screen()->TAB1->tabNo, 0);
}

// The server refuses every start, the player declines the question that follows, and nothing a
// successful start would have set may be left behind: no scene change, no side story flag, no
// remembered tab.
TEST_F(CharaIntroductionTest, AFailedSynopsisStartLeavesTheScreenAsItWas) {
    Open();
    server->FailAlways(velq::testing::Fault::Http500(), "user/sidestory/start");
    // The only answer queued is a no, and it has to be in place before the press, because the
    // dialog is answered while the frames are stepped.
    answers = {false};
    Press(cp::PageSynopsis(0));
    // Settle alone could be satisfied before a dialog has opened, so a seen dialog is awaited
    // first; only then does settling mean that the question was asked and closed.
    ASSERT_TRUE(StepUntil([this] { return !seenDialogs.empty(); }));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ActiveName(), cp::kScene);
    EXPECT_FALSE(VELQMainSystem::isSideStoryPlay);
    EXPECT_EQ(CharacterIntroductionScript::retTab1No, 0);
}

TEST_F(CharaIntroductionTest, TheRouteChoiceAsksAndStoresOnlyAYes) {
    Config::SetLanguageType(Config::Japanese);
    // already is the character number before the press and stored the one expected after it.
    // Character numbers lie one above the page index, so page 1 stands for character 2: {true, 1,
    // 2} turns 1 into 2 on a yes, {false, 1, 1} keeps the 1 on a no, and {true, 2, 2} confirms the
    // route already held.
    struct Case {
        bool yes;
        int already;
        int stored;
    } cases[] = {{false, 1, 1}, {true, 1, 2}, {true, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.yes << " " << c.already);
        // The choice lives both in memory and in the preferences. Each case starts with the two in
        // agreement, so a change to just one of them shows in the checks at the end of the loop.
        VELQMainSystem::selectCharaNumber = c.already;
        engine::PlayerPrefs::SetInt("velq_select_chara_number", c.already);
        // The records pile up over the loop. Left uncleared, the wait for a dialog would pass at
        // once on the previous case's entry, and the comparisons with a single text would find
        // two.
        seenDialogs.clear();
        seenTitles.clear();
        answers = {c.yes};
        // Each case brings a list with one answer, so the index has to go back to the start of it.
        nextAnswer = 0;
        answered = nullptr;  // the same dialog panel shows again
        Open();
        Press(cp::Tab(1));
        Driver().Step();
        Press(cp::PageRoute(1));
        ASSERT_TRUE(StepUntil([this] { return !seenDialogs.empty(); }));
        ASSERT_TRUE(Settle());
        // Comparing the whole list also proves that the question came once, with no second dialog
        // after the answer.
        EXPECT_EQ(seenDialogs,
                  std::vector<std::string>{"Takeda Soraでよろしいですか？\n※すでに進行中のストーリーがある場合、"
                                           "ルートを変更しても信頼度・ポイントはリセットされません"});
        EXPECT_EQ(seenTitles, std::vector<std::string>{"ルート選択"});
        EXPECT_EQ(VELQMainSystem::selectCharaNumber, c.stored);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_select_chara_number"), c.stored);
        // Choosing a route must not start a side story. The calls are not cleared between the
        // cases, so this covers the earlier ones as well.
        EXPECT_TRUE(server->CallsTo("user/sidestory/start").empty());
    }
}

// Only a Japanese player gets the question as written above; others read it in their language.
TEST_F(CharaIntroductionTest, TheRouteQuestionReadsInThePlayersLanguage) {
    Config::SetLanguageType(Config::English);
    answers = {false};
    Open();
    Press(cp::Tab(1));
    Driver().Step();
    Press(cp::PageRoute(1));
    Driver().Step(20);  // the question open, not yet answered (build/screens/ui/en_RouteQuestion.png)
    const std::string out = std::string(VELQ_BINARY_DIR) + "/screens/ui";
    engine::Files::CreateDirectories(out);
    EXPECT_TRUE(Driver().SaveFrame(out + "/en_RouteQuestion.png"));
    // The picture comes before this wait, because once the fixture has dealt with the question it
    // may already be closed.
    ASSERT_TRUE(StepUntil([this] { return !seenDialogs.empty(); }));
    EXPECT_EQ(seenDialogs, std::vector<std::string>{"Choose Takeda Sora?\n* If a story is already in progress, "
                                                    "changing the route does not reset trust or points"});
    EXPECT_EQ(seenTitles, std::vector<std::string>{"Route choice"});
}

TEST_F(CharaIntroductionTest, ItsOwnBackButtonReturnsWhereThePlayerCameFromWhileTheHeaderIsHidden) {
    engine::SceneManager::Register("CharaList", [](engine::Scene& scene) { scene.CreateRoot("ListStandIn"); });
    // The button needs both a scene on the back stack and no character chosen yet. The first case
    // lacks the scene, the second has the header showing, and only the third, {"CharaList"} with
    // 0, meets both.
    struct Case {
        std::vector<std::string> stack;
        int charaSelected;  // the header shows once a character is chosen
        bool shown;
    } cases[] = {{{}, 0, false}, {{"CharaList"}, 1, false}, {{"CharaList"}, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stack.size() << " " << c.charaSelected);
        ChangeSceneAsync::returnSceneName = c.stack;
        engine::PlayerPrefs::SetInt("velq_chara_selected", c.charaSelected);
        Open();
        EXPECT_EQ(Shown(cp::kBack), c.shown);
    }
    // Uses the screen left open by the last case, the only one whose button shows, so that case
    // has to stay last.
    Press(cp::kBack);
    EXPECT_TRUE(StepUntil([] { return ActiveName() == "CharaList"; }));
    // Going back takes the entry off the stack; if it stayed, the next back button would lead to
    // the same scene again.
    EXPECT_TRUE(ChangeSceneAsync::returnSceneName.empty());
}

// Once a route is chosen the header and footer frame the screen: nothing may lie under them.
TEST_F(CharaIntroductionTest, EveryControlAndTextStaysBetweenTheBars) {
    ChangeSceneAsync::returnSceneName = {"CharaList"};
    Open();
    // The bar edges are measured down from the top of a 1080 high screen, while corner positions
    // grow upwards, hence the subtraction: an edge 100 below the top would lie at y 980.
    const float top = 1080 - screens::bars::kTop, bottom = 1080 - screens::bars::kBottom;
    int checked = 0;
    // Held in a std::function because the lambda calls itself for the children, which an auto
    // variable could not do through its own capture.
    std::function<void(engine::RectTransform*)> visit = [&](engine::RectTransform* t) {
        // An object turned away by the next condition returns before the loop over its children,
        // so its whole subtree goes unchecked.
        engine::GameObject* go = t->gameObject();
        // The backdrop and the transition layer cover the whole screen by design.
        if (!go->activeInHierarchy() || go->name == cp::kTransition || go->name == "Background") return;
        // Only enabled graphics are measured. A plain container may reach under the bars, but its
        // children are still visited.
        if (auto* g = go->GetComponent<engine::Graphic>(); g && g->enabled()) {
            // Of the four corners, 0 is the bottom left and 2 the top right, so these two are
            // enough for the vertical limits.
            engine::Vector2 c[4];
            t->GetWorldCorners(c);
            EXPECT_LE(c[2].y, top) << go->name;
            EXPECT_GE(c[0].y, bottom) << go->name;
            ++checked;
        }
        for (engine::RectTransform* child : t->children()) visit(child);
    };
    for (engine::RectTransform* child : HeadlessDriver::Find(cp::kCanvas)->transform()->children()) visit(child);
    // Without this a screen that came up empty would pass, since the walk would have found nothing
    // to object to.
    EXPECT_GT(checked, 10);
}

TEST_F(CharaIntroductionTest, TheBustUpStandsInItsPortrait) {
    for (int chara : {1, 2}) {
        SCOPED_TRACE(chara);
        VELQMainSystem::selectCharaNumber = chara;
        Open();
        // c takes the corners of the portrait frame and b those of the bust-up; the bust-up's box
        // has to lie inside the frame's.
        engine::Vector2 c[4], b[4];
        HeadlessDriver::Find(At(cp::Page(0) + "/Portrait"))->transform()->GetWorldCorners(c);
        engine::RectTransform* body = HeadlessDriver::Find(At(cp::kBustUpBody))->transform();
        // The body must hold exactly one child. It is the one measured next, and a leftover from
        // an earlier character would make the measurement meaningless.
        ASSERT_EQ(body->children().size(), 1u);
        body->children()[0]->GetWorldCorners(b);
        EXPECT_GE(b[0].x, c[0].x);
        // The lower edge alone is given half a unit of tolerance; the other three sides must fit
        // exactly.
        EXPECT_GE(b[0].y, c[0].y - 0.5f);
        EXPECT_LE(b[2].x, c[2].x);
        EXPECT_LE(b[2].y, c[2].y);
    }
}

// The bust-up joins its face as the story stage does: a face of the child
// kind stands on the body's base, a rendered face draws into its texture,
// which the body's face image shows. Either way the face is live.
TEST_F(CharaIntroductionTest, TheBustUpShowsItsFace) {
    // onTheBody selects which of the two ways of joining the face is checked, as each leaves the
    // face at a different place in the hierarchy.
    struct Case {
        int chara;
        const char* face;
        bool onTheBody;
    };
    // The cast's own pictures, as a player's build carries them.
    const std::string resources = engine::Paths::ResourcesPath();
    engine::Paths::SetResourcesPath(std::string(VELQ_BINARY_DIR) + "/stage-store");
    const std::string out = std::string(VELQ_BINARY_DIR) + "/screens/ui";
    engine::Files::CreateDirectories(out);
    for (const Case& c : {Case{1, "minato_face", true}, Case{2, "haru_face", false}}) {
        SCOPED_TRACE(c.chara);
        VELQMainSystem::selectCharaNumber = c.chara;
        Open();
        Driver().Step(2);
        auto* bust = HeadlessDriver::Get<CommonCharacterBustUpShow>("CharacterIntroduction");
        ASSERT_NE(bust, nullptr);
        engine::GameObject* body = bust->obj.get();
        engine::GameObject* face = bust->faceobj.get();
        ASSERT_NE(body, nullptr);
        ASSERT_NE(face, nullptr) << "no face template " << c.face;
        // A search within the name, not an equality, so that a copy whose name carries more than
        // the template's still counts.
        EXPECT_NE(face->name.find(c.face), std::string::npos) << face->name;
        EXPECT_TRUE(face->activeInHierarchy());
        engine::RectTransform* base = stage::BodyBase(body);
        ASSERT_NE(base, nullptr);
        if (c.onTheBody) {
            EXPECT_EQ(face->transform()->parent(), base);
            auto* eye = face->transform()->Find("parts/eye")->gameObject()->GetComponent<engine::Image>();
            EXPECT_NE(eye->sprite, nullptr);
        } else {
            EXPECT_FALSE(face->transform()->IsChildOf(HeadlessDriver::Find(cp::kCanvas)->transform()))
                << "drawn into its texture, not onto the screen";
            auto* renderer = face->transform()->Find("Camera")->gameObject()->GetComponent<stage::CharacterRenderer>();
            // At least one drawing must have happened: a renderer that exists but has never drawn
            // would leave the texture without a face.
            EXPECT_GT(renderer->renderCount(), 0);
            auto* shown = base->Find("face")->gameObject()->GetComponent<engine::RawImage>();
            ASSERT_NE(shown, nullptr);
            // This ties the two halves together: the image on the body has to show the very
            // texture that the face's camera draws into, not merely some texture.
            EXPECT_EQ(shown->texture, renderer->GetRenderTexture());
        }
        EXPECT_TRUE(Driver().SaveFrame(out + "/CharacterIntroduction_face" + std::to_string(c.chara) + ".png"));
    }
    engine::Paths::SetResourcesPath(resources);
}

// Pictures of the screen in Japanese and English (build/screens/ui/<lang>_CharacterIntroduction.png).
TEST_F(CharaIntroductionTest, TheScreenIsPicturedInJapaneseAndEnglish) {
    const std::string out = std::string(VELQ_BINARY_DIR) + "/screens/ui";
    engine::Files::CreateDirectories(out);
    for (int lang : {Config::Japanese, Config::English}) {
        // The language is set before the screen loads, so that its texts are filled in that
        // language from the start.
        Config::SetLanguageType(lang);
        Open();
        EXPECT_TRUE(
            Driver().SaveFrame(out + "/" + (lang == Config::Japanese ? "ja" : "en") + "_CharacterIntroduction.png"));
    }
}

}  // namespace
