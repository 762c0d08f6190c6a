// Hostile notice bodies read and shown the way the notice detail does: the
// body through the markup reader into a text of the panel's width, then
// frames of the software renderer. Prints the longest frame per body.
//
//   text_flood        every body
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/SoftwareRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/economy/NoticeMarkup.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    out.reserve(piece.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// The longest of the first frames that read, lay out and draw the body.
double LongestFrameMs(const std::string& body) {
    engine::SceneManager::Reset();
    engine::SoftwareRenderer renderer;
    engine::UI::SetRenderer(&renderer);
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* go = engine::GameObject::Create("Body", canvas->transform());
    go->transform()->sizeDelta = {1200, 800};
    auto* text = go->AddComponent<engine::Text>();
    text->fontSize = 28;
    double longest = 0;
    for (int frame = 0; frame < 5; ++frame) {
        const auto start = Clock::now();
        if (frame == 0) {
            std::string shown;
            for (const auto& block : economy::ParseNoticeMarkup(body, {}))
                if (!block.picture) shown += block.text;
            text->text = shown;
        }
        engine::FrameLoop::Step(1.0 / 60.0);
        longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    engine::UI::SetRenderer(nullptr);
    engine::SceneManager::Reset();
    return longest;
}

}  // namespace

int main() {
    engine::Log::SetQuiet(true);
    const std::string acute = "\u0301";
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"a letter and 10,000 combining marks", "a" + Repeat(acute, 10000)},
        {"a letter and 30,000 combining marks", "a" + Repeat(acute, 30000)},
        {"a letter and 100,000 combining marks", "a" + Repeat(acute, 100000)},
        {"\"<color=\" 100,000 times", Repeat("<color=", 100000)},
        {"a plain notice of 2,000 words", Repeat("notice ", 2000)},
    };
    for (const auto& c : cases) std::printf("%-40s longest frame %9.2f ms\n", c.name, LongestFrameMs(c.body));
    return 0;
}
