// Face parts from sprite atlases: the atlas a rendered face's object name
// gives, the template's and the shared one, the per-face layer's atlas by
// name, its fixed pictures, and what a missing atlas or sprite shows.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/gfx/AtlasPacker.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/gfx/Texture.h"
#include "game/assets/FileManager.h"
#include "game/assets/SpriteAtlasManager.h"
#include "game/stage/FaceParts.h"
#include "tests/game/stage/BustUpFixture.h"

using namespace stage;

namespace {

namespace fs = std::filesystem;

engine::Color ColourOf(int i) { return engine::Color(0.1f * static_cast<float>(i % 10), 0.5f, 0.9f, 1); }

// An atlas of loose sprites by name, as an archive would give it.
engine::SpriteAtlasPtr LooseAtlas(const std::string& name, const std::vector<std::string>& sprites) {
    auto atlas = std::make_shared<engine::SpriteAtlas>(name);
    for (const std::string& s : sprites) {
        engine::SpritePtr sprite = engine::Sprite::Create(std::make_shared<engine::Texture>(6, 6, ColourOf(1)));
        sprite->name = s;
        atlas->Add(sprite);
    }
    return atlas;
}

}  // namespace

class FaceAtlasTest : public BustUpTest {
protected:
    std::string pictures;
    std::vector<std::string> logged;

    void SetUp() override {
        BustUpTest::SetUp();
        // The fixture's own atlas folder, not the build's.
        fs::remove(fs::path(store) / "Atlas");
        fs::create_directories(fs::path(store) / "Atlas");
        fs::create_directories(fs::path(store) / "FaceParts");
        pictures = engine::Paths::MakeTempFolder("face_atlas_pictures");
        engine::Log::SetSink([this](engine::LogLevel level, const std::string& line) {
            if (level != engine::LogLevel::Info) logged.push_back(line);
        });
    }
    void TearDown() override {
        engine::Log::SetSink(nullptr);
        SpriteAtlasManager::spriteAtlas = nullptr;
        SpriteAtlasManager::spriteAtlasDic.clear();
        engine::Files::RemoveAll(pictures);
        BustUpTest::TearDown();
    }

    // Packs pictures named names[i] (8 + i pixels wide, colour i) into "Atlas/" + atlas.
    void PackAtlas(const std::string& atlas, const std::vector<std::string>& names) {
        std::vector<std::string> files;
        for (size_t i = 0; i < names.size(); ++i) {
            const int n = static_cast<int>(i);
            files.push_back(pictures + "/" + names[i] + ".png");
            ASSERT_TRUE(engine::ImageCodec::SavePng(engine::Texture(8 + n, 4 + n, ColourOf(n)), files.back()));
        }
        ASSERT_TRUE(engine::AtlasPacker::PackFiles(atlas, store + "/Atlas", files));
    }
    void LooseFacePart(const std::string& name) {
        ASSERT_TRUE(engine::ImageCodec::SavePng(engine::Texture(5, 5, engine::Color::white()),
                                                store + "/FaceParts/" + name + ".png"));
    }

    struct Face {
        engine::GameObject* top = nullptr;
        ChangeFace* face = nullptr;
        MoveEye* eye = nullptr;
        ChangeChin* chin = nullptr;
        ChangeEXTRAParts* layer = nullptr;
    };
    // top / Canvas / chara / base / face / parts / {eye, mouse, chin, layer}: the
    // parts' sixth ancestor is the top, as in a rendered face template.
    static Face MakeFace(const std::string& topName, ChangeFace::Type type,
                         const engine::SpriteAtlasPtr& templateAtlas = nullptr,
                         const std::function<void(ChangeEXTRAParts*)>& layerSetUp = nullptr) {
        engine::BuildScope scope;
        Face f;
        f.top = engine::GameObject::Create(topName);
        engine::RectTransform* t = f.top->transform();
        for (const char* level : {"Canvas", "chara", "base", "face"})
            t = engine::GameObject::Create(level, t)->transform();
        f.face = t->gameObject()->AddComponent<ChangeFace>();
        f.face->type = type;
        f.face->faceCount = 2;
        engine::RectTransform* parts = engine::GameObject::Create("parts", t)->transform();
        auto part = [&](const char* name) {
            engine::GameObject* go = engine::GameObject::Create(name, parts);
            go->AddComponent<engine::Image>();
            return go;
        };
        f.eye = part("eye")->AddComponent<MoveEye>();
        f.eye->nameList = {{"e0_0", "e0_1", "e0_2"}, {"e1_0", "e1_1", "e1_2"}};
        f.eye->spriteatlas = templateAtlas;
        auto* mouth = part("mouse")->AddComponent<MoveMouse>();
        mouth->nameList = {{"m0", "m1", "m2", "m3"}, {"m0", "m1", "m2", "m3"}};
        f.chin = part("chin")->AddComponent<ChangeChin>();
        f.chin->nameList = {{"e0_0", "e0_1", "e0_2", "e1_0"}, {"e0_0", "e0_1", "e0_2", "e1_0"}};
        f.chin->spriteatlas = templateAtlas;
        f.layer = part("layer")->AddComponent<ChangeEXTRAParts>();
        f.layer->parts2 = {"k0", "k1"};
        if (layerSetUp) layerSetUp(f.layer);
        return f;
    }
    static engine::Image* ImageOf(engine::Component* c) { return c->GetComponent<engine::Image>(); }
    static std::string TextureOf(engine::Component* c) {
        const engine::Image* image = ImageOf(c);
        return image && image->sprite && image->sprite->texture ? image->sprite->texture->name : "";
    }
    static const std::vector<std::string> kParts;
};

const std::vector<std::string> FaceAtlasTest::kParts = {"e0_0", "e0_1", "e0_2", "e1_0", "e1_1",
                                                        "e1_2", "m0",   "m1",   "m2",   "m3"};

TEST_F(FaceAtlasTest, ARenderedFaceShowsPartsThatExistOnlyInTheAtlasOfItsName) {
    PackAtlas("aa_bb_cc_Atlas", kParts);
    Face f = MakeFace("aa_bb_cc", ChangeFace::Type::Render);
    driver.Step(1);
    ASSERT_TRUE(f.eye->spriteatlas);
    EXPECT_EQ(SpriteName(ImageOf(f.eye)), "e0_0");
    EXPECT_EQ(TextureOf(f.eye), "aa_bb_cc_Atlas_tex");
    // The sprite is the packed picture: its size and its colour.
    const engine::Sprite& s = *ImageOf(f.eye)->sprite;
    EXPECT_FLOAT_EQ(s.rect.width, 8);
    EXPECT_FLOAT_EQ(s.rect.height, 4);
    auto colour = [](const engine::Sprite& sprite) {
        return sprite.texture->GetPixelBottomUp(static_cast<int>(sprite.rect.x + sprite.rect.width - 1),
                                                static_cast<int>(sprite.rect.y + sprite.rect.height - 1));
    };
    EXPECT_NEAR(colour(s).r, ColourOf(0).r, 0.01);
    EXPECT_NEAR(colour(s).a, 1, 0.01);
    f.face->face_range = 1;
    f.eye->eye_range = 2;
    driver.Step(1);
    EXPECT_EQ(SpriteName(ImageOf(f.eye)), "e1_2");
    EXPECT_FLOAT_EQ(ImageOf(f.eye)->sprite->rect.width, 8 + 5);
    EXPECT_NEAR(colour(*ImageOf(f.eye)->sprite).r, ColourOf(5).r, 0.01);
    EXPECT_FLOAT_EQ(ImageOf(f.eye)->transform()->sizeDelta.x, 8 + 5);  // native size
    EXPECT_EQ(FileManager::spriteDic.count("e1_2"), 0u) << "atlas sprites are not cached by name";
    for (const std::string& line : logged) EXPECT_EQ(line.find("atlas"), std::string::npos) << line;
}

TEST_F(FaceAtlasTest, WhichAtlasAPartTakes) {
    PackAtlas("aa_bb_cc_Atlas", kParts);
    PackAtlas("aa_bb_cc_dd_Atlas", kParts);
    const engine::SpriteAtlasPtr templ = LooseAtlas("template", kParts);
    SpriteAtlasManager::spriteAtlas = LooseAtlas("shared", kParts);
    const struct {
        const char* top;
        ChangeFace::Type type;
        bool withTemplate;
        const char* eye;  // the atlas the eyes take
        const char* chin;  // the atlas the chin takes
    } cases[] = {
        {"aa_bb_cc", ChangeFace::Type::Render, true, "aa_bb_cc_Atlas",
         "template"},  // the name's replaces the template's
        {"aa_bb_cc", ChangeFace::Type::BaseChild, true, "template", "template"},  // only rendered faces go by name
        {"aa_bb_cc", ChangeFace::Type::BaseChild, false, "shared", "shared"},
        {"chara0_face", ChangeFace::Type::Render, true, "template", "template"},  // two pieces: the stage's names
        {"aa_bb_cc_dd", ChangeFace::Type::Render, false, "shared", "shared"},  // exactly three pieces
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.top) + (c.type == ChangeFace::Type::Render ? " Render" : " BaseChild"));
        Face f = MakeFace(c.top, c.type, c.withTemplate ? templ : nullptr);
        ASSERT_TRUE(f.eye->spriteatlas);
        EXPECT_EQ(f.eye->spriteatlas->name, c.eye);
        ASSERT_TRUE(f.chin->spriteatlas);
        EXPECT_EQ(f.chin->spriteatlas->name, c.chin);
        engine::Destroy(f.top);
        driver.Step(1);
    }
}

TEST_F(FaceAtlasTest, ANameTheAtlasLacksShowsNothingThoughTheLooseSpriteExists) {
    PackAtlas("aa_bb_cc_Atlas", {"e0_0", "e0_1", "e0_2", "m0", "m1", "m2", "m3"});
    LooseFacePart("e1_0");
    Face f = MakeFace("aa_bb_cc", ChangeFace::Type::Render);
    driver.Step(1);
    EXPECT_TRUE(ImageOf(f.eye)->enabled());
    f.face->face_range = 1;
    driver.Step(1);
    EXPECT_EQ(ImageOf(f.eye)->sprite, nullptr);
    EXPECT_FALSE(ImageOf(f.eye)->enabled()) << "an empty frame draws no white box";
    std::vector<std::string> lacking;
    for (const std::string& line : logged)
        if (line.find("is not in the atlas aa_bb_cc_Atlas") != std::string::npos) lacking.push_back(line);
    ASSERT_EQ(lacking.size(), 3u);  // one line a missing name
    EXPECT_NE(lacking[0].find("e1_0"), std::string::npos) << lacking[0];
    f.face->face_range = 0;
    driver.Step(1);
    EXPECT_TRUE(ImageOf(f.eye)->enabled());
    EXPECT_EQ(SpriteName(ImageOf(f.eye)), "e0_0");
}

TEST_F(FaceAtlasTest, AMissingAtlasFallsBackToLooseSpritesAndIsLoggedOnce) {
    for (const std::string& name : kParts) LooseFacePart(name);
    Face a = MakeFace("zz_yy_xx", ChangeFace::Type::Render);
    Face b = MakeFace("zz_yy_xx", ChangeFace::Type::Render);
    driver.Step(1);
    EXPECT_EQ(a.eye->spriteatlas, nullptr);
    EXPECT_EQ(SpriteName(ImageOf(a.eye)), "e0_0");
    EXPECT_EQ(SpriteName(ImageOf(b.eye)), "e0_0");
    size_t missing = 0;
    for (const std::string& line : logged)
        if (line.find("Atlas/zz_yy_xx_Atlas") != std::string::npos) ++missing;
    EXPECT_EQ(missing, 1u);
}

TEST_F(FaceAtlasTest, ALayerWithSpritesShowsThemAndTheNoneSpriteForAnEmptyEntry) {
    const engine::SpritePtr tear = bustup_test::CachedSprite("tear", engine::Color(0, 0, 1, 1), 30, 12);
    const engine::SpritePtr none = bustup_test::CachedSprite("none_pic", engine::Color(0, 0, 0, 0), 2, 2);
    Face f = MakeFace("aa_bb", ChangeFace::Type::BaseChild, nullptr, [&](ChangeEXTRAParts* layer) {
        layer->parts = {nullptr, tear};
        layer->parts2 = {"k0", "k1"};  // not consulted while parts has entries
        layer->noneSprite = none;
    });
    driver.Step(1);
    EXPECT_EQ(ImageOf(f.layer)->sprite, none);
    f.face->face_range = 1;
    driver.Step(1);
    EXPECT_EQ(ImageOf(f.layer)->sprite, tear);
    EXPECT_FLOAT_EQ(f.layer->transform()->sizeDelta.x, 30);
}

TEST_F(FaceAtlasTest, ALayerFindsItsAtlasByNameFromTheLoadedAtlasesThenTheStore) {
    PackAtlas("aa_bb_cc_Atlas", {"k0"});
    PackAtlas("explicit", {"k0", "k1"});
    LooseFacePart("k1");
    SpriteAtlasManager::spriteAtlasDic["loaded_one_two_Atlas"] = LooseAtlas("loaded", {"k0"});
    engine::GameObject* other = engine::GameObject::Create("loaded_one_two_three");
    const struct {
        std::function<void(ChangeEXTRAParts*)> setUp;
        const char* atlas;  // "": none
    } cases[] = {
        {nullptr, "aa_bb_cc_Atlas"},  // the sixth ancestor's name, from the store
        {[&](ChangeEXTRAParts* l) { l->parentObj = other; }, "loaded"},  // parentObj's name, first three pieces
        {[](ChangeEXTRAParts* l) { l->spriteAtlasFileName = "explicit"; }, "explicit"},
        {[&](ChangeEXTRAParts* l) { l->parentObj = engine::GameObject::Create("two_pieces"); }, ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(n++));
        Face f = MakeFace("aa_bb_cc", ChangeFace::Type::BaseChild, nullptr, c.setUp);
        EXPECT_EQ(f.layer->spriteatlas ? f.layer->spriteatlas->name : "", c.atlas);
        engine::Destroy(f.top);
        driver.Step(1);
    }
    // The built-in chain: the atlas when it holds the name, else the loose sprite.
    Face f = MakeFace("aa_bb_cc", ChangeFace::Type::BaseChild);
    driver.Step(1);
    EXPECT_EQ(TextureOf(f.layer), "aa_bb_cc_Atlas_tex");
    f.face->face_range = 1;
    driver.Step(1);
    EXPECT_EQ(SpriteName(ImageOf(f.layer)), "k1");
    EXPECT_EQ(TextureOf(f.layer), "k1");
    EXPECT_TRUE(FileManager::spriteDic.count("k1"));
}

TEST(AtlasPacker, PicturesLieApartWithinTheTextureInTheirOrder) {
    std::vector<engine::AtlasPacker::Picture> pictures;
    for (int i = 0; i < 12; ++i) {
        engine::DecodedImage image;
        image.width = 100 + 10 * i;
        image.height = 20 + 7 * (i % 4);
        image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, static_cast<uint8_t>(i + 1));
        pictures.push_back({"p" + std::to_string(i), std::move(image)});
    }
    const engine::AtlasPacker::Packed packed = engine::AtlasPacker::Pack(pictures, 512);
    ASSERT_EQ(packed.placements.size(), pictures.size());
    EXPECT_LE(packed.width, 512);
    const int g = engine::AtlasPacker::kGutter;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const auto& a = packed.placements[i];
        EXPECT_EQ(a.name, pictures[i].name);
        EXPECT_GE(a.x, g);
        EXPECT_GE(a.y, g);
        EXPECT_LE(a.x + a.width + g, packed.width);
        EXPECT_LE(a.y + a.height + g, packed.height);
        // Every pixel of the picture carries its own value.
        const size_t corner = (static_cast<size_t>(a.y + a.height - 1) * packed.width + a.x + a.width - 1) * 4;
        EXPECT_EQ(static_cast<size_t>(packed.rgba[corner]), i + 1);
        for (size_t j = 0; j < i; ++j) {
            const auto& b = packed.placements[j];
            const bool apart = a.x >= b.x + b.width + g || b.x >= a.x + a.width + g || a.y >= b.y + b.height + g ||
                               b.y >= a.y + a.height + g;
            EXPECT_TRUE(apart) << a.name << " and " << b.name;
        }
    }
}

TEST(AtlasPacker, BadPicturesAndDuplicateNamesWriteNothing) {
    const std::string dir = engine::Paths::MakeTempFolder("atlas_pack_bad");
    ASSERT_TRUE(engine::ImageCodec::SavePng(engine::Texture(4, 4, engine::Color::white()), dir + "/a.png"));
    ASSERT_TRUE(engine::Files::WriteText(dir + "/b.png", "not a picture"));
    engine::Files::CreateDirectories(dir + "/sub");
    ASSERT_TRUE(engine::ImageCodec::SavePng(engine::Texture(4, 4, engine::Color::white()), dir + "/sub/a.png"));
    EXPECT_FALSE(engine::AtlasPacker::PackFiles("bad", dir, {dir + "/a.png", dir + "/b.png"}));
    EXPECT_FALSE(engine::AtlasPacker::PackFiles("twice", dir, {dir + "/a.png", dir + "/sub/a.png"}));
    EXPECT_FALSE(engine::AtlasPacker::PackFiles("empty", dir, {}));
    EXPECT_FALSE(engine::Files::Exists(dir + "/bad.json"));
    EXPECT_FALSE(engine::Files::Exists(dir + "/twice.json"));
    EXPECT_NE(engine::AtlasPacker::RunCommand({"only_a_name"}), 0);
    EXPECT_EQ(engine::AtlasPacker::RunCommand({"good", dir, dir + "/a.png"}), 0);
    EXPECT_TRUE(engine::Files::Exists(dir + "/good.json"));
    EXPECT_TRUE(engine::Files::Exists(dir + "/good_tex.png"));
    engine::Files::RemoveAll(dir);
}
