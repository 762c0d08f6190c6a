// The kept list of enabled behaviours must name exactly what a walk of the
// whole object tree finds, in the same order, whatever happened before.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/BehaviourList.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/SceneManager.h"

using namespace engine;

namespace {

class Ticker : public MonoBehaviour {
public:
    int updates = 0;
    int* sink = nullptr;  // counts on after the ticker is gone
    void Update() override {
        ++updates;
        if (sink) ++*sink;
    }
};

// Comes straight from Component, so the random trees also hold components that are not
// MonoBehaviours.
class Plain : public Component {};

std::vector<Component*> Walked() {
    std::vector<Ref<Component>> refs;
    ObjectRegistry::CollectBehaviours(refs);
    std::vector<Component*> out;
    for (auto& r : refs) out.push_back(r.get());
    return out;
}

// Read by index while the phase object lives, in the list's own order, which the comparisons with
// Walked() depend on.
std::vector<Component*> Kept() {
    BehaviourList::Phase phase;
    std::vector<Component*> out;
    for (size_t i = 0; i < phase.size(); ++i) out.push_back(phase.at(i));
    return out;
}

// Without what hangs under an object marked for destruction: the walk also
// found behaviours there that were switched back on without OnEnable (see
// the test below); the frame never calls the others.
std::vector<Component*> Doomed(std::vector<Component*> list) {
    // The climb begins at the component's own object, so a mark there or on any ancestor drops it.
    // Both lists pass through the same filter, and what is left must still agree in order.
    std::erase_if(list, [](Component* c) {
        for (RectTransform* t = c->transform(); t; t = t->parent())
            if (t->gameObject()->IsDestroyRequested()) return true;
        return false;
    });
    return list;
}

// Holds Refs rather than raw pointers because steps destroy objects at random; a Ref tests false
// once its object is gone, and the lists are pruned of such entries before each draw.
struct World {
    std::mt19937 rng;
    std::vector<Ref<GameObject>> objects;
    std::vector<Ref<Behaviour>> behaviours;
    int sceneCount = 0;

    explicit World(unsigned seed) : rng(seed) {}

    // Both bounds are inclusive, so Pick(13) gives 0 to 12. n must be at least 1: with 0, n - 1
    // wraps to the largest size_t.
    int Pick(size_t n) { return static_cast<int>(std::uniform_int_distribution<size_t>(0, n - 1)(rng)); }
    GameObject* AnyObject() {
        std::erase_if(objects, [](const Ref<GameObject>& r) { return !r; });
        return objects.empty() ? nullptr : objects[static_cast<size_t>(Pick(objects.size()))].get();
    }
    Behaviour* AnyBehaviour() {
        std::erase_if(behaviours, [](const Ref<Behaviour>& r) { return !r; });
        return behaviours.empty() ? nullptr : behaviours[static_cast<size_t>(Pick(behaviours.size()))].get();
    }

    void Step() {
        // The three draws are made for every step, in this order, even if the chosen case ignores
        // them; changing that changes the sequence behind every seed. a and b may be the same
        // object or one may be above the other, so case 5 also asks for impossible parents. All
        // three are null until something has been created.
        GameObject* a = AnyObject();
        GameObject* b = AnyObject();
        Behaviour* c = AnyBehaviour();
        switch (Pick(13)) {
            case 0:
            case 1: {
                // A new object becomes a root one time in three, and also whenever there is
                // nothing to hang it under.
                GameObject* go = GameObject::Create("o", Pick(3) == 0 || !a ? nullptr : a->transform());
                objects.emplace_back(go);
                if (Pick(4) != 0) behaviours.emplace_back(go->AddComponent<Ticker>());
                if (Pick(3) == 0) go->AddComponent<Plain>();
                break;
            }
            case 2:
                if (a) behaviours.emplace_back(a->AddComponent<Ticker>());
                break;
            case 3:
                if (c) c->set_enabled(!c->enabled());
                break;
            case 4:
                if (a) a->SetActive(!a->activeSelf());
                break;
            case 5:
                if (a) a->transform()->SetParent(Pick(4) == 0 || !b ? nullptr : b->transform());
                break;
            case 6:
                // The index runs from 0 to 3 and can lie past the last sibling.
                if (a) a->transform()->SetSiblingIndex(Pick(4));
                break;
            case 7:
                if (a && Pick(2) == 0)
                    DestroyImmediate(a);
                else if (c)
                    DestroyImmediate(c);
                break;
            case 8:
                if (a)
                    Destroy(a);
                else if (c)
                    Destroy(c);
                break;
            case 9:
                if (a) DontDestroyOnLoad(a);
                break;
            case 10: {
                // The counter gives each registration a name of its own. The builder keeps a
                // pointer to this World, so it may only run while the World lives.
                std::string name = "Extra" + std::to_string(sceneCount++);
                SceneManager::Register(name, [this](Scene& s) {
                    GameObject* r = s.CreateRoot("r");
                    objects.emplace_back(r);
                    behaviours.emplace_back(r->AddComponent<Ticker>());
                    GameObject* k = GameObject::Create("k", r->transform());
                    objects.emplace_back(k);
                    behaviours.emplace_back(k->AddComponent<Ticker>());
                });
                SceneManager::LoadScene(name, LoadSceneMode::Additive);
                break;
            }
            case 11:
                // The last remaining scene is never unloaded.
                if (SceneManager::sceneCount() > 1)
                    SceneManager::UnloadSceneAsync(
                        SceneManager::GetSceneAt(Pick(static_cast<size_t>(SceneManager::sceneCount()))));
                break;
            default: FrameLoop::Step(1.0 / 60.0); break;
        }
    }
};

}  // namespace

TEST(BehaviourList, MatchesAWalkOfTheTreeAfterEveryChange) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SceneManager::Reset();
        World w(seed);
        for (int step = 0; step < 1500; ++step) {
            w.Step();
            // Comparing after each step, not once per seed, makes the message name the first
            // change that broke the list.
            ASSERT_EQ(Doomed(Kept()), Doomed(Walked())) << "seed " << seed << " step " << step;
        }
    }
}

TEST(BehaviourList, NoUpdateWithoutOnEnableUnderAnObjectMarkedForDestruction) {
    GameObject* a = GameObject::Create("A");
    a->SetActive(false);
    GameObject* x = GameObject::Create("X");
    int updates = 0;
    x->AddComponent<Ticker>()->sink = &updates;
    // The mark has to come before the activation below. X then sits under a marked object whose
    // active flag is on again, the one state in which the tree looks enabled though OnEnable was
    // not called.
    Destroy(a);
    x->transform()->SetParent(a->transform());  // OnDisable
    a->SetActive(true);  // a marked object does not come back to life: no OnEnable
    FrameLoop::Step(1.0 / 60.0);
    EXPECT_EQ(updates, 0);
}

TEST(BehaviourList, AnIdleFrameCallsEveryTickerOnce) {
    std::vector<Ticker*> tickers;
    GameObject* root = GameObject::Create("Root");
    for (int i = 0; i < 50; ++i) tickers.push_back(GameObject::Create("t", root->transform())->AddComponent<Ticker>());
    for (int f = 0; f < 5; ++f) FrameLoop::Step(1.0 / 60.0);
    // An exact count catches a doubled call as well as a skipped one.
    for (Ticker* t : tickers) EXPECT_EQ(t->updates, 5);
}

TEST(BehaviourList, AResetForgetsEntriesOfLiveObjectsSafely) {
    GameObject* a = GameObject::Create("A");
    auto* t = a->AddComponent<Ticker>();
    FrameLoop::Step(1.0 / 60.0);
    ObjectRegistry::Reset();
    EXPECT_EQ(Kept(), Walked());
    FrameLoop::Step(1.0 / 60.0);
    EXPECT_EQ(t->updates, 2);  // objects that outlive a reset keep their calls
    // Switching off and on after the reset makes the list drop and take back a behaviour that was
    // created before the reset.
    t->set_enabled(false);
    t->set_enabled(true);
    EXPECT_EQ(Kept(), Walked());
    DestroyImmediate(a);
    EXPECT_EQ(Kept(), Walked());
}
