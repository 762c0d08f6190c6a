/*
 * Runs character tags on a private asset store, with template builders registered under the names
 * the stage loads, so that a script line composes real objects. SetUp builds the base stage, then
 * the store and the templates, and empties the static caches last; TearDown empties them again
 * before the base stage goes. The static readers find a character by its object name and read the
 * live object, whereas OnStage reads the slot, which is set only once the appear routine has
 * ended. Tests use the gap between the two to count frames.
 */
#pragma once
// The real stage with the sample cast (ハル 0, ミナト 1, ソラ 2) on plain
// stand-in templates: a body with a group alpha and a "base" picture, and a
// face that carries its own expression with a "cheek" child. The cast table
// is the test's own (tests/game/stage/chara_motion), not the shipped one.
#include <filesystem>
#include <string>

#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/WidgetTree.h"
#include "game/stage/CharaCaches.h"
#include "game/stage/FaceParts.h"
#include "tests/game/stage/StageFixture.h"

class CharaStageTest : public StageTest {
protected:
    // The group gives the body the CanvasGroup that Alpha reads, and the child named "base" is
    // what shakes move.
    static engine::GameObject* Body(engine::RectTransform* parent) {
        namespace ui = engine::ui;
        engine::GameObject* go = ui::Build(
            {.name = "body",
             .place = {ui::Anchor::Center, {0, 0}, {600, 1000}},
             .group = ui::GroupSpec{},
             .children = {{.name = "base",
                           .place = {ui::Anchor::Center, {0, 0}, {600, 1000}},
                           .image = ui::ImageSpec{.color = engine::Color(0.8f, 0.7f, 0.6f, 1), .raycast = false}}}},
            parent);
        return go;
    }
    // ChangeFace sits on the top object itself, which makes this a face that carries its own
    // expression.
    static engine::GameObject* FaceObject(engine::RectTransform* parent) {
        engine::GameObject* go = engine::GameObject::Create("face", parent);
        go->AddComponent<stage::ChangeFace>();
        engine::GameObject* cheek = engine::GameObject::Create("cheek", go->transform());
        cheek->AddComponent<stage::ChangeCheek>();
        return go;
    }

    void SetUp() override {
        StageTest::SetUp();
        const std::string store = UseOwnStore({"chara"});
        // Called without options, copy_file throws when the target exists, so the store must not
        // hold a chara_info.txt yet.
        std::filesystem::copy_file(std::string(VELQ_SOURCE_DIR) + "/tests/game/stage/chara_motion/chara_info.txt",
                                   store + "/chara/chara_info.txt");
        for (const char* stem : {"haru_casual", "haru_casual_r", "haru_uniform", "minato_work", "minato_work_l"})
            engine::Resources::RegisterTemplate(std::string("chara/") + stem, Body);
        for (const char* stem : {"haru_face", "haru_casual_r_face", "minato_work_face", "minato_work_l_face"})
            engine::Resources::RegisterTemplate(std::string("chara/") + stem, FaceObject);
        ClearMaps();
    }
    void TearDown() override {
        ClearMaps();
        StageTest::TearDown();
    }
    static void ClearMaps() {
        // These dictionaries are static; an entry left over from another test would be used in
        // place of the templates registered here.
        stage::CharaCaches::BodyObjDic.clear();
        stage::CharaCaches::FaceObjDic.clear();
        stage::CharaCaches::BodyObjCacheDic.clear();
        stage::CharaCaches::FaceObjCacheDic.clear();
    }

    static engine::GameObject* Chara(int i) { return engine::GameObject::Find("chara" + std::to_string(i)); }
    // A missing character gives a value far outside the stage, so a comparison with a real
    // position fails instead of crashing.
    static float X(int i) { return Chara(i) ? Chara(i)->transform()->anchoredPosition.x : -99999.0f; }
    static float Y(int i) { return Chara(i) ? Chara(i)->transform()->anchoredPosition.y : -99999.0f; }
    // Returns -1 for a missing character and for one without a group. A bare check for less than 1
    // is therefore also true when nobody is there.
    static float Alpha(int i) {
        auto* g = Chara(i) ? Chara(i)->GetComponent<engine::CanvasGroup>() : nullptr;
        return g ? g->alpha : -1.0f;
    }
    bool OnStage(int i) const { return display->slots.OnStage(static_cast<size_t>(i)); }
    // Frames until the slot is set (the appear routine has ended), at most `limit`.
    int FramesUntilOnStage(int i, int limit = 400) {
        // Returns the limit itself if the slot is never set, so an exact comparison in a test
        // fails with 400 instead of hanging.
        int n = 0;
        while (!OnStage(i) && n < limit) {
            driver.Step(1);
            ++n;
        }
        return n;
    }
    // Reads with operator[], so a name without a stored position gives 0 and gains an entry.
    float StoredX(const std::string& name) { return display->chara.CharaPosXDic[name]; }
};
