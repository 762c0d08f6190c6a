// A still pointer is not raycast again every frame, yet enter and exit still
// follow objects that appear, vanish or move under it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestUtil.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Layout.h"

using namespace uitest;

namespace {

// Shared by all Hover components in the order the events arrive; Step clears it before each frame
// it measures.
std::vector<std::string> g_log;

// Logs under the id given to AddComponent, not under the object's name, so the expected events
// don't depend on how objects are named.
class Hover : public MonoBehaviour, public IPointerEnterHandler, public IPointerExitHandler {
public:
    std::string id;
    explicit Hover(std::string i) : id(std::move(i)) {}
    void OnPointerEnter(PointerEventData&) override { g_log.push_back(id + ".enter"); }
    void OnPointerExit(PointerEventData&) override { g_log.push_back(id + ".exit"); }
};

class PointerHitTest : public ::testing::Test {
protected:
    // Ends with the pointer resting on the target and its enter event already sent and dropped.
    // The table test calls it again after each scene reset, so it must build everything anew and
    // overwrite both pointers.
    void SetUp() override {
        MakeEventSystem();
        canvas = MakeCanvas("Canvas");
        target = MakeImage("target", canvas, {0, 0}, {200, 200});
        target->gameObject()->AddComponent<Hover>("target");
        InputDriver::MouseMove(At({0, 0}));
        Frame();
        g_log.clear();
    }
    // Events of one frame, and whether it raycast.
    std::vector<std::string> Step(bool* raycast = nullptr) {
        g_log.clear();
        // The counter is a running total, so a raycast shows as a difference across the frame.
        int64_t before = EventSystem::pointerRaycastCount;
        Frame();
        if (raycast) *raycast = EventSystem::pointerRaycastCount != before;
        return g_log;
    }
    GameObject* canvas = nullptr;
    Image* target = nullptr;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(PointerHitTest, AStillPointerOverAnUnchangedScreenIsNotRaycast) {
    // Starts as true, the opposite of what is expected, so the check depends on Step really
    // writing it.
    bool raycast = true;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Step(&raycast), Events{});
        EXPECT_FALSE(raycast) << "frame " << i;
    }
    target->color = Color(1, 0, 0, 1);  // drawing only
    Step(&raycast);
    EXPECT_FALSE(raycast);
    // The target reaches from -100 to 100, so 300 is well outside it.
    InputDriver::MouseMove(At({300, 0}));
    EXPECT_EQ(Step(&raycast), Events{"target.exit"});
    EXPECT_TRUE(raycast);
    InputDriver::MouseMove(At({0, 0}));
    EXPECT_EQ(Step(&raycast), Events{"target.enter"});
    EXPECT_TRUE(raycast);
}

TEST_F(PointerHitTest, ButtonsAlwaysRaycast) {
    bool raycast = false;
    // The pointer stays where it was; the press alone, and later the release alone, must cause the
    // raycast.
    InputDriver::MouseDown(At({0, 0}));
    Step(&raycast);
    EXPECT_TRUE(raycast);
    InputDriver::MouseUp(At({0, 0}));
    Step(&raycast);
    EXPECT_TRUE(raycast);
}

// Each row changes the screen under a still pointer; the events follow in
// the same frame, as when every frame was raycast.
TEST_F(PointerHitTest, ChangesUnderAStillPointerSendEnterAndExit) {
    struct Case {
        const char* what;
        // Takes the target and canvas as arguments because SetUp replaces them for each case. A
        // plain function pointer is enough, as none of the lambdas captures anything.
        void (*change)(Image* target, GameObject* canvas);
        Events events;
    };
    const Case cases[] =
        {
            // An inactive or doomed object takes no events, not even its exit.
            {"deactivated", [](Image* t, GameObject*) { t->gameObject()->SetActive(false); }, {}},
            {"graphic disabled", [](Image* t, GameObject*) { t->set_enabled(false); }, {"target.exit"}},
            {"destroyed", [](Image* t, GameObject*) { Destroy(t->gameObject()); }, {}},
            {"parent deactivated",
             [](Image* t, GameObject* c) {
        GameObject* panel = MakeRect("panel", c, {0, 0}, {10, 10});
        panel->AddComponent<Hover>("panel");
        // The panel becomes an ancestor of the hovered target and is switched off before a frame
        // runs, so neither of the two may log anything.
        t->transform()->SetParent(panel->transform());
        panel->SetActive(false);
             },
             {}},
            {"moved and marked",
             [](Image* t, GameObject*) {
        // Moves the target to 400..600, clear of the pointer. The position is a plain field, so
        // MarkChanged is called to announce the move.
        t->transform()->anchoredPosition = {500, 0};
        t->transform()->MarkChanged();
             },
             {"target.exit"}},
               {"covered by a new object",
                [](Image*, GameObject* c) {
        MakeImage("cover", c, {0, 0}, {400, 400})->gameObject()->AddComponent<Hover>("cover");
                },
                {"target.exit", "cover.enter"}},
        {"pushed away by a layout (plain field writes)",
         [](Image* t, GameObject* c) {
        GameObject* row = MakeRect("row", c, {0, 0}, {200, 200});
        auto* h = row->AddComponent<HorizontalLayoutGroup>();
        // With its width control off, the row keeps the widths its children have, so widening the
        // first child pushes the target along instead of shrinking it.
        h->childControlWidth = h->childForceExpandWidth = false;
        GameObject* first = MakeRect("first", row, {0, 0}, {0, 200});
        t->transform()->SetParent(row->transform());
        // Lets the row settle with the first child at zero width and the target still under the
        // pointer, so the later exit comes from the widening alone.
        Frame();
        g_log.clear();
        first->transform()->sizeDelta.x = 600;
         },
         {"target.exit"}},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneManager::Reset();
        SetUp();
        c.change(target, canvas);
        EXPECT_EQ(Step(), c.events);
        // A second frame without a change must be silent: no event is repeated and none arrives
        // late.
        EXPECT_EQ(Step(), Events{});
    }
}

TEST_F(PointerHitTest, AnObjectComingBackUnderTheStillPointerIsEnteredAgain) {
    target->gameObject()->SetActive(false);
    // No exit is sent for the inactive target, yet its return must send an enter, so the old hover
    // may not be remembered as still standing.
    EXPECT_EQ(Step(), Events{});
    target->gameObject()->SetActive(true);
    EXPECT_EQ(Step(), Events{"target.enter"});
}
