#pragma once
// The real story stage over a store of its own: the build's stage store with
// the test cast (tests/game/stage/chara) in place of the character folder,
// plain-coloured body pictures under "cast/" and face-part sprites in the
// process-wide sprite cache. The story waits at its first text block.
#include <filesystem>
#include <set>
#include <string>

#include "engine/gfx/ImageCodec.h"
#include "engine/gfx/Texture.h"
#include "game/assets/FileManager.h"
#include "game/stage/BustUp.h"
#include "game/stage/CharaTemplates.h"
#include "game/stage/FaceParts.h"
#include "game/stage/FaceTexture.h"
#include "tests/game/stage/StageFixture.h"

namespace bustup_test {

namespace fs = std::filesystem;

inline const engine::Color kAoiBody(0.9f, 0.3f, 0.2f, 1), kBeniBody(0.2f, 0.4f, 0.9f, 1),
    kCommonBody(0.3f, 0.8f, 0.3f, 1);

// Character indexes of the test cast, in table order.
enum Cast { Aoi = 0, Beni = 1, Mob = 2, Gaya = 3, Sora = 4, Nana = 5 };

inline engine::SpritePtr CachedSprite(const std::string& name, engine::Color c, int w = 8, int h = 8) {
    engine::SpritePtr s = engine::Sprite::Create(std::make_shared<engine::Texture>(w, h, c));
    s->name = name;
    FileManager::spriteDic[name] = s;
    return s;
}

}  // namespace bustup_test

class BustUpTest : public StageTest {
protected:
    std::string store, previousStore;
    stage::BustUp& B() { return display->bustup; }

    void SetUp() override {
        StageTest::SetUp();
        namespace fs = bustup_test::fs;
        store = engine::Paths::MakeTempFolder("bustup_store");
        // The folders the fixture writes into are its own: written through a link they would land in the
        // build's store and the real cast's files would mix with the fixture's.
        const std::set<std::string> own = {"chara", "cast", "characsv", "base", "charaimage"};
        // Every other folder is the fixture's too, holding links to the build's entries: a picture a test
        // writes lands here, not in the store that the tests running beside it read.
        for (const auto& entry : fs::directory_iterator(std::string(VELQ_BINARY_DIR) + "/stage-store")) {
            const fs::path name = entry.path().filename();
            if (own.count(name.string())) continue;
            if (!entry.is_directory()) {
                fs::create_symlink(fs::absolute(entry.path()), fs::path(store) / name);
                continue;
            }
            fs::create_directory(fs::path(store) / name);
            for (const auto& inner : fs::directory_iterator(entry.path()))
                fs::create_symlink(fs::absolute(inner.path()), fs::path(store) / name / inner.path().filename());
        }
        fs::copy(std::string(VELQ_SOURCE_DIR) + "/tests/game/stage/chara", fs::path(store) / "chara",
                 fs::copy_options::recursive);
        for (const char* folder : {"cast", "characsv", "base", "charaimage"})
            fs::create_directories(fs::path(store) / folder);
        WritePicture("cast/aoi_body", bustup_test::kAoiBody);
        WritePicture("cast/beni_body", bustup_test::kBeniBody);
        WritePicture("cast/common_body", bustup_test::kCommonBody);
        previousStore = engine::Paths::ResourcesPath();
        engine::Paths::SetResourcesPath(store);
        MyAssetBundleManager::LoadInitialAssetBundle();
        stage::CharaCaches::BodyObjDic.clear();
        stage::CharaCaches::FaceObjDic.clear();
        stage::CharaCaches::BodyObjCacheDic.clear();
        stage::CharaCaches::FaceObjCacheDic.clear();
        PlayToText("A line.\n");
        // The story player empties the sprite cache when it starts.
        CacheFaceSprites();
    }
    void TearDown() override {
        ADVManagerStatics::skip = false;
        stage::FaceRandom::SetSource(nullptr);
        FileManager::spriteDic.clear();
        engine::Paths::SetResourcesPath(previousStore);
        engine::Files::RemoveAll(store);
        StageTest::TearDown();
    }

    void CacheFaceSprites() {
        stage::FaceRandom::SetSource([] { return 0.5; });  // no blink unless a test asks
        for (int f = 0; f < 2; ++f)
            for (int k = 0; k < 3; ++k)
                bustup_test::CachedSprite("fx_eye" + std::to_string(f) + "_" + std::to_string(k),
                                          engine::Color(0.1f * k, 0.2f + 0.5f * f, 0.1f, 1), 120, 30);
        for (int k = 0; k < 4; ++k)
            bustup_test::CachedSprite("fx_mouth_" + std::to_string(k), engine::Color(0.8f, 0.1f * k, 0.3f, 1), 60, 20);
        bustup_test::CachedSprite("fx_cheek_0", engine::Color(1, 0.8f, 0.8f, 0.2f), 160, 20);
        bustup_test::CachedSprite("fx_cheek_1", engine::Color(1, 0.4f, 0.4f, 0.8f), 160, 20);
    }
    void WritePicture(const std::string& path, engine::Color c, int w = 40, int h = 80) {
        ASSERT_TRUE(engine::ImageCodec::SavePng(engine::Texture(w, h, c), store + "/" + path + ".png"));
    }
    void WriteStoreText(const std::string& path, const std::string& text) {
        ASSERT_TRUE(engine::Files::WriteText(store + "/" + path, text));
    }
    static const std::string& Name(int i) { return ADVManagerStatics::CharaList.at(static_cast<size_t>(i)); }
    void Look(int i, const std::string& dress, const std::string& direction) {
        display->chara.CharaStateDic[Name(i)] = {dress, direction, ""};
    }
    // What the pre-load leaves for an appearance: the kind and the templates by name.
    void Prepare(int i) {
        auto body = B().GetBustUpFileName(i);
        ASSERT_TRUE(body) << Name(i);
        B().CheckAndSetCharaPrefabTypeList(i, *body);
        stage::CharaCaches::BodyObjDic[Name(i)] = stage::LoadCharaTemplate(engine::Files::Stem(*body));
        const std::string face = stage::CompleteFaceFileName(*body, B().GetBustUpFaceFileName(i));
        if (B().KindOf(i) == stage::CharaPrefabType::Designated)
            stage::CharaCaches::FaceObjDic[Name(i)] = stage::LoadCharaTemplate(engine::Files::Stem(face));
    }
    // Composes i as the appear routine does and puts it in its slot.
    stage::BustUp::Objects Show(int i, float x = 0, int face = -1, int cheek = -1) {
        Prepare(i);
        stage::BustUp::Objects made = B().BustUpShowCompose(i, x, 0, face, cheek, false, 0, false, false);
        display->slots.CharaObjects[static_cast<size_t>(i)] = made[0];
        display->slots.CharaFaceObjects[static_cast<size_t>(i)] = made[1];
        return made;
    }
    static engine::GameObject* Child(engine::GameObject* go, const std::string& path) {
        engine::RectTransform* t = go ? go->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    static engine::GameObject* Parent(engine::GameObject* go) {
        return go && go->transform()->parent() ? go->transform()->parent()->gameObject() : nullptr;
    }
};
