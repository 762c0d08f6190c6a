/*
 * Plays clips of constant level through AudioSource and reads back positions, mixed samples and
 * recorded events. The null device is opened first, so no sound hardware is needed and the mix of
 * the latest frame can be inspected. Play, Pause and Stop act at once on isPlaying, but positions
 * and the mix move only when Frames steps the engine, by 1/60 second each. AudioRecorder keeps the
 * list of events, and mixer groups scale what each source adds.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "testing/driver/TestDriver.h"

namespace engine {
namespace {

using Kind = AudioEventRecord::Kind;

// A clip whose every sample is `level`, so mixed levels can be read exactly.
AudioClipPtr Dc(const std::string& name, float seconds, float level, int rate = 44100, int channels = 1) {
    // Rounding instead of truncating keeps float error in the product from losing a frame, which
    // would shift the end of a clip.
    int frames = static_cast<int>(std::lround(seconds * rate));
    return AudioClip::Create(name, frames, channels, rate,
                             std::vector<float>(static_cast<size_t>(frames) * channels, level));
}

class SourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Open returns the kind it really opened, so a fallback to another device stops the test
        // here.
        ASSERT_EQ(AudioDevice::Open(AudioDeviceKind::Null), AudioDeviceKind::Null);
        go = GameObject::Create("AudioManager");
        src = go->AddComponent<AudioSource>();
    }
    // Each call uses a new driver. Positions carry over because they live in the engine, not in
    // the driver.
    static void Frames(int n) { velq::testing::TestDriver().Step(n); }
    // Takes absolute values, so negative samples count too. An empty mix gives 0, the same as
    // silence.
    static float MixedPeak() {
        auto m = AudioDevice::LastMixed();
        float p = 0;
        for (float s : m) p = std::max(p, std::fabs(s));
        return p;
    }
    // The lowest signed sample. Where it equals the peak of a positive constant clip, the level
    // was held throughout the block, without gaps.
    static float MixedMin() {
        auto m = AudioDevice::LastMixed();
        return m.empty() ? 0 : *std::min_element(m.begin(), m.end());
    }
    GameObject* go = nullptr;
    AudioSource* src = nullptr;
};

TEST_F(SourceTest, TimeAdvancesByFrameTime) {
    src->set_clip(Dc("bgm008_d", 2.0f, 0.1f));
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    // Play alone does not move the position; the first frame does.
    EXPECT_EQ(src->time(), 0.0f);
    Frames(1);
    EXPECT_NEAR(src->time(), 1.0 / 60, 1e-5);
    Frames(29);
    EXPECT_NEAR(src->time(), 0.5, 1e-4);
    // The position counts in the clip's own rate: half a second at 44100 is 22050, although the
    // output runs at 48 kHz.
    EXPECT_NEAR(src->timeSamples(), 22050, 1);
    // One frame of output at 48 kHz stereo.
    EXPECT_EQ(AudioDevice::LastMixed().size(), 800u * 2);
}

TEST_F(SourceTest, NonLoopingClipEndsOnScheduleAndIsReported) {
    src->set_clip(Dc("sysse_ok", 0.5f, 0.1f));
    src->Play();
    // Half a second is 30 frames, so the clip still plays after 29 and ends within the next one,
    // with its time back at 0.
    Frames(29);
    EXPECT_TRUE(src->isPlaying());
    Frames(1);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->time(), 0.0f);
    ASSERT_FALSE(AudioRecorder::Events().empty());
    const auto& last = AudioRecorder::Events().back();
    EXPECT_EQ(last.kind, Kind::End);
    EXPECT_EQ(last.clip, "sysse_ok");
    EXPECT_EQ(last.source, "AudioManager");
    // The frame in which the clip ends still carries its sound, so silence is checked one frame
    // later.
    Frames(1);
    EXPECT_EQ(MixedPeak(), 0.0f);
}

TEST_F(SourceTest, LoopWrapsAndKeepsPlaying) {
    src->set_clip(Dc("lse", 0.5f, 0.1f));
    src->loop = true;
    src->Play();
    // 45 frames are 0.75 s, one full pass of 0.5 s plus 0.25 s.
    Frames(45);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.25, 1e-4);
    // 60 frames in total make exactly two passes. The position must read 0 here, not the clip
    // length of 0.5.
    Frames(15);
    EXPECT_NEAR(src->time(), 0.0, 1e-4);
    EXPECT_NEAR(MixedMin(), 0.1f, 1e-6);  // no gap at the seam
    for (const auto& e : AudioRecorder::Events()) EXPECT_NE(e.kind, Kind::End);
}

TEST_F(SourceTest, OneShotsOverlapEachOtherAndTheMainClip) {
    auto shot = Dc("sysse_select", 0.1f, 0.25f);
    // No clip is set yet, so isPlaying below is true through one-shots alone.
    src->PlayOneShot(shot);
    src->PlayOneShot(shot);
    Frames(1);
    EXPECT_NEAR(MixedPeak(), 0.5f, 1e-6);
    EXPECT_NEAR(MixedMin(), 0.5f, 1e-6);
    EXPECT_TRUE(src->isPlaying());

    src->set_clip(Dc("bgm", 1.0f, 0.125f));
    src->Play();
    src->PlayOneShot(shot, 0.5f);
    Frames(1);
    // Both earlier shots still sound at 0.25 each. The main clip adds 0.125, and the new shot adds
    // 0.25 x 0.5 = 0.125.
    EXPECT_NEAR(MixedPeak(), 0.25f + 0.25f + 0.125f + 0.125f, 1e-6);
    // The one-shots end after 0.1 s; the main clip goes on alone.
    Frames(6);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(MixedPeak(), 0.125f, 1e-6);
    int ends = static_cast<int>(std::count_if(AudioRecorder::Events().begin(), AudioRecorder::Events().end(),
                                              [](const auto& e) { return e.kind == Kind::End; }));
    // Each one-shot reports its own end, and the main clip has not finished.
    EXPECT_EQ(ends, 3);
}

TEST_F(SourceTest, OnlyOneShotsKeepASourcePlayingUntilTheyEnd) {
    src->PlayOneShot(Dc("sysvoice", 0.2f, 0.1f));
    // 0.2 s are 12 frames, so the source still counts as playing after 11.
    Frames(11);
    EXPECT_TRUE(src->isPlaying());
    Frames(1);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(SourceTest, StopSilencesEverythingAndRewinds) {
    src->set_clip(Dc("bgm", 1.0f, 0.2f));
    src->Play();
    src->PlayOneShot(Dc("se", 1.0f, 0.2f));
    Frames(10);
    // A single Stop ends the main clip and the one-shot together, and the last recorded event is
    // Stop, not End.
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->time(), 0.0f);
    Frames(1);
    EXPECT_EQ(MixedPeak(), 0.0f);
    EXPECT_EQ(AudioRecorder::Events().back().kind, Kind::Stop);
    src->Play();
    Frames(1);
    EXPECT_NEAR(src->time(), 1.0 / 60, 1e-5);
}

TEST_F(SourceTest, PauseKeepsTimeAndUnPauseResumes) {
    src->set_clip(Dc("voice", 1.0f, 0.2f));
    src->Play();
    Frames(10);
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    Frames(10);
    // Ten frames played and ten paused, and only the played ones count.
    EXPECT_NEAR(src->time(), 10.0 / 60, 1e-4);
    EXPECT_EQ(MixedPeak(), 0.0f);
    src->UnPause();
    EXPECT_TRUE(src->isPlaying());
    Frames(10);
    EXPECT_NEAR(src->time(), 20.0 / 60, 1e-4);
    // Play on a paused clip resumes too, it does not restart.
    src->Pause();
    src->Play();
    Frames(1);
    // 10 + 10 + 1 frames were played. A restart would read 1/60 instead.
    EXPECT_NEAR(src->time(), 21.0 / 60, 1e-4);
}

TEST_F(SourceTest, TimeSetBeforePlayIsWhereItStarts) {
    src->set_clip(Dc("bgm", 1.0f, 0.2f));
    src->set_time(0.75f);
    src->Play();
    Frames(15);
    EXPECT_FALSE(src->isPlaying());  // 0.25 s were left
    src->Play();
    src->set_time(0.5f);  // seeking while playing
    Frames(6);
    // Seeking to 0.5 s and playing 6 frames of 1/60 s gives 0.6 s.
    EXPECT_NEAR(src->time(), 0.6, 1e-4);
}

TEST_F(SourceTest, VolumeMuteAndGroupGainScaleTheMix) {
    AudioMixer* mixer = AudioMixer::Create("NewAudioMixer");
    AudioMixerGroup* bgm = mixer->AddGroup("BGM");
    AudioMixerGroup* se = mixer->AddGroup("SE");
    mixer->ExposeParameter("MasterVolume", mixer->master());
    mixer->ExposeParameter("BGMVolume", bgm);
    src->outputAudioMixerGroup = bgm;
    src->volume = 0.5f;
    src->set_clip(Dc("bgm", 1.0f, 0.8f));
    src->Play();
    // A second source on the same object uses another group, so gain changes on one can be told
    // apart from the other.
    auto* other = go->AddComponent<AudioSource>();
    other->outputAudioMixerGroup = se;
    other->set_clip(Dc("se", 1.0f, 0.1f));
    other->Play();

    mixer->SetFloat("BGMVolume", -6.0206f);
    Frames(1);
    // Clip level 0.8 x source volume 0.5 x group gain 0.5 = 0.2, so a group's peak is taken after
    // its own gain.
    EXPECT_NEAR(AudioDevice::Peak(bgm), 0.2f, 1e-4);
    EXPECT_NEAR(AudioDevice::Peak(se), 0.1f, 1e-6);
    // Constant levels add without cancelling: 0.2 + 0.1 = 0.3.
    EXPECT_NEAR(AudioDevice::Peak(mixer->master()), 0.3f, 1e-4);
    EXPECT_NEAR(AudioDevice::Peak(), 0.3f, 1e-4);

    mixer->SetFloat("MasterVolume", -80.0f);
    Frames(1);
    EXPECT_EQ(AudioDevice::Peak(), 0.0f);
    mixer->SetFloat("MasterVolume", 0.0f);

    src->mute = true;
    float before = src->time();
    Frames(1);
    // Only the unmuted source is left, at 0.1.
    EXPECT_NEAR(AudioDevice::Peak(), 0.1f, 1e-6);
    EXPECT_GT(src->time(), before);  // a muted source still plays on
}

TEST_F(SourceTest, ResamplesOtherRatesByInterpolation) {
    // A ramp at 24 kHz: every second output frame falls between two samples.
    const int rate = 24000;
    std::vector<float> ramp(rate);
    // Sample i holds i/24000, the time in seconds at which it plays. Output frame k must therefore
    // read k/48000, and k = 1 lies halfway between the first two samples.
    for (int i = 0; i < rate; ++i) ramp[i] = static_cast<float>(i) / rate;
    src->set_clip(AudioClip::Create("ramp", rate, 1, rate, ramp));
    src->Play();
    Frames(1);
    auto m = AudioDevice::LastMixed();
    ASSERT_EQ(m.size(), 1600u);
    // The odd step visits both even frames, which fall on a sample, and odd ones, which are
    // interpolated.
    for (int k = 0; k < 800; k += 37) {
        EXPECT_NEAR(m[2 * k], k / 48000.0f, 1e-6) << k;
        EXPECT_EQ(m[2 * k + 1], m[2 * k]);  // mono goes to both sides
    }
    Frames(59);
    EXPECT_FALSE(src->isPlaying());  // 1 s of clip in 60 frames, whatever its rate
}

TEST_F(SourceTest, StereoKeepsItsSides) {
    // The clip already has the output rate, so its samples reach the mix without resampling.
    src->set_clip(AudioClip::Create("st", 4800, 2, 48000, [] {
        std::vector<float> s(9600);
        for (size_t i = 0; i < s.size(); ++i) s[i] = i % 2 ? -0.4f : 0.2f;
        return s;
    }()));
    src->Play();
    Frames(1);
    auto m = AudioDevice::LastMixed();
    // Samples are interleaved, so 10 and 11 are the left and right side of frame 5.
    EXPECT_FLOAT_EQ(m[10], 0.2f);
    EXPECT_FLOAT_EQ(m[11], -0.4f);
}

TEST_F(SourceTest, ChangingTheClipStopsTheMainClip) {
    src->set_clip(Dc("a", 1.0f, 0.2f));
    src->Play();
    Frames(3);
    // The swap takes effect at once, with no frame in between.
    src->set_clip(Dc("b", 1.0f, 0.2f));
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->time(), 0.0f);
}

TEST_F(SourceTest, DestroyingTheComponentStopsItsSound) {
    src->set_clip(Dc("bgm", 1.0f, 0.2f));
    src->Play();
    Frames(1);
    EXPECT_GT(MixedPeak(), 0.0f);
    Destroy(go);
    // Two frames pass before the check, so silence is not demanded in the very frame of the
    // destruction.
    Frames(2);
    EXPECT_EQ(MixedPeak(), 0.0f);
}

TEST_F(SourceTest, DisabledSourceDoesNotPlay) {
    Log::SetQuiet(true);
    src->set_clip(Dc("bgm", 1.0f, 0.2f));
    src->Play();
    src->set_enabled(false);  // stops it
    EXPECT_FALSE(src->isPlaying());
    // Play on a disabled source is refused and logged; it is not remembered for later.
    src->Play();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_TRUE(Log::Contains("disabled"));
}

TEST_F(SourceTest, PlayOnAwakeStartsWhenEnabled) {
    auto* auto_ = GameObject::Create("Jingle");
    AudioSource* s = nullptr;
    {
        // The component starts only when the scope closes, by which time the clip is set. Play on
        // awake is evidently on by default, as nothing here switches it on.
        BuildScope scope;
        s = auto_->AddComponent<AudioSource>();
        s->set_clip(Dc("jingle", 1.0f, 0.2f));
    }
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FALSE(src->isPlaying());  // no clip, nothing to play
}

TEST_F(SourceTest, RecordsPlaysWithClipSourceAndGroup) {
    AudioMixer* mixer = AudioMixer::Create("NewAudioMixer");
    AudioMixerGroup* etc = mixer->AddGroup("ETC", mixer->AddGroup("VOICE"));
    src->outputAudioMixerGroup = etc;
    // Drops earlier events so that the indices below start at this test's first Play.
    AudioRecorder::Clear();
    std::vector<std::string> seen;
    AudioRecorder::OnEvent().AddListener([&](const AudioEventRecord& e) { seen.push_back(ToString(e.kind)); });
    src->set_clip(Dc("v001", 1.0f, 0.2f));
    src->Play();
    src->PlayOneShot(Dc("sysse_ok", 1.0f, 0.2f));
    src->Pause();
    src->UnPause();
    src->Stop();
    // Five events, not six: a Stop with nothing sounding adds none. The listener must see the same
    // order as the stored list.
    src->Stop();  // nothing sounds any more: not recorded again
    const auto& ev = AudioRecorder::Events();
    ASSERT_EQ(ev.size(), 5u);
    EXPECT_EQ(ev[0].kind, Kind::Play);
    EXPECT_EQ(ev[0].clip, "v001");
    EXPECT_EQ(ev[0].group, "Master/VOICE/ETC");
    EXPECT_EQ(ev[0].sourceId, src->GetInstanceID());
    EXPECT_EQ(ev[1].clip, "sysse_ok");
    EXPECT_EQ(seen, (std::vector<std::string>{"Play", "PlayOneShot", "Pause", "UnPause", "Stop"}));
}

}  // namespace
}  // namespace engine
