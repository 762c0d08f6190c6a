/*
 * Checks how interface pictures get their sprites from atlases and how those atlases are loaded.
 * Tests write small atlases as loose files or into archives, run the static loaders, and then
 * build image objects whose component looks its sprite up by name when enabled. Atlases have to be
 * loaded before a picture is built, because a picture does not look again until it is enabled anew
 * or told to update. Loaders share a count of running work and a done flag, so they are also run
 * side by side. Sprite widths differ between atlases and so tell where a sprite came from.
 */
#include <gtest/gtest.h>

#include "engine/app/HeadlessDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/assets/SpriteAtlasManager.h"
#include "tests/game/assets/ScreenFixture.h"

namespace {

using assets_test::Bytes;
using engine::SpritePtr;

// Sprites of one atlas are 8 px high and `width` px wide, side by side.
std::string Description(const std::string& texture, const std::vector<std::string>& names, int width) {
    // For the names a and b and width 4 the rectangles are [0, 0, 4, 8] and [4, 0, 4, 8]. Names go
    // in without escaping, so they must not contain quotes.
    std::string json = "{\"texture\": \"" + texture + "\", \"sprites\": [";
    for (size_t i = 0; i < names.size(); ++i)
        json += (i ? "," : "") + std::string("{\"name\": \"") + names[i] + "\", \"rect\": [" +
                std::to_string(i * width) + ", 0, " + std::to_string(width) + ", 8]}";
    return json + "]}";
}

class SpriteAtlasTest : public assets_test::ScreenFixture {
protected:
    // The entries of one atlas asset in an archive.
    static void AddAtlas(std::map<std::string, Bytes>& entries, const std::string& atlas,
                         const std::vector<std::string>& names, int width) {
        // The description names the texture without folder or extension, and the picture is stored
        // beside it under that name with ".png". Its width is the sprite width times the number of
        // names, so each rectangle lies inside it.
        entries["atlas/" + atlas + ".json"] = assets_test::Text(Description(atlas + "_tex", names, width));
        entries["atlas/" + atlas + "_tex.png"] = assets_test::Png(width * static_cast<int>(names.size()), 8, 200);
    }
    // Writes the initial atlas as loose files in the resource folder. The language is part of both
    // file names, so atlases of two languages can exist together.
    void InitialAtlas(const std::string& lang, const std::vector<std::string>& names, int width) {
        const std::string base = res_ + "/SpriteAtlas/UISpriteAtlas_InitialData" + lang;
        ASSERT_TRUE(engine::Files::WriteText(base + ".json", Description("initial_tex" + lang, names, width)));
        ASSERT_TRUE(engine::Files::WriteBytes(res_ + "/SpriteAtlas/initial_tex" + lang + ".png",
                                              assets_test::Png(width * static_cast<int>(names.size()), 8, 10)));
    }
    // Runs a loader to its end. It has no owner object, so the driver's steps alone carry it
    // forward, and the limit turns a stuck loader into a failure.
    void Run(engine::Routine routine) {
        engine::Coroutine c = engine::RoutineScheduler::Start(std::move(routine), nullptr);
        ASSERT_TRUE(driver.StepUntil([&] { return c.IsDone(); }, 60));
    }

    // An image with the component, built like a scene object: fields first,
    // then Awake and OnEnable.
    SpriteAtlasManager* Picture(const std::string& name, SpriteAtlasManager::Type type, bool button = false,
                                SpritePtr shown = nullptr) {
        // The scope closes when the function returns, so the caller gets a component that has
        // already looked up its sprite. Atlases must therefore be loaded before this call.
        engine::BuildScope scope;
        auto* obj = engine::GameObject::Create("Picture");
        auto* image = obj->AddComponent<engine::Image>();
        image->sprite = shown;
        // Only a button that swaps sprites makes use of the highlighted, pressed and disabled
        // pictures.
        if (button) obj->AddComponent<engine::Button>()->transition = engine::Selectable::Transition::SpriteSwap;
        auto* c = obj->AddComponent<SpriteAtlasManager>();
        c->spriteAtlasType = type;
        c->filename = name;
        // The suffixes are fixed here, so a test supplies a state picture by putting a name such
        // as "btn_on" into the atlas.
        c->highlightedSpriteFileName = name + "_on";
        c->pressedSpriteFileName = name + "_down";
        c->disabledSpriteFileName = name + "_off";
        return c;
    }
    static engine::Image* ImageOf(SpriteAtlasManager* c) { return c->GetComponent<engine::Image>(); }
    // Gives 0 when the image shows nothing, a width that no atlas here uses.
    static float WidthOf(SpriteAtlasManager* c) {
        auto* image = ImageOf(c);
        return image->sprite ? image->sprite->rect.width : 0.0f;
    }
};

TEST_F(SpriteAtlasTest, ANameComesFromTheLanguageAtlasThenTheInitialAtlas) {
    std::map<std::string, Bytes> entries;
    AddAtlas(entries, "UISpriteAtlas", {"btn_ok"}, 16);
    ASSERT_TRUE(Archive(CachePlain("spriteatlas_en"), entries));
    // The archive was written past the store, so the store's file index is refreshed before the
    // loader looks for it.
    FileManager::Instance()->RefreshFileIndex();
    // btn_ok is in both atlases, 16 wide in one and 4 in the other, while btn_help is in the
    // initial one alone. The widths below follow from that.
    InitialAtlas("_en", {"btn_ok", "btn_help"}, 4);
    SpriteAtlasManager::SpriteAtlasCache_InitialData();
    Run(SpriteAtlasManager::SpriteAtlasCache());
    ASSERT_NE(SpriteAtlasManager::spriteAtlas, nullptr);
    ASSERT_NE(SpriteAtlasManager::spriteAtlas_InitialData, nullptr);

    auto* fromUi = Picture("btn_ok", SpriteAtlasManager::UISpriteAtlas);
    EXPECT_EQ(WidthOf(fromUi), 16.0f);
    EXPECT_EQ(fromUi->transform()->sizeDelta.x, 16.0f);  // native size
    auto* fromInitial = Picture("btn_help", SpriteAtlasManager::UISpriteAtlas);
    EXPECT_EQ(WidthOf(fromInitial), 4.0f);
    // A picture set to the initial atlas does not look in the language atlas, even though btn_ok
    // is there too.
    auto* initialOnly = Picture("btn_ok", SpriteAtlasManager::UISpriteAtlas_InitialData);
    EXPECT_EQ(WidthOf(initialOnly), 4.0f);

    engine::Log::ClearRecent();
    auto shown = engine::Sprite::Create(std::make_shared<engine::Texture>(2, 2));
    shown->name = "btn_missing";
    // Without a file name the component takes the name of the sprite already shown. No atlas has
    // that name, so the image keeps its sprite and the gap is logged.
    auto* missing = Picture("", SpriteAtlasManager::UISpriteAtlas, false, shown);
    EXPECT_EQ(missing->filename, "btn_missing");  // taken from what the image shows
    EXPECT_EQ(ImageOf(missing)->sprite, shown);  // left as it was
    EXPECT_TRUE(engine::Log::Contains("sprite = null : btn_missing"));
}

TEST_F(SpriteAtlasTest, WithoutAnyAtlasTheImageIsLeftAndTheGapLogged) {
    engine::Log::ClearRecent();
    auto* c = Picture("btn_ok", SpriteAtlasManager::UISpriteAtlas);
    EXPECT_EQ(ImageOf(c)->sprite, nullptr);
    EXPECT_TRUE(engine::Log::Contains("spriteAtlas = null : btn_ok"));
    engine::Log::ClearRecent();
    Picture("btn_ok", SpriteAtlasManager::UISpriteAtlas_InitialData);
    EXPECT_TRUE(engine::Log::Contains("spriteAtlas = null : btn_ok"));
    engine::Log::ClearRecent();
    // For the story buttons the missing atlas is reported as a missing sprite, so the message
    // differs from the two above.
    Picture("bt_01", SpriteAtlasManager::ADVBTSpriteAtlas);
    EXPECT_TRUE(engine::Log::Contains("sprite = null : bt_01"));
}

TEST_F(SpriteAtlasTest, UpdateSpriteHidesUntilASpriteIsFound) {
    InitialAtlas("_en", {"item_a", "item_b"}, 4);
    SpriteAtlasManager::SpriteAtlasCache_InitialData();
    auto* c = Picture("item_a", SpriteAtlasManager::UISpriteAtlas_InitialData);
    ASSERT_TRUE(ImageOf(c)->enabled());

    // An empty name and an unknown name have the same effect: the image is switched off rather
    // than left with the old picture.
    c->UpdateSprite("", false);
    EXPECT_FALSE(ImageOf(c)->enabled());
    c->UpdateSprite("item_none", false);
    EXPECT_FALSE(ImageOf(c)->enabled());
    c->UpdateSprite("item_b", false);
    EXPECT_TRUE(ImageOf(c)->enabled());
    EXPECT_EQ(ImageOf(c)->sprite->name, "item_b");

    // While the object is inactive the update hides the image but leaves item_b in place. The new
    // name is remembered, and item_a appears when the object is activated.
    c->gameObject()->SetActive(false);
    c->UpdateSprite("item_a", true);
    EXPECT_FALSE(ImageOf(c)->enabled());
    EXPECT_EQ(ImageOf(c)->sprite->name, "item_b");
    c->gameObject()->SetActive(true);
    EXPECT_TRUE(ImageOf(c)->enabled());
    EXPECT_EQ(ImageOf(c)->sprite->name, "item_a");
}

TEST_F(SpriteAtlasTest, ButtonPicturesOfTheInitialAtlasHaveNoFallback) {
    // btn_off is left out on purpose, so the disabled picture must stay empty instead of borrowing
    // another one.
    InitialAtlas("_en", {"btn", "btn_on", "btn_down"}, 4);
    SpriteAtlasManager::SpriteAtlasCache_InitialData();
    auto* c = Picture("btn", SpriteAtlasManager::UISpriteAtlas_InitialData, true);
    auto* button = c->GetComponent<engine::Button>();
    ASSERT_NE(button->spriteState.highlightedSprite, nullptr);
    EXPECT_EQ(button->spriteState.highlightedSprite->name, "btn_on");
    EXPECT_EQ(button->spriteState.pressedSprite->name, "btn_down");
    EXPECT_EQ(button->spriteState.disabledSprite, nullptr);

    // This picture looks for "btn_on_on" and "btn_on_down", which do not exist. Its normal sprite
    // is found but must not stand in for them.
    auto* other = Picture("btn_on", SpriteAtlasManager::UISpriteAtlas_InitialData, true);
    auto* b2 = other->GetComponent<engine::Button>();
    EXPECT_EQ(b2->spriteState.highlightedSprite, nullptr);
    EXPECT_EQ(b2->spriteState.pressedSprite, nullptr);
}

TEST_F(SpriteAtlasTest, ALanguageChangeReachesComponentsEnabledAfterwards) {
    InitialAtlas("_en", {"title"}, 4);
    InitialAtlas("_ja", {"title"}, 6);
    SpriteAtlasManager::SpriteAtlasCache_InitialData();
    auto* kept = Picture("title", SpriteAtlasManager::UISpriteAtlas_InitialData);
    EXPECT_EQ(WidthOf(kept), 4.0f);
    // The loader picks its file by this language, so the second load replaces the shared atlas by
    // the one with 6 px sprites.
    Config::languageType = Config::Japanese;
    SpriteAtlasManager::SpriteAtlasCache_InitialData();
    auto* later = Picture("title", SpriteAtlasManager::UISpriteAtlas_InitialData);
    EXPECT_EQ(WidthOf(later), 6.0f);
    // The older picture holds on to its sprite from the first atlas. A language change shows only
    // after it has been enabled again, as done below.
    EXPECT_EQ(WidthOf(kept), 4.0f);
    kept->set_enabled(false);
    kept->set_enabled(true);
    EXPECT_EQ(WidthOf(kept), 6.0f);
}

TEST_F(SpriteAtlasTest, AnArchiveThatCannotBeOpenedCountsAsDone) {
    auto before = SpriteAtlasManager::spriteAtlas;
    engine::Coroutine c = engine::RoutineScheduler::Start(SpriteAtlasManager::SpriteAtlasCache(), nullptr);
    // The routine runs up to its first wait inside Start, so the flag and the count already show
    // the work before any frame has passed.
    EXPECT_FALSE(SpriteAtlasManager::isDone);
    EXPECT_EQ(SpriteAtlasManager::processingCount, 1);
    ASSERT_TRUE(driver.StepUntil([&] { return c.IsDone(); }, 10));
    // A failed load must still lower the count and set the flag, or whoever waits for them would
    // wait for ever. The atlas from before is left alone.
    EXPECT_TRUE(SpriteAtlasManager::isDone);
    EXPECT_EQ(SpriteAtlasManager::processingCount, 0);
    EXPECT_EQ(SpriteAtlasManager::spriteAtlas, before);

    Run(SpriteAtlasManager::ADVBTSpriteAtlasCache());  // neither a downloaded nor a built-in archive
    EXPECT_TRUE(SpriteAtlasManager::isDone);
    EXPECT_EQ(SpriteAtlasManager::processingCount, 0);
    EXPECT_TRUE(SpriteAtlasManager::spriteAtlasDic.empty());
}

TEST_F(SpriteAtlasTest, StoryButtonAtlasesFromTheBuiltInArchiveAlongsideTheInterfaceAtlas) {
    std::map<std::string, Bytes> bt;
    for (size_t i = 0; i < SpriteAtlasManager::files.size(); ++i)
        if (i != 4) AddAtlas(bt, SpriteAtlasManager::files[i], {"bt_" + std::to_string(i)}, 8);
    ASSERT_TRUE(Archive(BuiltIn("adv_bt_android"), bt));
    std::map<std::string, Bytes> ui;
    AddAtlas(ui, "UISpriteAtlas", {"btn_ok"}, 16);
    ASSERT_TRUE(Archive(BuiltIn("spriteatlas_en"), ui));

    engine::Coroutine a = engine::RoutineScheduler::Start(SpriteAtlasManager::SpriteAtlasCache(), nullptr);
    engine::Coroutine b = engine::RoutineScheduler::Start(SpriteAtlasManager::ADVBTSpriteAtlasCache(), nullptr);
    // Read before the first step, because both loaders have already added their work by now and
    // the count may fall from here on.
    int peak = SpriteAtlasManager::processingCount;
    bool doneEarly = false;
    // The frame limit keeps a stuck loader from hanging the test; the checks after the loop then
    // fail.
    while (!(a.IsDone() && b.IsDone()) && engine::Time::frameCount < 100) {
        driver.Step();
        peak = std::max(peak, SpriteAtlasManager::processingCount);
        // The flag is shared, so the loader that finishes first must not set it while the other is
        // still running.
        doneEarly |= SpriteAtlasManager::isDone && !(a.IsDone() && b.IsDone());
    }
    // One interface atlas and ten story button atlases, the missing one included, add up to 11.
    EXPECT_EQ(peak, 11);
    EXPECT_FALSE(doneEarly);
    EXPECT_TRUE(SpriteAtlasManager::isDone);
    EXPECT_EQ(SpriteAtlasManager::processingCount, 0);
    // The size is checked first, because the lookups with [] below would themselves add a missing
    // key.
    ASSERT_EQ(SpriteAtlasManager::spriteAtlasDic.size(), 10u);
    EXPECT_EQ(SpriteAtlasManager::spriteAtlasDic[SpriteAtlasManager::files[4]], nullptr);  // missing: empty entry
    ASSERT_NE(SpriteAtlasManager::spriteAtlasDic[SpriteAtlasManager::files[9]], nullptr);
    EXPECT_NE(SpriteAtlasManager::spriteAtlasDic[SpriteAtlasManager::files[9]]->GetSprite("bt_9"), nullptr);
    ASSERT_NE(SpriteAtlasManager::spriteAtlas, nullptr);

    // The archives are closed; the atlases stay.
    for (const auto& bundle : engine::AssetBundle::GetAllLoadedAssetBundles())
        EXPECT_EQ(bundle->name().find("adv_bt"), std::string::npos) << bundle->name();

    SpriteAtlasManager::SpriteAtlasCache_InitialData();
    auto initial = SpriteAtlasManager::spriteAtlas_InitialData;
    // Clearing drops the interface and story button atlases but keeps the initial one, which
    // pictures fall back on.
    SpriteAtlasManager::CacheClear();
    EXPECT_EQ(SpriteAtlasManager::spriteAtlas, nullptr);
    EXPECT_TRUE(SpriteAtlasManager::spriteAtlasDic.empty());
    EXPECT_EQ(SpriteAtlasManager::spriteAtlas_InitialData, initial);
}

TEST_F(SpriteAtlasTest, DamagedAtlasAssetsGiveNoAtlas) {
    struct Row {
        const char* what;
        std::string description;
    };
    // The rows fail at successive stages: parsing, the sprite list, finding the texture and
    // decoding it. "gone" has no picture in the archive, while "t" has one that holds plain text.
    for (const Row& r : {Row{"not json", "{{{"}, Row{"no sprites", "{\"texture\": \"t\"}"},
                         Row{"missing texture", Description("gone", {"a"}, 4)},
                         Row{"texture not a picture", Description("t", {"a"}, 4)}}) {
        std::map<std::string, Bytes> entries{{"UISpriteAtlas.json", assets_test::Text(r.description)},
                                             {"t.png", assets_test::Text("not a picture")}};
        std::string path = work_ + "/damaged.zip";
        ASSERT_TRUE(Archive(path, entries));
        auto bundle = engine::AssetBundle::LoadFromFile(path);
        ASSERT_TRUE(bundle);
        EXPECT_EQ(SpriteAtlasManager::LoadAtlas(*bundle, "UISpriteAtlas"), nullptr) << r.what;
        // The next row writes and opens an archive at the same path, so this one has to be
        // unloaded first.
        bundle->Unload(true);
    }
    // This is valid JSON but an array instead of an object, and it comes from a loose file, so the
    // other loader is covered as well.
    ASSERT_TRUE(engine::Files::WriteText(res_ + "/SpriteAtlas/UISpriteAtlas_InitialData_en.json", "[1, 2]"));
    SpriteAtlasManager::SpriteAtlasCache_InitialData();
    EXPECT_EQ(SpriteAtlasManager::spriteAtlas_InitialData, nullptr);
}

}  // namespace
