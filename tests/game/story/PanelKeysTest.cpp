// The story's panels hold the keys while they are up: the system menu, the
// backlog window and the controls help each take the selection when their
// key opens them, the arrows never reach the story's controls below them,
// Return acts on nothing below, and their closing key gives the selection
// back to the control the player left.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "OverlayTestSupport.h"
#include "engine/ui/ModalLayer.h"
#include "game/story/ControlsHelpPaths.h"

namespace {

class PanelKeysTest : public OverlayTest {
protected:
    static engine::EventSystem* Events() { return engine::EventSystem::current.get(); }
    static engine::GameObject* Selected() { return Events() ? Events()->currentSelectedGameObject() : nullptr; }
    static std::string NameOf(const engine::GameObject* go) { return go ? go->name : "(none)"; }
    static bool Inside(const engine::GameObject* go, const engine::GameObject* root) {
        return go && root && go->transform()->IsChildOf(root->transform());
    }

    // Every button of the story screen, pressed or not.
    void Listen() {
        engine::GameObject* canvas = engine::HeadlessDriver::Find(story::paths::kCanvas);
        ASSERT_NE(canvas, nullptr);
        canvas->transform()->ForEachDescendant([this](engine::RectTransform* t) {
            if (auto* b = t->gameObject()->GetComponent<engine::Button>())
                b->onClick.AddListener(
                    [this, go = engine::Ref<engine::GameObject>(t->gameObject())] { pressed.push_back(go); });
        });
    }

    // Each arrow from each control reached from the selection: the ones that
    // leave the panel (with no control of its own, the ones that move at all).
    std::vector<std::string> ArrowsLeaving(const engine::GameObject* root) {
        std::vector<std::string> out;
        std::vector<engine::GameObject*> reached = {Selected()};
        for (size_t i = 0; i < reached.size() && i < 12; ++i)
            for (engine::KeyCode key : {engine::KeyCode::UpArrow, engine::KeyCode::DownArrow,
                                        engine::KeyCode::LeftArrow, engine::KeyCode::RightArrow}) {
                Events()->SetSelectedGameObject(reached[i]);
                driver.PressKey(key);
                engine::GameObject* now = Selected();
                if (!Inside(now, root) && now != reached[i])
                    out.push_back(NameOf(reached[i]) + " -> " + NameOf(now));
                else if (Inside(now, root) && std::find(reached.begin(), reached.end(), now) == reached.end())
                    reached.push_back(now);
            }
        Events()->SetSelectedGameObject(reached[0]);
        return out;
    }

    engine::GameObject* HelpView() const {
        return Screen(std::string(story::paths::kHelpHost) + "/" + story::help_paths::kView);
    }

    // The screen's buttons pressed outside root.
    std::vector<std::string> PressedOutside(const engine::GameObject* root) const {
        std::vector<std::string> out;
        for (const auto& go : pressed)
            if (!Inside(go.get(), root)) out.push_back(NameOf(go.get()));
        return out;
    }

    std::vector<engine::Ref<engine::GameObject>> pressed;
};

TEST_F(PanelKeysTest, EachPanelHoldsTheKeysFromItsOpeningKeyToItsClosingKey) {
    using Root = std::function<engine::GameObject*()>;
    const Root menu = [this] { return adv->systemmenuobj.get(); };
    const Root log = [this] { return WindowOpen() ? Window()->backlogui.get() : nullptr; };
    const Root help = [this] { return HelpView(); };
    const struct {
        const char* name;
        const char* open;
        Root root;
        const char* first;  // the control that takes the selection; empty: none (the panel has none)
        const char* submit;  // the control Return is pressed on; empty: where the arrows left the selection
        const char* close;
        const char* from;  // the story's control the player leaves
    } cases[] = {
        {"menu", "Escape", menu, "Config", "Save", "B", story::paths::kSkipButton},
        {"menu by pad", "Triangle", menu, "Config", "Save", "Cross", story::paths::kSkipButton},
        {"backlog", "L", log, "Log2", "", "L", story::paths::kSkipButton},
        {"backlog closed by B", "L", log, "Log2", "", "B", story::paths::kHelpButton},
        {"help", "H", help, "", "", "B", story::paths::kSkipButton},
        {"help by pad", "Dleft", help, "", "", "Cross", story::paths::kTapButton},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Play("First.\n\nSecond.\n\nThird.\n");
        ShowBlocks(2);
        Listen();
        pressed.clear();
        // The player left the selection on a control of the story screen.
        engine::GameObject* left = Screen(c.from);
        ASSERT_NE(left, nullptr);
        Events()->SetSelectedGameObject(left);
        Press(c.open, 20);
        engine::GameObject* root = c.root();
        ASSERT_NE(root, nullptr) << c.open << " opened nothing";
        const engine::ModalLayer* top = engine::ModalLayer::Top();
        EXPECT_TRUE(top && top->gameObject() == root) << "no modal layer holds the panel";
        if (*c.first) {
            EXPECT_EQ(NameOf(Selected()), c.first);
        }
        EXPECT_EQ(ArrowsLeaving(root), std::vector<std::string>{});
        if (*c.submit) {
            auto* t = root->transform()->Find(c.submit);
            ASSERT_NE(t, nullptr);
            Events()->SetSelectedGameObject(t->gameObject());
        }
        pressed.clear();
        Press("Return", 4);
        EXPECT_EQ(PressedOutside(root), std::vector<std::string>{}) << "Return acted below the panel";
        EXPECT_EQ(Shown(), "Second.") << "Return advanced the story under the panel";
        driver.Step(30);  // a menu entry's slide out and in
        Press(c.close, 4);
        EXPECT_TRUE(driver.StepUntil([&] { return c.root() == nullptr; }, 60)) << c.close << " did not close it";
        driver.Step(2);
        EXPECT_EQ(NameOf(Selected()), NameOf(left));
        EXPECT_EQ(Shown(), "Second.");
    }
}

}  // namespace
