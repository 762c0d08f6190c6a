/*
 * Builds sounds in memory, feeds them to AudioClip and compares shape and samples with the source
 * tone. Encode produces the bytes through a temporary file, so each format depends on what the
 * installed libsndfile can write. A parameterised suite covers the good formats, and the single
 * tests cover naming, missing, damaged and truncated input, and clips made from raw samples.
 * Refused input must give a null clip, and for files and encoded data also a log entry with its
 * name.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "tests/engine/audio/AudioFixtures.h"

namespace engine {
namespace {

using testing::Encode;
using testing::Tone;

// Root of the mean square, a level that survives lossy coding where single samples do not. A sine
// of amplitude 0.5 gives about 0.354. Empty input returns 0 instead of dividing by zero.
double Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / s.size());
}

struct FormatCase {
    const char* label;
    int format;
    int channels;
    int rate;
    float tolerance;  // per sample; lossy codecs only keep the level
    bool lossy;
};

// GoogleTest finds this by argument-dependent lookup and prints the label instead of the raw bytes
// of the struct.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.label; }

class AudioClipFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(AudioClipFormats, DecodesFromMemoryWithItsShape) {
    const FormatCase& c = GetParam();
    // Half a second at any rate, for example 22050 frames at 44100, which is why the length below
    // is 0.5.
    const int frames = c.rate / 2;
    auto samples = Tone(frames, c.channels, c.rate, 440.0f, 0.5f);
    auto bytes = Encode(c.format, samples, c.channels, c.rate);
    if (!bytes) GTEST_SKIP() << c.label << " cannot be written by this libsndfile";

    // The name's extension is deliberately wrong: the format comes from the data.
    auto clip = AudioClip::LoadFromMemory(*bytes, "voice.mp4");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "voice.mp4");
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), c.rate);
    if (c.lossy) {
        // Encoder delay and padding may add or drop a few blocks.
        EXPECT_NEAR(clip->samples(), frames, c.rate / 10);
        // Samples may be shifted by the codec, so only the overall level is compared.
        EXPECT_NEAR(Rms(clip->Samples()), Rms(samples), 0.05);
    } else {
        ASSERT_EQ(clip->samples(), frames);
        EXPECT_NEAR(clip->length(), 0.5f, 1e-6);
        // The odd step makes the checks alternate between left and right in stereo data: index 0
        // is left, 97 right, 194 left.
        for (size_t i = 0; i < samples.size(); i += 97) EXPECT_NEAR(clip->Samples()[i], samples[i], c.tolerance) << i;
    }
}

// One step of 16-bit audio is about 3.1e-5, so 1e-4 allows a few steps of rounding. The lossy rows
// never read their tolerance.
INSTANTIATE_TEST_SUITE_P(Formats, AudioClipFormats,
                         ::testing::Values(FormatCase{"wav16", testing::kWav, 1, 44100, 1e-4f, false},
                                           FormatCase{"wavfloat", testing::kWavFloat, 2, 48000, 1e-6f, false},
                                           FormatCase{"flac", testing::kFlac, 2, 22050, 1e-4f, false},
                                           FormatCase{"ogg", testing::kOgg, 2, 44100, 0, true},
                                           FormatCase{"mp3", testing::kMp3, 1, 44100, 0, true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(AudioClip, LoadsAFileNamedAfterItsStem) {
    auto bytes = Encode(testing::kWav, Tone(100, 1, 8000, 300, 0.3f), 1, 8000);
    ASSERT_TRUE(bytes);
    std::string path = Files::Join(Paths::MakeTempFolder("clip"), "sysse_ok.wav");
    ASSERT_TRUE(Files::WriteBytes(path, *bytes));
    auto clip = AudioClip::LoadFromFile(path);
    ASSERT_NE(clip, nullptr);
    // Loading from a file drops folder and extension, while loading from memory keeps the given
    // name whole.
    EXPECT_EQ(clip->name, "sysse_ok");
    EXPECT_EQ(clip->samples(), 100);
}

TEST(AudioClip, MissingFileIsAnErrorNotACrash) {
    Log::SetQuiet(true);
    EXPECT_EQ(AudioClip::LoadFromFile(Files::Join(Paths::MakeTempFolder("clip"), "none.ogg")), nullptr);
    EXPECT_TRUE(Log::Contains("none.ogg"));
}

TEST(AudioClip, DamagedDataIsRefusedWithAnError) {
    Log::SetQuiet(true);
    auto wav = *Encode(testing::kWav, Tone(1000, 1, 8000, 300, 0.3f), 1, 8000);
    std::vector<uint8_t> garbage(4096);
    // The pattern is fixed, so a failure repeats. The cast keeps the low byte: 7, 138, then 269
    // becomes 13.
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 131 + 7);
    // Twenty bytes end just after the header of the format chunk, before the channel count and
    // rate.
    std::vector<uint8_t> headerOnly(wav.begin(), wav.begin() + 20);
    std::vector<uint8_t> badMagic = wav;
    badMagic[0] = 'X';
    std::string textStr = "this is not a sound";
    std::vector<uint8_t> text(textStr.begin(), textStr.end());

    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;
    };
    for (const Case& c : {Case{"empty", {}}, Case{"garbage", garbage}, Case{"header only", headerOnly},
                          Case{"bad magic", badMagic}, Case{"text", text}}) {
        Log::ClearRecent();
        // The label is also the clip name, so the log check shows that the error belongs to this
        // case.
        EXPECT_EQ(AudioClip::LoadFromMemory(c.bytes, c.label), nullptr) << c.label;
        EXPECT_TRUE(Log::Contains(c.label)) << c.label;
    }
}

TEST(AudioClip, TruncatedFileKeepsWhatDecodes) {
    Log::SetQuiet(true);
    auto wav = *Encode(testing::kWav, Tone(1000, 1, 8000, 300, 0.3f), 1, 8000);
    // The header still announces 1000 frames. Cutting 1000 bytes removes 500 mono samples of two
    // bytes each, and the other 500 must survive.
    wav.resize(wav.size() - 1000);  // half of the 16-bit samples are gone
    auto clip = AudioClip::LoadFromMemory(wav, "cut");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), 500);
}

TEST(AudioClip, CreateAndGetDataWrapsLikeALoopingRead) {
    // Four stereo frames need eight values. The six given fill frames 0 to 2, and the last frame
    // becomes silence.
    auto clip = AudioClip::Create("gen", 4, 2, 48000, {1, 2, 3, 4, 5, 6});  // frames 3 and 4 missing
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), 4);
    EXPECT_EQ(clip->Samples().size(), 8u);
    std::vector<float> out(6);
    // The offset counts frames, not floats. Reading three frames from frame 2 gives 5, 6, then the
    // silent frame, then wraps to 1, 2.
    ASSERT_TRUE(clip->GetData(out, 2));
    EXPECT_EQ(out, (std::vector<float>{5, 6, 0, 0, 1, 2}));
    // Valid offsets run from 0 to 3. The frame count itself is refused, not wrapped to 0.
    EXPECT_FALSE(clip->GetData(out, 4));
    EXPECT_FALSE(clip->GetData(out, -1));
    Log::SetQuiet(true);
    EXPECT_EQ(AudioClip::Create("bad", 4, 0, 48000), nullptr);
    EXPECT_EQ(AudioClip::Create("bad", 4, 1, 0), nullptr);
}

}  // namespace
}  // namespace engine
