/*
 * Lets a typed line number restart the story at that line. The button's listener passes the input
 * text to StartJumpToLine, which parses it and either shows a refusal or starts the coroutine. The
 * coroutine silences the music, leaves the target in the static fields of ADVManagerStatics and
 * loads the scene "Main". Statics are used because they outlive this component when the scene is
 * replaced.
 */
#include "game/story/LineJump.h"

#include <cctype>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "game/core/ADVManagerStatics.h"
#include "game/story/LineJumpPaths.h"
#include "game/story/StoryPorts.h"
#include "game/story/SystemMenuLabels.h"

namespace story {

namespace {
namespace ui = engine::ui;
namespace own = linejump_paths;
using engine::Color;
}  // namespace

// Narrows [b, e) to the text without outer white space, then demands that the number fill that
// range exactly. " +42 " gives 42, while "12a", "4.5" and "0" give nothing.
std::optional<int> ParseLineNumber(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    if (b < e && text[b] == '+') ++b;  // from_chars takes "-" but not "+"
    // Catches empty or blank text as well as a lone "+".
    if (b == e) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data() + b, text.data() + e, value);
    // ec reports text without digits and values too large for an int; the end test refuses
    // trailing characters. "-3" parses well and is refused only by value < 1, as is "+-3", whose
    // plus was skipped above.
    if (ec != std::errc() || end != text.data() + e || value < 1) return std::nullopt;
    return value;
}

bool LineJumpEnabled() {
#ifdef VELQ_STORY_LINE_JUMP
    // With the build option defined the setting is not even read, so it cannot turn the jump off.
    return true;
#else
    return engine::Settings::GetBool(own::kSetting, false);
#endif
}

bool JumpToLine::StartJumpToLine(const std::string& text) {
    auto line = ParseLineNumber(text);
    if (!line) {
        engine::Log::Error("line jump: \"" + text + "\" is not a line number (a whole number of 1 or more)");
        // The message widget is optional; without it the refusal still reaches the log and the
        // error sound.
        if (message) message->text = StoryLabel("LineJumpBadNumber");
        SoundService::Get().PlaySysSEStart("sysse_error");
        return false;
    }
    if (message) message->text.clear();
    StartCoroutine(JumpToLineCoroutine(*line));
    return true;
}

engine::Routine JumpToLine::JumpToLineCoroutine(int line) {
    // Kept in a member so that the sound service is still owned while the coroutine waits for the
    // music to stop.
    audiomanager = SoundService::Shared();
    engine::Routine stop = audiomanager->StopBGM(0);
    co_await std::move(stop);
    // All three fields must be set before the load below, since nothing here runs on their behalf
    // afterwards.
    ADVManagerStatics::skipToPoint = true;
    ADVManagerStatics::skipToPointLine = line;
    ADVManagerStatics::skipToPointLineFlag = true;
    StoryExit::Load("Main");
}

// The child names "Input", "Go" and "Message" are the ones Bind looks up, so rename them in both
// places and in LineJumpPaths.h.
ui::Node JumpToLine::Tree() {
    return {.name = own::kRoot,
            .place = {ui::Anchor::TopLeft, {20, -20}, {700, 150}},
            .image = ui::ImageSpec{.color = Color(0.1f, 0.1f, 0.12f, 0.8f)},
            .children = {
                {.name = "Input",
                 .place = {ui::Anchor::TopLeft, {10, -10}, {400, 70}},
                 .image = ui::ImageSpec{.color = Color::white()},
                 .parts = {ui::InputFieldPart{}},
                 .children = {{.name = "Text",
                               .place = {ui::Anchor::Fill, {0, 0}, {-20, 0}},
                               .text = ui::TextSpec{.size = 32, .color = Color(0, 0, 0, 1)}},
                              {.name = "Placeholder",
                               .place = {ui::Anchor::Fill, {0, 0}, {-20, 0}},
                               .text = ui::TextSpec{.text = "line", .size = 32, .color = Color(0.5f, 0.5f, 0.5f, 1)}}}},
                {.name = "Go",
                 .place = {ui::Anchor::TopLeft, {430, -10}, {250, 70}},
                 .image = ui::ImageSpec{.color = Color(0.16f, 0.3f, 0.5f, 1)},
                 .parts = {ui::ButtonPart{}},
                 .children = {{.name = "Text",
                               .place = {ui::Anchor::Fill},
                               .text = ui::TextSpec{.text = StoryLabel("LineJumpGo"),
                                                    .align = engine::TextAnchor::MiddleCenter}}}},
                {.name = "Message",
                 .place = {ui::Anchor::TopLeft, {10, -90}, {680, 50}},
                 .text = ui::TextSpec{.size = 24, .color = Color(1, 0.8f, 0.8f, 1)}},
            }};
}

void JumpToLine::Bind(engine::GameObject* root) {
    const ui::Binder widgets(root);
    auto* jump = root->AddComponent<JumpToLine>();
    jump->message = widgets.Get<engine::Text>("Message");
    engine::Ref<engine::InputField> input = widgets.Get<engine::InputField>("Input");
    // The listener holds Refs rather than raw pointers, and a click after either object is gone
    // does nothing.
    engine::Ref<JumpToLine> self = jump;
    if (auto* go = widgets.Get<engine::Button>("Go"))
        go->onClick.AddListener([self, input] {
            if (JumpToLine* j = self.get(); j && input) j->StartJumpToLine(input->text());
        });
}

}  // namespace story
