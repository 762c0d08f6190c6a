#pragma once
// The assets fixture with an empty screen scene loaded, for tests that build
// interface objects; the atlas statics and picture caches are emptied after
// each test.
#include "engine/app/HeadlessDriver.h"
#include "engine/core/SceneManager.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/assets/SpriteAtlasManager.h"
#include "tests/game/assets/AssetsFixture.h"

namespace assets_test {

class ScreenFixture : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        engine::SceneManager::Register("Screen", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Screen");
    }
    void TearDown() override {
        SpriteAtlasManager::spriteAtlas = nullptr;
        SpriteAtlasManager::spriteAtlas_InitialData = nullptr;
        SpriteAtlasManager::spriteAtlasDic.clear();
        MyAssetBundleManager::LoadedDataCacheClear();
        AssetsFixture::TearDown();
    }

    engine::HeadlessDriver driver;
};

}  // namespace assets_test
