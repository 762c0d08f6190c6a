/*
 * Checks which place SoundClipLoader takes a sound from: the preview address, the local
 * development folder, a loaded archive or the built-in store. A test writes one sound name to
 * several places with a different length in each, so the sample count of the clip that comes back
 * tells which place answered. Loads are coroutines, which Resolve starts and steps through the
 * driver until they end. The preview mode and address are static, so they are put back after each
 * test.
 */
#include <gtest/gtest.h>

#include "game/assets/MyAssetBundleManager.h"
#include "game/assets/SoundClipLoader.h"
#include "tests/game/assets/AudioTestSupport.h"

namespace audio_test {
namespace {

using Kind = SoundClipLoader::Kind;

// Clips are told apart by their length in samples.
constexpr int kServer = 1000, kLocal = 2000, kArchive = 3000, kBuiltIn = 4000;

class AudioClipLoadingTest : public AudioFixture {
protected:
    // Both statics outlive the fixture; without the reset, the next test in the same process would
    // start in the mode this one chose.
    void TearDown() override {
        SoundClipLoader::preViewMode = SoundClipLoader::BuildIn;
        SoundClipLoader::preViewFileURL.clear();
        AudioFixture::TearDown();
    }

    // Runs a loading chain to its end; the samples of its clip, 0 for none.
    static engine::Routine Keep(SoundClipLoader::ClipRoutine load, std::shared_ptr<engine::AudioClipPtr> out) {
        // The holder is shared, so the write below stays valid even if Resolve has stopped waiting
        // and returned.
        const engine::AudioClipPtr clip = co_await std::move(load);
        *out = clip;
    }
    // A load that never ends also gives 0, but the EXPECT has failed the test by then. ASSERT is
    // no option here, as it needs a function that returns void.
    int Resolve(SoundClipLoader::ClipRoutine load) {
        auto clip = std::make_shared<engine::AudioClipPtr>();
        engine::Coroutine c = engine::RoutineScheduler::Start(Keep(std::move(load), clip), nullptr);
        EXPECT_TRUE(driver.StepUntil([&] { return c.IsDone(); }, 30));
        return *clip ? (*clip)->samples() : 0;
    }
    int Load(Kind kind, const std::string& name) { return Resolve(SoundClipLoader::Load(kind, name)); }

    // A file address plays the server, so no network is needed. A failed ASSERT leaves only this
    // helper, not the test that called it.
    void OnServer(const std::string& path) {
        ASSERT_TRUE(engine::Files::WriteBytes(work_ + "/preview/" + path, assets_test::Wav(kServer)));
        SoundClipLoader::preViewFileURL = "file://" + work_ + "/preview/";
    }
    void Local(const std::string& path) {
        ASSERT_TRUE(engine::Files::WriteBytes(work_ + "/ExternalResources/" + path, assets_test::Wav(kLocal)));
    }
    // The order counts: the archive is written to the cache folder, FileManager re-reads its index
    // to learn of the new file, the name joins the list of its kind, and the archive is loaded
    // last.
    void InArchive(const std::string& archive, const std::string& category, std::vector<std::string>* list,
                   const std::string& entry) {
        ASSERT_TRUE(Archive(CachePlain(archive), {{entry, assets_test::Wav(kArchive)}}));
        FileManager::Instance()->RefreshFileIndex();
        list->push_back(archive);
        engine::Coroutine c = engine::RoutineScheduler::Start(MyAssetBundleManager::Load(archive, category), nullptr);
        ASSERT_TRUE(driver.StepUntil([&] { return c.IsDone(); }, 10));
    }
};

// Dots before the last slash, as in h.example and a.b, do not count as an extension. An empty
// extension does not either, so "v01." becomes "v01..wav".
TEST(AudioClipAddress, WavIsAppendedOnlyWithoutAnExtension) {
    struct Row {
        const char* in;
        const char* out;
    };
    for (Row r :
         {Row{"http://h/se/se001", "http://h/se/se001.wav"}, Row{"http://h/se/se001.ogg", "http://h/se/se001.ogg"},
          Row{"http://h.example/se/se001", "http://h.example/se/se001.wav"},
          Row{"file:///a.b/voice/v01", "file:///a.b/voice/v01.wav"}, Row{"v01.", "v01..wav"},
          Row{"v01.mp3", "v01.mp3"}})
        EXPECT_EQ(SoundClipLoader::WithDefaultExtension(r.in), r.out) << r.in;
}

// The built-in sound stays in place throughout, so the change from 4000 to 3000 samples is due to
// the archive alone.
TEST_F(AudioClipLoadingTest, BuiltInModeTakesTheArchivesFirstThenTheBuiltInStore) {
    BuiltInSound("bgm/bgm008_d", kBuiltIn);
    EXPECT_EQ(Load(Kind::BGM, "bgm008_d"), kBuiltIn);
    InArchive("bgm_pack", "bgm", &MyAssetBundleManager::bundleName_BGM, "bgm/bgm008_d.wav");
    EXPECT_EQ(Load(Kind::BGM, "bgm008_d"), kArchive);
    EXPECT_EQ(Load(Kind::BGM, "folder/bgm008_d.ogg"), kArchive);  // by its stem
    EXPECT_EQ(Load(Kind::BGM, "bgm_nowhere"), 0);

    // Development files are not looked at in the built-in mode.
    Local("se/se001.wav");
    EXPECT_EQ(Load(Kind::SE, "se001"), 0);
}

// One name serves all three kinds: the built-in effect must not answer for a voice, nor the
// archived voice for an effect, and music finds neither.
TEST_F(AudioClipLoadingTest, EachKindHasItsOwnFolderAndArchives) {
    BuiltInSound("se/same", kBuiltIn);
    InArchive("voice_pack", "voice", &MyAssetBundleManager::bundleName_VOICE, "voice/same.wav");
    EXPECT_EQ(Load(Kind::SE, "same"), kBuiltIn);
    EXPECT_EQ(Load(Kind::VOICE, "same"), kArchive);
    EXPECT_EQ(Load(Kind::BGM, "same"), 0);
}

TEST_F(AudioClipLoadingTest, ServerOnlyModeTriesNothingElse) {
    SoundClipLoader::preViewMode = SoundClipLoader::AllServer;
    OnServer("se/se001.wav");
    BuiltInSound("se/se002", kBuiltIn);
    EXPECT_EQ(Load(Kind::SE, "se001"), kServer);  // ".wav" appended to the address
    EXPECT_EQ(Load(Kind::SE, "se002"), 0);
}

// Places are filled from the last resort upwards, and the earlier files stay, so each new result
// shows that the added place wins over those below it.
TEST_F(AudioClipLoadingTest, ServerThenLocalThenArchivesThenBuiltIn) {
    SoundClipLoader::preViewMode = SoundClipLoader::ServerAndLocalAndBuildIn;
    // The address is set while nothing lies behind it, so the first two loads also prove that a
    // failed server request falls through.
    SoundClipLoader::preViewFileURL = "file://" + work_ + "/preview/";
    BuiltInSound("se/se001", kBuiltIn);
    EXPECT_EQ(Load(Kind::SE, "se001"), kBuiltIn);
    Local("se/se001.wav");
    EXPECT_EQ(Load(Kind::SE, "se001"), kLocal);
    OnServer("se/se001.wav");
    EXPECT_EQ(Load(Kind::SE, "se001"), kServer);
}

TEST_F(AudioClipLoadingTest, LocalModeSkipsTheServer) {
    SoundClipLoader::preViewMode = SoundClipLoader::LocalAndBuildIn;
    OnServer("voice/v001.wav");
    Local("voice/v001.wav");
    EXPECT_EQ(Load(Kind::VOICE, "v001"), kLocal);
    EXPECT_EQ(Load(Kind::VOICE, "v001.wav"), kLocal);
}

// The local file exists but cannot be decoded; the search must go on to the built-in store instead
// of ending with no clip.
TEST_F(AudioClipLoadingTest, ADamagedFileCountsAsNoClip) {
    SoundClipLoader::preViewMode = SoundClipLoader::LocalAndBuildIn;
    ASSERT_TRUE(engine::Files::WriteText(work_ + "/ExternalResources/se/bad.wav", "not a sound"));
    BuiltInSound("se/bad", kBuiltIn);
    EXPECT_EQ(Load(Kind::SE, "bad"), kBuiltIn);
}

TEST_F(AudioClipLoadingTest, SystemEffectsAndSystemVoices) {
    // A length of 123 occurs nowhere else, and the key has no extension although the request below
    // has one.
    std::map<std::string, engine::AudioClipPtr> preloaded{{"sysse_ok", engine::AudioClip::Create("p", 123, 1, 8000)}};
    EXPECT_EQ(Resolve(SoundClipLoader::LoadSysSE("sysse_ok.wav", &preloaded)), 123);

    // With an extension only the full name is looked for in the built-in store.
    BuiltInSound("sysse/sysse_tap", kBuiltIn);
    EXPECT_EQ(Resolve(SoundClipLoader::LoadSysSE("sysse_tap", &preloaded)), kBuiltIn);
    EXPECT_EQ(Resolve(SoundClipLoader::LoadSysSE("sysse_tap.wav", &preloaded)), kBuiltIn);
    EXPECT_EQ(Resolve(SoundClipLoader::LoadSysSE("sysse_tap.ogg", &preloaded)), 0);

    // A file of the local file store comes first.
    ASSERT_TRUE(engine::Files::WriteBytes(data_ + "/Cache/sysse_tap", assets_test::Wav(kLocal)));
    // The same request gave 4000 samples before this file was indexed.
    FileManager::Instance()->RefreshFileIndex();
    EXPECT_EQ(Resolve(SoundClipLoader::LoadSysSE("sysse_tap", &preloaded)), kLocal);

    BuiltInSound("chara01_hello", kBuiltIn);
    EXPECT_EQ(Resolve(SoundClipLoader::LoadSysVoice("chara01_hello")), kBuiltIn);
    EXPECT_EQ(Resolve(SoundClipLoader::LoadSysVoice("chara01_none")), 0);
}

// The track is 80000 samples at 8 kHz, ten seconds, so it cannot run out while the second request
// searches.
TEST_F(AudioClipLoadingTest, MusicThatIsNowhereLeavesTheTrackPlaying) {
    BuiltInSound("bgm/bgm008_d", 8000 * 10);
    AudioManager* am = Service();
    ASSERT_TRUE(Run(am, am->PlayBGM("bgm008_d", false, false, true)));
    ASSERT_TRUE(Run(am, am->PlayBGM("bgm404", false, true, true)));
    EXPECT_EQ(ClipOn(am->bgm), "bgm008_d");
    EXPECT_TRUE(am->GetBGMisPlaying());
    EXPECT_EQ(am->bgm->volume, 1.0f);
}

}  // namespace
}  // namespace audio_test
