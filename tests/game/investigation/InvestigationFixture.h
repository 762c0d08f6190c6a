/*
 * Builds the surroundings that the investigation tests run in and offers the small helpers they
 * share. Set-up binds the recording sound, loads the system texts and fills the atlas, then loads
 * an empty scene, adds the event system and the manager, and has the layers built for that
 * manager. One frame then runs the manager's start, which closes the touch layer and its gates. A
 * test that needs taps opens them with BeginWait, sends taps through the driver and counts the
 * labels that come back through Report.
 */
#pragma once
// An empty scene with the event system, the extension on a controller
// object and its layers, stand-in pictures in the interface atlas and a
// recording sound. Widgets are tapped through the test driver where they are
// drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/SpriteAtlas.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/EventSystem.h"
#include "game/assets/SpriteAtlasManager.h"
#include "game/core/SystemTextManager.h"
#include "game/core/services/ISoundService.h"
#include "game/investigation/ADVManagerEx.h"
#include "game/investigation/ADVPaths.h"
#include "game/investigation/ADVTemplates.h"
#include "game/investigation/ADVWidgets.h"
#include "testing/driver/TestDriver.h"

namespace investigation_test {

// A plain picture: a fill with a darker frame, so edges show in a frame.
inline engine::SpritePtr Picture(const std::string& name, int w, int h, engine::Color fill) {
    auto tex = std::make_shared<engine::Texture>(w, h, fill);
    const engine::Color frame{fill.r * 0.5f, fill.g * 0.5f, fill.b * 0.5f, 1};
    // The frame is six pixels wide on each side, so a picture up to 12 pixels wide or high would
    // be all frame.
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            if (x < 6 || y < 6 || x >= w - 6 || y >= h - 6) tex->SetPixel(x, y, frame);
    auto sprite = engine::Sprite::Create(tex);
    // Tests compare this name to see which picture a widget took.
    sprite->name = name;
    return sprite;
}

// The sizes matter as well as the names: a picture shown at its native size is checked against
// them, such as the letter's 300 by 380. Changing one here can fail tests elsewhere.
inline engine::SpriteAtlasPtr StandInAtlas() {
    auto atlas = std::make_shared<engine::SpriteAtlas>("UISpriteAtlas");
    atlas->Add(Picture("gacha_get", 240, 240, {0.95f, 0.75f, 0.2f, 1}));
    atlas->Add(Picture("icon_noads", 200, 200, {0.4f, 0.5f, 0.9f, 1}));
    atlas->Add(Picture("mission_clear", 260, 160, {0.3f, 0.85f, 0.5f, 1}));
    atlas->Add(Picture("mission_start", 260, 160, {0.9f, 0.35f, 0.35f, 1}));
    atlas->Add(Picture("desk", 420, 220, {0.55f, 0.38f, 0.25f, 1}));
    atlas->Add(Picture("letter", 300, 380, {0.95f, 0.93f, 0.85f, 1}));
    atlas->Add(Picture("icon_key", 160, 160, {0.85f, 0.7f, 0.3f, 1}));
    return atlas;
}

class InvestigationTest : public ::testing::Test {
protected:
    engine::HeadlessDriver& driver = velq::testing::TestDriver();
    // Shared with the sound service, so a test can read here what the code under test has played.
    std::shared_ptr<RecordingSound> audio = std::make_shared<RecordingSound>();
    ADVManagerEx* ex = nullptr;
    engine::GameObject* canvas = nullptr;

    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Log::ClearRecent();
        SoundService::Bind(audio);
        ASSERT_TRUE(SystemTextManager::InitSystemText());
        // Set before the layers are built, so that the pictures they ask for can be found.
        SpriteAtlasManager::spriteAtlas = StandInAtlas();
        engine::SceneManager::Register("Investigation", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Investigation");
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        ex = engine::GameObject::Create("ADVController")->AddComponent<ADVManagerEx>();
        canvas = investigation::BuildADVLayers(ex);
        ASSERT_NE(canvas, nullptr);
        // Lets the manager's start run now. If it ran in a test's own first step, it would close
        // the gates that the test had just opened.
        driver.Step(1);
    }

    static engine::GameObject* Find(const std::string& path) {
        return engine::HeadlessDriver::Find(std::string(adv_paths::kCanvas) + "/" + path);
    }
    static engine::GameObject* Touch(const std::string& name) {
        return Find(std::string(adv_paths::kTouchLayer) + "/" + name);
    }
    engine::GameObject* TouchLayer() const { return ex->advTouchLayer.get(); }
    engine::GameObject* ImageLayer() const { return ex->advImageLayer.get(); }
    // What a waiting command does: the touch layer and the gates open.
    void BeginWait() {
        ex->SetEnableTouchLayer(true);
        ex->IsRunning = true;
    }
    // The extension's tap callback, counting its reports.
    investigation::OnClickSelection Report() {
        // The callback holds a pointer to the fixture, so it must not be called after the test has
        // ended. It counts first and then passes the label on, so LabelJump shows the tapped label
        // with its star.
        return [this](const std::string& label) {
            ++reports;
            ex->OnClickTouchArea(label);
        };
    }
    void Tap(engine::GameObject* go) {
        // A failed assertion leaves only this helper; the calling test goes on to its next line.
        ASSERT_NE(go, nullptr);
        driver.Tap(go);
    }
    static int LiveChildren(engine::GameObject* parent) {
        int n = 0;
        // Children asked to be destroyed are left out, so the count is right even before the frame
        // that removes them.
        for (auto* c : parent->transform()->children()) n += c->gameObject()->IsDestroyRequested() ? 0 : 1;
        return n;
    }
    static bool Alive(const std::string& path) {
        engine::GameObject* go = Find(path);
        return go && !go->IsDestroyRequested();
    }
    int CountSysSE(const std::string& name) const {
        int n = 0;
        for (const auto& s : audio->sysSE) n += s == name ? 1 : 0;
        return n;
    }

    int reports = 0;
};

}  // namespace investigation_test
