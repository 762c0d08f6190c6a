/*
 * Checks that clips are found by short names in a packed bundle and in the resources folder, at
 * once or through an async request. SetUp writes one content folder with a wav, an ogg and a text
 * posing as an ogg. One test packs that folder into a zip, the other makes it the resources path.
 * An absent sound must give null without a log entry, a damaged one null with an entry.
 */
#include "engine/audio/AudioClipLoader.h"

#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/data/AssetBundle.h"
#include "engine/data/AssetPacker.h"
#include "testing/driver/TestDriver.h"
#include "tests/engine/audio/AudioFixtures.h"

namespace engine {
namespace {

class ClipLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = Paths::MakeTempFolder("clips");
        auto wav = testing::Encode(testing::kWav, testing::Tone(800, 1, 8000, 300, 0.3f), 1, 8000);
        auto ogg = testing::Encode(testing::kOgg, testing::Tone(8000, 2, 44100, 300, 0.3f), 2, 44100);
        // A fatal failure in SetUp keeps the test body from running, so a libsndfile without
        // Vorbis fails these tests instead of skipping them.
        ASSERT_TRUE(wav && ogg);
        ASSERT_TRUE(Files::WriteBytes(Files::Join(root, "content/se/se001.wav"), *wav));
        ASSERT_TRUE(Files::WriteBytes(Files::Join(root, "content/voice/v_01.ogg"), *ogg));
        ASSERT_TRUE(Files::WriteText(Files::Join(root, "content/se/broken.ogg"), "not a sound at all"));
    }
    std::string root;
};

TEST_F(ClipLoaderTest, FromABundleByBareName) {
    Log::SetQuiet(true);
    // The archive lies beside the content folder, not in it, so it cannot pack itself.
    std::string zip = Files::Join(root, "se.zip");
    ASSERT_TRUE(AssetPacker::PackFolder(Files::Join(root, "content"), zip));
    auto bundle = AssetBundle::LoadFromFile(zip);
    ASSERT_TRUE(bundle);

    auto se = LoadAudioClip(*bundle, "se001");
    ASSERT_NE(se, nullptr);
    EXPECT_EQ(se->name, "se001");
    EXPECT_EQ(se->samples(), 800);
    auto voice = LoadAudioClip(*bundle, "v_01");
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->channels(), 2);

    Log::ClearRecent();
    EXPECT_EQ(LoadAudioClip(*bundle, "se002"), nullptr);
    EXPECT_TRUE(Log::Recent().empty());  // missing is quiet: callers try other sources
    // This entry exists but does not decode, so the log must name its path inside the bundle.
    EXPECT_EQ(LoadAudioClip(*bundle, "broken"), nullptr);
    EXPECT_TRUE(Log::Contains("se/broken.ogg"));
}

TEST_F(ClipLoaderTest, FromTheBuiltInStoreNowOrInTheNextFrame) {
    Log::SetQuiet(true);
    Paths::SetResourcesPath(Files::Join(root, "content"));
    // The path is relative to the content folder and has no extension, yet it finds se/se001.wav.
    auto clip = LoadAudioClipResource("se/se001");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "se001");
    Log::ClearRecent();
    EXPECT_EQ(LoadAudioClipResource("se/none"), nullptr);
    EXPECT_EQ(LoadAudioClipResource("se"), nullptr);  // a folder is not a sound
    EXPECT_TRUE(Log::Recent().empty());

    auto request = LoadAudioClipResourceAsync("voice/v_01");
    auto missing = LoadAudioClipResourceAsync("voice/none");
    // Even a file that is ready to read must not complete the request before the next frame.
    EXPECT_FALSE(request->isDone);
    velq::testing::TestDriver().Step();
    EXPECT_TRUE(request->isDone);
    ASSERT_NE(request->clip, nullptr);
    EXPECT_EQ(request->clip->name, "v_01");
    // A missing sound also completes, with a null clip, so a caller waiting on isDone does not
    // wait forever.
    EXPECT_TRUE(missing->isDone);
    EXPECT_EQ(missing->clip, nullptr);
}

}  // namespace
}  // namespace engine
