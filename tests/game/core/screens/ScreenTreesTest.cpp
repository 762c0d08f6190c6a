// Every screen's tree binds completely: a widget path that drifted from its
// tree is logged by the binder, and none may be.
#include "engine/core/Log.h"
#include "tests/game/core/screens/ScreenTestSupport.h"

namespace {

class ScreenTreesTest : public ScreenTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ScreenTreesTest, TheSceneBindsEveryWidgetPath) {
    engine::Log::SetQuiet(true);
    engine::Log::ClearRecent();
    Load(GetParam());
    for (const std::string& line : engine::Log::Recent()) EXPECT_EQ(line.find("ui: "), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Scenes, ScreenTreesTest,
                         ::testing::Values(screens::kConfigScene, screens::kLanguageSelectScene,
                                           screens::kDataTransferScene),
                         [](const auto& info) { return std::to_string(info.index); });

}  // namespace
