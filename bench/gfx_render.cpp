// One 1920x1080 software frame: 200 image quads and 50 texts, drawn whole
// with and without relayout, and drawn again where it changed: nothing
// (a still frame), or one text typed on by a glyph a frame.
//
// On the shared build machine under a load of 19 (wall time; the frame
// thread's CPU time in brackets), before and after the drawing went to bands,
// wide loops and redraws of what changed:
//   whole frame, relayout    56.5 ms  ->  12.4 ms (4.2 ms)
//   whole frame              54.6 ms  ->  11.1 ms (2.7 ms)
//   still frame              (whole)  ->  0.20 ms
//   typewriter frame         (whole)  ->  0.23 ms, 13 rows drawn
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/SoftwareRenderer.h"
#include "engine/gfx/TextDrawer.h"
#include "engine/gfx/TextLayout.h"

using namespace engine;

namespace {

constexpr int kW = 1920, kH = 1080, kQuads = 200, kTexts = 50;

const char* kSample = "今日はいい天気ですね。<color=#FF8800>Hello</color>, world! 「散歩」に行きましょう。";

std::shared_ptr<Texture> Picture() {
    auto t = std::make_shared<Texture>(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) t->SetPixel(x, y, Color(x / 128.f, y / 128.f, 0.5f, (x + y) % 3 ? 1.f : 0.5f));
    return t;
}

TextSettings Settings() {
    TextSettings s;
    s.fontSize = 24;
    s.color = Color::white();
    s.boxSize = {600, 100};
    return s;
}

void DrawQuads(Renderer& r, const Texture& tex) {
    for (int i = 0; i < kQuads; ++i) {
        float x = static_cast<float>((i * 97) % (kW - 160)), y = static_cast<float>((i * 53) % (kH - 160));
        if (i % 5 == 0) {
            // Some rotated ones.
            float a = 0.3f + i * 0.01f, c = std::cos(a) * 64, s = std::sin(a) * 64;
            Vector2 m{x + 80, y + 80};
            r.DrawTexture(tex, {m + Vector2{-c + s, -s - c}, m + Vector2{-c - s, -s + c}, m + Vector2{c - s, s + c},
                                m + Vector2{c + s, s - c}});
        } else {
            r.DrawTexture(tex, CornersOf({x, y, 128, 128}), {}, Color(1, 1, 1, 0.8f));
        }
    }
}

Rect TextBox(int i) {
    return {static_cast<float>((i * 131) % (kW - 600)), static_cast<float>((i * 71) % (kH - 100)), 600, 100};
}

void BM_FrameWithRelayout(benchmark::State& state) {
    auto tex = Picture();
    SoftwareRenderer r;
    for (auto _ : state) {
        r.RedrawAll();
        r.BeginFrame(kW, kH, Color(0.1f, 0.1f, 0.2f, 1));
        DrawQuads(r, *tex);
        for (int i = 0; i < kTexts; ++i) {
            TextLayout layout(kSample, Settings());
            DrawTextLayout(r, layout, TextBox(i));
        }
        r.EndFrame();
        benchmark::DoNotOptimize(r.frame().pixels().data());
    }
    state.SetLabel("time per frame");
}
BENCHMARK(BM_FrameWithRelayout)->Unit(benchmark::kMillisecond);

void BM_FrameLayoutsBuilt(benchmark::State& state) {
    auto tex = Picture();
    std::vector<TextLayout> layouts(kTexts);
    for (auto& l : layouts) l.Build(kSample, Settings());
    SoftwareRenderer r;
    for (auto _ : state) {
        if (state.range(0)) r.RedrawAll();
        r.BeginFrame(kW, kH, Color(0.1f, 0.1f, 0.2f, 1));
        DrawQuads(r, *tex);
        for (int i = 0; i < kTexts; ++i) DrawTextLayout(r, layouts[i], TextBox(i));
        r.EndFrame();
        benchmark::DoNotOptimize(r.frame().pixels().data());
    }
    state.SetLabel(state.range(0) ? "time per frame" : "time per still frame");
}
BENCHMARK(BM_FrameLayoutsBuilt)->ArgName("whole")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The last text grows by a glyph a frame, as the typewriter shows it.
void BM_FrameTypewriter(benchmark::State& state) {
    auto tex = Picture();
    std::vector<TextLayout> layouts(kTexts);
    for (auto& l : layouts) l.Build(kSample, Settings());
    const std::string sample = kSample;
    std::vector<TextLayout> typed;
    for (size_t n = 1; n <= sample.size(); ++n)
        if (n == sample.size() || (static_cast<unsigned char>(sample[n]) & 0xC0) != 0x80)
            typed.emplace_back(sample.substr(0, n), Settings());
    SoftwareRenderer r;
    size_t frame = 0;
    for (auto _ : state) {
        r.BeginFrame(kW, kH, Color(0.1f, 0.1f, 0.2f, 1));
        DrawQuads(r, *tex);
        for (int i = 0; i + 1 < kTexts; ++i) DrawTextLayout(r, layouts[i], TextBox(i));
        DrawTextLayout(r, typed[frame++ % typed.size()], TextBox(kTexts - 1));
        r.EndFrame();
        benchmark::DoNotOptimize(r.frame().pixels().data());
    }
    state.counters["rows"] = r.changedRows().to - r.changedRows().from;
    state.SetLabel("time per frame");
}
BENCHMARK(BM_FrameTypewriter)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
