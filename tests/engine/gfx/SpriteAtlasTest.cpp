/*
 * Checks how sprites come into being: cut from a texture, gathered into an atlas, or loaded from
 * the resource folder or an asset bundle. The loading tests write real PNG files to a temporary
 * folder first, so the codec, file and packing code take part too. Bad input is mixed in with
 * good: it must yield a null sprite or be left out, without spoiling its neighbours. Such tests
 * quiet the log before the step that is expected to complain.
 */
#include "engine/gfx/SpriteAtlas.h"

#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/data/AssetBundle.h"
#include "engine/data/AssetPacker.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/gfx/SpriteLoader.h"
#include "tests/engine/gfx/GfxTestUtil.h"

using namespace engine;

TEST(Sprite, CreateClipsRectAndBorders) {
    auto tex = std::make_shared<Texture>(16, 8);
    // Only 16 - 10 = 6 columns and 8 - 2 = 6 rows remain of the requested 20 x 20. The left border
    // keeps its 5, which leaves 1 for the right one instead of 9.
    auto s = Sprite::Create(tex, {10, 2, 20, 20}, {0, 1}, 50, {5, 0, 9, 0});
    ASSERT_TRUE(s);
    EXPECT_EQ(s->rect, Rect(10, 2, 6, 6));
    EXPECT_EQ(s->border.left, 5);
    EXPECT_EQ(s->border.right, 1);  // what is left of the width
    // Starts beyond the texture's width of 16, so nothing is left after clipping and no sprite is
    // made.
    EXPECT_EQ(Sprite::Create(tex, {20, 0, 4, 4}), nullptr);
    EXPECT_EQ(Sprite::Create(nullptr, {0, 0, 4, 4}), nullptr);
}

TEST(SpriteAtlas, FromRectsFindsSpritesByName) {
    auto tex = gfxtest::Gradient(32, 32);
    Log::SetQuiet(true);
    // The rect named off lies outside the 32 x 32 texture, so it is dropped while the other two
    // stay.
    auto atlas =
        SpriteAtlas::FromRects("ui", tex, {{"a", {0, 0, 16, 16}}, {"b", {16, 0, 16, 16}}, {"off", {64, 64, 4, 4}}});
    EXPECT_EQ(atlas->spriteCount(), 2);
    ASSERT_TRUE(atlas->GetSprite("b"));
    EXPECT_EQ(atlas->GetSprite("b")->rect.x, 16);
    // Sprites share the atlas texture itself; this compares pointers, not pixels.
    EXPECT_EQ(atlas->GetSprite("b")->texture, tex);
    EXPECT_EQ(atlas->GetSprite("off"), nullptr);
    EXPECT_EQ(atlas->GetSprite("missing"), nullptr);
    EXPECT_EQ(atlas->GetSprites().front()->name, "a");
}

TEST(SpriteAtlas, FromFolderSkipsDamagedFilesAndOthers) {
    auto dir = Paths::MakeTempFolder("gfx_atlas");
    ASSERT_TRUE(ImageCodec::SavePng(*gfxtest::Gradient(4, 3), Files::Join(dir, "one.png")));
    // The upper-case extension checks that files are matched regardless of case.
    ASSERT_TRUE(ImageCodec::SavePng(*gfxtest::Gradient(2, 2), Files::Join(dir, "two.PNG")));
    // The extension fits but the content does not, so this file gets as far as decoding and fails
    // there.
    ASSERT_TRUE(Files::WriteText(Files::Join(dir, "bad.png"), "not a picture"));
    ASSERT_TRUE(Files::WriteText(Files::Join(dir, "notes.txt"), "x"));
    Log::SetQuiet(true);
    auto atlas = SpriteAtlas::FromFolder(dir);
    EXPECT_EQ(atlas->spriteCount(), 2);
    ASSERT_TRUE(atlas->GetSprite("one"));
    EXPECT_EQ(atlas->GetSprite("one")->size(), Vector2(4, 3));
    // Quiet mode still records messages, so the damaged file can be found in the log by name.
    EXPECT_TRUE(Log::Contains("bad"));
}

TEST(SpriteLoader, LoadsFromTheResourceStoreByPathWithoutExtension) {
    auto dir = Paths::MakeTempFolder("gfx_res");
    // LoadSpriteResource takes no folder, so the path must be set before the first load.
    Paths::SetResourcesPath(dir);
    ASSERT_TRUE(ImageCodec::SavePng(*gfxtest::Gradient(6, 5), Files::Join(dir, "icon/star.png")));
    auto s = LoadSpriteResource("icon/star");
    ASSERT_TRUE(s);
    // The name is the last part of the path, without its folder.
    EXPECT_EQ(s->name, "star");
    EXPECT_EQ(s->size(), Vector2(6, 5));
    Log::SetQuiet(true);
    EXPECT_EQ(LoadSpriteResource("icon/none"), nullptr);
}

TEST(SpriteLoader, LoadsFromAnAssetBundleByBareName) {
    auto dir = Paths::MakeTempFolder("gfx_bundle");
    auto content = Files::Join(dir, "content");
    auto pic = gfxtest::Gradient(7, 3);
    ASSERT_TRUE(ImageCodec::SavePng(*pic, Files::Join(content, "bg/bg001.png")));
    ASSERT_TRUE(Files::WriteText(Files::Join(content, "bg/broken.png"), "garbage"));
    // The archive sits beside the content folder, not in it, so that packing cannot pick up its
    // own output.
    auto archive = Files::Join(dir, "bg.zip");
    ASSERT_TRUE(AssetPacker::PackFolder(content, archive));
    auto bundle = AssetBundle::LoadFromFile(archive);
    ASSERT_TRUE(bundle);
    // The bare name is enough, although the file was packed as bg/bg001.png.
    auto sprite = LoadSprite(*bundle, "bg001");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->name, "bg001");
    EXPECT_EQ(sprite->texture->pixels(), pic->pixels());
    // The texture rebuilds from its bytes even after the bundle is gone.
    bundle->Unload(false);
    // Drops the pixels on purpose; otherwise the comparison below would pass on the old ones
    // without Reload doing anything.
    sprite->texture->ReleasePixels();
    ASSERT_TRUE(sprite->texture->Reload());
    EXPECT_EQ(sprite->texture->pixels(), pic->pixels());

    Log::SetQuiet(true);
    // The first bundle was unloaded above, so the archive is opened again.
    auto again = AssetBundle::LoadFromFile(archive);
    ASSERT_TRUE(again);
    // This entry exists but cannot be decoded, while absent has no entry at all. Both give null.
    EXPECT_EQ(LoadTexture(*again, "broken"), nullptr);
    EXPECT_EQ(LoadTexture(*again, "absent"), nullptr);
}
