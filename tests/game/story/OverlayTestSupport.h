#pragma once
// The story scene with the common dialog, for the layers over the story:
// the backlog window, the system menu, the controls help and the line jump.
// Widgets are found by their paths and tapped where they are drawn.
#include <string>

#include "StoryTestSupport.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/assets/FileManager.h"
#include "game/core/MyDialog.h"
#include "game/story/BackLogWindow.h"
#include "game/story/BackLogWindowPaths.h"
#include "game/story/StoryPaths.h"
#include "tests/game/core/DialogAnswers.h"

class OverlayTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        MyDialog::RegisterTemplate();
        FileManager::Instance();
        driver.Step(1);  // the file store makes the common dialog
    }

    // An object of the story canvas by its path below the canvas.
    static engine::GameObject* Screen(const std::string& path) {
        return engine::HeadlessDriver::Find(std::string(story::paths::kCanvas) + "/" + path);
    }
    static engine::Vector2 CentreOf(engine::GameObject* go) { return engine::HeadlessDriver::CentreOf(go); }
    // Taps the widget where it is drawn; the click has run once afterwards.
    void TapAt(engine::GameObject* go) {
        ASSERT_NE(go, nullptr);
        driver.Tap(go);
    }
    void TapScreen(const std::string& path) { TapAt(Screen(path)); }
    // A key or pad button, then `frames` frames.
    void Press(const std::string& name, int frames = 8) {
        input->Press(name);
        driver.Step(frames);
    }

    engine::GameObject* DialogPanel() const {
        MyDialog* dialog = MyDialog::Instance();
        return dialog ? dialog_test::ShownPanel(dialog->gameObject()) : nullptr;
    }
    std::string DialogText() const { return dialog_test::TextOf(DialogPanel(), "Window/Message"); }
    bool WaitForDialog() {
        return driver.StepUntil([this] { return DialogPanel() != nullptr; }, 120);
    }
    // Answers the question on screen and steps until the dialog is gone.
    bool Answer(bool yes) {
        if (!WaitForDialog()) return false;
        engine::Button* b = dialog_test::AnswerButton(DialogPanel(), yes);
        if (!b) return false;
        b->Press();
        return driver.StepUntil([] { return !MyDialog::Instance()->GetShowDialog(); }, 120);
    }

    story::BackLogWindow* Window() const { return adv->GetComponent<story::BackLogWindow>(); }
    bool WindowOpen() const { return Window()->IsOpen(); }
    engine::GameObject* Panel(int i) const { return Window()->backlogpanel[static_cast<size_t>(i)].get(); }
    std::string PanelText(int i, const char* child = story::backlog_paths::kMessage) const {
        auto* t = Panel(i)->transform()->Find(child);
        return t ? t->gameObject()->GetComponent<engine::Text>()->text : "<none>";
    }
    // The panel that has the focus: 0..2, -1 for none of them.
    int FocusedPanel() const {
        auto* es = engine::EventSystem::current.get();
        engine::GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
        for (int i = 0; i < 3; ++i)
            if (selected && selected == Panel(i)) return i;
        return -1;
    }
    int CountOf(const std::string& name) const {
        int n = 0;
        for (const auto& s : audio->sysSE)
            if (s == name) ++n;
        return n;
    }
    std::vector<std::string> AudioCalls(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& c : audio->calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
    // Advances until `blocks` blocks have been shown (the first included).
    void ShowBlocks(int blocks) {
        ASSERT_TRUE(StepUntilWaiting());
        for (int i = 1; i < blocks; ++i) Advance();
    }
};
