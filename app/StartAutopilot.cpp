#include "app/StartAutopilot.h"

#include <cstdio>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Renderer.h"
#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "game/core/MyDialog.h"

namespace app {

namespace {

constexpr int kPictureFrame = 3;  // the screen has drawn itself by then
constexpr int kPressFrame = 40;
// In the story: a tap (the Return key) now and then, and a picture between.
constexpr int kStoryTapEvery = 45;
constexpr int kStoryPictureEvery = 40;
constexpr int kStoryPictures = 40;

// The first active button of that name below the root.
engine::Button* ButtonIn(engine::GameObject* root, const std::string& name) {
    engine::Button* found = nullptr;
    root->transform()->ForEachDescendant([&](engine::RectTransform* t) {
        if (!found && t->gameObject()->name == name && t->gameObject()->activeInHierarchy())
            found = t->gameObject()->GetComponent<engine::Button>();
    });
    return found;
}

engine::Button* FindButton(const std::string& name) {
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        for (engine::GameObject* root : engine::SceneManager::GetSceneAt(i)->GetRootGameObjects())
            if (engine::Button* b = ButtonIn(root, name)) return b;
    return nullptr;
}

// The controls that lead on from a screen; the first one shown is pressed
// (the consent shows one of its two).
std::vector<const char*> RoadControls(const std::string& screen) {
    if (screen == "LanguageSelect") return {"Button_English"};
    if (screen == "PrivacyPolicy") return {"PrologueButton", "TopButton"};
    if (screen == "Top") return {"StartButton"};
    if (screen == "ChangeName") return {"EnterButton"};
    if (screen == "SelectCharacter") return {"ChooseButton"};
    return {};
}

}  // namespace

bool StartAutopilot::LeadsOn(const std::string& screen) { return !RoadControls(screen).empty(); }

void StartAutopilot::OnFrame() {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    const std::string name = active ? active->name() : "";
    if (name != current_) {
        current_ = name;
        framesOnScreen_ = 0;
        pressedHere_ = false;
        screens_.push_back(name);
    }
    ++framesOnScreen_;
    if (framesOnScreen_ == kPictureFrame && !name.empty()) SavePicture(name);
    AnswerDialog();
    if (framesOnScreen_ >= kPressFrame && !pressedHere_) PressRoadControl();
    if (name == "Main") ReadStory();
}

void StartAutopilot::SavePicture(const std::string& label) {
    const std::string png = engine::Files::Join(outDir_, std::to_string(pictures_.size()) + "_" + label + ".png");
    if (engine::App::renderer() && engine::App::renderer()->SaveFramePng(png)) pictures_.push_back(png);
}

void StartAutopilot::ReadStory() {
    if (framesOnScreen_ % kStoryTapEvery == 0) engine::InputDriver::TapKey(engine::KeyCode::Return);
    if (framesOnScreen_ % kStoryPictureEvery == 0 && storyPictures_ < kStoryPictures) {
        ++storyPictures_;
        SavePicture("Main_" + std::to_string(framesOnScreen_));
    }
}

void StartAutopilot::AnswerDialog() {
    MyDialog* dialog = MyDialog::Instance();
    if (!dialog || !dialog->GetShowDialog()) {
        answered_ = nullptr;
        return;
    }
    for (engine::RectTransform* panel : dialog->gameObject()->transform()->children()) {
        engine::GameObject* go = panel->gameObject();
        if (!go->activeSelf() || go == answered_) continue;
        for (const char* name : {"YesButton", "OkButton", "CloseButton"})
            if (engine::Button* b = ButtonIn(go, name)) {
                answered_ = go;
                b->Press();
                return;
            }
    }
}

void StartAutopilot::PressRoadControl() {
    for (const char* control : RoadControls(current_))
        if (engine::Button* b = FindButton(control); b && b->interactable()) {
            pressedHere_ = true;
            b->Press();
            return;
        }
}

}  // namespace app
