#include "app/StartAutopilot.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Renderer.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/assets/DownloadAssetsPaths.h"
#include "game/core/MyDialog.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/flow/ChangeSceneAsync.h"
#include "game/investigation/ADVPaths.h"
#include "game/story/ADVManager.h"

namespace app {

namespace {

constexpr int kPictureFrame = 3;  // the screen has drawn itself by then
constexpr int kPressFrame = 40;
constexpr int kPressEvery = 30;  // a screen may need several controls, one after the other
// In the story: a tap (the Return key) now and then, and a picture between.
constexpr int kStoryTapEvery = 45;
constexpr int kStoryPictureEvery = 40;
constexpr int kStoryPictures = 40;
// The download screen is blank until it asks for the size and while it shows the progress:
// its pictures are taken a few frames into each.
constexpr const char* kDownload = "DownloadAssets";
constexpr int kAskedAfter = 30;  // the question has faded in
constexpr int kDrawnAfter = 3;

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

// What the player does on each screen of the road: the first control of
// the list that is up, else the move its control would make through the
// kept scene change (the login bonus back to home, home to the story hub,
// the story hub after a story back home).
enum class Move { None, Back, ToStory, ToHome };
struct RoadStep {
    std::vector<std::string> controls;
    Move move = Move::None;
};

RoadStep StepOn(const std::string& screen, bool storyRead) {
    if (screen == "LanguageSelect") return {{"Button_English"}};
    if (screen == "PrivacyPolicy") return {{"PrologueButton", "TopButton"}};  // the one shown
    if (screen == "ChangeName") return {{"EnterButton"}};
    if (screen == "Top") return {{"StartButton"}};
    if (screen == "SelectCharacter") return {{"Season1st", "p29_character1"}};
    if (screen == "Story")
        return storyRead ? RoadStep{{"CloseButton", "HomeButton"}, Move::ToHome} : RoadStep{{"StartButton"}};
    if (screen == "LoginBonus") return {{"BackButton"}, Move::Back};
    if (screen == "MyPage" && !storyRead) return {{"StoryButton"}, Move::ToStory};
    return {};
}

// Where a control sits: its names from the root, a twin among same-named
// siblings told by its place, so a widget made again keeps its controls' keys.
std::string PlaceOf(engine::GameObject* go) {
    std::string key;
    for (engine::RectTransform* t = go->transform(); t; t = t->parent()) {
        int twin = 0;
        if (engine::RectTransform* up = t->parent())
            for (engine::RectTransform* s : up->children()) {
                if (s == t) break;
                twin += s->gameObject()->name == t->gameObject()->name ? 1 : 0;
            }
        key = t->gameObject()->name + "#" + std::to_string(twin) + "/" + key;
    }
    return key;
}

bool InInvestigation(engine::GameObject* go) {
    engine::RectTransform* t = go->transform();
    while (t->parent()) t = t->parent();
    return t->gameObject()->name == adv_paths::kCanvas;
}

void MakeMove(Move move) {
    ChangeSceneAsync* change = flow::ChangeSceneAsyncService::Host();
    if (move == Move::Back) change->LoadReturnSceneAsync();
    if (move == Move::ToStory) change->LoadSceneAsync("Story");
    if (move == Move::ToHome) change->LoadSceneAsync("MyPage");
}

}  // namespace

void StartAutopilot::OnFrame() {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    const std::string name = active ? active->name() : "";
    if (name != current_) {
        current_ = name;
        framesOnScreen_ = 0;
        screens_.push_back(name);
        // A character's story: read once home has been reached.
        if (name == "Main" && std::find(screens_.begin(), screens_.end(), "MyPage") != screens_.end())
            storyRead_ = true;
    }
    ++framesOnScreen_;
    if (framesOnScreen_ == kPictureFrame && !name.empty() && name != kDownload) SavePicture(name);
    if (name == kDownload) PictureDownload();
    AnswerDialog();
    if (framesOnScreen_ >= kPressFrame && (framesOnScreen_ - kPressFrame) % kPressEvery == 0) PressRoadControl();
    if (name == "Main") ReadStory();
}

bool StartAutopilot::RoadDone() const { return storyRead_ && current_ == "MyPage"; }

int StartAutopilot::ClearEarlierPictures(const std::string& dir) {
    int removed = 0;
    for (const std::string& name : engine::Files::List(dir)) {
        const size_t digits = name.find_first_not_of("0123456789");
        const bool ours = digits > 0 && digits != std::string::npos && name[digits] == '_' &&
                          engine::Files::Extension(name) == ".png";
        if (ours && engine::Files::Remove(engine::Files::Join(dir, name))) ++removed;
    }
    return removed;
}

void StartAutopilot::SavePicture(const std::string& label) {
    const std::string png = engine::Files::Join(outDir_, std::to_string(pictures_.size()) + "_" + label + ".png");
    if (engine::App::renderer() && engine::App::renderer()->SaveFramePng(png)) pictures_.push_back(png);
}

void StartAutopilot::ReadStory() {
    // At a choice the second one is taken.
    if (ADVManager::select && framesOnScreen_ % kPressEvery == 0)
        if (engine::Button* choice = FindButton("SelectButton1")) {
            choice->Press();
            return;
        }
    // Return would answer a choice on its focused first option.
    if (framesOnScreen_ % kStoryTapEvery == 0 && !ADVManager::select && !ChooseInInvestigation())
        engine::InputDriver::TapKey(engine::KeyCode::Return);
    if (framesOnScreen_ % kStoryPictureEvery == 0 && storyPictures_ < kStoryPictures) {
        ++storyPictures_;
        SavePicture("Main_" + std::to_string(framesOnScreen_));
    }
}

bool StartAutopilot::ChooseInInvestigation() {
    engine::EventSystem* es = engine::EventSystem::current.get();
    engine::GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
    if (!selected || !InInvestigation(selected)) return false;
    // A control not used yet: Return confirms it.
    if (used_.insert(PlaceOf(selected)).second) return false;
    // Else the nearest control of the same widget not used yet, tapped like
    // a player would; when all were used, Return again.
    auto* holder = selected->GetComponentInParent<FirstSelection>();
    for (engine::RectTransform* around = selected->transform()->parent(); around; around = around->parent()) {
        engine::GameObject* next = nullptr;
        around->ForEachDescendant([&](engine::RectTransform* t) {
            engine::GameObject* go = t->gameObject();
            if (!next && go != selected && go->GetComponent<engine::Button>() && FirstSelection::Selectable(go) &&
                !used_.count(PlaceOf(go)))
                next = go;
        });
        if (next) {
            used_.insert(PlaceOf(next));
            engine::HeadlessDriver::QueueTap(engine::HeadlessDriver::CentreOf(next));
            return true;
        }
        if (holder && around == holder->transform()) break;
    }
    return false;
}

void StartAutopilot::PictureDownload() {
    MyDialog* dialog = MyDialog::Instance();
    const bool asking = dialog && dialog->GetShowDialog();
    engine::GameObject* progress = nullptr;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene()->GetRootGameObjects())
        if (engine::RectTransform* t = root->transform()->Find(download::paths::kLoadingLayer))
            progress = t->gameObject();
    const bool showing = !asking && progress && progress->activeInHierarchy();
    sizeFrames_ = asking ? sizeFrames_ + 1 : 0;
    progressFrames_ = showing ? progressFrames_ + 1 : 0;
    if (sizeFrames_ == kAskedAfter) SavePicture(std::string(kDownload) + "_size");
    if (progressFrames_ == kDrawnAfter) SavePicture(std::string(kDownload) + "_progress");
}

void StartAutopilot::AnswerDialog() {
    MyDialog* dialog = MyDialog::Instance();
    if (!dialog || !dialog->GetShowDialog()) {
        answered_ = nullptr;
        return;
    }
    // The size question is answered once its picture is taken.
    if (current_ == kDownload && sizeFrames_ <= kAskedAfter) return;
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
    MyDialog* dialog = MyDialog::Instance();
    if ((dialog && dialog->GetShowDialog()) || ChangeSceneAsync::isProcessing) return;
    const RoadStep step = StepOn(current_, storyRead_);
    for (const std::string& control : step.controls)
        if (engine::Button* b = FindButton(control); b && b->interactable()) {
            b->Press();
            return;
        }
    if (step.move != Move::None && framesOnScreen_ >= kPressFrame + kPressEvery) MakeMove(step.move);
}

}  // namespace app
