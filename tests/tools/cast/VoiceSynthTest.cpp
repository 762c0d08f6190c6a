// The build-time voice synthesiser: same input, same bytes; lip-sync frames
// that follow the clip's own loudness, one per 1/60 s.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Paths.h"
#include "game/stage/FaceParts.h"

namespace {

// Runs the voice synthesiser as a separate program and checks what it leaves on disk. Each test
// calls Synth first, which writes a clip and its mouth-frame list under one base name in the
// fixture's folder, then reads them back raw through Bytes or decoded through ReadClip and
// ReadFrames. The readers turn a missing file into an empty result rather than an error, so the
// tests assert on emptiness or sample rate before comparing.
struct Clip {
    int rate = 0;
    std::vector<float> samples;
};

Clip ReadClip(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    Clip clip;
    if (!file) return clip;
    clip.rate = info.samplerate;
    // Samples of all channels are interleaved, so the buffer needs frames times channels entries.
    clip.samples.resize(static_cast<size_t>(info.frames * info.channels));
    sf_read_float(file, clip.samples.data(), static_cast<sf_count_t>(clip.samples.size()));
    sf_close(file);
    return clip;
}

// The mouth frames as the lip sync reads them.
std::vector<int> ReadFrames(const std::string& path) {
    std::vector<int> frames;
    for (const std::string& value : stage::SplitLipSync(engine::Files::ReadText(path).value_or(""))) {
        int v = 0;
        // Values that do not parse are dropped, which shortens the list and so shows up where a
        // test checks the frame count.
        if (stage::ParseLipSyncValue(value, v)) frames.push_back(v);
    }
    return frames;
}

class VoiceSynthTest : public ::testing::Test {
protected:
    // googletest builds a new fixture object for each test, so this initialiser runs once per
    // test.
    std::string dir = engine::Paths::MakeTempFolder("voice_synth");

    // Returns the status from std::system, 0 when the command succeeds. The single quotes keep the
    // spaces in the syllables within one shell argument, so no argument may itself contain a
    // single quote.
    int Synth(const std::string& name, const std::string& pitch, const std::string& syllables) {
        const std::string command = std::string("'") + VELQ_VOICE_SYNTH + "' '" + dir + "/" + name + ".wav' '" + dir +
                                    "/" + name + ".wav.vol.csv' '" + pitch + "' '" + syllables + "' 2>/dev/null";
        return std::system(command.c_str());
    }
    std::string Bytes(const std::string& file) {
        auto bytes = engine::Files::ReadBytes(dir + "/" + file);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }
};

TEST_F(VoiceSynthTest, TheSameLineGivesTheSameBytes) {
    ASSERT_EQ(Synth("a", "150", "ra-n-pu wa . ko-n-ya"), 0);
    ASSERT_EQ(Synth("b", "150", "ra-n-pu wa . ko-n-ya"), 0);
    // Without this, two missing clips would both read as empty strings and compare equal.
    ASSERT_FALSE(Bytes("a.wav").empty());
    EXPECT_EQ(Bytes("a.wav"), Bytes("b.wav"));
    EXPECT_EQ(Bytes("a.wav.vol.csv"), Bytes("b.wav.vol.csv"));
    // Another character's pitch is another clip.
    ASSERT_EQ(Synth("c", "260", "ra-n-pu wa . ko-n-ya"), 0);
    EXPECT_NE(Bytes("a.wav"), Bytes("c.wav"));
}

TEST_F(VoiceSynthTest, MouthFramesFollowTheClipsLoudness) {
    ASSERT_EQ(Synth("v", "220", "a-i . u-e-o"), 0);
    const Clip clip = ReadClip(dir + "/v.wav");
    ASSERT_EQ(clip.rate, 44100);
    ASSERT_FALSE(clip.samples.empty());
    const std::vector<int> frames = ReadFrames(dir + "/v.wav.vol.csv");
    const size_t window = static_cast<size_t>(clip.rate / 60);
    // Rounds up so that a partial last window still has its frame: at 44100 Hz a window is 735
    // samples, and 1471 samples need 3 frames.
    ASSERT_EQ(frames.size(), (clip.samples.size() + window - 1) / window) << "one frame per 1/60 s";
    int silent = 0, loud = 0, open = 0;
    for (size_t w = 0; w < frames.size(); ++w) {
        float peak = 0;
        for (size_t i = w * window; i < std::min(clip.samples.size(), (w + 1) * window); ++i)
            peak = std::max(peak, std::fabs(clip.samples[i]));
        SCOPED_TRACE("frame " + std::to_string(w) + ", peak " + std::to_string(peak));
        EXPECT_GE(frames[w], 0);
        EXPECT_LE(frames[w], 2);
        // Peaks from 0.01 up to 0.7 fall between the two checks, where any frame from 0 to 2
        // passes.
        if (peak < 0.01f) {
            EXPECT_EQ(frames[w], 0) << "a silent stretch keeps the mouth shut";
            ++silent;
        }
        if (peak >= 0.7f) {
            EXPECT_GE(frames[w], 1) << "a loud stretch opens the mouth";
            ++loud;
        }
        open += frames[w] == 2;
    }
    // Leading, pause and trailing silences; five vowels, each held open for a while.
    EXPECT_GE(silent, 20);
    EXPECT_GE(loud, 30);
    EXPECT_GE(open, 25);
    EXPECT_EQ(frames.front(), 0);
    EXPECT_EQ(frames.back(), 0);
}

TEST_F(VoiceSynthTest, ThePauseShutsTheMouthBetweenTwoOpenStretches) {
    ASSERT_EQ(Synth("p", "180", "a . a"), 0);
    const std::vector<int> frames = ReadFrames(dir + "/p.wav.vol.csv");
    ASSERT_FALSE(frames.empty());
    // open ... shut for the pause (0.3 s, 18 frames) ... open again
    auto firstOpen = std::find(frames.begin(), frames.end(), 2);
    ASSERT_NE(firstOpen, frames.end());
    // Searching from the first open frame skips the leading silence, whose zeros would otherwise
    // be taken for the pause.
    auto shut = std::find(firstOpen, frames.end(), 0);
    ASSERT_NE(shut, frames.end());
    auto reopened = std::find(shut, frames.end(), 2);
    ASSERT_NE(reopened, frames.end());
    // Counts only fully shut frames, leaving room for 3 of the 18 to differ.
    EXPECT_GE(std::count(shut, reopened, 0), 15);
}

TEST_F(VoiceSynthTest, BadArgumentsFailWithoutWritingAClip) {
    EXPECT_NE(Synth("x", "150", "---"), 0);  // no vowel
    EXPECT_NE(Synth("y", "5", "a"), 0);
    EXPECT_NE(Synth("z", "pitch", "a"), 0);
    EXPECT_FALSE(engine::Files::Exists(dir + "/x.wav"));
    EXPECT_FALSE(engine::Files::Exists(dir + "/y.wav"));
}

}  // namespace
