/*
 * Checks background music on the null audio device by stepping frames by hand, so that fades can
 * be counted in frames. The table asks SceneMusic directly which track belongs to a scene; the
 * other tests load scenes or run the play and stop routines on the service, then look at the
 * source, the stored track name and the recorded play events. Service() has to run before the
 * scene loads a test is about, because its first frame hooks the service to them. Skip mode, read
 * marks and the frame rate are static, so tests that change them set or restore them.
 */
#include <gtest/gtest.h>

#include "game/assets/AudioManager.h"
#include "game/assets/IHubScene.h"
#include "game/assets/SceneMusic.h"
#include "game/story/ADVManager.h"
#include "tests/game/assets/AudioTestSupport.h"

namespace audio_test {
namespace {

using Kind = AudioEventRecord::Kind;

class AudioMusicTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        // Thirty seconds per clip, so a fade of some sixty frames is over long before the track
        // reaches its end.
        for (const char* t : {"bgm008_d", "bgm007_b", "bgm007_a", "bgm008_b", "bgm_other"})
            BuiltInSound(std::string("bgm/") + t, 8000 * 30);
        HubSceneService::Bind(nullptr);
    }
    // Counts starts since the recorder was last cleared. This tells a track that played on from
    // one started again, which the clip name alone can't show.
    size_t PlaysOf(AudioManager* am, const std::string& clip) {
        size_t n = 0;
        for (const auto& e : EventsOf(am->bgm, Kind::Play)) n += e.clip == clip;
        return n;
    }
};

struct SceneRow {
    const char* scene;
    const char* hubNext;  // null: none
    // A null here expects an empty optional from TrackForScene, which is a different result from
    // any string.
    const char* track;  // null: unchanged
};

class SceneMusicTable : public ::testing::TestWithParam<SceneRow> {};

TEST_P(SceneMusicTable, TrackOfEachScene) {
    const SceneRow& r = GetParam();
    std::optional<std::string> next;
    // A std::string must not be built from null, so a null hubNext leaves the optional empty.
    if (r.hubNext) next = r.hubNext;
    auto track = SceneMusic::TrackForScene(r.scene, next);
    if (r.track) {
        ASSERT_TRUE(track) << r.scene;
        EXPECT_EQ(*track, r.track) << r.scene;
    } else {
        EXPECT_FALSE(track) << r.scene;
    }
}

// Of these rows only Stopover depends on the hub: the two event targets give bgm007_b, MyPage or
// no target bgm008_d. The lower-case "menu" gets no track, so case matters.
INSTANTIATE_TEST_SUITE_P(
    Scenes, SceneMusicTable,
    ::testing::Values(SceneRow{"Menu", nullptr, "bgm008_d"}, SceneRow{"MyPage", nullptr, "bgm008_d"},
                      SceneRow{"Loading", nullptr, "bgm008_d"}, SceneRow{"ScenarioAlbum", nullptr, "bgm008_d"},
                      SceneRow{"CharacterIntroduction", nullptr, "bgm008_d"}, SceneRow{"Event", nullptr, "bgm007_b"},
                      SceneRow{"EventEndingAfter", nullptr, "bgm007_b"}, SceneRow{"EventFAQ", nullptr, "bgm007_b"},
                      SceneRow{"FREE", nullptr, "bgm008_b"}, SceneRow{"Gacha", nullptr, "bgm007_a"},
                      SceneRow{"Main", nullptr, ""}, SceneRow{"Error", nullptr, ""},
                      SceneRow{"Stopover", "EventMain", "bgm007_b"}, SceneRow{"Stopover", "EventMission", "bgm007_b"},
                      SceneRow{"Stopover", "MyPage", "bgm008_d"}, SceneRow{"Stopover", nullptr, "bgm008_d"},
                      SceneRow{"Title", nullptr, nullptr}, SceneRow{"menu", nullptr, nullptr},
                      SceneRow{"Movie", nullptr, nullptr}),
    [](const ::testing::TestParamInfo<SceneRow>& info) {
    // Test names must be unique, and Stopover appears four times; the target tells them apart, as
    // in Stopover_to_EventMain.
    return std::string(info.param.scene) + (info.param.hubNext ? std::string("_to_") + info.param.hubNext : "");
    });

TEST_F(AudioMusicTest, MenuToMyPageKeepsTheTrackAndGachaCutsOverAtOnce) {
    AudioManager* am = Service();
    LoadScene("Menu");
    EXPECT_TRUE(am->GetBGMisPlaying());
    EXPECT_EQ(ClipOn(am->bgm), "bgm008_d");
    EXPECT_TRUE(am->bgm->loop);
    EXPECT_EQ(am->playingBGMName, "bgm008_d");
    const float t = am->GetBGMTime();

    LoadScene("MyPage");
    EXPECT_EQ(PlaysOf(am, "bgm008_d"), 1u);
    EXPECT_GT(am->GetBGMTime(), t);

    engine::AudioRecorder::Clear();
    // Loaded without the helper, which steps three frames: the volume has to be read in the very
    // frame the new clip appears, while a fade in would still be near 0.
    engine::SceneManager::LoadScene("Gacha");
    ASSERT_TRUE(driver.StepUntil([&] { return ClipOn(am->bgm) == "bgm007_a"; }, 10));
    EXPECT_EQ(am->bgm->volume, 1.0f);  // no fade in
    EXPECT_EQ(PlaysOf(am, "bgm007_a"), 1u);
}

TEST_F(AudioMusicTest, TheHubPlaysTheEventTrackOnTheWayToAnEventScene) {
    AudioManager* am = Service();
    struct Hub : IHubScene {
        std::string next = "EventMain";
        std::optional<std::string> NextScene() override { return next; }
    };
    auto hub = std::make_shared<Hub>();
    HubSceneService::Bind(hub);
    LoadScene("Stopover");
    EXPECT_EQ(ClipOn(am->bgm), "bgm007_b");
    // Changed on the object already bound, so the next load shows that the hub is asked again each
    // time.
    hub->next = "MyPage";
    LoadScene("Stopover");
    EXPECT_EQ(ClipOn(am->bgm), "bgm008_d");
}

TEST_F(AudioMusicTest, TheStorySceneClearsTheSceneTrackSoTheNextScreenStartsItAgain) {
    AudioManager* am = Service();
    LoadScene("Menu");
    LoadScene("Main");
    EXPECT_EQ(am->playingBGMName, "");
    EXPECT_EQ(ClipOn(am->bgm), "bgm008_d");  // left to the story
    am->StopAllAudio();  // what the story scene does when it starts
    driver.Step(2);
    EXPECT_FALSE(am->GetBGMisPlaying());
    engine::AudioRecorder::Clear();
    LoadScene("Story");
    EXPECT_EQ(PlaysOf(am, "bgm008_d"), 1u);
    EXPECT_TRUE(am->GetBGMisPlaying());
    // A low time shows a start from the beginning, not a resume; the helper's three frames are
    // about 0.05 s at 60 per second.
    EXPECT_LT(am->GetBGMTime(), 0.1f);
}

// A scene load compares its track with playingBGMName, not with what is sounding. The immediate
// stop leaves the name, so MyPage, which wants the same track, stays silent; the faded stop clears
// it, so Menu starts the track again.
TEST_F(AudioMusicTest, AnImmediateStopKeepsTheSceneTrackNameAFadedStopClearsIt) {
    AudioManager* am = Service();
    LoadScene("Menu");
    ASSERT_TRUE(Run(am, am->StopBGM(0), 1));
    EXPECT_FALSE(am->GetBGMisPlaying());
    EXPECT_EQ(am->bgm->clip(), nullptr);
    EXPECT_EQ(am->playingBGMName, "bgm008_d");
    LoadScene("MyPage");
    EXPECT_FALSE(am->GetBGMisPlaying());  // same name: not started again

    ASSERT_TRUE(Run(am, am->PlayBGM("bgm008_d", false, false, true)));
    ASSERT_TRUE(Run(am, am->StopBGM(1000)));
    EXPECT_EQ(am->playingBGMName, "");
    LoadScene("Menu");
    EXPECT_TRUE(am->GetBGMisPlaying());
}

TEST_F(AudioMusicTest, MusicFadeLengthsInFrames) {
    EXPECT_NEAR(AudioManager::FadeFrames(1000), 59.88f, 0.01f);
    engine::FramePacing::targetFrameRate = 9999;
    // A frame counts as 60 / rate * 16.7 ms: 16.7 ms at 60, so 1000 / 16.7 = 59.88 frames, but
    // about 0.1 ms at 9999, so about 9979 frames. The rate goes back to 60 before the real fade
    // below.
    EXPECT_NEAR(AudioManager::FadeFrames(1000), 1000.0f / (60.0f / 9999.0f * 16.7f), 0.5f);
    engine::FramePacing::targetFrameRate = 60;

    AudioManager* am = Service();
    ASSERT_TRUE(Run(am, am->PlayBGM("bgm008_d", false, false, true)));
    // StopBGM(1000): equal steps of V / 59.88, silent after 60 steps, stopped in the next frame.
    engine::Coroutine stop = am->StartCoroutine(am->StopBGM(1000));
    driver.Step(30);
    EXPECT_NEAR(am->bgm->volume, 1.0f - 30.0f / 59.88f, 0.01f);
    EXPECT_TRUE(am->GetBGMisPlaying());
    ASSERT_TRUE(driver.StepUntil([&] { return stop.IsDone(); }, 40));
    EXPECT_FALSE(am->GetBGMisPlaying());
}

// After 59 steps 1 - 59 / 59.88, about 0.015, of the volume is left. The 60th step silences it and
// frame 61 stops the source and takes the clip off.
TEST_F(AudioMusicTest, StopBGMTakesSixtyOneFramesAtFullVolume) {
    AudioManager* am = Service();
    ASSERT_TRUE(Run(am, am->PlayBGM("bgm008_d", false, false, true)));
    am->StartCoroutine(am->StopBGM(1000));
    int frames = 0;
    // The limit turns a stop that never comes into a failed check instead of an endless loop.
    while (am->GetBGMisPlaying() && frames < 500) {
        driver.Step();
        ++frames;
    }
    EXPECT_EQ(frames, 61);
    EXPECT_EQ(am->bgm->clip(), nullptr);
}

TEST_F(AudioMusicTest, FadeInReachesFullVolumeAfterAboutSixtyFramesAndMarksOnlyThen) {
    AudioManager* am = Service();
    ADVManager::AlreadyRead_BGM.clear();
    engine::Coroutine play = am->StartCoroutine(am->PlayBGM("bgm008_d.ogg", true, false, true));
    ASSERT_TRUE(driver.StepUntil([&] { return am->GetBGMisPlaying(); }, 10));
    EXPECT_LT(am->bgm->volume, 0.05f);
    driver.Step(30);
    EXPECT_NEAR(am->bgm->volume, 0.5f, 0.05f);
    EXPECT_TRUE(ADVManager::AlreadyRead_BGM.empty());
    int frames = 0;
    while (!play.IsDone() && frames < 200) {
        driver.Step();
        ++frames;
    }
    EXPECT_NEAR(30 + frames, 61, 2);
    EXPECT_EQ(am->bgm->volume, 1.0f);
    // The read mark is kept under the upper-case name without its extension, while the clip keeps
    // the name as requested.
    EXPECT_EQ(ADVManager::AlreadyRead_BGM["BGM008_D"], 1);
    EXPECT_EQ(ClipOn(am->bgm), "bgm008_d.ogg");  // the requested name, for the quick save
}

// The fade before a switch uses steps of fixed size, unlike StopBGM, whose steps scale with the
// starting volume. From 1.0 it needs 60 steps, from 0.5 only 30 (0.5 * 59.88 = 29.94), plus about
// two frames for the change of clip.
TEST_F(AudioMusicTest, SwitchFadeOutLengthDependsOnTheStartingVolume) {
    AudioManager* am = Service();
    struct Row {
        float volume;
        int frames;  // until the new track is on the source
    };
    for (Row r : {Row{1.0f, 62}, Row{0.5f, 32}}) {
        ASSERT_TRUE(Run(am, am->PlayBGM("bgm008_d", false, false, true)));
        am->bgm->volume = r.volume;
        am->StartCoroutine(am->PlayBGM("bgm_other", false, true, true));
        int frames = 0;
        while (ClipOn(am->bgm) != "bgm_other" && frames < 200) {
            driver.Step();
            ++frames;
        }
        EXPECT_NEAR(frames, r.frames, 2) << r.volume;
        // Takes bgm_other off the source, so the second row starts from an empty one.
        ASSERT_TRUE(Run(am, am->StopBGM(0)));
    }
}

TEST_F(AudioMusicTest, SkipModeEndsAFadingStopAtOnce) {
    AudioManager* am = Service();
    ASSERT_TRUE(Run(am, am->PlayBGM("bgm008_d", false, false, true)));
    ADVManager::skip = true;
    engine::Coroutine stop = am->StartCoroutine(am->StopBGM(1000));
    // No frame is stepped before this check: in skip mode the routine has to run to its end inside
    // StartCoroutine.
    EXPECT_TRUE(stop.IsDone());
    EXPECT_FALSE(am->GetBGMisPlaying());
    ADVManager::skip = false;
}

TEST_F(AudioMusicTest, PlayingTheTrackThatIsOnTheSourceOnlyCancelsAStopAndSetsTheLoop) {
    AudioManager* am = Service();
    ASSERT_TRUE(Run(am, am->PlayBGM("bgm008_d", false, false, true)));
    engine::Coroutine stop = am->StartCoroutine(am->StopBGM(1000));
    driver.Step(10);
    const float faded = am->bgm->volume;
    ASSERT_LT(faded, 1.0f);
    engine::AudioRecorder::Clear();
    ADVManager::AlreadyRead_BGM.clear();
    ASSERT_TRUE(Run(am, am->PlayBGM("bgm008_d", false, true, false)));
    // A stop still running would take about 0.033 off the volume in these two frames, more than
    // the 0.02 allowed below.
    driver.Step(2);
    EXPECT_TRUE(stop.IsDone());
    EXPECT_TRUE(am->GetBGMisPlaying());
    EXPECT_NEAR(am->bgm->volume, faded, 0.02f);  // goes on where the fade left it
    EXPECT_FALSE(am->bgm->loop);
    EXPECT_TRUE(EventsOf(am->bgm, Kind::Play).empty());
    EXPECT_TRUE(ADVManager::AlreadyRead_BGM.empty());
}

TEST_F(AudioMusicTest, AnEmptyOrMissingTrackChangesNothingButAMissingOneSetsTheLoop) {
    AudioManager* am = Service();
    ASSERT_TRUE(Run(am, am->PlayBGM("bgm008_d", false, false, true)));
    ASSERT_TRUE(Run(am, am->PlayBGM("", false, false, false)));
    EXPECT_TRUE(am->bgm->loop);
    // SetUp writes no clip of this name, so nothing can be put on the source, yet the loop flag
    // passed with it takes effect on the old track.
    ASSERT_TRUE(Run(am, am->PlayBGM("bgm_missing", false, false, false)));
    EXPECT_FALSE(am->bgm->loop);
    EXPECT_EQ(ClipOn(am->bgm), "bgm008_d");
    EXPECT_TRUE(am->GetBGMisPlaying());
}

// A paused source counts as not playing, so StopBGM neither fades nor drops the clip, and
// UnPauseBGM can still resume it although bgmstop was set.
TEST_F(AudioMusicTest, StopOnASilentSourceOnlySetsTheStopFlag) {
    AudioManager* am = Service();
    ASSERT_TRUE(Run(am, am->PlayBGM("bgm008_d", false, false, true)));
    ASSERT_TRUE(Run(am, am->PauseBGM(true)));
    EXPECT_FALSE(am->GetBGMisPlaying());
    ASSERT_TRUE(Run(am, am->StopBGM(1000)));
    EXPECT_TRUE(am->bgmstop);
    EXPECT_EQ(ClipOn(am->bgm), "bgm008_d");  // its clip stays
    ASSERT_TRUE(Run(am, am->UnPauseBGM()));
    EXPECT_TRUE(am->GetBGMisPlaying());
}

}  // namespace
}  // namespace audio_test
