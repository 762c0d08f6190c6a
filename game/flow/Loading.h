#pragma once
// The loading scene "Loading" routes the way from start-up to the first
// screen. Its first pass works with what is built in and opens the consent,
// the prologue digest, the prologue scenario or the title; every later pass
// comes after the content download, registers the downloaded archives by
// category, reads the picture manifests and atlases, and otherwise sends the
// player through the hub to the home screen.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/core/widgets/Gauges.h"

class FileManager;

class Loading : public engine::MonoBehaviour {
public:
    static constexpr const char* kSceneName = "Loading";
    static constexpr const char* kPrologueStoryID = "prologue_story_1";
    // The advertising key in the settings file, and its built-in value.
    static constexpr const char* kAdsAppKey = "ads_app_key";
    static constexpr const char* kAdsAppKeyDefault = "velq-ads";

    FileManager* fileManager = nullptr;
    engine::Ref<engine::Text> text;
    engine::Ref<GaugeMaskScript> gaugeMaskScript;
    std::string loadsceneasync;  // the scene the pass has chosen; "" until one is

    engine::Routine StartLoad();
    engine::Routine CountCoroutine();

    // The gauge's percentage: 100 - whole part of pending / total * 100, in single precision.
    static int Percent(int pending, int total);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine FirstPass();
    engine::Routine LaterPass();
    engine::Routine PrologueRule();
};

namespace flow {
void RegisterLoadingScene();
}  // namespace flow
