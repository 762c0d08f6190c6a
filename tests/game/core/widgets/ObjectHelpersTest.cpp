// The one-step clean-up, image and scene components.
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/gfx/Texture.h"
#include "game/core/widgets/ObjectHelpers.h"
#include "testing/driver/TestDriver.h"

namespace {

using engine::GameObject;

// Checks helper components that do one thing at one moment of an object's life: on being
// destroyed, switched off, enabled or started. Each test sets up the state the helper should
// change, triggers that moment and reads the result, with frames stepped first where the effect is
// not immediate. The pictures made here differ in width, so a sprite can be told by its size.
engine::SpritePtr Picture(int w) {
    return engine::Sprite::Create(std::make_shared<engine::Texture>(w, 8, engine::Color::white()));
}

class ObjectHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scenes are registered with builders that add nothing, which is enough for them to be
        // loaded, made active and unloaded by name.
        for (const char* name : {"Screen", "Other"}) engine::SceneManager::Register(name, [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Screen");
    }
    static void Step(int n = 1) { velq::testing::TestDriver().Step(n); }
};

TEST_F(ObjectHelpersTest, DestroyingLetsTheImagesGoOfTheirSprites) {
    GameObject* single = GameObject::Create("Single");
    auto* singleImage = single->AddComponent<engine::Image>();
    singleImage->sprite = Picture(4);
    auto* own = single->AddComponent<OnDestroyImageDestroy>();
    // Only the component is destroyed. Its object and image live on, so the image can still be
    // read after the step that carries out the destruction.
    engine::Destroy(own);
    Step();
    EXPECT_EQ(singleImage->sprite, nullptr);

    GameObject* root = GameObject::Create("Root");
    auto* rootImage = root->AddComponent<engine::Image>();
    rootImage->sprite = Picture(4);
    auto* child = GameObject::Create("Child", root->transform())->AddComponent<engine::Image>();
    child->sprite = Picture(4);
    auto* all = root->AddComponent<OnDestroyImageDestroyFindChild>();
    engine::Destroy(all);
    Step();
    EXPECT_EQ(child->sprite, nullptr);
    EXPECT_NE(rootImage->sprite, nullptr);  // only the descendants
}

TEST_F(ObjectHelpersTest, SwitchingOffDestroysEveryDescendant) {
    GameObject* root = GameObject::Create("Root");
    // These references read as null once their object is destroyed, where a plain pointer would
    // dangle. `A1` is a grandchild, so the test covers more than direct children.
    engine::Ref<GameObject> a(GameObject::Create("A", root->transform()));
    engine::Ref<GameObject> a1(GameObject::Create("A1", a->transform()));
    root->AddComponent<OnDisableChildObjectDestroy>();
    root->SetActive(false);
    Step();
    EXPECT_EQ(a.get(), nullptr);
    EXPECT_EQ(a1.get(), nullptr);
}

TEST_F(ObjectHelpersTest, EnablingPutsTheSpriteBackAtItsNativeSize) {
    GameObject* go = GameObject::Create("Reset");
    go->SetActive(false);
    auto* image = go->AddComponent<engine::Image>();
    auto* reset = go->AddComponent<ImageResetOnEnable>();
    // The helper's sprite and the image's own differ in width, 24 against 4, so both the swap and
    // the new size are visible.
    reset->sprite = Picture(24);
    image->sprite = Picture(4);
    go->SetActive(true);
    EXPECT_EQ(image->sprite, reset->sprite);
    EXPECT_EQ(go->transform()->sizeDelta.x, 24);
}

TEST_F(ObjectHelpersTest, StartingMakesTheNamedSceneActiveAndUnloadsTheOther) {
    // Loading additively keeps "Screen" loaded and active, so there is a scene to take over from
    // and to unload.
    engine::SceneManager::LoadScene("Other", engine::LoadSceneMode::Additive);
    auto* change = GameObject::Create("Change")->AddComponent<ChangeActiveSceneStart>();
    change->sceneName = "Other";
    change->unloadSceneName = "Screen";
    Step(3);
    // The active scene's name is read next, so a null here must end the test.
    ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Other");
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Screen"), nullptr);
}

}  // namespace
