// The small sprite components: the copy, the sprite-cache registration, the
// marker, and the asynchronous story-button set of the atlas component.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/assets/FileManager.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/assets/SpriteAtlasContainer.h"
#include "game/assets/SpriteAtlasManager.h"
#include "game/assets/SpriteCopy.h"
#include "game/assets/SpriteManager.h"
#include "tests/game/assets/ScreenFixture.h"

using M = MyAssetBundleManager;

namespace {

// The sizes and the name are what the tests tell sprites apart by: width and height show up in a
// copy's sizeDelta, and the name becomes the key in FileManager::spriteDic.
engine::SpritePtr MakeSprite(const std::string& name, int w, int h) {
    auto sprite = engine::Sprite::Create(std::make_shared<engine::Texture>(w, h));
    sprite->name = name;
    return sprite;
}

// The sprite dictionary and the bundle tables are static, so they outlive a test. The fixture
// resets the dictionary on both sides and empties the bundle tables afterwards, which keeps one
// test's "icon" or "bt_c01" out of the next.
class SpriteComponentsTest : public assets_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        FileManager::InitSpriteDic();
    }
    void TearDown() override {
        FileManager::InitSpriteDic();
        engine::AssetBundle::UnloadAll(true);
        M::assetBundleDic.clear();
        M::assetBundleNameList.clear();
        M::bundleName_ADVBT.clear();
        ScreenFixture::TearDown();
    }

    // A source image and a copy of it, built like scene objects.
    SpriteCopy* CopyOf(engine::Image* source) {
        // While the scope is open the new components do not start up. copyImage is therefore
        // already set when SpriteCopy is first enabled at the end of this function, and the caller
        // sees the copied sprite without stepping a frame.
        engine::BuildScope scope;
        auto* obj = engine::GameObject::Create("Copy");
        obj->AddComponent<engine::Image>();
        auto* copy = obj->AddComponent<SpriteCopy>();
        copy->copyImage = source;
        return copy;
    }
    static engine::Image* Source(engine::SpritePtr sprite) {
        auto* image = engine::GameObject::Create("Source")->AddComponent<engine::Image>();
        image->sprite = std::move(sprite);
        return image;
    }
};

TEST_F(SpriteComponentsTest, ACopyShowsTheSourcesSpriteAtItsOwnSize) {
    auto first = MakeSprite("first", 12, 5);
    engine::Image* source = Source(first);
    SpriteCopy* copy = CopyOf(source);
    // The copy finds the Image on its own object; nothing assigns it in CopyOf.
    ASSERT_EQ(copy->image.get(), copy->GetComponent<engine::Image>());
    EXPECT_EQ(copy->image->sprite, first);
    EXPECT_EQ(copy->transform()->sizeDelta.x, 12.0f);
    EXPECT_EQ(copy->transform()->sizeDelta.y, 5.0f);

    // It does not follow the source while it stays enabled...
    auto second = MakeSprite("second", 4, 3);
    source->sprite = second;
    driver.Step(2);
    EXPECT_EQ(copy->image->sprite, first);
    // ...and copies again at the next enabling.
    copy->gameObject()->SetActive(false);
    // Only the change from inactive to active triggers another copy, so the object has to be
    // switched off first. The size follows too, from 12 to 4 wide.
    copy->gameObject()->SetActive(true);
    EXPECT_EQ(copy->image->sprite, second);
    EXPECT_EQ(copy->transform()->sizeDelta.x, 4.0f);
}

// With copyImage left null, neither the first enabling nor a later one may clear or replace the
// sprite that the object already had.
TEST_F(SpriteComponentsTest, ACopyWithoutASourceLeavesItsImage) {
    auto own = MakeSprite("own", 2, 2);
    engine::GameObject* obj = nullptr;
    {
        engine::BuildScope scope;
        obj = engine::GameObject::Create("Copy");
        obj->AddComponent<engine::Image>()->sprite = own;
        obj->AddComponent<SpriteCopy>();
    }
    obj->SetActive(false);
    obj->SetActive(true);
    EXPECT_EQ(obj->GetComponent<engine::Image>()->sprite, own);
}

TEST_F(SpriteComponentsTest, TheSpriteListJoinsTheSharedCacheOnTheFirstFrame) {
    // An entry that was there before shows that the list is merged into the dictionary and does
    // not replace it.
    FileManager::spriteDic["kept"] = MakeSprite("kept", 1, 1);
    auto early = MakeSprite("icon", 2, 2);
    auto late = MakeSprite("icon", 3, 3);
    auto other = MakeSprite("frame", 4, 4);
    SpriteManager* manager = nullptr;
    {
        engine::BuildScope scope;
        auto* obj = engine::GameObject::Create("Sprites");
        obj->AddComponent<SpriteAtlasContainer>();
        manager = obj->AddComponent<SpriteManager>();
        // Two sprites share the name "icon" with another one between them, so list order decides:
        // early is entered first, then late overwrites it.
        manager->spritesList = {early, other, late};
    }
    EXPECT_EQ(manager->filemanager, FileManager::Instance());
    // count is used here because operator[] would itself insert an empty entry for a missing name.
    EXPECT_FALSE(FileManager::spriteDic.count("icon"));  // not before its first frame
    driver.Step();
    EXPECT_EQ(FileManager::spriteDic["icon"], late);  // the later one of a name wins
    EXPECT_EQ(FileManager::spriteDic["frame"], other);
    EXPECT_TRUE(FileManager::spriteDic.count("kept"));
}

class StoryButtonSetTest : public SpriteComponentsTest {
protected:
    // Type and filename are set inside the build scope, before the component starts. The object
    // stays without a picture until RunOn starts the routine by hand.
    SpriteAtlasManager* Button(const std::string& name) {
        engine::BuildScope scope;
        auto* obj = engine::GameObject::Create("StoryButton");
        obj->AddComponent<engine::Image>();
        auto* c = obj->AddComponent<SpriteAtlasManager>();
        // Not a story-button type, so that creation itself sets no picture.
        c->spriteAtlasType = SpriteAtlasManager::UISpriteAtlas;
        c->filename = name;
        return c;
    }
    // Runs the picture routine on the component itself and steps frames until it ends. A failed
    // ASSERT leaves only this helper, so the calling test still goes on to its own checks.
    void RunOn(SpriteAtlasManager* c) {
        engine::Coroutine run = c->StartCoroutine(c->SetADVBTSpriteAsync());
        ASSERT_TRUE(driver.StepUntil([&] { return !run.IsRunning(); }, 30));
    }
};

TEST_F(StoryButtonSetTest, TheStoryButtonPictureIsPutOnTheImage) {
    M::AddSTRInit();
    ASSERT_TRUE(Archive(BuiltIn("bt_c01"), {{"bt/btn_skip.png", assets_test::Png(6, 4, 9)}}));
    // The routine needs both the archive on disk and its name in this list, so both are in place
    // before RunOn. The picture is then asked for as "btn_skip", without the folder "bt/" or the
    // ".png" of the archive entry.
    M::bundleName_ADVBT = {"bt_c01"};
    SpriteAtlasManager* c = Button("btn_skip");
    RunOn(c);
    auto* image = c->GetComponent<engine::Image>();
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->name, "btn_skip");
    EXPECT_TRUE(c->gameObject()->activeSelf());
}

TEST_F(StoryButtonSetTest, WithoutAPictureTheObjectIsSwitchedOff) {
    M::AddSTRInit();
    // The archive is valid but holds only btn_skip, so the case tested is a missing name within a
    // present bundle, not a missing bundle.
    ASSERT_TRUE(Archive(BuiltIn("bt_c01"), {{"bt/btn_skip.png", assets_test::Png(6, 4, 9)}}));
    M::bundleName_ADVBT = {"bt_c01"};
    auto shown = MakeSprite("old", 2, 2);
    SpriteAtlasManager* c = Button("btn_missing");
    // A sprite is put on beforehand to show that failure switches the object off but leaves the
    // Image's sprite as it was.
    c->GetComponent<engine::Image>()->sprite = shown;
    RunOn(c);
    EXPECT_FALSE(c->gameObject()->activeSelf());
    EXPECT_EQ(c->GetComponent<engine::Image>()->sprite, shown);
}

}  // namespace
