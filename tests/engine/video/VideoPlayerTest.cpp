/*
 * Plays a freshly written 1 s movie and checks picture, time, sound and end event frame by frame.
 * The fixture writes the file, puts a player on a new object and counts the end events; each test
 * then sets the url, calls Play and steps the driver. A step is 1/60 s, so a picture at 10 fps
 * lasts 6 steps and the whole movie 60. Damaged and missing files are covered too: they have to
 * reach the end event as well, so that code waiting for it goes on.
 */
#include "engine/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "testing/driver/TestDriver.h"
#include "tests/engine/video/MovieFixture.h"

namespace engine {
namespace {

using testing::Rgb;

// Each picture from 0 to 9 has its own colour, so being one picture off fails the comparison.
// Picture 5, for example, is (100, 150, 100).
Rgb ColourOf(int i) {
    if (i == 9) return {200, 40, 90};  // the last picture
    return {static_cast<uint8_t>(i * 20), static_cast<uint8_t>(250 - i * 20), 100};
}

class VideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(AudioDevice::Open(AudioDeviceKind::Null), AudioDeviceKind::Null);
        folder = Paths::MakeTempFolder("video");
        movie = Files::Join(folder, "test.mp4");  // the name does not decide the format
        testing::MovieSpec spec;
        spec.colour = ColourOf;
        ASSERT_TRUE(testing::WriteMovie(movie, spec));
        go = GameObject::Create("Movie");
        player = go->AddComponent<VideoPlayer>();
        // The frame number is kept beside the count, so a test can check when the end came as well
        // as how often.
        player->loopPointReached.AddListener([this](VideoPlayer*) {
            ++ends;
            endFrame = Time::frameCount;
        });
    }
    static void Frames(int n) { velq::testing::TestDriver().Step(n); }
    void ExpectPicture(Rgb c) const {
        ASSERT_TRUE(player->targetTexture);
        const Texture& t = *player->targetTexture;
        ASSERT_EQ(t.width(), 64);
        ASSERT_EQ(t.height(), 48);
        // The first pixel, one in the middle and the last one: a wrong row length or a shifted
        // picture shows in at least one of them. Colours are compared exactly because the codec is
        // lossless, and alpha has to be 255 although the movie's fourth byte is 0.
        for (int p : {0, 64 * 24 + 31, 64 * 48 - 1}) {
            EXPECT_EQ(t.pixels()[4 * p], c.r) << p;
            EXPECT_EQ(t.pixels()[4 * p + 1], c.g) << p;
            EXPECT_EQ(t.pixels()[4 * p + 2], c.b) << p;
            EXPECT_EQ(t.pixels()[4 * p + 3], 255) << p;
        }
    }
    std::string folder, movie;
    GameObject* go = nullptr;
    VideoPlayer* player = nullptr;
    int ends = 0;
    int endFrame = -1;
};

TEST_F(VideoTest, PlaysEveryPictureOnTimeAndEndsOnce) {
    player->url = "file://" + movie;
    player->Play();
    ASSERT_TRUE(player->isPlaying());
    EXPECT_EQ(player->width(), 64);
    EXPECT_NEAR(player->length(), 1.0, 0.01);
    // No frame has been stepped yet, so the first picture has to be there when Play returns.
    ExpectPicture(ColourOf(0));
    const int start = Time::frameCount;

    Frames(33);  // 0.55 s: picture 5
    EXPECT_NEAR(player->time(), 0.55, 1e-4);
    EXPECT_EQ(player->frame(), 5);
    ExpectPicture(ColourOf(5));

    Frames(21);  // 0.9 s: the last picture
    EXPECT_EQ(player->frame(), 9);
    ExpectPicture(ColourOf(9));
    EXPECT_EQ(ends, 0);

    // These bring the total to 33 + 21 + 10 = 64 steps, four past the end at step 60.
    Frames(10);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(endFrame - start, 60);  // the last picture lasts its 0.1 s
    EXPECT_FALSE(player->isPlaying());
    ExpectPicture(ColourOf(9));  // left on screen
    Frames(5);
    EXPECT_EQ(ends, 1);
}

TEST_F(VideoTest, SoundPlaysThroughTheMovieGroup) {
    AudioMixer* mixer = AudioMixer::Create("NewAudioMixer");
    AudioMixerGroup* bgm = mixer->AddGroup("BGM");
    mixer->ExposeParameter("BGMVolume", bgm);
    player->audioOutputGroup = bgm;
    player->url = movie;
    // Cleared before Play, so that event 0 below belongs to this movie.
    AudioRecorder::Clear();
    player->Play();
    Frames(10);
    // The tone's amplitude is 16384 of 32768, which is 0.5 at full volume.
    EXPECT_NEAR(AudioDevice::Peak(bgm), 0.5f, 0.02f);
    ASSERT_FALSE(AudioRecorder::Events().empty());
    EXPECT_EQ(AudioRecorder::Events()[0].kind, AudioEventRecord::Kind::Play);
    EXPECT_EQ(AudioRecorder::Events()[0].clip, "test");
    EXPECT_EQ(AudioRecorder::Events()[0].group, "Master/BGM");

    // -80 dB as a plain factor would leave 0.5 * 0.0001 = 0.00005, but the check wants exact zero:
    // this setting has to mute.
    mixer->SetFloat("BGMVolume", -80.0f);
    Frames(1);
    EXPECT_EQ(AudioDevice::Peak(), 0.0f);
    mixer->SetFloat("BGMVolume", 0.0f);

    player->Pause();
    Frames(2);
    EXPECT_EQ(AudioDevice::Peak(), 0.0f);
    player->Play();
    // 11 steps were played before the pause, so the remaining 49 fit into these 60.
    Frames(60);
    EXPECT_EQ(ends, 1);
    Frames(1);
    EXPECT_EQ(AudioDevice::Peak(), 0.0f);  // nothing left sounding after the end
}

// 12 steps are 0.2 s, picture 2. The 30 paused steps must not count: 6 more make 0.3 s and picture
// 3, where running on would have reached 0.8 s and picture 8.
TEST_F(VideoTest, PauseHoldsTimeAndPicture) {
    player->url = movie;
    player->Play();
    Frames(12);
    player->Pause();
    EXPECT_FALSE(player->isPlaying());
    double t = player->time();
    Frames(30);
    EXPECT_EQ(player->time(), t);
    EXPECT_EQ(player->frame(), 2);
    player->Play();
    Frames(6);
    EXPECT_EQ(player->frame(), 3);
    EXPECT_EQ(ends, 0);
}

TEST_F(VideoTest, SkipEndsAtOnceWithTheEndEvent) {
    player->url = movie;
    player->Play();
    Frames(5);
    player->Skip();
    // Checked without a step in between: the event has to come from within Skip itself.
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player->isPlaying());
    Frames(70);
    EXPECT_EQ(ends, 1);
    player->Skip();  // nothing playing: no second end
    EXPECT_EQ(ends, 1);
}

TEST_F(VideoTest, StopEndsWithoutTheEndEvent) {
    player->url = movie;
    player->Play();
    Frames(5);
    player->Stop();
    // Longer than the whole movie, so an end event that was merely delayed would be caught.
    Frames(70);
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(player->isPlaying());
    player->Play();  // from the start again
    EXPECT_EQ(player->frame(), 0);
}

TEST_F(VideoTest, UnplayableFilesLogAndStillEnd) {
    Log::SetQuiet(true);
    std::string garbage = Files::Join(folder, "garbage.mp4");
    std::vector<uint8_t> bytes(5000);
    // A fixed formula rather than random numbers, so each run tests the same bytes.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7919 % 251);
    ASSERT_TRUE(Files::WriteBytes(garbage, bytes));
    std::string text = Files::Join(folder, "note.mp4");
    ASSERT_TRUE(Files::WriteText(text, "not a movie"));

    for (const std::string& url : {Files::Join(folder, "missing.mp4"), garbage, text, std::string()}) {
        Log::ClearRecent();
        // The same player serves all the urls, so the count and the log start afresh for each.
        ends = 0;
        std::string error;
        size_t id = player->errorReceived.AddListener([&](VideoPlayer*, const std::string& e) { error = e; });
        player->url = url;
        player->Play();
        EXPECT_FALSE(player->isPlaying()) << url;
        EXPECT_TRUE(Log::Contains("VideoPlayer")) << url;
        EXPECT_FALSE(error.empty()) << url;
        // The error has to be reported by the time Play returns, while the end event may take
        // until the next frame.
        Frames(1);
        EXPECT_EQ(ends, 1) << url;
        Frames(3);
        EXPECT_EQ(ends, 1) << url;
        // The listener writes to a string that lives for one pass of the loop, so it has to go
        // before the pass ends.
        player->errorReceived.RemoveListener(id);
    }
}

TEST_F(VideoTest, CutOffMoviePlaysWhatDecodesAndEnds) {
    Log::SetQuiet(true);
    auto bytes = *Files::ReadBytes(movie);
    // Matroska is read from front to back, so the first half still has the header and early
    // pictures, but the data stops short and the trailer is gone.
    bytes.resize(bytes.size() / 2);
    std::string cut = Files::Join(folder, "cut.mkv");
    ASSERT_TRUE(Files::WriteBytes(cut, bytes));
    player->url = cut;
    player->Play();
    // 2 s, twice the length of the uncut movie. The test leaves open how many pictures appear and
    // asks only for a single end.
    Frames(120);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player->isPlaying());
}

}  // namespace
}  // namespace engine
