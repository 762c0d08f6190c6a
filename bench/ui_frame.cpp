// One UI frame of a full-HD canvas with 200 images and 50 texts on the
// software renderer: with every text changing each frame, and with nothing
// changing (layouts and text layouts must then be reused).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/SoftwareRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Builds the scene both benchmarks share and runs its first frame, so their loops time only later
// frames. The scene system is global, so each instance resets it on the way in and out.
struct Screen200 {
    std::vector<Text*> texts;
    SoftwareRenderer renderer;

    Screen200() {
        SceneManager::Reset();
        UI::SetRenderer(&renderer);
        GameObject* cv = GameObject::Create("Canvas");
        cv->AddComponent<Canvas>();
        RectTransform* root = cv->transform();
        for (int i = 0; i < 200; ++i) {
            GameObject* go = GameObject::Create("Image" + std::to_string(i), root);
            // Twenty images a row, 90 apart across and 100 apart in height: image 0 sits at (-860,
            // -450) and image 199, in column 19 of row 9, at (850, 450).
            go->transform()->anchoredPosition = {static_cast<float>((i % 20) * 90 - 860),
                                                 static_cast<float>((i / 20) * 100 - 450)};
            go->transform()->sizeDelta = {80, 80};
            go->AddComponent<Image>()->color = Color(i / 200.0f, 0.5f, 1 - i / 200.0f, 0.9f);
        }
        GameObject* list = GameObject::Create("List", root);
        list->transform()->sizeDelta = {600, 1000};
        list->AddComponent<VerticalLayoutGroup>()->childForceExpandHeight = false;
        for (int i = 0; i < 50; ++i) {
            GameObject* go = GameObject::Create("Text" + std::to_string(i), list->transform());
            auto* t = go->AddComponent<Text>();
            t->text = "Label number " + std::to_string(i) + " 日本語";
            t->fontSize = 18;
            t->color = Color::white();
            texts.push_back(t);
        }
        FrameLoop::Step(1.0 / 60.0);
    }
    // The body runs before the members are destroyed, so UI drops its pointer while the renderer
    // still exists.
    ~Screen200() {
        UI::SetRenderer(nullptr);
        SceneManager::Reset();
    }
};

void BM_FrameChangingTexts(benchmark::State& state) {
    Screen200 s;
    int n = 0;
    for (auto _ : state) {
        // Raising n each frame gives every text a new string: text 3 goes from "Count 4" to "Count
        // 5", so no text keeps its previous content.
        ++n;
        for (size_t i = 0; i < s.texts.size(); ++i)
            s.texts[i]->text = "Count " + std::to_string(n + static_cast<int>(i));
        FrameLoop::Step(1.0 / 60.0);
    }
}
BENCHMARK(BM_FrameChangingTexts)->Unit(benchmark::kMillisecond);

void BM_FrameUnchanged(benchmark::State& state) {
    Screen200 s;
    // Both counters are running totals, read after the constructor's first frame so that its
    // layouts are left out. The differences reported cover all iterations together, not one frame.
    int64_t layouts = LayoutRebuilder::rebuildCount, textLayouts = Text::layoutBuildCount;
    for (auto _ : state) FrameLoop::Step(1.0 / 60.0);
    state.counters["layoutRebuilds"] = static_cast<double>(LayoutRebuilder::rebuildCount - layouts);
    state.counters["textLayouts"] = static_cast<double>(Text::layoutBuildCount - textLayouts);
}
BENCHMARK(BM_FrameUnchanged)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
