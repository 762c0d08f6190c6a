/*
 * Fills the engine's global state, calls World::Reset and then steps more frames to prove that
 * nothing old comes back. State is planted in statics such as SceneManager, Time and Settings, or
 * in callbacks that count their runs in local variables. A HeadlessDriver drives the frames, and
 * one built before the reset stays usable after it. LayerStatics stands for state kept outside the
 * engine, which World restores because it is registered at static initialisation.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/app/HeadlessDriver.h"
#include "engine/app/World.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlatformQueue.h"
#include "engine/platform/Settings.h"
#include "engine/ui/EventSystem.h"

using namespace engine;

namespace {

class Looper : public MonoBehaviour {
public:
    int* ticks = nullptr;
    // The pointer is read when Start runs, not when the component is added. That lets the test set
    // ticks right after AddComponent, before the first frame dereferences it.
    void Start() override { StartCoroutine(Loop(ticks)); }
    // Static with the pointer as a parameter, so the coroutine frame holds its own copy and never
    // reads the component. The loop has no exit, so only the engine can end it.
    static Routine Loop(int* ticks) {
        for (;;) {
            ++*ticks;
            co_await NextFrame{};
        }
    }
};

struct Record {
    int value = 1;
};

// Statics of a layer above the engine, as a game class keeps them.
struct LayerStatics {
    static inline int count = 3;
    static inline std::string name = "start";
    static inline std::map<std::string, int> marks;
    static inline std::shared_ptr<Record> record = std::make_shared<Record>();
};
// A namespace-scope constant makes the registration run during static initialisation, after the
// members above have their start values. A static missing from this list would be unknown to
// World.
[[maybe_unused]] const bool kLayerStatics = World::KeepStatics("LayerStatics", LayerStatics::count, LayerStatics::name,
                                                               LayerStatics::marks, LayerStatics::record);

TEST(WorldTest, ObjectsScenesRoutinesAndTheirHooksAreGone) {
    int ticks = 0, hookRuns = 0;
    SceneManager::Register("Level", [](Scene& s) { s.CreateRoot("Root"); });
    SceneManager::LoadScene("Level");
    GameObject* kept = GameObject::Create("Kept");
    DontDestroyOnLoad(kept);
    // A Ref tests false once its object is destroyed, so it can be checked after the reset, where
    // the raw pointer could not.
    Ref<GameObject> keptRef = kept;
    GameObject::Create("Looper")->AddComponent<Looper>()->ticks = &ticks;
    FrameLoop::AddHook(FramePhase::BeginFrame, [&] { ++hookRuns; });
    size_t loaded = 0;
    // Added after the first load, so the counter stays 0 unless a later load still reaches this
    // listener.
    SceneManager::sceneLoaded.AddListener([&](Scene*, LoadSceneMode) { ++loaded; });
    Resources::RegisterTemplate("Prefab/Thing", [](RectTransform*) { return GameObject::Create("Thing"); });
    HeadlessDriver driver;
    driver.Step(2);
    ASSERT_EQ(ticks, 2);

    World::Reset();
    EXPECT_FALSE(keptRef);
    EXPECT_EQ(SceneManager::sceneCount(), 0);
    EXPECT_FALSE(SceneManager::IsRegistered("Level"));
    EXPECT_EQ(Resources::LoadTemplate("Prefab/Thing"), nullptr);
    EXPECT_EQ(Time::frameCount, 0);
    // Three more frames would raise ticks and hookRuns to 5 if the routine or the hook had
    // survived.
    driver.Step(3);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(hookRuns, 2);
    SceneManager::Register("Level", [](Scene&) {});
    SceneManager::LoadScene("Level");
    EXPECT_EQ(loaded, 0u);
}

TEST(WorldTest, TheInputFeedOutlivesTheResetButNotWhatWasQueued) {
    InputDriver::PressKey(KeyCode::Space);
    HeadlessDriver driver;
    driver.Step();
    ASSERT_TRUE(Input::GetKey(KeyCode::Space));
    // No frame runs between this touch and the reset, so it is still queued then, while Space is
    // already held down.
    InputDriver::TouchDown({10, 10});
    World::Reset();
    driver.Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(Input::touchCount(), 0);
    InputDriver::TapKey(KeyCode::Return);
    driver.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));  // the feed still runs every frame
}

TEST(WorldTest, LogTimeSettingsAndApplicationStartOver) {
    Log::SetQuiet(true);
    Log::Error("before the reset");
    Time::timeScale = 0.5f;
    FramePacing::targetFrameRate = 9999;
    Settings::Set("store_page_url", "https://elsewhere.example.com");
    Application::Quit();
    World::Reset();
    EXPECT_FALSE(Log::Contains("before the reset"));
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(FramePacing::targetFrameRate, 60);
    // The key may be present again with another value. Only presence together with this exact
    // value fails.
    EXPECT_FALSE(Settings::Has("store_page_url") &&
                 Settings::GetString("store_page_url", "") == "https://elsewhere.example.com");
    EXPECT_FALSE(Application::quitRequested());
}

TEST(WorldTest, PostedPlatformWorkAndNamedMixersAreDropped) {
    bool ran = false;
    // Posted without a frame in between, so the work is still waiting when the reset comes.
    PlatformQueue::Post([&] { ran = true; });
    AudioMixer::Create("Mixer");
    World::Reset();
    HeadlessDriver().Step();
    EXPECT_FALSE(ran);
    EXPECT_EQ(AudioMixer::Find("Mixer"), nullptr);
}

TEST(WorldTest, KeptStaticsReturnToTheirStartValuesWithAFreshRecord) {
    LayerStatics::count = 9;
    LayerStatics::name = "changed";
    LayerStatics::marks["a"] = 1;
    // Holding the old record keeps its address in use, so the new one cannot match it by chance.
    // Restoring only the old pointer would bring back the 42 written below.
    std::shared_ptr<Record> before = LayerStatics::record;
    before->value = 42;
    World::Reset();
    EXPECT_EQ(LayerStatics::count, 3);
    EXPECT_EQ(LayerStatics::name, "start");
    EXPECT_TRUE(LayerStatics::marks.empty());
    ASSERT_NE(LayerStatics::record, nullptr);
    EXPECT_NE(LayerStatics::record, before);
    EXPECT_EQ(LayerStatics::record->value, 1);
}

TEST(WorldTest, ALayerResetRunsAfterTheObjectsAreGone) {
    static Ref<GameObject> seen;
    static bool objectGone = false;
    seen = GameObject::Create("Screen");
    // The flag becomes true only if the object is already destroyed when the callback runs, which
    // pins the order.
    World::AddReset("WorldTest", [] { objectGone = !seen; });
    World::Reset();
    EXPECT_TRUE(objectGone);
    World::AddReset("WorldTest", [] {});  // a second registration under the name replaces the first
    // The Ref is still empty here, so the first callback would set the flag to true again if it
    // still ran.
    objectGone = false;
    World::Reset();
    EXPECT_FALSE(objectGone);
}

}  // namespace
