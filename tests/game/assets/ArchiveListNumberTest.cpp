// A downloaded archive list with a number out of the reader's range is as
// unreadable as a broken one: the built-in list takes its place.
#include "engine/core/Files.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/core/VELQMainSystem.h"
#include "tests/game/assets/AssetsFixture.h"

using namespace assets_test;
using M = MyAssetBundleManager;

class ArchiveListNumberTest : public AssetsFixture {};

TEST_F(ArchiveListNumberTest, ListWithANumberOutOfRangeFallsBackOnTheBuiltInList) {
    // Two entries against the single one of the bad list: the size alone tells which list was
    // read.
    ASSERT_TRUE(ListArchive(BuiltIn("assetbundlelist_android"), {{"bg01", "bg"}, {"voice01", "voice"}}));
    // The text is well-formed JSON. Only 1e400 is at fault, being beyond the largest double, about
    // 1.8e308.
    const auto bad = Text(R"({"list": [{"fileName": "bg09", "category": "bg", "order": 1e400}]})");
    for (bool enciphered : {true, false}) {
        SCOPED_TRACE(enciphered ? "enciphered name" : "plain name");
        // The first round's message would otherwise satisfy the log check of the second.
        engine::Log::ClearRecent();
        ASSERT_TRUE(Archive(enciphered ? CacheEnciphered("assetbundlelist") : CachePlain("assetbundlelist"),
                            {{"AssetBundleList.json", bad}}));
        EXPECT_NO_THROW(M::CacheClear());
        ASSERT_TRUE(VELQMainSystem::assetBundleList);
        ASSERT_EQ(VELQMainSystem::assetBundleList->list.size(), 2u);
        EXPECT_EQ(VELQMainSystem::assetBundleList->list[0].fileName, "bg01");
        EXPECT_TRUE(engine::Log::Contains("falling back on the built-in list"));
        // Each round must find the bad list under its own name only, so this copy goes before the
        // next round.
        engine::Files::Remove(enciphered ? CacheEnciphered("assetbundlelist") : CachePlain("assetbundlelist"));
    }
}
