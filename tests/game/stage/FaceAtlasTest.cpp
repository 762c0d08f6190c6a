// Face parts from sprite atlases: the atlas a rendered face's object name
// gives, the template's and the shared one, the per-face layer's atlas by
// name, its fixed pictures, and what a missing atlas or sprite shows.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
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
#include "game/stage/FaceTexture.h"
#include "tests/game/stage/BustUpFixture.h"

using namespace stage;

namespace {

namespace fs = std::filesystem;

// Builds small face trees by hand, packs coloured pictures into atlases in a store of its own and
// checks which sprite each part shows. The parts choose their atlas as MakeFace finishes, so atlas
// files and the shared atlas must be in place before it is called; each driver step afterwards
// turns face_range and eye_range into a sprite. Lines above Info are gathered in logged, so that a
// test can count complaints or demand none. The AtlasPacker tests at the end work on raw pixels
// and files, without a face.
engine::Color ColourOf(int i) { return engine::Color(0.1f * static_cast<float>(i % 10), 0.5f, 0.9f, 1); }

// An atlas of loose sprites by name, as an archive would give it.
engine::SpriteAtlasPtr LooseAtlas(const std::string& name, const std::vector<std::string>& sprites) {
    // The sprites all look alike; tests that use this atlas tell it from others by its name.
    auto atlas = std::make_shared<engine::SpriteAtlas>(name);
    for (const std::string& s : sprites) {
        engine::SpritePtr sprite = engine::Sprite::Create(std::make_shared<engine::Texture>(6, 6, ColourOf(1)));
        // Add takes no name beside the sprite, so the sprite has to carry it.
        sprite->name = s;
        atlas->Add(sprite);
    }
    return atlas;
}

// A face part of w x h with a soft-edged blot of colour i (partly see-through
// at its rim) off its centre, and a clear border all round.
engine::Texture SoftPart(int i, int w, int h) {
    engine::Texture t(w, h, engine::Color::clear());
    // For i = 0 in a part of 30 x 20 the centre is (10.5, 12) and the radius 3.5. Both shift with
    // i, so no two parts of a face look the same.
    const float cx = 0.35f * w + i, cy = 0.6f * h - 0.5f * (i % 3), r = 3.5f + i % 4;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // Full inside, then falling to 0 over the last pixel before the radius: at d = r -
            // 0.25 the alpha is 0.25. This is the rim that filtering could get wrong.
            const float a = std::clamp(r - d, 0.0f, 1.0f);
            // Pixels outside the blot are not written at all. The packer keeps clear pixels that
            // have a colour, so writing them would leave nothing to trim. The green changes from
            // column to column, which makes a shift by one pixel visible.
            if (a > 0) t.SetPixel(x, y, engine::Color(ColourOf(i).r, 0.3f + 0.05f * (x % 5), 0.8f, a));
        }
    return t;
}

// The description an older packer wrote: the pictures whole in one row,
// rects only.
void WriteWholeAtlas(const std::string& folder, const std::string& atlas, const std::vector<std::string>& names,
                     const std::vector<engine::Texture>& pictures) {
    // Two clear pixels go before, between and after the pictures, and two above and below.
    // Pictures of 30 x 20 and 32 x 22 give 2 + 32 + 34 = 68 by 26.
    int width = 2, height = 0;
    for (const engine::Texture& p : pictures) {
        width += p.width() + 2;
        height = std::max(height, p.height() + 4);
    }
    engine::Texture texture(width, height, engine::Color::clear());
    nlohmann::json sprites = nlohmann::json::array();
    int x = 2;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const engine::Texture& p = pictures[i];
        for (int py = 0; py < p.height(); ++py)
            for (int px = 0; px < p.width(); ++px) texture.SetPixel(x + px, 2 + py, p.GetPixel(px, py));
        // Pixels are set from the top down, but a rect's y counts from the bottom. A picture 20
        // high in a texture of 26 starts at row 2 from the top, so its rect has y = 26 - 2 - 20 =
        // 4.
        sprites.push_back({{"name", names[i]}, {"rect", {x, height - 2 - p.height(), p.width(), p.height()}}});
        x += p.width() + 2;
    }
    // ASSERT_TRUE returns from the function it stands in, so this helper has to return void.
    ASSERT_TRUE(engine::ImageCodec::SavePng(texture, folder + "/" + atlas + "_tex.png"));
    ASSERT_TRUE(engine::Files::WriteText(folder + "/" + atlas + ".json",
                                         nlohmann::json{{"texture", atlas + "_tex"}, {"sprites", sprites}}.dump()));
}

}  // namespace

// Gives each test an empty atlas folder, a folder for pictures to pack and a log sink, and clears
// the atlases that SpriteAtlasManager shares.
class FaceAtlasTest : public BustUpTest {
protected:
    std::string pictures;
    std::vector<std::string> logged;

    void SetUp() override {
        // This comes first because the lines below use the store folder.
        BustUpTest::SetUp();
        // The fixture's own atlas folder, not the build's.
        engine::Files::RemoveAll(store + "/Atlas");
        engine::Files::CreateDirectories(store + "/Atlas");
        pictures = engine::Paths::MakeTempFolder("face_atlas_pictures");
        engine::Log::SetSink([this](engine::LogLevel level, const std::string& line) {
            // Info lines are left out, so a test that demands silence does not fail on ordinary
            // messages.
            if (level != engine::LogLevel::Info) logged.push_back(line);
        });
    }
    void TearDown() override {
        // The sink holds this fixture's address, so it must be gone before the fixture is.
        engine::Log::SetSink(nullptr);
        // These are static and outlive the test: a shared atlas left here would be taken by the
        // parts of the next one.
        SpriteAtlasManager::spriteAtlas = nullptr;
        SpriteAtlasManager::spriteAtlasDic.clear();
        engine::Files::RemoveAll(pictures);
        BustUpTest::TearDown();
    }

    // Packs pictures named names[i] (8 + i pixels wide, colour i) into "Atlas/" + atlas.
    void PackAtlas(const std::string& atlas, const std::vector<std::string>& names) {
        // The index can be read back from the sprite: names[5] becomes a picture of 13 x 9 in
        // colour 5. The files are solid, so trimming takes nothing off them.
        std::vector<std::string> files;
        for (size_t i = 0; i < names.size(); ++i) {
            const int n = static_cast<int>(i);
            // The packer names a sprite after its file, without folder and ending, so the file
            // name is the name the parts ask for.
            files.push_back(pictures + "/" + names[i] + ".png");
            ASSERT_TRUE(engine::ImageCodec::SavePng(engine::Texture(8 + n, 4 + n, ColourOf(n)), files.back()));
        }
        ASSERT_TRUE(engine::AtlasPacker::PackFiles(atlas, store + "/Atlas", files));
    }
    // At 5 x 5 a loose picture is narrower than those of PackAtlas, which start at 8.
    void LooseFacePart(const std::string& name) {
        ASSERT_TRUE(engine::ImageCodec::SavePng(engine::Texture(5, 5, engine::Color::white()),
                                                store + "/FaceParts/" + name + ".png"));
    }

    // Plain pointers into one built tree. They own nothing and must not be used once top has been
    // destroyed.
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
        // The scope lasts until the return, so that type, name lists and atlases are filled in
        // before the components act on them. Without it the parts would choose an atlas while
        // their fields are still empty.
        engine::BuildScope scope;
        Face f;
        f.top = engine::GameObject::Create(topName);
        engine::RectTransform* t = f.top->transform();
        for (const char* level : {"Canvas", "chara", "base", "face"})
            t = engine::GameObject::Create(level, t)->transform();
        f.face = t->gameObject()->AddComponent<ChangeFace>();
        f.face->type = type;
        // Two faces, to match the two rows in each of the lists below.
        f.face->faceCount = 2;
        engine::RectTransform* parts = engine::GameObject::Create("parts", t)->transform();
        auto part = [&](const char* name) {
            engine::GameObject* go = engine::GameObject::Create(name, parts);
            go->AddComponent<engine::Image>();
            return go;
        };
        f.eye = part("eye")->AddComponent<MoveEye>();
        // The row is the face and the column the frame: face_range 1 with eye_range 2 shows e1_2.
        f.eye->nameList = {{"e0_0", "e0_1", "e0_2"}, {"e1_0", "e1_1", "e1_2"}};
        f.eye->spriteatlas = templateAtlas;
        // The mouth gets no template atlas, unlike the eyes and the chin.
        auto* mouth = part("mouse")->AddComponent<MoveMouse>();
        mouth->nameList = {{"m0", "m1", "m2", "m3"}, {"m0", "m1", "m2", "m3"}};
        f.chin = part("chin")->AddComponent<ChangeChin>();
        // The chin borrows the eyes' names, so an atlas made for the eyes serves it as well.
        f.chin->nameList = {{"e0_0", "e0_1", "e0_2", "e1_0"}, {"e0_0", "e0_1", "e0_2", "e1_0"}};
        f.chin->spriteatlas = templateAtlas;
        f.layer = part("layer")->AddComponent<ChangeEXTRAParts>();
        f.layer->parts2 = {"k0", "k1"};
        // Run after the default names are set, so a test can replace them, and still within the
        // scope, so that the layer's choice of atlas sees the change.
        if (layerSetUp) layerSetUp(f.layer);
        return f;
    }
    static engine::Image* ImageOf(engine::Component* c) { return c->GetComponent<engine::Image>(); }
    // The texture's name tells where a sprite came from: an atlas sprite gives the atlas name with
    // _tex, a loose one its own name. Any missing link gives an empty string.
    static std::string TextureOf(engine::Component* c) {
        const engine::Image* image = ImageOf(c);
        return image && image->sprite && image->sprite->texture ? image->sprite->texture->name : "";
    }
    static const std::vector<std::string> kParts;
};

// The order matters, as PackAtlas makes size and colour from the index: e0_0 is 8 wide, e1_2 at
// index 5 is 13.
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
        // The pixel farthest from the rect's origin: a rect that is shifted or too large would
        // read the space around the picture instead.
        return sprite.texture->GetPixelBottomUp(static_cast<int>(sprite.rect.x + sprite.rect.width - 1),
                                                static_cast<int>(sprite.rect.y + sprite.rect.height - 1));
    };
    EXPECT_NEAR(colour(s).r, ColourOf(0).r, 0.01);
    EXPECT_NEAR(colour(s).a, 1, 0.01);
    // Index 5 in kParts, hence the 8 + 5 and ColourOf(5) below.
    f.face->face_range = 1;
    f.eye->eye_range = 2;
    driver.Step(1);
    EXPECT_EQ(SpriteName(ImageOf(f.eye)), "e1_2");
    EXPECT_FLOAT_EQ(ImageOf(f.eye)->sprite->rect.width, 8 + 5);
    EXPECT_NEAR(colour(*ImageOf(f.eye)->sprite).r, ColourOf(5).r, 0.01);
    EXPECT_FLOAT_EQ(ImageOf(f.eye)->transform()->sizeDelta.x, 8 + 5);  // native size
    EXPECT_EQ(FileManager::spriteDic.count("e1_2"), 0u) << "atlas sprites are not cached by name";
    // Lines about loose pictures would pass: the layer's k0 and k1 exist nowhere in this test.
    for (const std::string& line : logged) EXPECT_EQ(line.find("atlas"), std::string::npos) << line;
}

TEST_F(FaceAtlasTest, WhichAtlasAPartTakes) {
    PackAtlas("aa_bb_cc_Atlas", kParts);
    // This atlas does exist, so the last case shows that a name of four pieces is not tried,
    // rather than tried and not found.
    PackAtlas("aa_bb_cc_dd_Atlas", kParts);
    // The template's and the shared atlas hold every part, as the packed ones do, so the choice
    // cannot hang on what an atlas contains.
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
        // The first case sets the two apart: the eyes go over to the atlas of the face's name, the
        // chin keeps the template's.
        ASSERT_TRUE(f.chin->spriteatlas);
        EXPECT_EQ(f.chin->spriteatlas->name, c.chin);
        engine::Destroy(f.top);
        // Lets the destroyed face go before the next case builds its own.
        driver.Step(1);
    }
}

TEST_F(FaceAtlasTest, ANameTheAtlasLacksShowsNothingThoughTheLooseSpriteExists) {
    // The second face's eyes are left out, and one of them is then put in the store as a loose
    // picture. Once a part has an atlas, that picture must not be used.
    PackAtlas("aa_bb_cc_Atlas", {"e0_0", "e0_1", "e0_2", "m0", "m1", "m2", "m3"});
    LooseFacePart("e1_0");
    Face f = MakeFace("aa_bb_cc", ChangeFace::Type::Render);
    driver.Step(1);
    // The first face is complete, so the image is on before the change.
    EXPECT_TRUE(ImageOf(f.eye)->enabled());
    f.face->face_range = 1;
    driver.Step(1);
    EXPECT_EQ(ImageOf(f.eye)->sprite, nullptr);
    EXPECT_FALSE(ImageOf(f.eye)->enabled()) << "an empty frame draws no white box";
    std::vector<std::string> lacking;
    for (const std::string& line : logged)
        if (line.find("is not in the atlas aa_bb_cc_Atlas") != std::string::npos) lacking.push_back(line);
    // The second face of the eyes names e1_0, e1_1 and e1_2, though just the first was due to be
    // shown. The chin names e1_0 too, but it has no atlas here and adds no line.
    ASSERT_EQ(lacking.size(), 3u);  // one line a missing name
    EXPECT_NE(lacking[0].find("e1_0"), std::string::npos) << lacking[0];
    // An image switched off for a missing sprite has to come on again with the next sprite that is
    // found.
    f.face->face_range = 0;
    driver.Step(1);
    EXPECT_TRUE(ImageOf(f.eye)->enabled());
    EXPECT_EQ(SpriteName(ImageOf(f.eye)), "e0_0");
}

TEST_F(FaceAtlasTest, AMissingAtlasFallsBackToLooseSpritesAndIsLoggedOnce) {
    // Every part exists as a loose picture, so both faces can be complete without an atlas.
    for (const std::string& name : kParts) LooseFacePart(name);
    Face a = MakeFace("zz_yy_xx", ChangeFace::Type::Render);
    // A second face of the same name asks for the same missing atlas; its request must not add a
    // line.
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
    // A clear picture of its own, so an empty entry can be told from an image without a sprite.
    const engine::SpritePtr none = bustup_test::CachedSprite("none_pic", engine::Color(0, 0, 0, 0), 2, 2);
    // A top name of two pieces gives no atlas, so the layer depends on what is set here.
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
    // Holds k0 but not k1, so that the last part of the test can see the layer turn to the loose
    // k1.
    PackAtlas("aa_bb_cc_Atlas", {"k0"});
    PackAtlas("explicit", {"k0", "k1"});
    LooseFacePart("k1");
    // The key and the atlas's own name differ on purpose: "loaded" below can come from this entry
    // alone, not from a file in the store.
    SpriteAtlasManager::spriteAtlasDic["loaded_one_two_Atlas"] = LooseAtlas("loaded", {"k0"});
    // Four pieces, of which the first three and _Atlas make the key above. A rendered face's eyes
    // would take no atlas from such a name.
    engine::GameObject* other = engine::GameObject::Create("loaded_one_two_three");
    // Each case sets one source more than the first. In the last one parentObj has too short a
    // name, and the layer ends with no atlas: it does not go back to the ancestor's name, which
    // would have given one.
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
        // Read before any step: the layer has its atlas as soon as it is built.
        EXPECT_EQ(f.layer->spriteatlas ? f.layer->spriteatlas->name : "", c.atlas);
        engine::Destroy(f.top);
        driver.Step(1);
    }
    // The built-in chain: the atlas when it holds the name, else the loose sprite.
    Face f = MakeFace("aa_bb_cc", ChangeFace::Type::BaseChild);
    driver.Step(1);
    EXPECT_EQ(TextureOf(f.layer), "aa_bb_cc_Atlas_tex");
    // k1 is not in the atlas. Here the layer parts from the eyes, which show nothing in such a
    // case.
    f.face->face_range = 1;
    driver.Step(1);
    EXPECT_EQ(SpriteName(ImageOf(f.layer)), "k1");
    EXPECT_EQ(TextureOf(f.layer), "k1");
    // A loose sprite is kept in the cache by name, which an atlas sprite is not.
    EXPECT_TRUE(FileManager::spriteDic.count("k1"));
}

// The same parts drawn into a rendered face's texture from a description of
// whole pictures and from the packer's, which keeps only the box of each
// that is not clear: the same to the last bit at the face's own size on whole
// pixels; placed between pixels and enlarged unevenly, so that every edge is
// filtered, within one level (the sums start from other corners).
TEST_F(FaceAtlasTest, TrimmedPartsDrawTheFaceOfTheWholePictures) {
    const std::vector<std::string> names = {"e0_0", "e0_1", "e0_2", "e1_0", "e1_1", "e1_2",
                                            "m0",   "m1",   "m2",   "m3",   "k0",   "k1"};
    std::vector<engine::Texture> whole;
    std::vector<std::string> files;
    for (size_t i = 0; i < names.size(); ++i) {
        const int n = static_cast<int>(i);
        // Sizes differ from part to part: n = 5 gives 40 x 24. Native size thus has to follow the
        // whole picture on each change.
        whole.push_back(SoftPart(n, 30 + 2 * n, 20 + 2 * (n % 3)));
        files.push_back(pictures + "/" + names[i] + ".png");
        ASSERT_TRUE(engine::ImageCodec::SavePng(whole.back(), files.back()));
    }
    // The same pictures go into two atlases under two face names, so the top's name alone decides
    // which description a face is drawn from.
    WriteWholeAtlas(store + "/Atlas", "aa_bb_cc_Atlas", names, whole);
    ASSERT_TRUE(engine::AtlasPacker::PackFiles("dd_ee_ff_Atlas", store + "/Atlas", files));
    // The chin takes no atlas from the face's name: it shows the loose parts in both faces.
    for (const char* name : {"e0_0", "e0_1", "e0_2", "e1_0"}) LooseFacePart(name);

    const struct {
        const char* what;
        engine::Vector2 eyeAt;
        int width, height;  // of the face's texture, the face being 100 x 80
        int tolerance;
    } cases[] = {{"own size", {3, 7}, 100, 80, 0}, {"enlarged", {3.3f, 7.1f}, 173, 109, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto rendered = [&](const std::string& top) {
            Face f = MakeFace(top, ChangeFace::Type::Render);
            // MakeFace's scope has ended by now. This one lets the camera receive its texture size
            // before it starts to work.
            engine::BuildScope scope;
            f.top->transform()->sizeDelta = {100, 80};
            auto* camera = engine::GameObject::Create("Camera", f.top->transform())->AddComponent<CharacterRenderer>();
            camera->RenderTextureWidth = c.width;
            camera->RenderTextureHeight = c.height;
            f.eye->transform()->anchoredPosition = c.eyeAt;
            return std::pair{f, camera};
        };
        auto [old, oldCamera] = rendered("aa_bb_cc");
        auto [trimmed, trimmedCamera] = rendered("dd_ee_ff");
        for (int face = 0; face < 2; ++face) {
            for (int frame = 0; frame < 3; ++frame) {
                SCOPED_TRACE("face " + std::to_string(face) + " frame " + std::to_string(frame));
                // The list copies the Face structs, but the pointers in them still lead to the two
                // real faces.
                for (const Face& f : {old, trimmed}) {
                    f.face->face_range = face;
                    f.eye->eye_range = frame;
                }
                // One step for both, so the two textures show the same state.
                driver.Step(1);
                const engine::Sprite& part = *ImageOf(trimmed.eye)->sprite;
                EXPECT_EQ(TextureOf(trimmed.eye), "dd_ee_ff_Atlas_tex");
                // Makes sure that the comparison means something: the new part really is cut down,
                // while its size still speaks of the whole picture.
                EXPECT_TRUE(part.trimmed());
                EXPECT_LT(part.rect.width * part.rect.height, part.size().x * part.size().y);
                EXPECT_EQ(part.size(), ImageOf(old.eye)->sprite->size());
                EXPECT_EQ(trimmed.eye->transform()->sizeDelta, old.eye->transform()->sizeDelta);  // native size
                const std::vector<uint8_t> drawn = trimmedCamera->GetRenderTexture()->RgbaPixels();
                const std::vector<uint8_t> expected = oldCamera->GetRenderTexture()->RgbaPixels();
                ASSERT_EQ(drawn.size(), expected.size());
                int most = 0;
                // Bytes are widened to int before the subtraction, so a negative difference comes
                // out right. A single wrong channel in a single pixel is enough to raise the
                // maximum.
                for (size_t k = 0; k < drawn.size(); ++k) most = std::max(most, std::abs(drawn[k] - expected[k]));
                EXPECT_LE(most, c.tolerance);
                // Two empty textures would match perfectly, so there must be something drawn as
                // well.
                EXPECT_GT(std::count_if(drawn.begin(), drawn.end(), [](uint8_t v) { return v > 0; }), 200)
                    << "a face is drawn";
            }
        }
        EXPECT_EQ(TextureOf(old.eye), "aa_bb_cc_Atlas_tex");
        EXPECT_FALSE(ImageOf(old.eye)->sprite->trimmed()) << "a description of rects only gives whole pictures";
        engine::Destroy(old.top);
        engine::Destroy(trimmed.top);
        driver.Step(1);
    }
    // Any warning in either face fails the test, with its own text as the message.
    for (const std::string& line : logged) ADD_FAILURE() << line;
}

// A description whose offset and size do not hold its rect shows the rect
// alone, and says so.
TEST_F(FaceAtlasTest, AnOffsetOrSizeThatDoesNotHoldTheRectIsIgnored) {
    PackAtlas("aa_bb_cc_Atlas", kParts);
    ASSERT_TRUE(engine::ImageCodec::SavePng(engine::Texture(16, 8, ColourOf(2)), store + "/Atlas/bad_tex.png"));
    // In the first case the rect ends at 2 + 8 = 10 in a picture said to be 9 wide. The others
    // have a negative offset, an offset without a size, and a size given as text.
    const char* cases[] = {
        R"({"name": "e0_0", "rect": [0, 0, 8, 4], "offset": [2, 1], "size": [9, 8]})",  // too narrow
        R"({"name": "e0_0", "rect": [0, 0, 8, 4], "offset": [-1, 0], "size": [12, 8]})",
        R"({"name": "e0_0", "rect": [0, 0, 8, 4], "offset": [2, 1]})",  // no size
        R"({"name": "e0_0", "rect": [0, 0, 8, 4], "offset": [2, 1], "size": ["12", 8]})",
    };
    for (const char* sprite : cases) {
        SCOPED_TRACE(sprite);
        // Emptied for each case, so the count of one below belongs to this description.
        logged.clear();
        ASSERT_TRUE(engine::Files::WriteText(store + "/Atlas/bad.json",
                                             std::string(R"({"texture": "bad_tex", "sprites": [)") + sprite + "]}"));
        // The file has the same name in every round, so this call has to read it afresh.
        const engine::SpriteAtlasPtr atlas = SpriteAtlasManager::LoadAtlasResource("Atlas/bad");
        ASSERT_TRUE(atlas);
        const engine::SpritePtr s = atlas->GetSprite("e0_0");
        ASSERT_TRUE(s);
        EXPECT_FALSE(s->trimmed());
        // What remains is the rect's own 8 x 4, as if neither offset nor size had been given.
        EXPECT_EQ(s->size(), (engine::Vector2{8, 4}));
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find("e0_0"), std::string::npos) << logged[0];
    }
}

TEST(AtlasPacker, PicturesLieApartWithinTheTextureInTheirOrder) {
    std::vector<engine::AtlasPacker::Picture> pictures;
    for (int i = 0; i < 12; ++i) {
        engine::DecodedImage image;
        // The widths run from 100 to 210 and add up to 1860, far beyond 512, so the pictures
        // cannot lie in one row.
        image.width = 100 + 10 * i;
        image.height = 20 + 7 * (i % 4);
        // Every byte is i + 1: not 0, so nothing is trimmed, and different for each picture, so a
        // pixel tells whose it is.
        image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, static_cast<uint8_t>(i + 1));
        pictures.push_back({"p" + std::to_string(i), std::move(image)});
    }
    const engine::AtlasPacker::Packed packed = engine::AtlasPacker::Pack(pictures, 512);
    ASSERT_EQ(packed.placements.size(), pictures.size());
    EXPECT_LE(packed.width, 512);
    const int g = engine::AtlasPacker::kGutter;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const auto& a = packed.placements[i];
        // Placements answer to the pictures by index, wherever in the texture each one landed.
        EXPECT_EQ(a.name, pictures[i].name);
        EXPECT_GE(a.x, g);
        EXPECT_GE(a.y, g);
        // The gutter is kept towards the texture's edges too, not just between pictures.
        EXPECT_LE(a.x + a.width + g, packed.width);
        EXPECT_LE(a.y + a.height + g, packed.height);
        // Every pixel of the picture carries its own value.
        const size_t corner = (static_cast<size_t>(a.y + a.height - 1) * packed.width + a.x + a.width - 1) * 4;
        // The far corner is the first to be overwritten or missed if a place or a size is wrong.
        EXPECT_EQ(static_cast<size_t>(packed.rgba[corner]), i + 1);
        for (size_t j = 0; j < i; ++j) {
            const auto& b = packed.placements[j];
            // A full gutter in one direction is enough; the pictures may overlap in the other.
            const bool apart = a.x >= b.x + b.width + g || b.x >= a.x + a.width + g || a.y >= b.y + b.height + g ||
                               b.y >= a.y + a.height + g;
            EXPECT_TRUE(apart) << a.name << " and " << b.name;
        }
    }
}

TEST(AtlasPacker, EachPictureKeepsItsBoxThatIsNotClearAndOnePixelMore) {
    // Just red and alpha are set. The other channels stay 0, which is enough to tell coloured from
    // clear.
    struct Dot {
        int x, y;
        uint8_t r, a;
    };
    // In the first row the dots span x 5 to 12 and y 3 to 6. One pixel more on each side gives a
    // box at (4, 2), 8 + 2 = 10 wide and 4 + 2 = 6 high. In the second the extra pixel is cut off
    // at the picture's border. An all clear picture keeps one pixel, so that no placement is
    // empty.
    const struct {
        const char* what;
        int width, height;
        std::vector<Dot> dots;
        engine::PixelBox kept;
    } cases[] = {
        {"inside", 20, 10, {{5, 3, 255, 255}, {12, 6, 9, 40}}, {4, 2, 10, 6}},
        {"at the edges", 20, 10, {{0, 0, 1, 255}, {19, 9, 1, 1}}, {0, 0, 20, 10}},
        {"clear but coloured counts", 20, 10, {{7, 7, 200, 0}}, {6, 6, 3, 3}},
        {"all clear", 20, 10, {}, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::DecodedImage image;
        image.width = c.width;
        image.height = c.height;
        image.rgba.assign(static_cast<size_t>(c.width) * c.height * 4, 0);
        for (const Dot& d : c.dots) {
            // Four bytes a pixel, row by row: (5, 3) in a picture 20 wide starts at (3 * 20 + 5) *
            // 4 = 260.
            const size_t at = (static_cast<size_t>(d.y) * c.width + d.x) * 4;
            image.rgba[at] = d.r;
            image.rgba[at + 3] = d.a;
        }
        EXPECT_EQ(engine::AtlasPacker::KeptBox(image), c.kept);
        // Packed, the box is what lands in the texture; the rest is said by offset and size.
        const engine::AtlasPacker::Packed packed = engine::AtlasPacker::Pack({{"p", image}});
        const auto& placed = packed.placements.at(0);
        EXPECT_EQ(placed.kept, c.kept);
        EXPECT_EQ(placed.width, c.kept.width);
        EXPECT_EQ(placed.height, c.kept.height);
        // The picture counts as trimmed exactly when the box is not all of it, so the row with
        // dots at the edges gives false.
        EXPECT_EQ(placed.trimmed(), c.kept != (engine::PixelBox{0, 0, c.width, c.height}));
        for (const Dot& d : c.dots) {
            const size_t at =
                (static_cast<size_t>(placed.y + d.y - c.kept.y) * packed.width + placed.x + d.x - c.kept.x) * 4;
            // A dot at (5, 3) with its box at (4, 2) lies one pixel across and one down from the
            // placed corner.
            EXPECT_EQ(packed.rgba[at], d.r);
            EXPECT_EQ(packed.rgba[at + 3], d.a);
        }
    }
}

TEST(AtlasPacker, BadPicturesAndDuplicateNamesWriteNothing) {
    const std::string dir = engine::Paths::MakeTempFolder("atlas_pack_bad");
    ASSERT_TRUE(engine::ImageCodec::SavePng(engine::Texture(4, 4, engine::Color::white()), dir + "/a.png"));
    ASSERT_TRUE(engine::Files::WriteText(dir + "/b.png", "not a picture"));
    // The same file name in another folder gives the same sprite name, which a lookup by name
    // could not tell apart.
    engine::Files::CreateDirectories(dir + "/sub");
    ASSERT_TRUE(engine::ImageCodec::SavePng(engine::Texture(4, 4, engine::Color::white()), dir + "/sub/a.png"));
    // One file is good, but a single bad one is enough to refuse the whole atlas.
    EXPECT_FALSE(engine::AtlasPacker::PackFiles("bad", dir, {dir + "/a.png", dir + "/b.png"}));
    EXPECT_FALSE(engine::AtlasPacker::PackFiles("twice", dir, {dir + "/a.png", dir + "/sub/a.png"}));
    EXPECT_FALSE(engine::AtlasPacker::PackFiles("empty", dir, {}));
    // A refused atlas leaves no description behind that could be loaded later.
    EXPECT_FALSE(engine::Files::Exists(dir + "/bad.json"));
    EXPECT_FALSE(engine::Files::Exists(dir + "/twice.json"));
    // The result is an exit code, 0 for success. The arguments are the atlas name, the folder to
    // write to, and then the pictures.
    EXPECT_NE(engine::AtlasPacker::RunCommand({"only_a_name"}), 0);
    EXPECT_EQ(engine::AtlasPacker::RunCommand({"good", dir, dir + "/a.png"}), 0);
    EXPECT_TRUE(engine::Files::Exists(dir + "/good.json"));
    EXPECT_TRUE(engine::Files::Exists(dir + "/good_tex.png"));
    engine::Files::RemoveAll(dir);
}
