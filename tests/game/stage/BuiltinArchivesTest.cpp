// The fixed archives the initial load opens from the built-in store, as the
// build makes them: the screens' music in "bgm00", a story-button plate per
// character in "bt_c01".."bt_c10", and the ten story-button atlases in "adv_bt".
#include <cstdio>

#include "engine/core/Routine.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/assets/SceneMusic.h"
#include "game/assets/SpriteAtlasManager.h"
#include "tests/game/stage/StageFixture.h"

namespace {

using M = MyAssetBundleManager;

// Checks that the fixed archives are open after the stage's setup and that the assets the screens
// ask for by name are in them. The archives and atlases sit in static dictionaries, which the
// tests read directly; the atlas test empties its own and fills it again by running the caching
// routine. Plate numbers have two digits: 1 gives "bt_c01" and 10 gives "bt_c10".
std::string Plate(int n) {
    // Eight bytes hold "bt_c", up to three digits and the end mark; a longer number would be cut
    // off.
    char name[8];
    std::snprintf(name, sizeof name, "bt_c%02d", n);
    return name;
}

class BuiltinArchivesTest : public StageTest {};

TEST_F(BuiltinArchivesTest, TheInitialLoadOpensEveryFixedArchiveFromTheBuiltInStore) {
    // Presence is tested before the lookup, because [] on a map would add a null entry for a
    // missing name.
    ASSERT_TRUE(M::assetBundleDic.count("bgm00"));
    EXPECT_NE(M::assetBundleDic["bgm00"], nullptr) << "the screens' music";
    for (int n = 1; n <= 10; ++n) {
        ASSERT_TRUE(M::assetBundleDic.count(Plate(n))) << Plate(n);
        EXPECT_NE(M::assetBundleDic[Plate(n)], nullptr) << Plate(n);
    }
}

TEST_F(BuiltinArchivesTest, EveryScreenTrackIsInTheFirstMusicArchive) {
    for (const char* track :
         {SceneMusic::kHomeTrack, SceneMusic::kEventTrack, SceneMusic::kFreeTrack, SceneMusic::kGachaTrack})
        EXPECT_NE(M::GetAssetBundleBGM(track), nullptr) << track;
}

TEST_F(BuiltinArchivesTest, EachCharactersStoryButtonPlateAndAtlasIsFound) {
    for (int n = 1; n <= 10; ++n) EXPECT_NE(M::GetAssetBundleADVBT(Plate(n) + "_button"), nullptr) << Plate(n);
    // Emptied first, so the ten entries counted below must come from the routine started here.
    SpriteAtlasManager::spriteAtlasDic.clear();
    engine::RoutineScheduler::Start(SpriteAtlasManager::ADVBTSpriteAtlasCache_Initial(), nullptr);
    // The routine runs over several frames. The size is checked along with isDone, because that
    // static flag alone could be left from an earlier run.
    ASSERT_TRUE(driver.StepUntil(
        [] { return SpriteAtlasManager::isDone && SpriteAtlasManager::spriteAtlasDic.size() == 10; }, 60));
    for (const std::string& file : SpriteAtlasManager::files) {
        ASSERT_TRUE(SpriteAtlasManager::spriteAtlasDic.count(file)) << file;
        EXPECT_NE(SpriteAtlasManager::spriteAtlasDic[file], nullptr) << file;
    }
}

}  // namespace
