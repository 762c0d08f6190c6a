// The scene "DownloadAssets" end to end, drawn by the software renderer: a
// capture of the progress screen while a file is half in, then the hand-over.
#include <cmath>
#include <set>

#include "engine/gfx/SoftwareRenderer.h"
#include "engine/ui/Canvas.h"
#include "tests/game/assets/DownloadTestSupport.h"

using namespace download_test;

namespace {

bool Near(engine::Color a, engine::Color b) {
    const float tol = 4.0f / 255.0f;
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

}  // namespace

TEST_F(DownloadTest, SceneShowsProgressMidDownloadAndHandsOverToLoading) {
    engine::SoftwareRenderer renderer;
    engine::UI::SetRenderer(&renderer);

    // 3 MB: the store sends half, then goes silent until the file starts again.
    const std::string big = Content(3 * 1024 * 1024, 5);
    AddAsset("bg001_android", "android/bg001", big);
    server->FailNext(velq::testing::Fault::Stall(120), 1, "files/android/bg001");
    answers = {true};

    engine::SceneManager::LoadScene(DownloadAssrts::kSceneName);
    DownloadAssrts* d = Controller();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->downloadLayer->activeSelf());  // hidden until the size question
    EXPECT_FALSE(d->loadingLayer->activeSelf());

    // Held at half: 1.50 of 3.00 MB.
    ASSERT_TRUE(StepUntil([&] { return d->text && d->text->text == "50% 1.50 MB / 3.00 MB"; }, 30));
    EXPECT_TRUE(d->loadingLayer->activeInHierarchy());
    Driver().Step();  // the gauge redraws on the late update; this frame draws it
    EXPECT_FLOAT_EQ(d->gaugeMaskScript->drawnValue(), 0.5f);
    const std::string png = std::string(VELQ_BINARY_DIR) + "/download_progress.png";
    ASSERT_TRUE(renderer.SaveFramePng(png));
    EXPECT_GT(engine::Files::Size(png).value_or(0), 1000u);

    // The bar is filled to the middle of its 1388 px: x 266 to 960 on a 1920 frame.
    const engine::Color fill(0.25f, 0.75f, 0.95f, 1), back(0.05f, 0.06f, 0.1f, 1);
    EXPECT_TRUE(Near(renderer.PixelAt(300, 520), fill));
    EXPECT_TRUE(Near(renderer.PixelAt(940, 520), fill));
    EXPECT_TRUE(Near(renderer.PixelAt(980, 520), back));
    EXPECT_TRUE(Near(renderer.PixelAt(1600, 520), back));
    // The progress text is drawn: light pixels in its band below the bar.
    int light = 0;
    for (int x = 660; x < 1260; ++x)
        for (int y = 400; y < 460; ++y) light += renderer.PixelAt(x, y).r > 0.8f ? 1 : 0;
    EXPECT_GT(light, 200);
    std::set<uint32_t> colours;
    for (int y = 0; y < 1080; y += 9)
        for (int x = 0; x < 1920; x += 9) {
            engine::Color c = renderer.PixelAt(x, y);
            colours.insert(static_cast<uint32_t>(c.r * 255) << 16 | static_cast<uint32_t>(c.g * 255) << 8 |
                           static_cast<uint32_t>(c.b * 255));
        }
    EXPECT_GT(colours.size(), 4u);

    ASSERT_TRUE(StepUntil([this] { return InLoading(); }, 60));
    EXPECT_EQ(Cached("bg001"), big);
    EXPECT_EQ(engine::PlayerPrefs::GetString("velq_timestamp_ja"), kListTimestamp);
    engine::UI::SetRenderer(nullptr);
}
