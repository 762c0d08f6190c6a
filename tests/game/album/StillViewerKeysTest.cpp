// The album's full-screen still viewers, opened from a selected still with
// the keys: while one is up every arrow (keys and pad) keeps the selection
// inside it, and closing gives the selection back to the still that opened it.
#include <string>

#include "engine/core/Paths.h"
#include "engine/input/Input.h"
#include "engine/ui/ModalLayer.h"
#include "game/album/CGGalleryPaths.h"
#include "game/album/PadCGGallery.h"
#include "game/album/PadCGGalleryPaths.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/flow/ServerCall.h"
#include "tests/game/album/AlbumTestSupport.h"
#include "tests/game/core/screens/LayerKeysSupport.h"

namespace {

using nlohmann::json;

engine::Routine FetchCharacters() { co_await flow::Call("character/get", MyWebRequest::OK_RETRY); }

std::string PadStill() { return pad_cg_paths::Still(0, 2); }  // not the page's first still
std::string ListThumb() { return cg_paths::Thumb(0, 0); }

struct ViewerCase {
    const char* scene;
    int framesBeforeInput;  // the screen's own start delay
    std::string (*opener)();  // the still the player selects and opens
    const char* view;
    const char* control;  // the viewer's own control
};

class StillViewerKeysTest : public album_test::AlbumTest, public ::testing::WithParamInterface<ViewerCase> {
protected:
    void SetUp() override {
        AlbumTest::SetUp();
        // The build's store: the stand-in stills are in its CG archive.
        engine::Paths::SetResourcesPath(std::string(VELQ_BINARY_DIR) + "/stage-store");
        MyAssetBundleManager::LoadInitialAssetBundle();
        ADVManagerStatics::AlreadyRead_CG.clear();
        ADVManagerStatics::AlreadyRead_CG["cg_lantern"] = 1;
        ADVManagerStatics::AlreadyRead_CG["cg_ferry"] = 1;
        WithPlayer([](json& p) {
            p["stillGet"] = json::parse(R"({"stills": [
              {"stillID": "s1", "imagePath": "cg_lantern", "enable": true, "characterIDs": ["ch00"]},
              {"stillID": "s2", "imagePath": "cg_ferry", "enable": true, "characterIDs": ["ch00"]}]})");
        });
        engine::Coroutine c = engine::RoutineScheduler::Start(FetchCharacters(), nullptr);
        ASSERT_TRUE(StepUntil([c] { return c.IsDone(); }));
    }
    void TearDown() override {
        engine::Paths::SetResourcesPath(std::string(VELQ_SOURCE_DIR) + "/resources");
        ADVManagerStatics::AlreadyRead_CG.clear();
        AlbumTest::TearDown();
    }
    static void PadPress(const char* button) {
        engine::Input::InjectButton(button, true);
        flow_test::Driver().Step(1);
        engine::Input::InjectButton(button, false);
        flow_test::Driver().Step(1);
    }
};

const ViewerCase kViewers[] = {
    {pad_cg_paths::kScene, CGmode::kStartFrames + 2, PadStill, pad_cg_paths::kView, pad_cg_paths::kNext},
    {cg_paths::kScene, 2, ListThumb, cg_paths::kView, cg_paths::kNext},
};

}  // namespace

TEST_P(StillViewerKeysTest, TheArrowsStayInsideTheViewerAndTheStillGetsTheSelectionBack) {
    const ViewerCase& c = GetParam();
    ASSERT_TRUE(Open(c.scene));
    flow_test::Driver().Step(c.framesBeforeInput);
    engine::GameObject* opener = engine::HeadlessDriver::Find(c.opener());
    ASSERT_NE(opener, nullptr);
    engine::EventSystem::current->SetSelectedGameObject(opener);
    flow_test::Driver().PressKey(engine::KeyCode::Return);
    flow_test::Driver().Step(80);  // the fade in
    ASSERT_TRUE(Shows(c.view)) << "Return on the selected still opens the viewer";
    engine::GameObject* view = engine::HeadlessDriver::Find(c.view);
    engine::ModalLayer* top = engine::ModalLayer::Top();
    EXPECT_TRUE(top && top->gameObject() == view) << "keys reach the screen below the viewer";
    EXPECT_EQ(layer_keys::Selected(), engine::HeadlessDriver::Find(c.control)) << "the viewer takes the selection";
    auto now = [] {
        engine::GameObject* go = layer_keys::Selected();
        return go ? go->name : std::string("nothing");
    };
    auto inside = [view] {
        engine::GameObject* now = layer_keys::Selected();
        return now && now->transform()->IsChildOf(view->transform());
    };
    // A viewer may block input meanwhile; with input on the arrows must still stay.
    MyWebRequest::SetInputActive(true);
    for (int round = 0; round < 3; ++round) {
        for (engine::KeyCode key : {engine::KeyCode::UpArrow, engine::KeyCode::DownArrow, engine::KeyCode::LeftArrow,
                                    engine::KeyCode::RightArrow}) {
            flow_test::Driver().PressKey(key);
            EXPECT_TRUE(inside()) << "an arrow key left the viewer for " << now();
        }
        for (const char* pad : {"Dup", "Ddown", "Dleft", "Dright"}) {
            PadPress(pad);
            EXPECT_TRUE(inside()) << pad << " left the viewer for " << now();
        }
    }
    PadPress("Cross");
    flow_test::Driver().Step(80);  // the fade out
    ASSERT_FALSE(Shows(c.view));
    EXPECT_EQ(engine::ModalLayer::Top(), nullptr);
    EXPECT_EQ(layer_keys::Selected(), opener) << "the still that opened the viewer is selected again";
}

INSTANTIATE_TEST_SUITE_P(Album, StillViewerKeysTest, ::testing::ValuesIn(kViewers),
                         [](const auto& info) { return std::string(info.param.scene); });
