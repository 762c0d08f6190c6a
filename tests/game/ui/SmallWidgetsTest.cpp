// The small display widgets: the size-fitting text, the face window's toggle,
// the stand-alone bust-up's stepping and file checks, the list row.
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/widgets/PlayerFaceConfig.h"
#include "game/ui/BustUpShow.h"
#include "game/ui/SizeFitText.h"
#include "game/ui/Thumbnail.h"
#include "tests/game/core/widgets/FrameworkTestSupport.h"

namespace {

// The face toggle is static and would carry over into other tests, so TearDown switches it on
// again.
class SmallWidgetsTest : public FrameworkTest {
protected:
    void TearDown() override {
        PlayerFaceConfig::faceON = true;
        FrameworkTest::TearDown();
    }
    // Templates "chara/b0" .. "chara/b3" named after themselves.
    static void RegisterBodies() {
        for (int i = 0; i < 4; ++i) {
            std::string stem = "b" + std::to_string(i);
            // The factory runs long after the loop has moved on, so it captures its own copy of
            // the name.
            engine::Resources::RegisterTemplate("chara/" + stem, [stem](engine::RectTransform* parent) {
                return engine::GameObject::Create(stem, parent);
            });
        }
    }
    // Builds the widget on an inactive object, so the file list and both parents are in place
    // before activation lets it start. Callers choose selectCharaNumber beforehand.
    CommonCharacterBustUpShow* Show(std::vector<std::string> files) {
        RegisterBodies();
        engine::GameObject* go = Make("BustUp");
        go->SetActive(false);
        auto* show = go->AddComponent<CommonCharacterBustUpShow>();
        for (auto& f : files) show->fileList.push_back({f, "", 0});
        show->CharaCreateParent = Make("Bodies", go);
        show->FaceCreateParent = Make("Faces", go);
        go->SetActive(true);
        return show;
    }
    // The body's name tells which template was used; an empty string means no body is shown.
    static std::string Shown(const CommonCharacterBustUpShow* s) { return s->obj ? s->obj->name : ""; }
};

TEST_F(SmallWidgetsTest, TheTextRectangleTakesTheTextsHeightAndKeepsItsWidth) {
    engine::GameObject* go = Make("Caption");
    // Kept inactive until the width, font size and text are set, so that the fitting starts from
    // complete values.
    go->SetActive(false);
    go->transform()->sizeDelta = {200, 10};
    auto* text = go->AddComponent<engine::Text>();
    text->fontSize = 30;
    text->text = "one two three four five six seven eight nine ten";
    go->AddComponent<TextAdjustSizeScript>();
    go->SetActive(true);
    Step();
    const float tall = go->transform()->sizeDelta.y;
    // Ten words at size 30 do not fit into a width of 200, so a height above 60 means more than
    // two lines' worth of font size.
    EXPECT_GT(tall, 60.0f);  // wrapped to several lines of 30
    EXPECT_FLOAT_EQ(go->transform()->sizeDelta.x, 200);
    text->text = "one";
    Step();
    // The height must also shrink when the text gets shorter, not only grow.
    EXPECT_LT(go->transform()->sizeDelta.y, tall);
}

TEST_F(SmallWidgetsTest, TheFaceWindowFollowsTheToggleOnlyOnceAFadeHasSettled) {
    engine::GameObject* go = Make("Face");
    go->SetActive(false);
    auto* group = go->AddComponent<engine::CanvasGroup>();
    go->AddComponent<PlayerFaceConfig>();
    go->SetActive(true);
    // An alpha between 0 and 1 belongs to a running fade, so the toggle must leave it alone even
    // though it is already off. At 1 the off toggle takes effect, and from 0 the on toggle brings
    // it back.
    group->alpha = 0.5f;  // fading in elsewhere
    PlayerFaceConfig::faceON = false;
    Step();
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    group->alpha = 1.0f;
    Step();
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    PlayerFaceConfig::faceON = true;
    Step();
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

TEST_F(SmallWidgetsTest, TheBustUpStartsWithTheSelectedCharacterAndStepsWithWrapAround) {
    // The selected number is used as an index into the file list, so 3 picks the fourth entry, b3.
    VELQMainSystem::selectCharaNumber = 3;
    auto* show = Show({"b0", "b1", "b2", "b3"});
    Step();
    EXPECT_EQ(Shown(show), "b3");
    // Stepping wraps at both ends: 3 + 1 gives 0, and 0 - 1 gives 3.
    show->ChangeBustUpAddNum(1);
    EXPECT_EQ(show->fileNo, 0);
    EXPECT_EQ(Shown(show), "b0");
    show->ChangeBustUpAddNum(-1);
    EXPECT_EQ(show->fileNo, 3);
    // A direct choice is clamped instead of wrapped: 10 becomes the last index 3 and -2 becomes 0.
    show->ChangeBustUp(10);
    EXPECT_EQ(show->fileNo, 3);
    show->ChangeBustUp(-2);
    EXPECT_EQ(show->fileNo, 0);
    // Replaced bodies are still children until a frame has passed, so the count is only right
    // after this step.
    Step();  // the replaced bodies are gone
    EXPECT_EQ(show->CharaCreateParent->transform()->childCount(), 1);
    VELQMainSystem::selectCharaNumber = 1;
}

TEST_F(SmallWidgetsTest, OnlyTemplateExtensionsOrNoneShowABody) {
    VELQMainSystem::selectCharaNumber = 9;  // beyond the list: nothing
    auto* show = Show({"b0.PREFAB", "b1.prefab", "b2", "b3.png"});
    Step();
    EXPECT_EQ(Shown(show), "");
    // The extension is compared without regard to case and cut off before the lookup. A template
    // for b3 is registered, so its empty result comes from the ".png" alone.
    const char* expected[] = {"b0", "b1", "b2", ""};
    for (int i = 0; i < 4; ++i) {
        show->ChangeBustUp(i);
        EXPECT_EQ(Shown(show), expected[i]) << i;
    }
    VELQMainSystem::selectCharaNumber = 1;
}

TEST_F(SmallWidgetsTest, TheRowKeepsItsPictureWhenTheSpriteIsMissing) {
    engine::GameObject* go = Make("Row");
    auto* row = go->AddComponent<ThumnailScript>();
    row->thumnail = Make("Pic", go)->AddComponent<engine::Image>();
    row->thumnail->sprite = Picture(10);
    // Remembers the sprite so the check below can prove that a failed lookup neither clears nor
    // replaces it.
    engine::SpritePtr before = row->thumnail->sprite;
    engine::GameObject* icon = Make("Clear", go);
    icon->SetActive(false);
    row->clearIcon = icon->AddComponent<engine::Image>();
    row->text = Make("Caption", go)->AddComponent<engine::Text>();
    row->SetThumnailImage("no_such_banner");
    EXPECT_EQ(row->thumnail->sprite, before);
    row->SetClearIcon();
    EXPECT_TRUE(icon->activeSelf());
    row->SetText("Event 1");
    EXPECT_EQ(row->text->text, "Event 1");
}

}  // namespace
