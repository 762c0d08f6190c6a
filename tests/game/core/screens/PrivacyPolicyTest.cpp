// The privacy-policy display built as a widget tree: one element for a text
// under the limit, two (the second active) from the limit on, each as tall
// as its text, stacked in the scroll content.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/SystemTextManager.h"
#include "game/core/screens/PrivacyPolicyPaths.h"
#include "game/core/screens/PrivacyPolicyView.h"

namespace {

namespace paths = screens::privacy_paths;
namespace ui = engine::ui;

// n characters in lines of 40 (39 letters and a line break), ASCII so characters are bytes.
std::string Policy(size_t n) {
    std::string s;
    // The letter comes from i % 26 and not from the column, so neighbouring lines begin
    // differently (i = 0 gives 'a', i = 40 gives 'o') and a text cut at the wrong line would not
    // compare equal.
    for (size_t i = 0; i < n; ++i) s += (i % 40 == 39) ? '\n' : static_cast<char>('a' + i % 26);
    return s;
}

class PrivacyPolicyTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Log::ClearRecent();
        // Has to match the "en" entry that Show fills, or the display would look up another
        // language's text.
        Config::languageType = Config::English;
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    void Show(const std::string& text) {
        // The text is stored before the view is built: the tests read both elements straight after
        // Show, without stepping a frame, so it must be in place by then.
        SystemTextManager::systemTextJson.help.privacyPolicy.en = SystemTextManager::SystemText{"Privacy", text};
        view =
            screens::BuildPrivacyPolicyView(canvas->transform(), "Policy", {ui::Anchor::Center, {0, 0}, {1200, 800}});
        // Kept as a member because a test later asks it for the scroll content and whether every
        // path was found.
        bind = std::make_unique<ui::Binder>(view);
        first = bind->Get<engine::Text>(paths::kText);
        second = bind->Get<engine::Text>(paths::kText2);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
    }
    engine::GameObject* canvas = nullptr;
    engine::GameObject* view = nullptr;
    std::unique_ptr<ui::Binder> bind;
    engine::Text* first = nullptr;
    engine::Text* second = nullptr;
};

TEST_F(PrivacyPolicyTest, ATextUnderTheLimitStaysWholeInTheFirstElement) {
    const std::string text = Policy(SystemTextManager::kPrivacyPolicySplit - 1);
    Show(text);
    EXPECT_EQ(first->text, text);
    EXPECT_TRUE(second->text.empty());
    EXPECT_FALSE(second->gameObject()->activeSelf());
    // No frame has run since Show, so this height was set while the view was being built and not
    // by a later layout pass.
    EXPECT_FLOAT_EQ(first->rectTransform()->sizeDelta.y, first->preferredHeight());
    EXPECT_GT(first->preferredHeight(), 300 * 30.0f);  // 350 lines of 30 px type
    EXPECT_NE(view->GetComponent<engine::ScrollRect>(), nullptr);
}

TEST_F(PrivacyPolicyTest, FromTheLimitOnTheSecondElementTakesTheRestFromTheLastLineBreak) {
    const std::string text = Policy(SystemTextManager::kPrivacyPolicySplit);
    Show(text);
    // The search runs backwards from the last character. If the limit is a multiple of 40, that
    // character is itself a break, and the second element gets a single line break as its whole
    // text.
    const size_t cut = text.rfind('\n', SystemTextManager::kPrivacyPolicySplit - 1);
    EXPECT_EQ(first->text, text.substr(0, cut));
    // The break stays at the head of the second part, so joining the two parts gives back the full
    // text with nothing lost or doubled.
    EXPECT_EQ(second->text, text.substr(cut));
    EXPECT_EQ(second->text.front(), '\n');
    EXPECT_TRUE(second->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(first->rectTransform()->sizeDelta.y, first->preferredHeight());
    EXPECT_FLOAT_EQ(second->rectTransform()->sizeDelta.y, second->preferredHeight());
    EXPECT_GT(second->preferredHeight(), 0);

    // Laid out: the second sits right below the first and the content holds both.
    engine::FrameLoop::Step(1.0 / 60.0);
    engine::UI::PrepareFrame();  // the layout pass before drawing
    // As used below, corner 0 is bottom left, 1 top left and 2 top right, with y growing upwards:
    // b[1].y is the top of the second text and a[0].y the bottom of the first.
    engine::Vector2 a[4], b[4], c[4];
    first->rectTransform()->GetWorldCorners(a);
    second->rectTransform()->GetWorldCorners(b);
    bind->Object(paths::kContent)->transform()->GetWorldCorners(c);
    EXPECT_NEAR(b[1].y, a[0].y, 0.5f);
    EXPECT_NEAR(c[1].y - c[0].y, first->preferredHeight() + second->preferredHeight() + 48, 1.0f);
    EXPECT_NEAR(a[2].x - a[1].x, 1200 - 48, 0.5f);
    EXPECT_TRUE(bind->complete());
}

TEST(PrivacyPolicyDisplay, WithoutTextElementsItLogsInsteadOfFailing) {
    engine::Log::SetQuiet(true);
    engine::Log::ClearRecent();
    engine::GameObject* go = engine::GameObject::Create("Bare");
    // The object is active, so the component wakes inside AddComponent and the message is already
    // logged without a frame being stepped.
    auto* display = go->AddComponent<SystemTextManager>();
    EXPECT_EQ(display->targetText.get(), nullptr);
    EXPECT_TRUE(engine::Log::Contains("privacy-policy display has no text element"));
}

}  // namespace
