// Frames with nothing sounding skip the mix; times, paused positions, peaks
// and group gains read exactly as when every block was mixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioStream.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

// The default rate equals the output rate and the level is constant, so each mixed sample can be
// compared with the level directly.
AudioClipPtr Dc(float seconds, float level, int rate = 48000) {
    int frames = static_cast<int>(std::lround(seconds * rate));
    return AudioClip::Create("dc", frames, 1, rate, std::vector<float>(static_cast<size_t>(frames), level));
}

void Frames(int n) {
    // Steps the loop directly with a fixed 1/60 s, so frame counts turn into exact clip times: 30
    // frames are half a second.
    for (int i = 0; i < n; ++i) FrameLoop::Step(1.0 / 60.0);
}

float PeakOfLast() {
    float p = 0;
    for (float s : AudioDevice::LastMixed()) p = std::max(p, std::fabs(s));
    return p;
}

// Two sources feed one group below Master, and both volumes are exposed. A test can thus change
// the gain at either level and let one source sound while the other stays idle.
class SilentMix : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(AudioDevice::Open(AudioDeviceKind::Null), AudioDeviceKind::Null);
        mixer = AudioMixer::Create("Silent");
        voice = mixer->AddGroup("VOICE");
        mixer->ExposeParameter("VoiceVolume", voice);
        mixer->ExposeParameter("MasterVolume", mixer->master());
        go = GameObject::Create("Sound");
        a = go->AddComponent<AudioSource>();
        b = go->AddComponent<AudioSource>();
        a->outputAudioMixerGroup = voice;
        b->outputAudioMixerGroup = voice;
    }
    AudioMixer* mixer = nullptr;
    AudioMixerGroup* voice = nullptr;
    GameObject* go = nullptr;
    AudioSource* a = nullptr;
    AudioSource* b = nullptr;
};

}  // namespace

TEST_F(SilentMix, SilentFramesGiveSilenceOfTheFramesLength) {
    Frames(3);
    auto last = AudioDevice::LastMixed();
    // Skipping the mix must still leave a full block of zeros. An empty block would pass the
    // silence check alone, so the size is checked first.
    EXPECT_EQ(last.size(), 800u * 2);  // 1/60 s at 48 kHz stereo
    EXPECT_TRUE(std::all_of(last.begin(), last.end(), [](float s) { return s == 0.0f; }));
    EXPECT_EQ(AudioDevice::Peak(), 0.0f);
    EXPECT_EQ(AudioDevice::Peak(voice), 0.0f);
}

TEST_F(SilentMix, APausedClipKeepsItsPlaceAndGoesOnFromIt) {
    a->set_clip(Dc(2.0f, 0.25f));
    a->Play();
    Frames(30);
    a->Pause();
    float at = a->time();
    EXPECT_NEAR(at, 0.5f, 1e-4);
    Frames(45);  // nothing sounds
    // Compared exactly, because skipped frames must not move the position even by a rounding
    // error.
    EXPECT_EQ(a->time(), at);
    EXPECT_EQ(PeakOfLast(), 0.0f);
    a->UnPause();
    Frames(30);
    // Thirty frames before the pause and thirty after make one second. The 45 silent frames in
    // between add nothing.
    EXPECT_NEAR(a->time(), 1.0f, 1e-4);
    EXPECT_NEAR(PeakOfLast(), 0.25f, 1e-6);
}

TEST_F(SilentMix, AClipPlayedAfterSilenceStartsFromItsBeginning) {
    Frames(10);
    b->set_clip(Dc(1.0f, 0.5f));
    b->Play();
    Frames(1);
    // One frame after the start, not eleven: the ten silent frames before Play must not count.
    EXPECT_NEAR(b->time(), 1.0f / 60, 1e-5);
    EXPECT_NEAR(AudioDevice::Peak(), 0.5f, 1e-6);
    Frames(59);
    EXPECT_FALSE(b->isPlaying());  // ended on its last frame, as before
    // The ending frame still holds sound, so the peak drops to 0 only with the next frame, which
    // has nothing to mix.
    Frames(1);
    EXPECT_EQ(AudioDevice::Peak(), 0.0f);
}

TEST_F(SilentMix, PeaksAskedForMatchTheMixedBlock) {
    a->set_clip(Dc(1.0f, 0.5f));
    a->loop = true;
    a->Play();
    Frames(2);
    // The reported peak must agree with one computed here from the samples of the same block.
    EXPECT_FLOAT_EQ(AudioDevice::Peak(), PeakOfLast());
    EXPECT_FLOAT_EQ(AudioDevice::Peak(voice), 0.5f);
    EXPECT_FLOAT_EQ(AudioDevice::Peak(mixer->master()), 0.5f);
    // This group did not exist when the last block was mixed, so asking for its peak must give 0
    // rather than fail.
    AudioMixerGroup* other = mixer->AddGroup("SE");
    EXPECT_EQ(AudioDevice::Peak(other), 0.0f);  // nothing went through it
}

// Each row changes a volume parameter; the next block is mixed at the new
// gain, for the group itself and through its parent.
TEST_F(SilentMix, CachedGroupGainsFollowParameterChanges) {
    a->set_clip(Dc(1.0f, 0.5f));
    // Looping keeps the clip sounding through all the steps, so a level of 0 can only come from
    // the gains.
    a->loop = true;
    a->Play();
    Frames(1);
    struct Step {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing and get the
        // mixer as an argument.
        void (*change)(AudioMixer*);
        float peak;
    };
    // The rows build on each other, starting from a level of 0.5. Voice at half gives 0.25 and
    // master at half 0.125, clearing voice gives 0.25, the floor gives 0, and clearing master
    // restores 0.5.
    const Step steps[] = {
        {"voice -6 dB", [](AudioMixer* m) { m->SetFloat("VoiceVolume", -6.0206f); }, 0.25f},
        {"master -6 dB", [](AudioMixer* m) { m->SetFloat("MasterVolume", -6.0206f); }, 0.125f},
        {"voice cleared", [](AudioMixer* m) { m->ClearFloat("VoiceVolume"); }, 0.25f},
        {"master at the floor", [](AudioMixer* m) { m->SetFloat("MasterVolume", AudioMixer::kMinDb); }, 0.0f},
        {"master cleared", [](AudioMixer* m) { m->ClearFloat("MasterVolume"); }, 0.5f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change(mixer);
        Frames(1);
        EXPECT_NEAR(PeakOfLast(), s.peak, 1e-4);
        // The gain must be read with this mutex held. The lock comes after the frame has been
        // stepped and ends with the iteration, so the next frame runs without it.
        std::lock_guard lock(AudioEngine::Mutex());
        // The gain includes the parent's, so multiplied by the clip level of 0.5 it must equal the
        // peak that was mixed.
        EXPECT_NEAR(AudioEngine::GroupGainLocked(voice) * 0.5f, s.peak, 1e-4);
    }
}

TEST_F(SilentMix, AStreamWithQueuedSoundIsMixedAndAnIdleOneIsNot) {
    auto stream = AudioStream::Create("movie");
    stream->SetGroup(voice);
    stream->SetPlaying(true);
    Frames(1);
    // A stream that is playing but has nothing queued consumes nothing, so its count stays at 0.
    EXPECT_EQ(stream->PlayedFrames(), 0u);
    // 400 stereo frames take 800 floats and fill only half of an 800-frame block.
    std::vector<float> block(400 * 2, 0.2f);
    stream->Push(block.data(), 400);
    Frames(1);
    // Only real queued frames are counted, not the silence that fills the rest of the block.
    EXPECT_EQ(stream->PlayedFrames(), 400u);
    EXPECT_NEAR(AudioDevice::Peak(voice), 0.2f, 1e-6);
    Frames(1);
    // The queue is empty again, so the count stands still and the group's peak falls back to 0
    // instead of keeping the last value.
    EXPECT_EQ(stream->PlayedFrames(), 400u);
    EXPECT_EQ(AudioDevice::Peak(voice), 0.0f);
}

}  // namespace engine
