#pragma once
// Plays fuzzed script text in the story scene with the real stage display:
// skip mode on (unread text too), the first option of every choice pressed,
// for a bounded number of frames; the world is reset after each input.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/app/HeadlessDriver.h"
#include "engine/core/Files.h"
#include "engine/core/SceneManager.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/WorldReset.h"
#include "game/core/services/ISceneChangeService.h"
#include "game/stage/StageDisplay.h"
#include "game/story/ADVManager.h"
#include "game/story/StoryPorts.h"
#include "game/story/StoryScene.h"

namespace fuzz {

// Ends the run where the story hands over to the hub.
class StoryEnd : public NoSceneChange {
public:
    void LoadScene(std::string scene) override { story::StoryExit::nextScene = std::move(scene); }
};

// bind: services the scene takes besides the story's own.
inline void PlayStory(const std::string& script, int maxFrames, void (*bind)() = nullptr) {
    const std::string folder = Folder() + "/scripts";
    engine::Files::CreateDirectories(folder);
    if (!engine::Files::WriteText(folder + "/fuzz.txt", script)) return;
    SceneChangeService::Bind(std::make_shared<StoryEnd>());
    if (bind) bind();
    story::StoryServices::stage = std::make_shared<stage::StageDisplay>();
    story::StoryServices::files = std::make_shared<story::FolderScriptFiles>(folder);
    story::RegisterStoryScene();
    ADVManager::scenario = "fuzz.txt";
    ADVManager::ScenarioID["fuzz"] = 0;
    ADVManager::forceskip = true;
    engine::HeadlessDriver driver;
    engine::SceneManager::LoadScene("Main");
    for (int frame = 0; frame < maxFrames && story::StoryExit::nextScene.empty(); ++frame) {
        ADVManager::skip = true;
        ADVManager* adv = story::FindStoryController();
        if (!adv) break;
        if (ADVManager::select && adv->SelectPanel()) adv->PushSelectButton(0);
        driver.Step(1);
    }
    ResetWorld();
}

}  // namespace fuzz
