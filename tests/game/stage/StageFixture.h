#pragma once
// The story scene over the real stage display, reading the pictures the build
// rendered and packed: the built-in store under the build folder with its
// archive list, manifests and archives.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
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
        if (!ownStore.empty()) {
            engine::Paths::SetResourcesPath(std::string(VELQ_BINARY_DIR) + "/stage-store");
            engine::Files::RemoveAll(ownStore);
        }
        StoryTest::TearDown();
    }

    // Reads from then on a store of links to the build's store but for the
    // `own` folders, which are the test's (made empty; the caller fills
    // them): a test's content never mixes with the shipped one.
    std::string UseOwnStore(const std::set<std::string>& own) {
        namespace fs = std::filesystem;
        ownStore = engine::Paths::MakeTempFolder("stage_store");
        for (const auto& entry : fs::directory_iterator(std::string(VELQ_BINARY_DIR) + "/stage-store")) {
            const std::string name = entry.path().filename().string();
            if (!own.count(name)) fs::create_symlink(fs::absolute(entry.path()), fs::path(ownStore) / name);
        }
        for (const std::string& folder : own) fs::create_directories(fs::path(ownStore) / folder);
        engine::Paths::SetResourcesPath(ownStore);
        MyAssetBundleManager::LoadInitialAssetBundle();
        return ownStore;
    }
    std::string ownStore;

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
