/*
 * Checks loading and unloading of scenes by name: held activation, event order, additive scenes
 * and unknown names. Builders are registered under a name first, and a load runs the matching one
 * to create its root objects. Asynchronous calls return an operation that moves on only as frames
 * are stepped, so tests look at it before and after a step and search for root objects to see
 * which scenes are present.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "testing/driver/TestDriver.h"

using namespace engine;

namespace {

class Loader : public MonoBehaviour {
public:
    std::vector<std::pair<float, int>> progress;
    bool done = false;
    int doneFrame = -1;
    Routine Load(std::string name) {
        // Additive, because a single load would remove the scene that holds this component and end
        // the routine with it.
        AsyncOp op = SceneManager::LoadSceneAsync(name, LoadSceneMode::Additive);
        // Set before any frame has run, so the load can't activate ahead of the hold.
        op->allowSceneActivation = false;
        while (op->progress < 0.9f) co_await NextFrame{};
        progress.push_back({op->progress, Time::frameCount});
        // Three more frames show that progress stays at 0.9 for as long as activation is held.
        for (int i = 0; i < 3; ++i) co_await NextFrame{};
        progress.push_back({op->progress, Time::frameCount});
        op->allowSceneActivation = true;
        // Resumes once the operation is done, by which time the new scene's objects exist.
        co_await op;
        done = true;
        doneFrame = Time::frameCount;
    }
};

}  // namespace

TEST(Scenes, ActivationHeldAtNinetyPercent) {
    SceneManager::Register("Base", [](Scene& s) { s.CreateRoot("BaseRoot"); });
    SceneManager::Register("Next", [](Scene& s) { s.CreateRoot("NextRoot"); });
    SceneManager::LoadScene("Base");
    auto* l = GameObject::Find("BaseRoot")->AddComponent<Loader>();
    l->StartCoroutine(l->Load("Next"));
    velq::testing::TestDriver().Step(8);
    ASSERT_EQ(l->progress.size(), 2u);
    EXPECT_FLOAT_EQ(l->progress[0].first, 0.9f);
    EXPECT_FLOAT_EQ(l->progress[1].first, 0.9f);
    // The new root must exist exactly when the loader has finished, neither earlier nor later.
    EXPECT_EQ(GameObject::Find("NextRoot") != nullptr, l->done);
    EXPECT_TRUE(l->done);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Base");  // additive keeps the active scene
    EXPECT_EQ(SceneManager::sceneCount(), 2);
}

TEST(Scenes, SingleLoadReplacesAndFiresEvents) {
    std::vector<std::string> events;
    // The listeners are added before the first load, so the events of scene A are recorded too.
    SceneManager::sceneLoaded.AddListener([&](Scene* s, LoadSceneMode) { events.push_back("loaded " + s->name()); });
    SceneManager::activeSceneChanged.AddListener([&](Scene*, Scene* s) { events.push_back("active " + s->name()); });
    SceneManager::sceneUnloaded.AddListener([&](Scene* s) { events.push_back("unloaded " + s->name()); });
    SceneManager::Register("A", [](Scene& s) { s.CreateRoot("a"); });
    SceneManager::Register("B", [](Scene& s) { s.CreateRoot("b"); });
    SceneManager::LoadScene("A");
    AsyncOp op = SceneManager::LoadSceneAsync("B");
    EXPECT_FALSE(op->isDone);
    velq::testing::TestDriver().Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
    EXPECT_NE(GameObject::Find("b"), nullptr);
    // The first load has nothing to unload. In the second, the old scene is unloaded before the
    // new one becomes active, and "loaded" comes last.
    EXPECT_EQ(events, (std::vector<std::string>{"active A", "loaded A", "unloaded A", "active B", "loaded B"}));
}

TEST(Scenes, AdditiveLoadThenUnload) {
    SceneManager::Register("Main", [](Scene& s) { s.CreateRoot("m"); });
    SceneManager::Register("Overlay", [](Scene& s) { s.CreateRoot("o"); });
    SceneManager::LoadScene("Main");
    SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
    Ref<GameObject> o(GameObject::Find("o"));
    ASSERT_TRUE(o);
    // Unloading also completes on a frame step, taking the overlay's objects with it and leaving
    // Main as the one scene.
    AsyncOp op = SceneManager::UnloadSceneAsync("Overlay");
    ASSERT_TRUE(op);
    velq::testing::TestDriver().Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(o);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST(Scenes, UnknownSceneLogsAndReturnsNull) {
    Log::SetQuiet(true);
    // An unknown name gives a null operation, so a caller must check it before reading its fields;
    // the log names the scene.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nope"), nullptr);
    EXPECT_TRUE(Log::Contains("Nope"));
}
