#pragma once
// A sound service on the null device with fresh resources, settings and
// frames per test; clips are WAV files written at run time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/PlayerPrefs.h"
#include "game/assets/AudioManager.h"
#include "tests/game/assets/AssetsFixture.h"

namespace audio_test {

using engine::AudioEventRecord;

class AudioFixture : public assets_test::AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        engine::PlayerPrefs::Open(data_ + "/prefs.sqlite");
        engine::AudioDevice::Open(engine::AudioDeviceKind::Null);
        engine::AudioRecorder::Clear();
        SoundService::Bind(std::make_shared<AudioManagerSound>());
        engine::FramePacing::targetFrameRate = 60;
        FileManager::installDataPath = work_ + "/install";
        ASSERT_TRUE(engine::Files::CreateDirectories(FileManager::installDataPath));
        CopyResource("Audio/NewAudioMixer.json");
        CopyResource("config/sysvoice_info.txt");
        for (const char* scene : {"Boot", "Menu", "MyPage", "Gacha", "Stopover", "Main", "Story", "Error", "Title"})
            engine::SceneManager::Register(scene, [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Boot");
    }
    void TearDown() override {
        engine::PlayerPrefs::Close();
        AssetsFixture::TearDown();
    }

    void CopyResource(const std::string& path) {
        auto text = engine::Files::ReadText(std::string(VELQ_SOURCE_DIR) + "/resources/" + path);
        ASSERT_TRUE(text) << path;
        ASSERT_TRUE(engine::Files::WriteText(res_ + "/" + path, *text));
    }
    // A one-second clip (8 kHz mono) in the built-in store at path + ".wav".
    void BuiltInSound(const std::string& path, int frames = 8000) {
        ASSERT_TRUE(engine::Files::WriteBytes(res_ + "/" + path + ".wav", assets_test::Wav(frames)));
    }

    AudioManager* Service() {
        AudioManager* am = AudioManager::Instance();
        driver.Step();  // its first frame: settings and the scene-loaded hook
        return am;
    }

    // Runs a routine on the service until it ends; false when it does not
    // end within maxFrames.
    bool Run(AudioManager* am, engine::Routine routine, int maxFrames = 300) {
        engine::Coroutine c = am->StartCoroutine(std::move(routine));
        return driver.StepUntil([&] { return c.IsDone(); }, maxFrames);
    }

    static std::vector<AudioEventRecord> EventsOf(const engine::AudioSource* source, AudioEventRecord::Kind kind) {
        std::vector<AudioEventRecord> out;
        for (const auto& e : engine::AudioRecorder::Events())
            if (e.sourceId == source->GetInstanceID() && e.kind == kind) out.push_back(e);
        return out;
    }
    static std::string ClipOn(const engine::AudioSource* source) { return source->clip() ? source->clip()->name : ""; }

    void LoadScene(const std::string& name) {
        engine::SceneManager::LoadScene(name);
        driver.Step(3);  // the scene music reads the active scene a frame later
    }

    engine::HeadlessDriver& driver = velq::testing::TestDriver();
};

}  // namespace audio_test
