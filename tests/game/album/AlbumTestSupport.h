#pragma once
// The album screens against the local server: every scene of the program,
// the album's own registered, a signed-in player, and the story scene's
// message text for replays.
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/album/AlbumScenes.h"
#include "game/story/ADVManager.h"
#include "game/story/StoryScene.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace album_test {

class AlbumTest : public flow_test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        album::RegisterAlbumScenes();
        ADVManagerStatics::AlreadyRead_Scenario.clear();
        ADVManagerStatics::isNormalPlay = true;
        ADVManagerStatics::replayLabel.clear();
    }

    static ADVManager* Adv() { return story::FindStoryController(); }
    static std::string Shown() {
        ADVManager* adv = Adv();
        return adv && adv->maintext ? adv->maintext->VisibleText() : "";
    }
    static bool Waiting() {
        ADVManager* adv = Adv();
        return adv && adv->messagewait && adv->messagewait->activeSelf() && !adv->inputDisable;
    }
    // Taps on until the story has left its scene.
    bool PlayToTheEnd(double seconds = 30) {
        return StepUntil(
            [] {
            const std::string at = flow_test::ActiveName();
            return at != "Main" && at != "Stopover" && !ChangeSceneAsync::isProcessing;
            },
            seconds,
            [] {
            if (Waiting()) engine::HeadlessDriver::QueueTap({960, 540});
        });
    }

    static bool Shows(const std::string& path) {
        engine::GameObject* go = engine::HeadlessDriver::Find(path);
        return go && go->activeInHierarchy();
    }
    static engine::Button* ButtonAt(const std::string& path) {
        return engine::HeadlessDriver::Get<engine::Button>(path);
    }
    static std::string TextAt(const std::string& path) {
        auto* t = engine::HeadlessDriver::Get<engine::Text>(path);
        return t ? t->text : "<none>";
    }
    // Presses and steps until input is back and no change runs.
    bool PressAndSettle(const std::string& path, double seconds = 20) {
        engine::Button* b = ButtonAt(path);
        if (!b || !b->gameObject()->activeInHierarchy()) return false;
        b->Press();
        flow_test::Driver().Step(2);
        return StepUntil([] { return !ChangeSceneAsync::isProcessing && flow_test::InputActive(); }, seconds);
    }
    bool Open(const std::string& scene) { return Change(scene) && flow_test::ActiveName() == scene; }
};

}  // namespace album_test
