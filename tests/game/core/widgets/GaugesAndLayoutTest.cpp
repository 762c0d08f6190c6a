// The sliding-mask gauge, the gem and heart counters and the layout helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/HeadlessDriver.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/EventSystem.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/widgets/Gauges.h"
#include "game/core/widgets/LayoutHelpers.h"
#include "testing/driver/TestDriver.h"

namespace {

using engine::GameObject;

class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneManager::Register("Screen", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Screen");
    }
    static engine::HeadlessDriver& Driver() { return velq::testing::TestDriver(); }

    // A 200 x 40 mask over one content object.
    GaugeMaskScript* Gauge(GaugeMaskScript::Type type, bool stamina = false) {
        GameObject* mask = GameObject::Create("Mask");
        mask->transform()->sizeDelta = {200, 40};
        content = GameObject::Create("Fill", mask->transform());
        auto* gauge = mask->AddComponent<GaugeMaskScript>();
        gauge->targets.push_back(content);
        gauge->type = type;
        gauge->isStoryOrMiniGame = stamina;
        return gauge;
    }
    GameObject* content = nullptr;
};

struct GaugeCase {
    GaugeMaskScript::Type type;
    bool stamina;
    float value;
    engine::Vector2 mask;
};

// The mask is moved by the empty part of the gauge, and the direction gives the sign: 0.25 from
// left to right is -(1 - 0.25) * 200 = -150, 0.5 from bottom to top is (1 - 0.5) * 40 = 20. The
// contents move by the opposite amount, so they stay in place while the mask slides over them. In
// the stamina form 0.4 acts as 0.48, since -(1 - 0.48) * 200 = -104, and 0.2 acts as 0.3, while 0
// and 1 stay empty and full.
TEST_F(WidgetsTest, TheGaugeSlidesItsMaskOneWayAndItsContentsTheOther) {
    const std::vector<GaugeCase> cases = {
        {GaugeMaskScript::LeftToRight, false, 0.25f, {-150, 0}}, {GaugeMaskScript::RightToLeft, false, 0.25f, {150, 0}},
        {GaugeMaskScript::BottomToTop, false, 0.5f, {0, 20}},    {GaugeMaskScript::TopToBottom, false, 0.5f, {0, -20}},
        {GaugeMaskScript::LeftToRight, true, 0.4f, {-104, 0}},   {GaugeMaskScript::LeftToRight, true, 1.0f, {0, 0}},
        {GaugeMaskScript::LeftToRight, true, 0.0f, {-200, 0}},   {GaugeMaskScript::LeftToRight, true, 0.2f, {-140, 0}},
    };
    for (const auto& c : cases) {
        GaugeMaskScript* gauge = Gauge(c.type, c.stamina);
        gauge->value = c.value;
        Driver().Step();
        const auto mask = gauge->transform()->anchoredPosition;
        EXPECT_NEAR(mask.x, c.mask.x, 0.01) << c.value;
        EXPECT_NEAR(mask.y, c.mask.y, 0.01) << c.value;
        EXPECT_NEAR(content->transform()->anchoredPosition.x, -c.mask.x, 0.01);
        EXPECT_NEAR(content->transform()->anchoredPosition.y, -c.mask.y, 0.01);
        engine::Destroy(gauge->gameObject());
        Driver().Step();
    }
}

// The mask is placed only when value changes. Left at its initial value the gauge keeps {7, 3}.
// Set to 0.5 it goes to -(1 - 0.5) * 200 = -100, a position set outright and not added to the 7.
TEST_F(WidgetsTest, AGaugeAtItsEditorValueKeepsItsPlacementUntilTheValueChanges) {
    GaugeMaskScript* gauge = Gauge(GaugeMaskScript::LeftToRight);
    gauge->transform()->anchoredPosition = {7, 3};
    Driver().Step(2);
    EXPECT_EQ(gauge->transform()->anchoredPosition.x, 7);
    gauge->value = 0.5f;
    Driver().Step();
    EXPECT_EQ(gauge->transform()->anchoredPosition.x, -100);
}

// The counters read the shared status while the object in eventSystemObj is active. Coins feed the
// gem text and points the heart text. The change to 20 coins, made while input is off, shows up in
// the first frame after input is back.
TEST_F(WidgetsTest, TheCountersFollowTheStatusOnlyWhileInputIsAllowed) {
    GameObject* input = GameObject::Create("EventSystem");
    input->AddComponent<engine::EventSystem>();
    VELQMainSystem::eventSystemObj = input;
    auto status = std::make_shared<VELQMainSystem::UserStatus>();
    status->coin = 12;
    status->point = 30;
    VELQMainSystem::userStatus = status;
    GameObject* gem = GameObject::Create("Gems");
    auto* gemText = gem->AddComponent<engine::Text>();
    auto* gems = gem->AddComponent<VELQGemTextUpdate>();
    gems->beforeText = "x";
    GameObject* heart = GameObject::Create("Hearts");
    auto* heartText = heart->AddComponent<engine::Text>();
    heart->AddComponent<VELQHeartTextUpdate>()->afterText = " pt";
    Driver().Step();
    EXPECT_EQ(gemText->text, "x12");
    EXPECT_EQ(heartText->text, "30 pt");
    input->SetActive(false);
    status->coin = 20;
    Driver().Step();
    EXPECT_EQ(gemText->text, "x12");
    input->SetActive(true);
    Driver().Step();
    EXPECT_EQ(gemText->text, "x20");
    // The system-text form shows 0 without a status.
    ASSERT_TRUE(SystemTextManager::InitSystemText());
    gems->useSystemText = true;
    VELQMainSystem::userStatus = nullptr;
    gems->SetText();
    // The expected text is built from the same system text entry, so the test holds whatever its
    // wording is.
    const std::string form =
        SystemTextManager::GetSystemTextAutoLanguageSelect(SystemTextManager::systemTextJson.etc.possessionDiamond);
    EXPECT_EQ(gemText->text, SystemTextManager::TextReplace(form, "[num]", {"0"}));
}

// The ratio of the sides decides: 1.4 and 1.0 give UI43, 1.5 gives UI32 and about 1.78 gives
// UI169. An upright 1000 x 1500 is treated like 1500 x 1000.
TEST(LayoutHelpers, TheLayoutFollowsTheAspectRatio) {
    using L = ChangeUICheckDisplay::Layout;
    EXPECT_EQ(ChangeUICheckDisplay::Choose(2560, 1600), L::UI169);  // 1.6f lies above 1.6
    EXPECT_EQ(ChangeUICheckDisplay::Choose(1400, 1000), L::UI43);
    EXPECT_EQ(ChangeUICheckDisplay::Choose(1000, 1000), L::UI43);
    EXPECT_EQ(ChangeUICheckDisplay::Choose(1500, 1000), L::UI32);
    EXPECT_EQ(ChangeUICheckDisplay::Choose(1000, 1500), L::UI32);
    EXPECT_EQ(ChangeUICheckDisplay::Choose(1920, 1080), L::UI169);
}

// Full-width digits lie 0xFEE0 above the plain ones, so "1", U+0031, becomes U+FF11, which takes
// three bytes in UTF-8.
TEST(LayoutHelpers, FullWidthDigitsAndAnEmptyText) {
    EXPECT_EQ(StringWidthConverter::ConvertToFullWidth("12"), "\xEF\xBC\x91\xEF\xBC\x92");  // U+FF11 U+FF12
    EXPECT_EQ(StringWidthConverter::ConvertToFullWidth(""), "");
}

TEST(LayoutHelpers, TheParallelogramMovesOneEdge) {
    engine::SceneManager::Register("Screen", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Screen");
    auto* skew = GameObject::Create("Skew")->AddComponent<ChangeUIToParallelogram>();
    skew->angle = 45;
    // Two triangles make the quad: vertices 1, 2 and 3 lie on the top edge, 0, 4 and 5 on the
    // bottom one. The shift is the height times the tangent of the angle, here 100 * 1 = 100. With
    // isLeft the bottom edge moves instead of the top. ModifyVertices works in place, so each call
    // gets its own copy.
    const std::vector<engine::Vector2> quad = {{0, 0}, {0, 100}, {50, 100}, {50, 100}, {50, 0}, {0, 0}};
    auto top = quad;
    skew->ModifyVertices(top);
    for (size_t i : {1u, 2u, 3u}) EXPECT_NEAR(top[i].x, quad[i].x + 100, 0.01);
    for (size_t i : {0u, 4u, 5u}) EXPECT_EQ(top[i].x, quad[i].x);
    skew->isLeft = true;
    auto bottom = quad;
    skew->ModifyVertices(bottom);
    for (size_t i : {0u, 4u, 5u}) EXPECT_NEAR(bottom[i].x, quad[i].x + 100, 0.01);
    for (size_t i : {1u, 2u, 3u}) EXPECT_EQ(bottom[i].x, quad[i].x);
}

// The whole subtree of a child comes before its next sibling, hence A1 before B. The root itself
// isn't listed, so a childless object gives an empty list.
TEST_F(WidgetsTest, GetAllIsDepthFirstInChildOrder) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root->transform());
    GameObject* a1 = GameObject::Create("A1", a->transform());
    GameObject* b = GameObject::Create("B", root->transform());
    EXPECT_EQ(GetAllChildren::GetAll(root), (std::vector<GameObject*>{a, a1, b}));
    EXPECT_TRUE(GetAllChildren::GetAll(b).empty());
}

TEST_F(WidgetsTest, WorldPositionFormsMoveThePivotOnTheCanvasThroughScaledAndTurnedParents) {
    GameObject* root = GameObject::Create("Root");
    root->transform()->anchoredPosition = {100, 50};
    root->transform()->localScale = {2, 2, 1};
    root->transform()->localRotationZ = 90;
    GameObject* child = GameObject::Create("Child", root->transform());
    engine::RectTransform* t = child->transform();
    t->anchoredPosition = {10, 0};
    // The target is given in canvas space and has to be taken back through the parent's scale and
    // rotation to get anchoredPosition; LocalToWorld checks the result. The parent doesn't affect
    // z, so 5 is stored as it is.
    TransformExtension::SetPosition(t, 300, 400, 5);
    const engine::Vector2 world = t->LocalToWorld({0, 0});
    EXPECT_NEAR(world.x, 300, 0.01);
    EXPECT_NEAR(world.y, 400, 0.01);
    EXPECT_EQ(t->localPosition.z, 5);
    const engine::Vector2 local = t->anchoredPosition;
    // The canvas step of (20, -10) measures 10 and 5 in the doubled space of the parent, and the
    // quarter turn swaps the axes. The sum of both amounts is 15 whatever their signs.
    TransformExtension::AddPosition(t, 20, -10, 1);
    const engine::Vector2 moved = t->LocalToWorld({0, 0});
    EXPECT_NEAR(moved.x, 320, 0.01);
    EXPECT_NEAR(moved.y, 390, 0.01);
    EXPECT_EQ(t->localPosition.z, 6);
    // In the parent's space the step is halved and turned.
    EXPECT_NEAR(std::abs(t->anchoredPosition.x - local.x) + std::abs(t->anchoredPosition.y - local.y), 15, 0.01);
}

TEST_F(WidgetsTest, TimedShowingStopsAtTheLastObjectAndWaitsAFrameWhenAsked) {
    GameObject* host = GameObject::Create("Host");
    host->SetActive(false);
    auto* shows = host->AddComponent<ObjectActive>();
    for (const char* name : {"O1", "O2", "O3"}) shows->obj.push_back(GameObject::Create(name));
    // delayframe[i] belongs to obj[i]. After four frames the objects with delays 0 and 2 are
    // shown. Showing the last object ends the whole run, so GetCanUpDate turns false and the
    // middle one, with its delay of 5, is still hidden after nine frames.
    shows->delayframe = {0, 5, 2};  // the last object has the shorter delay
    shows->zeroFrameNoUpdate = true;
    host->SetActive(true);
    Driver().Step();
    EXPECT_FALSE(shows->obj[0]->activeSelf());  // nothing on the first frame
    Driver().Step(3);
    EXPECT_TRUE(shows->obj[0]->activeSelf());
    EXPECT_TRUE(shows->obj[2]->activeSelf());
    EXPECT_FALSE(shows->GetCanUpDate());
    Driver().Step(5);
    EXPECT_FALSE(shows->obj[1]->activeSelf());
}

TEST_F(WidgetsTest, TheFlipBookShowsEachSpriteForItsFrames) {
    GameObject* go = GameObject::Create("Flip");
    auto* image = go->AddComponent<engine::Image>();
    auto* flip = go->AddComponent<AutoSpriteChengeAnimation>();
    for (int i = 0; i < 2; ++i)
        flip->anim.push_back(
            engine::Sprite::Create(std::make_shared<engine::Texture>(4 + i, 4, engine::Color::white())));
    // Three frames of the first sprite and five of the second make a cycle of eight, so the frame
    // at index 8 is back on the first.
    flip->animTimeFrame = {3, 5};
    flip->image = image;
    std::vector<int> shown;
    for (int f = 0; f < 10; ++f) {
        Driver().Step();
        shown.push_back(image->sprite == flip->anim[0] ? 0 : 1);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 1, 0, 0}));
}

}  // namespace
