// The order of the per-frame calls: hierarchy order across scenes, Start
// before the first Update, and what components switched on, off, added or
// destroyed during a frame get in that frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

using namespace engine;

namespace {

// Shared by all behaviours here, so one list shows the order across objects and phases. An entry
// is a label, a dot and a letter: S for Start, U for Update, L for LateUpdate, F for FixedUpdate.
std::vector<std::string> g_log;

// Logs each call before running the test's callback, so the entry is there even if the callback
// destroys the probe. An empty callback is skipped, and FixedUpdate takes none.
class Probe : public MonoBehaviour {
public:
    explicit Probe(std::string n) { label = std::move(n); }
    std::string label;
    std::function<void()> onUpdate, onStart, onLate;
    void Start() override {
        g_log.push_back(label + ".S");
        if (onStart) onStart();
    }
    void Update() override {
        g_log.push_back(label + ".U");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        g_log.push_back(label + ".L");
        if (onLate) onLate();
    }
    void FixedUpdate() override { g_log.push_back(label + ".F"); }
};

// Clearing first drops whatever was logged before this step. The result is a copy, so a later
// frame does not alter it.
std::vector<std::string> Frame() {
    g_log.clear();
    FrameLoop::Step(1.0 / 60.0);
    return g_log;
}

// Only the Update calls of a frame.
std::vector<std::string> Updates() {
    // Keeps entries ending in ".U" and cuts that ending off, so "a1.U" becomes "a1". The size test
    // comes first because the substr offset would wrap around on a shorter string.
    std::vector<std::string> out;
    for (auto& e : Frame())
        if (e.size() > 2 && e.substr(e.size() - 2) == ".U") out.push_back(e.substr(0, e.size() - 2));
    return out;
}

using Names = std::vector<std::string>;

}  // namespace

TEST(FrameOrder, PhasesFollowTheHierarchyAcrossScenesAndComponents) {
    SceneManager::Register("One", [](Scene& s) {
        // The tree is walked depth first: A's two components in the order they were added, then B
        // and its child C before B's sibling D, and the next root E last. That gives a1, a2, b, c,
        // d, e.
        auto* a = s.CreateRoot("A");
        a->AddComponent<Probe>("a1");
        a->AddComponent<Probe>("a2");
        auto* b = GameObject::Create("B", a->transform());
        b->AddComponent<Probe>("b");
        GameObject::Create("C", b->transform())->AddComponent<Probe>("c");
        GameObject::Create("D", a->transform())->AddComponent<Probe>("d");
        s.CreateRoot("E")->AddComponent<Probe>("e");
    });
    SceneManager::Register("Two", [](Scene& s) { s.CreateRoot("F")->AddComponent<Probe>("f"); });
    SceneManager::LoadScene("One");
    // K is made before scene Two is loaded and still comes after f in every phase, so kept objects
    // follow all scenes whatever their age.
    GameObject* kept = GameObject::Create("K");
    kept->AddComponent<Probe>("k");
    DontDestroyOnLoad(kept);
    SceneManager::LoadScene("Two", LoadSceneMode::Additive);
    // Fixed updates run only once started, so the first frame has none.
    EXPECT_EQ(Frame(), (Names{"a1.S", "a2.S", "b.S", "c.S", "d.S", "e.S", "f.S", "k.S",  //
                              "a1.U", "a2.U", "b.U", "c.U", "d.U", "e.U", "f.U", "k.U",  //
                              "a1.L", "a2.L", "b.L", "c.L", "d.L", "e.L", "f.L", "k.L"}));
    EXPECT_EQ(Frame(), (Names{"a1.F", "a2.F", "b.F", "c.F", "d.F", "e.F", "f.F", "k.F",  //
                              "a1.U", "a2.U", "b.U", "c.U", "d.U", "e.U", "f.U", "k.U",  //
                              "a1.L", "a2.L", "b.L", "c.L", "d.L", "e.L", "f.L", "k.L"}));
}

TEST(FrameOrder, ReorderingTheHierarchyReordersTheCalls) {
    auto* root = GameObject::Create("Root");
    auto* x = GameObject::Create("X", root->transform());
    x->AddComponent<Probe>("x");
    auto* y = GameObject::Create("Y", root->transform());
    y->AddComponent<Probe>("y");
    auto* z = GameObject::Create("Z");
    z->AddComponent<Probe>("z");
    EXPECT_EQ(Updates(), (Names{"x", "y", "z"}));
    // Siblings are reordered between two frames, with no component switched, so the call order has
    // to follow the tree and not the order of creation.
    y->transform()->SetAsFirstSibling();
    EXPECT_EQ(Updates(), (Names{"y", "x", "z"}));
    z->transform()->SetAsFirstSibling();  // a root moves before the other root
    EXPECT_EQ(Updates(), (Names{"z", "y", "x"}));
    // X leaves Root for Z, the first root, so it now runs before Y, which stays under Root.
    x->transform()->SetParent(z->transform());
    EXPECT_EQ(Updates(), (Names{"z", "x", "y"}));
    // Z takes its child X along, leaving one chain of Root, Y, Z and X.
    z->transform()->SetParent(y->transform());
    EXPECT_EQ(Updates(), (Names{"y", "z", "x"}));
    DontDestroyOnLoad(root);
    auto* w = GameObject::Create("W");  // the active scene comes before the kept objects
    w->AddComponent<Probe>("w");
    EXPECT_EQ(Updates(), (Names{"w", "y", "z", "x"}));
}

TEST(FrameOrder, ComponentsAddedOrEnabledDuringAFrameStartInTheNext) {
    auto* a = GameObject::Create("A");
    auto* pa = a->AddComponent<Probe>("a");
    auto* b = GameObject::Create("B");
    auto* pb = b->AddComponent<Probe>("b");
    // B's probe is off and Late's object inactive before the first frame, so neither has had its
    // Start when a's update switches them on.
    pb->set_enabled(false);
    auto* late = GameObject::Create("Late");
    late->SetActive(false);
    late->AddComponent<Probe>("late");
    Frame();
    // Set after the first frame, so it acts in the second, and it clears itself so that "added" is
    // made only once.
    pa->onUpdate = [&] {
        pb->set_enabled(true);
        late->SetActive(true);
        a->AddComponent<Probe>("added");
        pa->onUpdate = nullptr;
    };
    // All three stand after a in the hierarchy and their turn is still to come, yet this frame
    // calls none of them, not even for LateUpdate.
    EXPECT_EQ(Frame(), (Names{"a.F", "a.U", "a.L"}));
    // All the owed Starts come before the first Update. The newcomers have no F here because the
    // fixed step runs ahead of the Starts. "added" precedes b since it sits on A.
    EXPECT_EQ(Frame(), (Names{"a.F", "added.S", "b.S", "late.S", "a.U", "added.U", "b.U", "late.U", "a.L", "added.L",
                              "b.L", "late.L"}));
}

TEST(FrameOrder, ComponentEnabledDuringStartOrLateUpdateWaitsForTheNextFrame) {
    auto* a = GameObject::Create("A");
    auto* pa = a->AddComponent<Probe>("a");
    auto* pb = GameObject::Create("B")->AddComponent<Probe>("b");
    auto* pc = GameObject::Create("C")->AddComponent<Probe>("c");
    pb->set_enabled(false);
    pc->set_enabled(false);
    // b is switched on while Starts are being called and c during LateUpdate; despite the
    // different moments, both get their Start in the second frame.
    pa->onStart = [&] { pb->set_enabled(true); };
    pa->onLate = [&] {
        pc->set_enabled(true);
        pa->onLate = nullptr;
    };
    EXPECT_EQ(Frame(), (Names{"a.S", "a.U", "a.L"}));
    EXPECT_EQ(Frame(), (Names{"a.F", "b.S", "c.S", "a.U", "b.U", "c.U", "a.L", "b.L", "c.L"}));
}

TEST(FrameOrder, SwitchingOffOrDestroyingLaterOnesDuringUpdateSkipsThem) {
    auto* pa = GameObject::Create("A")->AddComponent<Probe>("a");
    auto* b = GameObject::Create("B");
    auto* pb = b->AddComponent<Probe>("b");
    auto* c = GameObject::Create("C");
    c->AddComponent<Probe>("c");
    auto* d = GameObject::Create("D");
    d->AddComponent<Probe>("d");
    auto* pe = GameObject::Create("E")->AddComponent<Probe>("e");
    Frame();
    // Everything changed here stands after A, so its turn in this frame has not come yet. It
    // covers a disabled component, an object freed at once, an object only marked, and one
    // switched off and back on.
    pa->onUpdate = [&] {
        pb->set_enabled(false);
        DestroyImmediate(c);
        Destroy(d);
        pe->gameObject()->SetActive(false);
        pe->gameObject()->SetActive(true);  // back on before its turn: it still runs
        pa->onUpdate = nullptr;
    };
    EXPECT_EQ(Updates(), (Names{"a", "e"}));
    EXPECT_EQ(Updates(), (Names{"a", "e"}));
    // b was started in the first frame, so once switched on between frames it is updated in the
    // very next one, in its old place between a and e.
    pb->set_enabled(true);
    EXPECT_EQ(Updates(), (Names{"a", "b", "e"}));
}

TEST(FrameOrder, DestroyingTheRunningComponentsObjectInItsOwnUpdateIsSafe) {
    auto* a = GameObject::Create("A");
    auto* pa = a->AddComponent<Probe>("a");
    auto* child = GameObject::Create("Child", a->transform());
    child->AddComponent<Probe>("child");
    GameObject::Create("B")->AddComponent<Probe>("b");
    Frame();
    // The object goes with its child in the middle of the Update phase. The fixed calls and a.U
    // are already logged, child loses its Update, neither gets a LateUpdate, and b carries on.
    pa->onUpdate = [a] { DestroyImmediate(a); };
    EXPECT_EQ(Frame(), (Names{"a.F", "child.F", "b.F", "a.U", "b.U", "b.L"}));
    EXPECT_EQ(Updates(), (Names{"b"}));
}

TEST(FrameOrder, AComponentSwitchedOffAndOnAgainKeepsItsPlace) {
    auto* p1 = GameObject::Create("A")->AddComponent<Probe>("a");
    auto* p2 = GameObject::Create("B")->AddComponent<Probe>("b");
    GameObject::Create("C")->AddComponent<Probe>("c");
    EXPECT_EQ(Updates(), (Names{"a", "b", "c"}));
    p1->set_enabled(false);
    p2->gameObject()->SetActive(false);
    EXPECT_EQ(Updates(), (Names{"c"}));
    // They return in the opposite order to the hierarchy, b before a. A list that merely appended
    // on enabling would give c, b, a.
    p2->gameObject()->SetActive(true);
    p1->set_enabled(true);
    EXPECT_EQ(Updates(), (Names{"a", "b", "c"}));
}

TEST(FrameOrder, AnUnloadedScenesBehavioursStopAndTheRestKeepTheirOrder) {
    SceneManager::Register("One", [](Scene& s) { s.CreateRoot("A")->AddComponent<Probe>("a"); });
    SceneManager::Register("Two", [](Scene& s) { s.CreateRoot("B")->AddComponent<Probe>("b"); });
    SceneManager::Register("Three", [](Scene& s) { s.CreateRoot("C")->AddComponent<Probe>("c"); });
    SceneManager::LoadScene("One");
    SceneManager::LoadScene("Two", LoadSceneMode::Additive);
    SceneManager::LoadScene("Three", LoadSceneMode::Additive);
    EXPECT_EQ(Updates(), (Names{"a", "b", "c"}));
    SceneManager::UnloadSceneAsync("Two");
    // This frame lets the unload finish; its calls are not compared.
    Frame();
    EXPECT_EQ(Updates(), (Names{"a", "c"}));
    // Loaded again, Two stands behind Three, so b now follows c instead of returning to its old
    // place.
    SceneManager::LoadScene("Two", LoadSceneMode::Additive);
    EXPECT_EQ(Updates(), (Names{"a", "c", "b"}));
}

namespace {

// Behaviours that take only some of the frame's calls.
class StartOnly : public MonoBehaviour {
public:
    void Start() override { g_log.push_back("s.S"); }
};
class UpdateOnly : public MonoBehaviour {
public:
    void Update() override { g_log.push_back("u.U"); }
};
class LateOnly : public MonoBehaviour {
public:
    void LateUpdate() override { g_log.push_back("l.L"); }
};
class FixedOnly : public MonoBehaviour {
public:
    void FixedUpdate() override { g_log.push_back("f.F"); }
};
// Overrides nothing and logs nothing; it is there to sit between others without disturbing their
// calls.
class Idle : public MonoBehaviour {};

}  // namespace

TEST(FrameOrder, BehavioursWithSomeStepsGetEachOfThemInOrderEveryFrame) {
    auto* root = GameObject::Create("Root");
    root->AddComponent<Probe>("a");
    root->AddComponent<Idle>();
    root->AddComponent<LateOnly>();
    GameObject::Create("B", root->transform())->AddComponent<StartOnly>();
    auto* c = GameObject::Create("C", root->transform());
    c->AddComponent<UpdateOnly>();
    c->AddComponent<FixedOnly>();
    GameObject::Create("D")->AddComponent<Probe>("d");
    // The types that do not override Start are missing from the S part, and StartOnly appears
    // nowhere else. No F yet, as in any first frame.
    EXPECT_EQ(Frame(), (Names{"a.S", "s.S", "d.S", "a.U", "u.U", "d.U", "a.L", "l.L", "d.L"}));
    // f comes between a and d because its object is a child of Root, while D is a later root.
    const Names steady{"a.F", "f.F", "d.F", "a.U", "u.U", "d.U", "a.L", "l.L", "d.L"};
    // The frame above was the first, so i = 0 is reported as frame 2.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(), steady) << "frame " << i + 2;
}

TEST(FrameOrder, ABehaviourWithoutUpdateAddedLaterIsStartedBeforeItsOtherSteps) {
    auto* root = GameObject::Create("Root");
    root->AddComponent<Probe>("a");
    Frame();
    Frame();
    auto* late = root->AddComponent<LateOnly>();
    auto* fixed = root->AddComponent<FixedOnly>();
    // The LateUpdate comes in the first frame after adding, since Starts precede it. The fixed
    // step is over by then, so f.F waits one frame more.
    EXPECT_EQ(Frame(), (Names{"a.F", "a.U", "a.L", "l.L"}));
    EXPECT_EQ(Frame(), (Names{"a.F", "f.F", "a.U", "a.L", "l.L"}));
    // Switched off and on again, they keep their steps.
    late->set_enabled(false);
    fixed->set_enabled(false);
    EXPECT_EQ(Frame(), (Names{"a.F", "a.U", "a.L"}));
    late->set_enabled(true);
    fixed->set_enabled(true);
    // Unlike after adding, f.F is there in the first frame back, because the behaviour was already
    // started.
    EXPECT_EQ(Frame(), (Names{"a.F", "f.F", "a.U", "a.L", "l.L"}));
}

namespace {

class NamedUpdate : public MonoBehaviour {
public:
    explicit NamedUpdate(std::string n) : label(std::move(n)) {}
    std::string label;
    void Update() override { g_log.push_back(label + ".U"); }
};
class NamedLate : public MonoBehaviour {
public:
    explicit NamedLate(std::string n) : label(std::move(n)) {}
    std::string label;
    void LateUpdate() override { g_log.push_back(label + ".L"); }
};

}  // namespace

// Behaviours with one step among many with none: reorders, tidy-ups of the
// list after many are switched off, and frees keep each call in its place.
TEST(FrameOrder, OneStepBehavioursAmongIdleOnesKeepTheirCallsThroughReordersAndTidyUps) {
    auto* root = GameObject::Create("Root");
    std::vector<GameObject*> late;
    std::vector<Idle*> idle;
    // The first 40 late objects are each followed by an idle one and the last 5 stand alone, so
    // calls have to skip over many entries with nothing to do.
    for (int i = 0; i < 45; ++i) {
        late.push_back(GameObject::Create("L", root->transform()));
        late.back()->AddComponent<NamedLate>(std::to_string(i));
        if (i < 40) idle.push_back(GameObject::Create("I", root->transform())->AddComponent<Idle>());
    }
    GameObject::Create("U", root->transform())->AddComponent<NamedUpdate>("u");
    // Built from the vector's current order, so each change to the tree must be made to the vector
    // too, and it may hold live objects only. "u.U" leads although U is created last, because
    // Update comes before LateUpdate.
    auto expected = [&late] {
        Names out{"u.U"};
        for (GameObject* go : late) out.push_back(go->GetComponent<NamedLate>()->label + ".L");
        return out;
    };
    Frame();
    EXPECT_EQ(Frame(), expected());
    late.back()->transform()->SetAsFirstSibling();
    // Turning by one through reverse iterators brings the last element to the front: 0, 1, ..., 44
    // becomes 44, 0, ..., 43, as in the tree.
    std::rotate(late.rbegin(), late.rbegin() + 1, late.rend());
    EXPECT_EQ(Frame(), expected());
    for (Idle* i : idle) i->set_enabled(false);  // enough to tidy the list up
    EXPECT_EQ(Frame(), expected());
    EXPECT_EQ(Frame(), expected());
    // After the move to the front, index 3 holds label "2". The pointer is erased before
    // expected() is called again, since that reads every object in the vector.
    DestroyImmediate(late[3]);
    late.erase(late.begin() + 3);
    EXPECT_EQ(Frame(), expected());
    // D becomes Root's last child, behind U, which has no LateUpdate, so "d.L" belongs at the very
    // end.
    late.push_back(GameObject::Create("D", root->transform()));
    late.back()->AddComponent<NamedLate>("d");
    Frame();
    EXPECT_EQ(Frame(), expected());
}
