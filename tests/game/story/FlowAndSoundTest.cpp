// Flow tags ("[next", leaving for a movie or name entry and coming back),
// the sound and voice tags' calls and waits, and the map's two-press pick.
#include "StoryTestSupport.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/EventSystem.h"
#include "game/core/services/ISceneChangeService.h"
#include "game/story/Map.h"

using story::StoryExit;

namespace {

class FlowTest : public StoryTest {
protected:
    // Declared before loads, which refers to a member of this object; members are initialised in
    // the order of their declaration.
    std::shared_ptr<RecordingSceneChange> sceneChange = std::make_shared<RecordingSceneChange>();
    std::vector<std::string>& loads = sceneChange->loads;
    void SetUp() override {
        StoryTest::SetUp();
        // Scene changes are recorded and not carried out, so a test that wants the next scene
        // loads it itself.
        SceneChangeService::Bind(sceneChange);
    }
    // Matches the start of the call, so a short prefix takes in longer names: "StopSE" would also
    // return "StopSEAll:0". The order of the calls is kept.
    std::vector<std::string> AudioCalls(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& c : audio->calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
};

// A jump passes over "A." and shows "B."; a condition that fails leaves the story to go on with
// "A.". In the last two cases the condition is negated, so the name "Sora" jumps and the name
// "default" does not.
TEST_F(FlowTest, NextJumpsOnItsCondition) {
    struct Case {
        const char* line;
        bool flag;
        std::string player;
        const char* shown;
    } cases[] = {
        {"[next target=*b]", false, "", "B."},
        {"[next target=*b eval=seen]", true, "", "B."},
        {"[next target=*b eval=seen]", false, "", "A."},
        {"[next target=*b cond=!(f.isDefaultName)]", false, "Sora", "B."},
        {"[next target=*b cond=!(f.isDefaultName)]", false, "default", "A."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Scenes are cleared for each case, and the flag and the name are set before Play because
        // the [next] line is read as soon as the story starts.
        engine::SceneManager::Reset();
        ADVManager::BoolDic["seen"] = c.flag;
        ADVManager::playername = c.player;
        Play(std::string(c.line) + "\nA.\n\n*b\nB.\n");
        ASSERT_TRUE(StepUntilWaiting());
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(FlowTest, NextWithAFileStartsThatScriptAndNothingAfterRuns) {
    WriteFile("second.txt", "From the second script.\n");
    Play("[next storage=second.txt]\nNever shown.\n");
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_EQ(Shown(), "From the second script.");
    EXPECT_EQ(ADVManager::scenario, "second.txt");
    // The second script has a single block, so one advance must end the story. If the first script
    // were still running, its "Never shown." would come up instead.
    Advance();
    EXPECT_TRUE(Ended());
}

TEST_F(FlowTest, NextWithAFileAndEvalNeitherStartsNorJumps) {
    WriteFile("second.txt", "From the second script.\n");
    // The flag is true, so it is not a failed condition that keeps the second script from
    // starting: storage together with eval is passed over either way.
    ADVManager::BoolDic["x"] = true;
    Play("[next storage=second.txt eval=x]\nStayed.\n");
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_EQ(Shown(), "Stayed.");
}

TEST_F(FlowTest, StoryResumesAfterTheLineThatLeft) {
    struct Case {
        const char* tag;
        const char* scene;
    } cases[] = {
        {"[movie storage=opening.mp4]", "Movie"}, {"[movie file=opening.mp4]", "Movie"}, {"[name_edit]", "Stopover"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        engine::SceneManager::Reset();
        // Emptied for each case, since the wait below ends as soon as loads holds anything.
        loads.clear();
        const std::string script = std::string("First.\n\nSecond.\n\n") + c.tag + "\nThird.\n";
        Play(script);
        ASSERT_TRUE(StepUntilWaiting());
        Advance();
        EXPECT_EQ(Shown(), "Second.");
        // A plain tap, because what follows is the tag that leaves the story and not another block
        // to wait for.
        input->Tap();
        ASSERT_TRUE(driver.StepUntil([this] { return !loads.empty(); }, 300));
        EXPECT_EQ(loads.back(), c.scene);
        EXPECT_TRUE(ADVManager::advReturn);
        EXPECT_EQ(ADVManager::advReturnLine, 6);
        // A movie goes to its scene directly and names Main as the scene to follow. The name entry
        // goes through Stopover, with its real goal in nextScene.
        if (std::string(c.scene) == "Movie") {
            EXPECT_EQ(StoryExit::movieFile, "opening.mp4");
            EXPECT_EQ(StoryExit::movieNextScene, "Main");
        } else {
            EXPECT_EQ(StoryExit::nextScene, "ChangeName");
        }
        // The scene comes back: the next main run goes on after the tag line.
        engine::SceneManager::LoadScene("Main");
        // The reload replaces the controller, so the pointer from before it must not be used any
        // more.
        adv = story::FindStoryController();
        ASSERT_TRUE(StepUntilWaiting());
        EXPECT_EQ(Shown(), "Third.");
        EXPECT_EQ(ADVManager::loadblock, 2);  // the two blocks passed over are counted
        EXPECT_FALSE(ADVManager::advReturn);
        // This static is set by the name entry alone and would otherwise carry over into later
        // stories.
        StoryExit::nextScene.clear();
    }
}

TEST_F(FlowTest, SoundTagsCallAndWaitInOrder) {
    Play(
        "[se file=door channel=2]\n"
        "[se stop channel=2 time=300]\n"
        "[se stop]\n"
        "[lse storage=rain.ogg channel=1]\n"
        "[lse stop time=50]\n"
        "[bgm file=theme]\n"
        "[bgm stop]\n"
        "[bgm_night]\n"
        "Done.\n");
    ASSERT_TRUE(StepUntilWaiting());
    // The ending .wav is added even to a name that has one, so "rain.ogg" becomes "rain.ogg.wav".
    // An [se stop] without a channel stops all of them, a [bgm stop] without a time takes 1000,
    // and [bgm_night] serves as the track's name itself.
    std::vector<std::string> expected = {"PlaySE:door.wav:2", "StopSE:2:300",  "StopSEAll:0",  "PlayLSE:rain.ogg.wav:1",
                                         "StopLSE:0:50",      "PlayBGM:theme", "StopBGM:1000", "PlayBGM:bgm_night"};
    // The general stops and the voice calls are left out, since they do not come from the sound
    // tags under test. The rest must match in order as well as in content.
    std::vector<std::string> got;
    for (const auto& c : audio->calls)
        if (c.rfind("StopAllAudio", 0) != 0 && c.rfind("PlayVoice", 0) != 0) got.push_back(c);
    EXPECT_EQ(got, expected);
    // Sound lines never reach the picture routines.
    EXPECT_TRUE(stage->CallsStartingWith("EVFunc:[se").empty());
}

TEST_F(FlowTest, WhileSkippingEffectsOnlyStop) {
    ADVManager::forceskip = true;
    Play("Start.\n\n[se file=door]\n[lse file=rain]\n[se stop]\n[bgm file=theme]\nEnd.\n");
    ASSERT_TRUE(StepUntilWaiting());
    // Cleared after "Start." is showing, so the lists below hold just the calls made while
    // skipping. Starting an effect is dropped there, but stopping one and changing the music still
    // count, or the sound would be wrong once skipping ends.
    audio->calls.clear();
    ADVManager::skip = true;
    input->Press("Return");
    driver.StepUntil([this] { return Ended(); }, 600);
    EXPECT_TRUE(AudioCalls("PlaySE").empty());
    EXPECT_TRUE(AudioCalls("PlayLSE").empty());
    EXPECT_EQ(AudioCalls("StopSEAll"), (std::vector<std::string>{"StopSEAll:0"}));
    EXPECT_EQ(AudioCalls("PlayBGM"), (std::vector<std::string>{"PlayBGM:theme"}));
}

TEST_F(FlowTest, VoiceTagSetsTheSpeakerAndPlaysWithTheBlock) {
    stage->charaNames = {"ミナ", "ハル"};
    Play("[ハル voice=h_001]\n【ハル】\nSpoken.\n");
    ASSERT_TRUE(StepUntilWaiting());
    // ハル is the second of the stage's names, at index 1, which gives "chara1".
    EXPECT_EQ(ADVManager::talkobjname, "chara1");
    EXPECT_TRUE(stage->CallsStartingWith("CharaFunc").empty());  // a voice tag does not move the character
    EXPECT_EQ(AudioCalls("PlayVoice"), (std::vector<std::string>{"PlayVoice:h_001.wav:ハル:0"}));
}

TEST_F(FlowTest, ClearVoiceWaitsForTheVoiceThenClearsAndPlaysItAgain) {
    // The voice lasts one second, 60 frames. Thirty are stepped before the first check, so about
    // 31 remain until the pictures are cleared.
    audio->voiceSeconds["v_end.wav"] = 1.0f;
    Play("[clearvoice voice=v_end chara=ミナ]\nAfter the voice.\n");
    driver.Step(30);
    EXPECT_TRUE(stage->CallsStartingWith("AllImageDelete").empty());  // still speaking
    int start = engine::Time::frameCount;
    ASSERT_TRUE(driver.StepUntil([this] { return !stage->CallsStartingWith("AllImageDelete").empty(); }, 200));
    EXPECT_NEAR(engine::Time::frameCount - start, 31, 3);
    ASSERT_TRUE(StepUntilWaiting());
    // The same voice is asked for twice: first under the speaker's name, then with an empty name
    // once the stage is cleared.
    EXPECT_EQ(AudioCalls("PlayVoice"),
              (std::vector<std::string>{"PlayVoice:v_end.wav:ミナ:0", "PlayVoice:v_end.wav::0"}));
}

// At 60 frames a second 800 ms are 48 frames, so two slow entries take 96, inside 95 to 105; 200
// ms are 12 frames. Between [begintrans] and [endtrans] the entries add no wait of their own,
// hence at most 8 frames.
TEST_F(FlowTest, SideEntryWaitsPerCharacterButNotInsideATransition) {
    stage->charaNames = {"ミナ", "ハル"};
    struct Case {
        std::string script;
        int minFrames, maxFrames;
    } cases[] = {
        {"[ミナ 出右遅][ハル 出右遅]\nNext.\n", 95, 105},  // 800 ms after each of the two
        {"[ミナ 出左速]\nNext.\n", 12, 18},  // 200 ms
        {"[begintrans]\n[ミナ 出右遅][ハル 出右遅]\n[endtrans]\nNext.\n", 0, 8},  // held, released together
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        engine::SceneManager::Reset();
        stage->calls.clear();
        int start = engine::Time::frameCount;
        // The lower bound makes the file name differ for each case: side95.txt, side12.txt and
        // side0.txt.
        Play(c.script, "side" + std::to_string(c.minFrames) + ".txt");
        ASSERT_TRUE(driver.StepUntil([this] { return !Shown().empty(); }, 300));
        int frames = engine::Time::frameCount - start;
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
        // The waits may differ but no entry may be lost: a script that names ハル moves two
        // characters, the other one.
        EXPECT_EQ(stage->CallsStartingWith("CharaFunc").size(), c.script.find("ハル") != std::string::npos ? 2u : 1u);
    }
}

TEST_F(FlowTest, MapTagsBuildTheRequestAndALaterInitDiscardsIt) {
    Play(
        "[mapinit mapNo=1]\n[mapset selectNo=0 storage=A.txt charaIcon=2]\n"
        "[mapset selectNo=2 storage=B.txt charaIcon=0 supIcon=TRUE]\n[mapset selectNo=120 storage=C.txt]\n"
        "Between.\n\n[mapinit again]\n[mapset storage=D.txt]\nEnd.\n");
    ASSERT_TRUE(StepUntilWaiting());
    // A reference to the static request and not a copy, so these checks have to come before the
    // Advance that runs the second [mapinit].
    const auto& req = Map::mapSelectData;
    EXPECT_EQ(req.mapNo, 1);
    EXPECT_TRUE(req.items[0].isOnSelectPoint);
    EXPECT_EQ(req.items[0].charaIconNo, 2);
    EXPECT_TRUE(req.items[2].isOnSupIcon);
    EXPECT_EQ(req.items[2].nextScenario, "B.txt");
    EXPECT_FALSE(req.items[1].isOnSelectPoint);
    Advance();
    // A [mapinit] without a number gives map 0 and drops the points set before it. A [mapset]
    // without selectNo fills point 0.
    EXPECT_EQ(Map::mapSelectData.mapNo, 0);
    EXPECT_FALSE(Map::mapSelectData.items[2].isOnSelectPoint);
    EXPECT_EQ(Map::mapSelectData.items[0].nextScenario, "D.txt");
}

// Opens the map from a script, as the story does, and then works on the live Map component.
class MapTest : public FlowTest {
protected:
    // The scene owns the component; the pointer is null until OpenMap has found it.
    Map* map = nullptr;
    // Inactive objects are not found by name; the scene data holds them.
    engine::GameObject* Point(int m, int p) {
        return map->mapData.items[static_cast<size_t>(m)].selectPoints[static_cast<size_t>(p)].obj.get();
    }
    // Corners 0 and 2 lie opposite each other, so their mean is the centre: (100, 50) and (300,
    // 150) give (200, 100).
    engine::Vector2 At(engine::GameObject* go) {
        engine::Vector2 c[4];
        go->transform()->GetWorldCorners(c);
        return (c[0] + c[2]) * 0.5f;
    }
    void OpenMap() {
        // The Map scene has to be registered before the LoadScene below can build it.
        story::RegisterMapScene();
        Play(
            "[mapinit mapNo=1]\n[mapset selectNo=0 storage=A.txt charaIcon=2]\n"
            "[mapset selectNo=2 storage=B.txt charaIcon=0 supIcon=true]\n[mapselect]\nNot shown.\n");
        ASSERT_TRUE(driver.StepUntil([this] { return !loads.empty(); }, 300));
        ASSERT_EQ(loads.back(), "Map");
        EXPECT_TRUE(stage->CallsStartingWith("AllImageDelete:[allimage delete]").size() >= 1u);
        // The story's request was just recorded, so the scene is loaded here by hand. The two
        // frames after it let the map start before its objects are looked up.
        engine::SceneManager::LoadScene("Map");
        driver.Step(2);
        auto* go = engine::GameObject::Find("Map");
        ASSERT_NE(go, nullptr);
        map = go->GetComponent<Map>();
        ASSERT_NE(map, nullptr);
    }
};

TEST_F(MapTest, ShowsTheRequestedPointsWithRingNavigation) {
    OpenMap();
    EXPECT_FALSE(map->mapData.items[0].obj->activeSelf());
    EXPECT_TRUE(map->mapData.items[1].obj->activeSelf());
    // Of the five points on map 1, just those named by a [mapset], 0 and 2, are shown.
    for (int p = 0; p < 5; ++p) EXPECT_EQ(Point(1, p)->activeSelf(), p == 0 || p == 2) << p;
    EXPECT_FALSE(map->mapData.items[1].selectPoints[0].supIconObj->activeSelf());
    EXPECT_TRUE(map->mapData.items[1].selectPoints[2].supIconObj->activeSelf());
    EXPECT_EQ(map->mapData.items[1].selectPoints[0].charaIcon->sprite, map->mapData.iconSprites[2]);
    ASSERT_EQ(map->buttonList.size(), 2u);
    EXPECT_EQ(engine::EventSystem::current->currentSelectedGameObject(), Point(1, 0));
    // The button list holds the shown points without gaps, so index 1 is point 2. With two buttons
    // the ring is at its smallest: right from the last leads back to the first, and left from the
    // first leads to the last.
    EXPECT_EQ(map->buttonList[0]->navigation.selectOnRight.get(), map->buttonList[1].get());
    EXPECT_EQ(map->buttonList[1]->navigation.selectOnRight.get(), map->buttonList[0].get());
    EXPECT_EQ(map->buttonList[0]->navigation.selectOnLeft.get(), map->buttonList[1].get());
}

TEST_F(MapTest, FirstPressPicksSecondConfirmsAndBCancels) {
    OpenMap();
    // Drops the request for "Map" made while opening, so the list at the end holds just what the
    // confirmation asks for.
    loads.clear();
    input->Tap(At(Point(1, 2)));
    driver.Step(3);
    // The count is the state of the pick: 0 while choosing, 1 with a point picked, 2 once it is
    // confirmed. B takes it from 1 back to 0 and shows the other points again.
    EXPECT_EQ(map->decideCount, 1);
    EXPECT_FALSE(Point(1, 0)->activeSelf());  // only the picked point stays
    EXPECT_TRUE(Point(1, 2)->activeSelf());
    input->Press("B");
    driver.Step(2);
    EXPECT_EQ(map->decideCount, 0);
    EXPECT_TRUE(Point(1, 0)->activeSelf());
    EXPECT_NE(std::find(audio->calls.begin(), audio->calls.end(), "PlaySysSE:sysse_cancel"), audio->calls.end());
    // After the cancel this is a first press again; it picks, and the next one confirms. If the
    // cancel left the count at 1, this tap would already start the script.
    input->Tap(At(Point(1, 2)));
    driver.Step(3);
    input->Tap(At(Point(1, 2)));
    driver.Step(3);
    EXPECT_EQ(map->decideCount, 2);
    EXPECT_EQ(ADVManager::scenario, "B.txt");
    EXPECT_EQ(loads, (std::vector<std::string>{"Main"}));
    input->Tap(At(Point(1, 2)));  // presses after the confirmation change nothing
    driver.Step(3);
    EXPECT_EQ(loads.size(), 1u);
    // Three sounds for four taps: the pick, the pick after the cancel and the confirmation. The
    // last tap is silent and asks for no second scene change.
    EXPECT_EQ(std::count(audio->calls.begin(), audio->calls.end(), "PlaySysSE:sysse_ok"), 3);
}

}  // namespace
