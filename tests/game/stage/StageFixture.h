#pragma once
// The story scene over the real stage display, reading the pictures the build
// rendered and packed: the built-in store under the build folder with its
// archive list, manifests and archives.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Files.h"
#include "engine/core/Paths.h"
#include "engine/gfx/SoftwareRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/core/ADVManagerStatics.h"
#include "game/stage/StageDisplay.h"
#include "tests/game/story/StoryTestSupport.h"

class StageTest : public StoryTest {
protected:
    std::shared_ptr<stage::StageDisplay> display = std::make_shared<stage::StageDisplay>();
    std::string dataDir;

    void SetUp() override {
        StoryTest::SetUp();
        engine::Paths::SetResourcesPath(std::string(VELQ_BINARY_DIR) + "/stage-store");
        dataDir = engine::Paths::MakeTempFolder("stage_data");
        engine::Paths::SetPersistentDataPath(dataDir);
        MyAssetBundleManager::LoadInitialAssetBundle();
        story::StoryServices::stage = display;
    }
    void TearDown() override {
        engine::Files::RemoveAll(dataDir);
        StoryTest::TearDown();
    }

    stage::StageLayers& L() { return display->layers(); }
    static std::string SpriteName(const engine::Image* image) {
        return image && image->sprite ? image->sprite->name : std::string();
    }
    // Steps until the story waits at its first text block.
    void PlayToText(const std::string& script) {
        Play(script);
        ASSERT_TRUE(StepUntilWaiting());
    }
    // A picture of the story canvases under the build folder.
    static bool SaveFrame(const std::string& name) {
        const std::string dir = std::string(VELQ_BINARY_DIR) + "/stage-frames";
        engine::Files::CreateDirectories(dir);
        engine::SoftwareRenderer r;
        engine::UI::PrepareFrame();
        r.BeginFrame(1920, 1080, engine::Color::black());
        engine::UI::DrawCanvases(r);
        r.EndFrame();
        return r.SaveFramePng(dir + "/" + name);
    }
};
