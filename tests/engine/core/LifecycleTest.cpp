/*
 * Checks when behaviour callbacks fire and how objects are activated, destroyed, found, reparented
 * and kept across scene loads. Recorder components append "tag.Callback" strings to one shared
 * list, so comparing the whole list proves order across objects as well as which calls were
 * absent. A test builds objects, advances frames through the test driver, and clears the list
 * midway when only a later phase matters. Weak Ref handles show whether an object is gone, since a
 * raw pointer can't be tested after destruction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "testing/driver/TestDriver.h"

using namespace engine;

namespace {

std::vector<std::string> g_events;

class Recorder : public MonoBehaviour {
public:
    std::string tagName;
    // The tag goes in through the constructor because outside a build Awake runs inside
    // AddComponent, before a caller could assign the field.
    explicit Recorder(std::string t = "") : tagName(std::move(t)) {}
    void Awake() override { g_events.push_back(tagName + ".Awake"); }
    void OnEnable() override { g_events.push_back(tagName + ".OnEnable"); }
    void Start() override { g_events.push_back(tagName + ".Start"); }
    void Update() override { g_events.push_back(tagName + ".Update"); }
    void LateUpdate() override { g_events.push_back(tagName + ".LateUpdate"); }
    void OnDisable() override { g_events.push_back(tagName + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(tagName + ".OnDestroy"); }
};

// Awake sees fields the builder set after AddComponent.
class FieldReader : public MonoBehaviour {
public:
    int value = 0;
    // Starts at -1 rather than 0, so an Awake that never ran differs from one that read the
    // default value.
    int seenInAwake = -1;
    void Awake() override { seenInAwake = value; }
};

// Each test reads only the events of its own objects.
class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
};

}  // namespace

TEST_F(Lifecycle, SceneBuildAwakesEverythingBeforeAnyStart) {
    SceneManager::Register("S", [](Scene& s) {
        auto* a = s.CreateRoot("A");
        a->AddComponent<Recorder>("a");
        auto* b = GameObject::Create("B", a->transform());
        b->AddComponent<Recorder>("b");
    });
    SceneManager::LoadScene("S");
    // Each object gets Awake and OnEnable as a pair, parent before child, and no Start appears
    // until a frame runs.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    g_events.clear();
    // One frame sweeps phase by phase: both Starts, then both Updates, then both LateUpdates, not
    // object by object.
    velq::testing::TestDriver().Step();
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(Lifecycle, BuilderFieldsAreSetBeforeAwake) {
    FieldReader* r = nullptr;
    SceneManager::Register("S", [&](Scene& s) {
        r = s.CreateRoot("A")->AddComponent<FieldReader>();
        // Assigned after AddComponent has returned, yet Awake reads 7, because callbacks are held
        // until the builder finishes.
        r->value = 7;
    });
    SceneManager::LoadScene("S");
    EXPECT_EQ(r->seenInAwake, 7);
}

TEST_F(Lifecycle, AddComponentOutsideABuildAwakesAtOnce) {
    auto* go = GameObject::Create("X");
    go->AddComponent<Recorder>("x");
    EXPECT_EQ(g_events, (std::vector<std::string>{"x.Awake", "x.OnEnable"}));
}

TEST_F(Lifecycle, InactiveObjectsAwakeOnFirstActivation) {
    auto* parent = GameObject::Create("P");
    // Deactivated before the child exists, so the child is never active in the hierarchy and its
    // Awake stays pending even when a frame passes.
    parent->SetActive(false);
    auto* child = GameObject::Create("C", parent->transform());
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(g_events.empty());
    velq::testing::TestDriver().Step();
    EXPECT_TRUE(g_events.empty());
    parent->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    g_events.clear();
    // A second change of state gives only OnDisable. The child's own flag stays true; it is
    // inactive only through its parent.
    parent->SetActive(false);
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
}

TEST_F(Lifecycle, DisabledBehaviourGetsNoUpdateButAwakes) {
    auto* go = GameObject::Create("X");
    {
        // Holds Awake and OnEnable back until the block closes, so the component is already
        // disabled by then. Without the scope, AddComponent would record OnEnable at once.
        BuildScope scope;
        auto* r = go->AddComponent<Recorder>("x");
        r->set_enabled(false);
    }
    EXPECT_EQ(g_events, (std::vector<std::string>{"x.Awake"}));
    velq::testing::TestDriver().Step();
    EXPECT_EQ(g_events.size(), 1u);
    // Start was still owed from the disabled frame, so it comes after OnEnable and before the
    // first Update.
    go->GetComponent<Recorder>()->set_enabled(true);
    velq::testing::TestDriver().Step();
    EXPECT_EQ(g_events, (std::vector<std::string>{"x.Awake", "x.OnEnable", "x.Start", "x.Update", "x.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtEndOfFrame) {
    auto* go = GameObject::Create("X");
    auto* child = GameObject::Create("Child", go->transform());
    child->AddComponent<Recorder>("c");
    Ref<GameObject> ref(go);
    Ref<Recorder> childRef(child->GetComponent<Recorder>());
    // Uses up Start and the first Update, so that after the clear the list can hold only what
    // destruction causes.
    velq::testing::TestDriver().Step();
    g_events.clear();
    Destroy(go);
    EXPECT_TRUE(ref);  // still there during this frame
    velq::testing::TestDriver().Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    // Marked during the frame between steps: no Update, then disable and destroy.
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}));
}

TEST_F(Lifecycle, DestroyWithDelayWaitsFrameTime) {
    auto* go = GameObject::Create("X");
    Ref<GameObject> ref(go);
    // At 1/60 s per frame, 29 steps make about 0.483 s and the object remains. Step 30 lands on
    // about 0.5 s and step 31 is clearly past it.
    Destroy(go, 0.5f);
    velq::testing::TestDriver().Step(29);
    EXPECT_TRUE(ref);
    velq::testing::TestDriver().Step();
    velq::testing::TestDriver().Step();
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesTheObject) {
    auto* go = GameObject::Create("X");
    auto* r = go->AddComponent<Recorder>("x");
    Ref<Recorder> ref(r);
    Destroy(r);
    // The lookup stops returning the component as soon as Destroy is called, while the component
    // itself is released during the next frame.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    velq::testing::TestDriver().Step();
    EXPECT_FALSE(ref);
    EXPECT_NE(go->transform(), nullptr);
}

TEST_F(Lifecycle, FindByNameAndPath) {
    auto* root = GameObject::Create("Root");
    auto* a = GameObject::Create("A", root->transform());
    auto* b = GameObject::Create("B", a->transform());
    // A bare name matches at any depth, a path with slashes starts at a root object, and the
    // transform's own Find is relative to that transform.
    EXPECT_EQ(GameObject::Find("B"), b);
    EXPECT_EQ(GameObject::Find("Root/A/B"), b);
    EXPECT_EQ(root->transform()->Find("A/B"), b->transform());
    // B's own flag is untouched, but an inactive parent is enough to hide it from the global
    // lookup.
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("B"), nullptr);  // only active objects
    EXPECT_EQ(root->transform()->Find("A/B"), b->transform());  // transforms find inactive too
    EXPECT_EQ(root->transform()->Find("A/missing"), nullptr);
}

TEST_F(Lifecycle, SiblingOrderAndDescendants) {
    auto* root = GameObject::Create("Root");
    auto* a = GameObject::Create("A", root->transform());
    auto* b = GameObject::Create("B", root->transform());
    GameObject::Create("A1", a->transform());
    // Moves B ahead of A, so A's index goes from 0 to 1.
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(root->transform()->GetChild(0), b->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    std::vector<std::string> order;
    // The walk includes the starting transform, visits a parent before its children, and follows
    // the changed sibling order.
    root->transform()->ForEachDescendant([&](RectTransform* t) { order.push_back(t->gameObject()->name); });
    EXPECT_EQ(order, (std::vector<std::string>{"Root", "B", "A", "A1"}));
}

TEST_F(Lifecycle, ReparentUnderInactiveDisables) {
    auto* off = GameObject::Create("Off");
    off->SetActive(false);
    auto* go = GameObject::Create("X");
    go->AddComponent<Recorder>("x");
    g_events.clear();
    // The object's own active flag stays on; landing under an inactive parent is what triggers
    // OnDisable, without waiting for a frame.
    go->transform()->SetParent(off->transform());
    EXPECT_EQ(g_events, (std::vector<std::string>{"x.OnDisable"}));
}

TEST_F(Lifecycle, InstantiateRunsAwakeAfterTheBuild) {
    Template t{"Prefab/Thing", [](RectTransform* parent) {
                   auto* go = GameObject::Create("Thing", parent);
                   auto* r = go->AddComponent<FieldReader>();
                   // Set after AddComponent, as in a scene builder; Instantiate delays Awake until
                   // the template's function has returned, so Awake sees 3.
                   r->value = 3;
                   return go;
               }};
    auto* parent = GameObject::Create("P");
    GameObject* made = Instantiate(t, parent->transform());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform()->parent(), parent->transform());
    EXPECT_EQ(made->GetComponent<FieldReader>()->seenInAwake, 3);
}

TEST_F(Lifecycle, KeptObjectsSurviveSingleLoads) {
    SceneManager::Register("One", [](Scene& s) { s.CreateRoot("InOne"); });
    SceneManager::Register("Two", [](Scene& s) { s.CreateRoot("InTwo"); });
    SceneManager::LoadScene("One");
    auto* keep = GameObject::Create("Keep");
    // Exempts the object from the clearing done by the next single load, which removes InOne
    // before LoadScene returns.
    DontDestroyOnLoad(keep);
    Ref<GameObject> inOne(GameObject::Find("InOne"));
    SceneManager::LoadScene("Two");
    EXPECT_FALSE(inOne);
    EXPECT_EQ(GameObject::Find("Keep"), keep);
    EXPECT_NE(GameObject::Find("InTwo"), nullptr);
}
