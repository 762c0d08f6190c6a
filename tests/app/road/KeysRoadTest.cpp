// The main road by keys alone: from the language choice of a fresh
// installation to the home screen, with no tap. Each screen gives the
// selection to one of its controls when it opens; the player moves it with
// the arrow keys to the control the road takes and presses Return. Dialogs
// take the selection themselves and Return answers them; the story advances
// on Return.
#include <cmath>

#include "engine/core/Files.h"
#include "engine/core/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/core/MyDialog.h"
#include "game/core/widgets/SelectionFrame.h"
#include "game/story/ADVManager.h"
#include "tests/app/road/ProgramProcess.h"

namespace {

using flow_test::ActiveName;

// The controls the road takes, by screen: the first that is up counts.
std::vector<std::string> RoadControls(const std::string& screen) {
    if (screen == "LanguageSelect") return {"Button_English"};
    if (screen == "PrivacyPolicy") return {"PrologueButton", "TopButton"};
    if (screen == "ChangeName") return {"EnterButton"};
    if (screen == "Top") return {"StartButton"};
    if (screen == "SelectCharacter") return {"Season1st", "p29_character1"};
    if (screen == "LoginBonus") return {"BackButton"};
    if (screen == "Story") return {"HomeButton", "StartButton"};  // home, else on with the prologue
    return {};
}

engine::GameObject* FindActive(const std::string& name) {
    engine::GameObject* found = nullptr;
    for (int i = 0; i < engine::SceneManager::sceneCount() && !found; ++i)
        for (engine::GameObject* root : engine::SceneManager::GetSceneAt(i)->GetRootGameObjects())
            root->transform()->ForEachDescendant([&](engine::RectTransform* t) {
                engine::GameObject* go = t->gameObject();
                if (!found && go->name == name && go->activeInHierarchy() && go->GetComponent<engine::Button>())
                    found = go;
            });
    return found;
}

engine::Vector2 Centre(engine::GameObject* go) {
    engine::Vector2 c[4];
    go->transform()->GetWorldCorners(c);
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

class KeysRoadTest : public road_test::ProgramRoadTest {
protected:
    void SetUp() override {
        ProgramRoadTest::SetUp();
        StartProcess();
    }

    // One key a step: towards the road's control, or Return once it is selected.
    void PressOn() {
        const std::string screen = ActiveName();
        if (screen != current_) {
            current_ = screen;
            frames_ = 0;
            seen.push_back(screen);
        }
        ++frames_;
        if (frames_ < kSettle || frames_ % kEvery != 0) return;
        if (ChangeSceneAsync::isProcessing) return;
        MyDialog* dialog = MyDialog::Instance();
        if ((dialog && dialog->GetShowDialog()) || screen == "Main") {
            engine::InputDriver::TapKey(engine::KeyCode::Return);
            return;
        }
        engine::GameObject* target = nullptr;
        for (const std::string& name : RoadControls(screen))
            if ((target = FindActive(name))) break;
        engine::EventSystem* es = engine::EventSystem::current.get();
        engine::GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
        lastSelected = selected ? selected->name : "(none)";
        lastTarget = target ? target->name : "(none)";
        if (!target || !selected) return;
        if (selected == target) {
            LookAtFrame(screen, selected);
            engine::InputDriver::TapKey(engine::KeyCode::Return);
            return;
        }
        const engine::Vector2 from = Centre(selected), to = Centre(target);
        const float dx = to.x - from.x, dy = to.y - from.y;
        const engine::KeyCode key = std::fabs(dx) > std::fabs(dy)
                                        ? (dx > 0 ? engine::KeyCode::RightArrow : engine::KeyCode::LeftArrow)
                                        : (dy > 0 ? engine::KeyCode::UpArrow : engine::KeyCode::DownArrow);
        engine::InputDriver::TapKey(key);
    }

    // The player sees where Return lands: the program's frame is around the control.
    void LookAtFrame(const std::string& screen, engine::GameObject* selected) {
        engine::GameObject* canvas = flow_test::Driver().Find(SelectionFrame::kCanvas);
        const SelectionFrame* frame = canvas ? canvas->GetComponent<SelectionFrame>() : nullptr;
        if (!frame || frame->Framed() != selected) unframed.push_back(screen + "/" + selected->name);
        if (std::find(pictured.begin(), pictured.end(), screen) != pictured.end()) return;
        pictured.push_back(screen);
        const std::string dir = std::string(VELQ_BINARY_DIR) + "/keys-road";
        engine::Files::CreateDirectories(dir);
        flow_test::Driver().SaveFrame(dir + "/" + std::to_string(pictured.size()) + "_" + screen + ".png");
    }

    static constexpr int kSettle = 40, kEvery = 20;
    std::vector<std::string> unframed, pictured;
    std::vector<std::string> seen;
    std::string lastSelected, lastTarget;
    std::string current_;
    int frames_ = 0;
};

TEST_F(KeysRoadTest, AFreshPlayerReachesHomeByKeysAlone) {
    const bool home = flow_test::Driver().StepUntilWithin(
        [&] {
        PressOn();
        return ActiveName() == "MyPage" && !ChangeSceneAsync::isProcessing;
        },
        90);
    ASSERT_TRUE(home) << ::testing::PrintToString(seen) << " selected " << lastSelected << ", going for " << lastTarget;
    EXPECT_EQ(seen.front() == "LanguageSelect" || seen.at(1) == "LanguageSelect", true)
        << ::testing::PrintToString(seen);
    EXPECT_NE(std::find(seen.begin(), seen.end(), "SelectCharacter"), seen.end());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_first_startup", 0), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_chara_selected", 0), 1);
    EXPECT_FALSE(pictured.empty());
    EXPECT_TRUE(unframed.empty()) << ::testing::PrintToString(unframed);
}

}  // namespace
