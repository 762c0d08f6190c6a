#pragma once
// Screen tests: a client against the fake server (settings store, texts,
// shared input object, common dialog) plus the sound mixer, a recorder of
// system effects, taps on objects by their place on the 1920 x 1080 screen,
// and saved frames.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/SoftwareRenderer.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "game/core/services/ISceneChangeService.h"
#include "game/core/services/IScreenPages.h"
#include "game/core/services/ISoundService.h"
#include "game/core/screens/ScreenScenes.h"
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
        engine::UI::SetRenderer(nullptr);
        SoundService::Bind(nullptr);
        SceneChangeService::Bind(nullptr);
        ScreenPagesService::Bind(nullptr);
        ClientTest::TearDown();
    }

    static void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine::FrameLoop::Step(1.0 / 60.0);
    }

    void Load(const char* scene) {
        ASSERT_NE(engine::SceneManager::LoadScene(scene), nullptr);
        Frames(2);
    }

    static engine::GameObject* Find(const std::string& path) {
        size_t slash = path.find('/');
        std::string rootName = path.substr(0, slash);
        for (engine::Scene* s : engine::SceneManager::AllScenes())
            for (engine::GameObject* root : s->GetRootGameObjects()) {
                if (root->name != rootName) continue;
                if (slash == std::string::npos) return root;
                if (engine::RectTransform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
            }
        return nullptr;
    }

    template <class T>
    static T* Get(const std::string& path) {
        engine::GameObject* go = Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }

    static engine::Vector2 CentreOf(engine::GameObject* go) {
        engine::Vector2 c[4];
        go->transform()->GetWorldCorners(c);
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }

    // A finger down and up on the object's centre, as the player taps.
    static void Tap(engine::GameObject* go) {
        ASSERT_NE(go, nullptr);
        engine::Vector2 p = CentreOf(go);
        engine::InputDriver::TouchDown(p);
        Frames();
        engine::InputDriver::TouchUp(p);
        Frames(2);
    }
    static void Tap(const std::string& path) {
        engine::GameObject* go = Find(path);
        ASSERT_NE(go, nullptr) << path;
        Tap(go);
    }

    static void PressPad(const std::string& button) {
        engine::InputDriver::TapButton(button);
        Frames(2);
    }
    static void PressKey(engine::KeyCode key) {
        engine::InputDriver::TapKey(key);
        Frames(2);
    }

    // Waits for the common dialog's panel, records it, and taps YES / NO or
    // its single button. False when no dialog came up in time.
    bool AnswerDialog(bool yes = true, int maxFrames = 1200) {
        engine::GameObject* panel = nullptr;
        for (int i = 0; i < maxFrames && !panel; ++i) {
            if (dialog->GetShowDialog()) panel = ShownPanel();
            if (!panel) Frames();
        }
        if (!panel) return false;
        SeenDialog seen{panel->name, "", InputActive()};
        if (engine::RectTransform* m = panel->transform()->Find("Window/Message"))
            seen.text = m->gameObject()->GetComponent<engine::Text>()->text;
        seenDialogs.push_back(seen);
        Frames(30);  // let the fade-in finish, as a player would
        engine::Button* b = ButtonOf(panel, yes ? "YesButton" : "NoButton");
        if (!b) b = ButtonOf(panel, "OkButton");
        if (!b) b = ButtonOf(panel, "CloseButton");
        if (!b) return false;
        Tap(b->gameObject());
        for (int i = 0; i < 120 && dialog->GetShowDialog(); ++i) Frames();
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
        engine::UI::SetRenderer(&renderer);
        Frames();
        std::filesystem::path dir = std::filesystem::path(VELQ_BINARY_DIR) / "screens-frames";
        std::filesystem::create_directories(dir);
        std::string path = (dir / (name + ".png")).string();
        EXPECT_TRUE(renderer.SaveFramePng(path));
        engine::UI::SetRenderer(nullptr);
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
    engine::SoftwareRenderer renderer;
};
