#pragma once
// Screen tests: a client against the fake server (settings store, texts,
// shared input object, common dialog) plus the sound mixer and a recorder of
// system effects. Frames, finding, taps, presses and saved frames are the
// test driver's.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/SoftwareRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/core/screens/ScreenScenes.h"
#include "game/core/services/ISceneChangeService.h"
#include "game/core/services/IScreenPages.h"
#include "game/core/services/ISoundService.h"
#include "tests/game/core/ClientTestSupport.h"

// One language a screen's picture is saved in.
struct PictureCase {
    int language;
    const char* name;
};
inline void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }
inline std::string PictureName(const ::testing::TestParamInfo<PictureCase>& info) { return info.param.name; }

class ScreenTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        engine::DontDestroyOnLoad(VELQMainSystem::eventSystemObj.get());
        engine::DontDestroyOnLoad(dialogObj);
        engine::DontDestroyOnLoad(host->gameObject());
        mixer = engine::AudioMixer::Load("Audio/NewAudioMixer");
        ASSERT_NE(mixer, nullptr);
        sound->mixer = mixer;
        SoundService::Bind(sound);
        SceneChangeService::Bind(std::make_shared<DirectSceneChange>());
        ScreenPagesService::Bind(std::make_shared<DirectScreenPages>());
        screens::RegisterScreenScenes();
        for (const char* name : {"Loading", "DownloadAssets"})
            engine::SceneManager::Register(name, [](engine::Scene& s) { s.CreateRoot("Arrived"); });
    }

    void TearDown() override {
        SoundService::Bind(nullptr);
        SceneChangeService::Bind(nullptr);
        ScreenPagesService::Bind(nullptr);
        ClientTest::TearDown();
    }

    static void Frames(int n = 1) { Driver().Step(n); }

    void Load(const char* scene) {
        ASSERT_NE(engine::SceneManager::LoadScene(scene), nullptr);
        Frames(2);
    }

    static engine::GameObject* Find(const std::string& path) { return engine::HeadlessDriver::Find(path); }
    template <class T>
    static T* Get(const std::string& path) {
        return engine::HeadlessDriver::Get<T>(path);
    }
    static engine::Vector2 CentreOf(engine::GameObject* go) { return engine::HeadlessDriver::CentreOf(go); }

    static void Tap(engine::GameObject* go) {
        ASSERT_NE(go, nullptr);
        Driver().Tap(go);
    }
    static void Tap(const std::string& path) { ASSERT_TRUE(Driver().Tap(path)) << path; }
    static void PressPad(const std::string& button) { Driver().PressButton(button); }
    static void PressKey(engine::KeyCode key) { Driver().PressKey(key); }

    // Waits for the common dialog's panel, records it, and taps YES / NO or
    // its single button. False when no dialog came up in time.
    // The dialog often follows a server reply, which arrives in real time
    // however fast frames are stepped: the wait is bounded in seconds.
    bool AnswerDialog(bool yes = true, double realSeconds = 20) {
        engine::GameObject* panel = nullptr;
        if (!Driver().StepUntilWithin([&] { return dialog->GetShowDialog() && (panel = ShownPanel()) != nullptr; },
                                      realSeconds))
            return false;
        SeeDialog(panel);
        Frames(30);  // let the fade-in finish, as a player would
        engine::Button* b = dialog_test::AnswerButton(panel, yes);
        if (!b) return false;
        Tap(b->gameObject());
        Driver().StepUntil([this] { return !dialog->GetShowDialog(); }, 120);
        Frames();
        return true;
    }

    bool DialogUp() const { return dialog->GetShowDialog(); }

    float MixerDb(const char* parameter) const {
        float db = 999;
        mixer->GetFloat(parameter, db);
        return db;
    }

    // Renders one frame headless and saves it beside the build.
    std::string SaveFrame(const std::string& name) {
        std::string path = (std::filesystem::path(VELQ_BINARY_DIR) / "screens-frames" / (name + ".png")).string();
        EXPECT_TRUE(Driver().SaveFrame(path)) << path;
        return path;
    }

    // Distinct colours in a coarse sample of the last frame: a blank or
    // single-colour frame gives 1.
    size_t DistinctColours() const {
        std::vector<uint32_t> seen;
        for (int y = 0; y < 1080; y += 6)
            for (int x = 0; x < 1920; x += 6) {
                engine::Color c = renderer.PixelAt(x, y);
                uint32_t key = (static_cast<uint32_t>(c.r * 31) << 10) | (static_cast<uint32_t>(c.g * 31) << 5) |
                               static_cast<uint32_t>(c.b * 31);
                if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
            }
        return seen.size();
    }

    engine::AudioMixer* mixer = nullptr;
    std::shared_ptr<RecordingSound> sound = std::make_shared<RecordingSound>();
    std::vector<std::string>& sounds = sound->sysSE;
    engine::SoftwareRenderer& renderer = Driver().renderer();  // the last saved frame
};
