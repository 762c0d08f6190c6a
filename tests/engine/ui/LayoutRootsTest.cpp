// Layout roots are searched again only after objects change; every change
// that makes a new root must still get it laid out in the next frame.
#include <gtest/gtest.h>

#include <functional>

#include "UiTestUtil.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Layout.h"

using namespace uitest;

namespace {

// Pointers into one built row, kept so that a test can switch the controller or reparent the row
// and then read what the layout wrote to the child.
struct Row {
    GameObject* row;
    VerticalLayoutGroup* group;
    RectTransform* child;
};

// A 100 x 300 column whose one child the layout stretches to 100 x 300.
Row MakeRow(GameObject* parent) {
    GameObject* row = MakeRect("row", parent, {0, 0}, {100, 300});
    auto* g = row->AddComponent<VerticalLayoutGroup>();
    GameObject* child = MakeRect("child", row, {0, 0}, {10, 10});
    return {row, g, child->transform()};
}

// Exact equality serves as a yes or no probe, since the child starts at, and is reset to, 10 x 10,
// which differs from 100 x 300 on both axes.
bool LaidOut(const Row& r) { return r.child->sizeDelta == Vector2{100, 300}; }

}  // namespace

TEST(LayoutRoots, EveryWayOfMakingARootLaysItOutInTheNextFrame) {
    struct Case {
        const char* what;
        // before puts the scene in the state to start from, change makes the row a root; frames
        // run between them so that the two are seen as separate changes.
        std::function<void(Row&, GameObject*canvas)> before, change;
    };
    const Case cases[] =
        {
            {"new row", [](Row&, GameObject*) {}, [](Row&, GameObject*) {}},
            {"controller enabled", [](Row& r, GameObject*) { r.group->set_enabled(false); },
             [](Row& r, GameObject*) { r.group->set_enabled(true); }},
            {"row activated", [](Row& r, GameObject*) { r.row->SetActive(false); },
             [](Row& r, GameObject*) { r.row->SetActive(true); }},
            {"row moved under the canvas", [](Row& r, GameObject*) { r.row->transform()->SetParent(nullptr); },
             [](Row& r, GameObject* c) { r.row->transform()->SetParent(c->transform()); }},
            {"canvas enabled", [](Row&, GameObject* c) { c->GetComponent<Canvas>()->set_enabled(false); },
             [](Row&, GameObject* c) { c->GetComponent<Canvas>()->set_enabled(true); }},
            {"outer controller removed",
             [](Row& r, GameObject* c) {
        GameObject* outer = MakeRect("outer", c, {0, 0}, {100, 300});
        // The fitter makes the parent a layout controller too, so the row below it becomes a root
        // of its own once that fitter is gone.
        outer->AddComponent<ContentSizeFitter>();
        r.row->transform()->SetParent(outer->transform());
             },
             [](Row& r, GameObject*) {
        // Removed at once rather than at the end of the frame, so the next frame already starts
        // without it.
        DestroyImmediate(r.row->transform()->parent()->gameObject()->GetComponent<ContentSizeFitter>());
            }},
               };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a scene of its own, so the event system and canvas are built again after
        // the reset.
        SceneManager::Reset();
        MakeEventSystem();
        GameObject* canvas = MakeCanvas("Canvas");
        Frame();
        Row r = MakeRow(canvas);
        c.before(r, canvas);
        Frame(2);
        // Wipes any earlier result: where before switches the layout off, a size of 100 x 300 can
        // then come only from the frame that follows change.
        r.child->sizeDelta = {10, 10};
        Frame();
        c.change(r, canvas);
        Frame();
        EXPECT_TRUE(LaidOut(r)) << r.child->sizeDelta.x << " x " << r.child->sizeDelta.y;
    }
}

TEST(LayoutRoots, AnIdleScreenIsNotLaidOutAgain) {
    MakeEventSystem();
    GameObject* canvas = MakeCanvas("Canvas");
    Row r = MakeRow(canvas);
    Frame();
    ASSERT_TRUE(LaidOut(r));
    // The counter is a running total, so the test compares it with this starting value rather than
    // with zero.
    int64_t before = LayoutRebuilder::rebuildCount;
    Frame(5);
    EXPECT_EQ(LayoutRebuilder::rebuildCount, before);
    r.child->sizeDelta = {10, 10};  // a plain field write is still seen
    Frame();
    EXPECT_TRUE(LaidOut(r));
    EXPECT_EQ(LayoutRebuilder::rebuildCount, before + 1);
}
