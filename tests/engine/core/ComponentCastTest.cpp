// Component look-ups by type answer as dynamic_cast does, though the table
// they keep is filled by the first object of each type: the same cast of
// another object, interfaces under virtual inheritance, and misses.
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

using namespace engine;

namespace {

struct Handler {
    virtual ~Handler() = default;
    int handled = 0;
};
struct Clicks : public virtual Handler {
    virtual void Click() { ++handled; }
};
struct Drags : public virtual Handler {
    virtual void Drag() { handled += 10; }
};
class Padding {
public:
    virtual ~Padding() = default;
    char pad[24] = {};
};
// The interfaces sit at offsets of their own inside each object.
class Button : public Padding, public MonoBehaviour, public Clicks, public Drags {};
class Toggle : public MonoBehaviour, public Clicks {};
class Label : public Component {};

// More types than the look-up keeps recent answers for, half of them
// clickable, at offsets that differ with their padding.
template <int N>
class Numbered : public Padding, public MonoBehaviour, public std::conditional_t<N % 2 == 1, Clicks, Drags> {
    char extra[N % 5 * 8 + 1] = {};
};

template <class T>
void ExpectLikeDynamicCast(const GameObject* go) {
    for (auto& c : go->Components()) EXPECT_EQ(ComponentAs<T>(c.get()), dynamic_cast<T*>(c.get()));
}

}  // namespace

TEST(ComponentCast, AnswersAsDynamicCastForEveryObjectAfterTheFirstOfItsType) {
    SceneManager::Reset();
    std::vector<GameObject*> objects;
    for (int i = 0; i < 3; ++i) {
        GameObject* go = GameObject::Create("o" + std::to_string(i));
        go->AddComponent<Label>();
        go->AddComponent<Button>();
        go->AddComponent<Toggle>();
        objects.push_back(go);
    }
    // Twice over: the second pass is answered from the table.
    for (int pass = 0; pass < 2; ++pass) {
        for (const GameObject* go : objects) {
            ExpectLikeDynamicCast<Clicks>(go);
            ExpectLikeDynamicCast<Drags>(go);
            ExpectLikeDynamicCast<Handler>(go);
            ExpectLikeDynamicCast<Button>(go);
            ExpectLikeDynamicCast<MonoBehaviour>(go);
            ExpectLikeDynamicCast<Label>(go);
        }
    }
    // Through the cast pointer the object is the one asked about.
    GameObject* last = objects.back();
    last->GetComponent<Drags>()->Drag();
    last->GetComponent<Clicks>()->Click();
    EXPECT_EQ(last->GetComponent<Button>()->handled, 11);
    EXPECT_EQ(last->GetComponents<Clicks>().size(), 2u);
    EXPECT_EQ(last->GetComponents<Drags>().size(), 1u);
    EXPECT_EQ(objects.front()->GetComponent<Button>()->handled, 0);
    SceneManager::Reset();
}

TEST(ComponentCast, ManyTypesSharingRecentAnswersStillAnswerEachAsDynamicCast) {
    SceneManager::Reset();
    GameObject* go = GameObject::Create("many");
    [go]<int... N>(std::integer_sequence<int, N...>) { (go->AddComponent<Numbered<N>>(), ...); }
    (std::make_integer_sequence<int, 160>{});
    // Interleaved kinds of question, three passes: each must evict the others' answers correctly.
    for (int pass = 0; pass < 3; ++pass) {
        ExpectLikeDynamicCast<Clicks>(go);
        ExpectLikeDynamicCast<Drags>(go);
        ExpectLikeDynamicCast<Handler>(go);
    }
    EXPECT_EQ(go->GetComponents<Clicks>().size(), 80u);
    SceneManager::Reset();
}

namespace {

template <int N>
struct Mark {
    virtual ~Mark() = default;
};
template <int N>
class Marked : public MonoBehaviour, public Mark<N> {};

// Casts itself while its base part is built, when its type is not final yet.
class EarlyAsker : public MonoBehaviour {
public:
    EarlyAsker() { sawItselfClickable = ComponentAs<Clicks>(static_cast<Component*>(this)) != nullptr; }
    bool sawItselfClickable = true;
};
class LateClicker : public EarlyAsker, public Clicks {};

template <int Base, int... N>
void ExpectMarks(GameObject* go, std::integer_sequence<int, N...>) {
    (ExpectLikeDynamicCast<Mark<Base + N>>(go), ...);
}

}  // namespace

TEST(ComponentCast, MoreTargetTypesThanKeptSlotsStillAnswerAsDynamicCast) {
    SceneManager::Reset();
    GameObject* go = GameObject::Create("marks");
    go->AddComponent<Marked<3>>();
    go->AddComponent<Marked<150>>();
    go->AddComponent<Label>();
    // In two halves: one fold of 300 passes clang's nesting limit.
    for (int pass = 0; pass < 2; ++pass) {
        ExpectMarks<0>(go, std::make_integer_sequence<int, 150>{});
        ExpectMarks<150>(go, std::make_integer_sequence<int, 150>{});
    }
    EXPECT_NE(go->GetComponent<Mark<150>>(), nullptr);
    EXPECT_EQ(go->GetComponent<Mark<151>>(), nullptr);
    SceneManager::Reset();
}

TEST(ComponentCast, ACastDuringConstructionDoesNotFixTheObjectsType) {
    SceneManager::Reset();
    GameObject* go = GameObject::Create("early");
    auto* c = go->AddComponent<LateClicker>();
    EXPECT_FALSE(c->sawItselfClickable);
    EXPECT_EQ(go->GetComponent<Clicks>(), static_cast<Clicks*>(c));
    ExpectLikeDynamicCast<Clicks>(go);
    ExpectLikeDynamicCast<LateClicker>(go);
    SceneManager::Reset();
}
