#pragma once
// The extras rooms against the program's scenes and services: the sound
// service on the null device with the interface sounds loaded, movies and
// tracks written into the data folder, and the sounds the rooms played.
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/ui/EventSystem.h"
#include "game/album/AlbumScenes.h"
#include "game/assets/AudioManager.h"
#include "game/assets/SoundClipLoader.h"
#include "tests/engine/video/MovieFixture.h"
#include "tests/game/assets/AssetsFixture.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace rooms_test {

using engine::AudioEventRecord;

class RoomsTest : public flow_test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        engine::AudioDevice::Open(engine::AudioDeviceKind::Null);
        album::RegisterAlbumScenes();
        engine::SceneManager::Register("After", [](engine::Scene& scene) { scene.CreateRoot("AfterMovie"); });
        am = AudioManager::Instance();
        flow_test::Driver().Step();
        for (const char* name : {"sysse_cancel", "sysse_error", "sysse_ok", "sysse_select"})
            am->audioClipDic[name] = engine::AudioClip::LoadFromMemory(assets_test::Wav(800), name);
        // Tracks are read from the data folder.
        SoundClipLoader::preViewMode = SoundClipLoader::LocalAndBuildIn;
        engine::AudioRecorder::Clear();
    }

    // A movie of `frames` pictures at 10 per second in the data folder.
    void WriteMovie(const std::string& name, int frames = 10) {
        engine::testing::MovieSpec spec;
        spec.frames = frames;
        spec.colour = [](int i) { return engine::testing::Rgb{uint8_t(40 + i * 20), 80, 160}; };
        ASSERT_TRUE(engine::testing::WriteMovie(folder + "/" + name, spec));
    }
    // A track of `seconds` (8 kHz mono) in the data folder.
    void WriteTrack(const std::string& name, double seconds) {
        ASSERT_TRUE(engine::Files::WriteBytes(folder + "/" + name + ".wav",
                                              assets_test::Wav(static_cast<int>(seconds * 8000))));
    }

    std::vector<std::string> SystemEffects() const {
        std::vector<std::string> out;
        for (const auto& e : engine::AudioRecorder::Events())
            if (e.sourceId == am->sysse->GetInstanceID() && e.kind == AudioEventRecord::Kind::PlayOneShot)
                out.push_back(e.clip);
        return out;
    }
    // The tracks the music channel started, in order.
    std::vector<std::string> MusicPlays() const {
        std::vector<std::string> out;
        for (const auto& e : engine::AudioRecorder::Events())
            if (e.sourceId == am->bgm->GetInstanceID() && e.kind == AudioEventRecord::Kind::Play) out.push_back(e.clip);
        return out;
    }

    static void Load(const std::string& scene) {
        engine::SceneManager::LoadScene(scene);
        flow_test::Driver().Step();
    }
    static engine::GameObject* Selected() {
        auto& es = engine::EventSystem::current;
        return es ? es->currentSelectedGameObject() : nullptr;
    }

    AudioManager* am = nullptr;
};

}  // namespace rooms_test
