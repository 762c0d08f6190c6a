// Lookup rules that no other test pinned down: the "ui" lookup's second
// built-in name, which archives a lookup puts on the clearing list, and the
// button pictures of the initial atlas, which have no fallback.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/gfx/SpriteAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/assets/SpriteAtlasManager.h"
#include "tests/game/assets/ScreenFixture.h"

using namespace assets_test;
using M = MyAssetBundleManager;

namespace {

bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

class ArchiveLookupRulesTest : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        // These tests run no initial load, so the endings of the built-in names have to be set up
        // here: "bg" and "banner" archives are looked for with _android, a "ui" archive under its
        // plain name first.
        M::AddSTRInit();
    }
    // The registry is static and outlives each test. Archives are unloaded before the dictionary
    // that names them is emptied, and the base fixture is taken down last.
    void TearDown() override {
        engine::AssetBundle::UnloadAll(true);
        M::assetBundleDic.clear();
        M::assetBundleNameList.clear();
        M::bundleName_UI.clear();
        M::bundleName_BANNER.clear();
        M::bundleName_BG.clear();
        M::assetBundleManifestDic_UI.clear();
        M::assetBundleManifestDic_BANNER.clear();
        M::assetBundleManifestDic_BG.clear();
        M::LoadedDataCacheClear();
        AssetsFixture::TearDown();
    }
    // One "ui" archive whose manifest lists chara_02.
    static void ListUi() {
        // Assigned, not appended, so a second call changes nothing. The manifest holds bare names:
        // ui/chara_02.png is listed as chara_02.
        M::bundleName_UI = {"ui02"};
        M::assetBundleManifestDic_UI["ui02"] = {"chara_02"};
    }
};

TEST_F(ArchiveLookupRulesTest, UiArchiveFallsBackOnItsSecondBuiltInName) {
    ListUi();
    ASSERT_TRUE(Archive(BuiltIn("ui02_ios_com"), {{"ui/chara_02.png", Png(6, 2, 1)}}));
    auto sprite = M::GetAssetBundleUI("chara_02");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->size().x, 6);
    // The archive is registered under its listed name, not under the longer file name it was found
    // by.
    EXPECT_TRUE(M::IsOpen(M::assetBundleDic["ui02"]));
}

// The two copies hold the same picture name at widths 3 and 6, so the width tells which file was
// opened.
TEST_F(ArchiveLookupRulesTest, UiArchivePrefersItsFirstBuiltInName) {
    ListUi();
    ASSERT_TRUE(Archive(BuiltIn("ui02"), {{"ui/chara_02.png", Png(3, 2, 1)}}));
    ASSERT_TRUE(Archive(BuiltIn("ui02_ios_com"), {{"ui/chara_02.png", Png(6, 2, 1)}}));
    auto sprite = M::GetAssetBundleUI("chara_02");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->size().x, 3);
}

TEST_F(ArchiveLookupRulesTest, OnlyTheUiLookupHasTheSecondBuiltInName) {
    M::bundleName_BANNER = {"banner02"};
    M::assetBundleManifestDic_BANNER["banner02"] = {"bn_a"};
    // The banner exists under the second name alone. If the banner lookup tried that name as well,
    // it would find the picture.
    ASSERT_TRUE(Archive(BuiltIn("banner02_ios_com"), {{"banner/bn_a.png", Png(2, 2, 1)}}));
    EXPECT_FALSE(M::GetAssetBundleBANNER("bn_a"));
    ListUi();
    EXPECT_FALSE(M::GetAssetBundleUI("chara_02"));  // neither built-in name exists
}

// An archive on the clearing list is unloaded by CacheClear. One archive of each category is
// opened by a lookup, then the list is checked, then what the clear really does.
TEST_F(ArchiveLookupRulesTest, BannerAndUiArchivesStayOffTheClearingList) {
    ListUi();
    ASSERT_TRUE(Archive(BuiltIn("ui02"), {{"ui/chara_02.png", Png(3, 2, 1)}}));
    M::bundleName_BANNER = {"banner02"};
    M::assetBundleManifestDic_BANNER["banner02"] = {"bn_a"};
    ASSERT_TRUE(Archive(BuiltIn("banner02_android"), {{"banner/bn_a.png", Png(2, 2, 1)}}));
    M::bundleName_BG = {"bg03"};
    M::assetBundleManifestDic_BG["bg03"] = {"bg_a"};
    ASSERT_TRUE(Archive(BuiltIn("bg03_android"), {{"bg/bg_a.png", Png(2, 2, 1)}}));

    auto banner = M::GetAssetBundleBANNER("bn_a");
    auto chara = M::GetAssetBundleUI("chara_02");
    ASSERT_TRUE(banner);
    ASSERT_TRUE(chara);
    ASSERT_TRUE(M::GetAssetBundleBG("bg_a"));
    EXPECT_FALSE(Has(M::assetBundleNameList, "banner02"));
    EXPECT_FALSE(Has(M::assetBundleNameList, "ui02"));
    EXPECT_TRUE(Has(M::assetBundleNameList, "bg03"));

    // A cache clear unloads the "bg" archive; the other two stay open with
    // their sprites for the whole run.
    M::BundlePtr bannerArchive = M::assetBundleDic["banner02"];
    M::BundlePtr uiArchive = M::assetBundleDic["ui02"];
    M::BundlePtr bgArchive = M::assetBundleDic["bg03"];
    M::CacheClear();
    EXPECT_TRUE(M::IsOpen(bannerArchive));
    EXPECT_TRUE(M::IsOpen(uiArchive));
    EXPECT_FALSE(M::IsOpen(bgArchive));
    // The very same archive, not one closed and opened again under that name.
    EXPECT_EQ(M::assetBundleDic["banner02"], bannerArchive);
}

// --- the initial atlas's button pictures --------------------------------------------------------

class InitialButtonTest : public ScreenFixture {
protected:
    // An atlas of 2 x 2 sprites side by side.
    static engine::SpriteAtlasPtr Atlas(const std::string& name, const std::vector<std::string>& sprites) {
        std::vector<engine::NamedRect> rects;
        // Sprite i starts at x = 2i. For "start" and "start_on" that gives x = 0 and x = 2 on a
        // texture 4 wide and 2 high.
        for (size_t i = 0; i < sprites.size(); ++i)
            rects.push_back({sprites[i], engine::Rect{static_cast<float>(i * 2), 0, 2, 2}});
        auto texture = std::make_shared<engine::Texture>(static_cast<int>(sprites.size()) * 2, 2);
        return engine::SpriteAtlas::FromRects(name, texture, rects);
    }
    // Puts a sprite in the banner lookup's cache, as a lookup would have.
    static engine::SpritePtr Banner(const std::string& name) {
        auto sprite = engine::Sprite::Create(std::make_shared<engine::Texture>(2, 2));
        sprite->name = name;
        M::assetBundleLoadedDataDic_BANNER[name] = {sprite, nullptr};
        return sprite;
    }
    // The component's fields are filled while the build scope is open, and the scope ends on
    // return. The tests read the button right after this call with no frame between, so the
    // pictures must have been looked up by then. The state names come from the main one: "start"
    // gives start_on, start_down and start_off.
    static engine::Button* SwapButton(const std::string& name, SpriteAtlasManager::Type type) {
        engine::BuildScope scope;
        auto* obj = engine::GameObject::Create("Button");
        obj->AddComponent<engine::Image>();
        auto* button = obj->AddComponent<engine::Button>();
        button->transition = engine::Selectable::Transition::SpriteSwap;
        auto* c = obj->AddComponent<SpriteAtlasManager>();
        c->spriteAtlasType = type;
        c->filename = name;
        c->highlightedSpriteFileName = name + "_on";
        c->pressedSpriteFileName = name + "_down";
        c->disabledSpriteFileName = name + "_off";
        return button;
    }
};

TEST_F(InitialButtonTest, StatePicturesOfTheInitialAtlasHaveNoFallback) {
    // The state pictures exist in the language atlas and the banner archives,
    // but not in the initial atlas.
    SpriteAtlasManager::spriteAtlas = Atlas("UISpriteAtlas", {"start", "start_on", "start_down", "start_off"});
    // Holds none of the button's names, so every picture misses in the button's own atlas.
    SpriteAtlasManager::spriteAtlas_InitialData = Atlas("UISpriteAtlas_InitialData", {"other"});
    auto main = Banner("start");
    // With each state picture present in both other places, a null state can only mean that no
    // other place was asked.
    for (const char* state : {"start_on", "start_down", "start_off"}) Banner(state);

    engine::Button* button = SwapButton("start", SpriteAtlasManager::UISpriteAtlas_InitialData);
    EXPECT_EQ(button->GetComponent<engine::Image>()->sprite, main);  // the main picture falls back
    // A missing state picture stays null; the main picture is not put in its place.
    EXPECT_EQ(button->spriteState.highlightedSprite, nullptr);
    EXPECT_EQ(button->spriteState.pressedSprite, nullptr);
    EXPECT_EQ(button->spriteState.disabledSprite, nullptr);
}

// Each state is held by a different place: start_on by the button's own atlas, start_down by the
// initial atlas, start_off by the banner cache. Every step of the fallback is thus taken once.
TEST_F(InitialButtonTest, StatePicturesOfTheLanguageAtlasDoFallBack) {
    SpriteAtlasManager::spriteAtlas = Atlas("UISpriteAtlas", {"start", "start_on"});
    SpriteAtlasManager::spriteAtlas_InitialData = Atlas("UISpriteAtlas_InitialData", {"start_down"});
    auto off = Banner("start_off");
    engine::Button* button = SwapButton("start", SpriteAtlasManager::UISpriteAtlas);
    // Stops the test before the name is read through a null sprite.
    ASSERT_NE(button->spriteState.highlightedSprite, nullptr);
    EXPECT_EQ(button->spriteState.highlightedSprite->name, "start_on");
    ASSERT_NE(button->spriteState.pressedSprite, nullptr);
    EXPECT_EQ(button->spriteState.pressedSprite->name, "start_down");
    EXPECT_EQ(button->spriteState.disabledSprite, off);
}

}  // namespace
