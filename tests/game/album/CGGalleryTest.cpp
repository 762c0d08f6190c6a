// The still gallery against the local server: the stills of each character
// tab in rows, locked stills, the viewer's pictures one after another, and
// tab switching rebuilding the rows.
#include "engine/core/Paths.h"
#include "engine/input/Input.h"
#include "engine/ui/ModalLayer.h"
#include "game/album/CGGallery.h"
#include "game/album/CGGalleryPaths.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/core/widgets/TabManager.h"
#include "game/flow/ServerCall.h"
#include "tests/game/album/AlbumTestSupport.h"
#include "tests/game/core/screens/LayerKeysSupport.h"

namespace {

namespace cp = cg_paths;
using nlohmann::json;

// Wraps the call as a routine the scheduler can start. SetUp waits for it, so the answer is in
// before a test opens the gallery.
engine::Routine FetchCharacters() { co_await flow::Call("character/get", MyWebRequest::OK_RETRY); }

// Gives the local server a known set of stills and points the resources at the store that holds
// their pictures. The helpers look objects up by path on each call, so they stay right after the
// rows are rebuilt.
class CGGalleryTest : public album_test::AlbumTest {
protected:
    void SetUp() override {
        AlbumTest::SetUp();
        // The build's store: the stand-in stills are in its CG archive.
        engine::Paths::SetResourcesPath(std::string(VELQ_BINARY_DIR) + "/stage-store");
        MyAssetBundleManager::LoadInitialAssetBundle();
        // Each record stands for a case: s1 has one picture, s2 two joined by a semicolon, s3 is
        // locked, s4 carries a file extension, s5 names two characters, and s6 names ch99, which
        // appears in none of the tab lists checked below.
        WithPlayer([](json& p) {
            p["stillGet"] = json::parse(R"({"stills": [
              {"stillID": "s1", "imagePath": "cg_lantern", "enable": true, "characterIDs": ["ch01"]},
              {"stillID": "s2", "imagePath": "cg_letter;cg_pier", "enable": true, "characterIDs": ["ch00"]},
              {"stillID": "s3", "imagePath": "cg_ferry", "enable": false, "characterIDs": ["ch01"]},
              {"stillID": "s4", "imagePath": "cg_pier.png", "enable": true, "characterIDs": ["ch02"]},
              {"stillID": "s5", "imagePath": "cg_ferry", "enable": true, "characterIDs": ["ch00", "ch01"]},
              {"stillID": "s6", "imagePath": "cg_lantern", "enable": true, "characterIDs": ["ch99"]}]})");
        });
        engine::Coroutine c = engine::RoutineScheduler::Start(FetchCharacters(), nullptr);
        ASSERT_TRUE(StepUntil([c] { return c.IsDone(); }));
    }
    void TearDown() override {
        // The path outlives the test, so it is put back for whatever runs next.
        engine::Paths::SetResourcesPath(std::string(VELQ_SOURCE_DIR) + "/resources");
        AlbumTest::TearDown();
    }

    static CGmode_VELQ* Gallery() {
        engine::GameObject* go = engine::GameObject::Find("CGmode_VELQ");
        return go ? go->GetComponent<CGmode_VELQ>() : nullptr;
    }
    static int RowCount() {
        engine::GameObject* content = engine::HeadlessDriver::Find(cp::kContent);
        // -1 means the list object is not there, which an empty list with 0 rows must not be
        // mistaken for.
        return content ? content->transform()->childCount() : -1;
    }
    static std::string Sprite(const std::string& path) {
        auto* image = engine::HeadlessDriver::Get<engine::Image>(path);
        // A missing image and an image without a sprite both give an empty name, so a comparison
        // with a picture's name fails instead of crashing.
        return image && image->sprite ? image->sprite->name : "";
    }
    static bool ViewerOpen() { return Shows(cp::kView); }
    // One press of a pad button, then the frames until the next fade ends.
    void PadPress(const char* button) {
        engine::Input::InjectButton(button, true);
        // The button stays down for one frame, so that the game can see the press before it is
        // released.
        flow_test::Driver().Step(1);
        engine::Input::InjectButton(button, false);
        flow_test::Driver().Step(80);
    }
    void OpenStill(int row, int cell) {
        // Presses the button directly, without moving the selection or sending a tap. The steps
        // run for a locked still too, so a viewer that opened late would be noticed.
        ButtonAt(cp::Thumb(row, cell))->Press();
        flow_test::Driver().Step(80);  // the fade in takes 34 frames
    }
};

}  // namespace

TEST_F(CGGalleryTest, EachTabListsItsCharactersStillsWithTheCommonOnesInRows) {
    ASSERT_TRUE(Open(cp::kScene));
    flow_test::Driver().Step(2);
    CGmode_VELQ* gallery = Gallery();
    ASSERT_NE(gallery, nullptr);
    auto ids = [gallery](int tab) {
        std::vector<std::string> out;
        for (const auto& d : gallery->stillDataList[tab].stilldatas) out.push_back(d->stillID);
        return out;
    };
    // Tab 0 collects ch01 and the common ch00. s5 names both and is listed once for each, so the
    // list has five entries from four stills.
    EXPECT_EQ(ids(0), (std::vector<std::string>{"s1", "s2", "s3", "s5", "s5"})) << "s5 names both";
    EXPECT_EQ(ids(1), (std::vector<std::string>{"s2", "s4", "s5"}));
    // No still names a character of this tab, which leaves the two common ones.
    EXPECT_EQ(ids(5), (std::vector<std::string>{"s2", "s5"}));
    // The entries are pointers, so equality means the same object. Index 3 of s1, s2, s3, s5, s5
    // and index 2 of s2, s4, s5 are both s5.
    EXPECT_EQ(gallery->stillDataList[0].stilldatas[3], gallery->stillDataList[1].stilldatas[2]) << "one record, shared";
    // Tab 0: five cells in rows of three, the last cell of the second row hidden.
    EXPECT_EQ(RowCount(), 2);
    // With three cells to a row, the fifth still sits at row 1, cell 1, and cell 2 has nothing to
    // show.
    EXPECT_TRUE(Shows(cp::Cell(1, 1)));
    EXPECT_FALSE(Shows(cp::Cell(1, 2)));
    EXPECT_EQ(Sprite(cp::Thumb(0, 0)), "cg_lantern");
    EXPECT_EQ(Sprite(cp::Thumb(0, 1)), "cg_letter") << "the first picture is the thumbnail";
    EXPECT_FALSE(Shows(cp::Thumb(0, 0) + "/" + cp::kNoImage));
    EXPECT_TRUE(Shows(cp::Thumb(0, 2) + "/" + cp::kNoImage)) << "locked";
    // Switching the tab rebuilds the rows for it.
    ButtonAt(cp::Tab(1))->Press();
    flow_test::Driver().Step(2);
    EXPECT_EQ(RowCount(), 1);
    // Cell 1 of this tab is s4. Its path is cg_pier.png, while the sprite found for it is named
    // cg_pier.
    EXPECT_EQ(Sprite(cp::Thumb(0, 1)), "cg_pier") << "the extension is tried off too";
    ButtonAt(cp::Tab(4))->Press();
    flow_test::Driver().Step(2);
    EXPECT_EQ(RowCount(), 1);
    // One row with its third cell hidden fits a tab that has just the two common stills.
    EXPECT_FALSE(Shows(cp::Cell(0, 2)));
}

TEST_F(CGGalleryTest, ALockedStillOpensNothing) {
    ASSERT_TRUE(Open(cp::kScene));
    flow_test::Driver().Step(2);
    // Row 0, cell 2 of the first tab is s3, the one still that is not enabled.
    OpenStill(0, 2);
    EXPECT_FALSE(ViewerOpen());
    // Opening the viewer turns the input off, so a refused press must not leave the list blocked.
    EXPECT_TRUE(flow_test::InputActive());
}

TEST_F(CGGalleryTest, TheViewerShowsEachPictureThenCloses) {
    ASSERT_TRUE(Open(cp::kScene));
    flow_test::Driver().Step(2);
    // This is s2, which has two pictures: the first Circle moves on to the second, and the next
    // one closes the viewer.
    OpenStill(0, 1);
    ASSERT_TRUE(ViewerOpen());
    EXPECT_FALSE(flow_test::InputActive()) << "the list behind takes no input";
    EXPECT_EQ(Sprite(cp::kImage), "cg_letter");
    PadPress("Circle");
    EXPECT_TRUE(ViewerOpen());
    EXPECT_EQ(Sprite(cp::kImage), "cg_pier");
    PadPress("Circle");
    EXPECT_FALSE(ViewerOpen());
    EXPECT_TRUE(flow_test::InputActive());
}

TEST_F(CGGalleryTest, CrossClosesTheViewerAtOnceAndADialogHoldsIt) {
    ASSERT_TRUE(Open(cp::kScene));
    flow_test::Driver().Step(2);
    OpenStill(0, 1);
    ASSERT_TRUE(ViewerOpen());
    PadPress("Cross");
    EXPECT_FALSE(ViewerOpen()) << "the second picture is not shown";
    // s1 has a single picture, so Circle would close the viewer if it got through. Still being
    // open afterwards shows that the dialog kept the press away.
    OpenStill(0, 0);
    ASSERT_TRUE(ViewerOpen());
    MyDialog* dialog = MyDialog::Instance();
    engine::Coroutine ask = dialog->StartCoroutine(dialog->ShowDialogCLOSE("Held", "", MyDialog::S));
    flow_test::Driver().Step(2);
    PadPress("Circle");
    EXPECT_TRUE(ViewerOpen()) << "no input while the dialog shows";
}

// The viewer holds the keys over the list: its control takes the selection,
// no arrow reaches a thumbnail below, and closing gives the selection back
// to the still that opened it.
TEST_F(CGGalleryTest, TheViewerHoldsTheKeysAndGivesThemBack) {
    ASSERT_TRUE(Open(cp::kScene));
    flow_test::Driver().Step(2);
    engine::GameObject* thumb = engine::HeadlessDriver::Find(cp::Thumb(0, 1));
    // OpenStill does not select what it presses, so the selection is set here to give the viewer
    // something to return to.
    engine::EventSystem::current->SetSelectedGameObject(thumb);
    OpenStill(0, 1);
    ASSERT_TRUE(ViewerOpen());
    engine::ModalLayer* top = engine::ModalLayer::Top();
    ASSERT_NE(top, nullptr) << "keys reach the list below";
    EXPECT_EQ(top->gameObject(), engine::HeadlessDriver::Find(cp::kView));
    EXPECT_EQ(layer_keys::Selected(), engine::HeadlessDriver::Find(cp::kNext));
    // The list takes no input while the viewer is up; with input back the arrows still stay.
    MyWebRequest::SetInputActive(true);
    const layer_keys::Walk walk = layer_keys::WalkArrows(flow_test::Driver(), *top);
    // The message is built only when the check fails, and then the list has an entry, so front()
    // is not called on an empty one.
    EXPECT_TRUE(walk.leaving.empty()) << walk.leaving.front();
    // Back to the state the viewer had set, so that closing it is tested from there.
    MyWebRequest::SetInputActive(false);
    EXPECT_EQ(Sprite(cp::kImage), "cg_letter") << "the arrows did not move the viewer on";
    PadPress("Cross");
    ASSERT_FALSE(ViewerOpen());
    EXPECT_EQ(engine::ModalLayer::Top(), nullptr);
    // Selecting just any thumbnail would not do: it has to be the very object that was selected
    // before the viewer opened.
    EXPECT_EQ(layer_keys::Selected(), thumb);
}

// Saves one picture of the gallery per language for people to look at. The test itself checks only
// that the scene opens and the file is written, not what the picture shows.
TEST_F(CGGalleryTest, TheGalleryIsPicturedInJapaneseAndEnglish) {
    const std::string out = std::string(VELQ_BINARY_DIR) + "/screens/album";
    engine::Files::CreateDirectories(out);
    for (int lang : {Config::Japanese, Config::English}) {
        Config::SetLanguageType(lang);
        // The scene is opened anew after each language change, so the second picture is not taken
        // of a screen set up under the first language.
        ASSERT_TRUE(Open(cp::kScene));
        flow_test::Driver().Step(3);
        const std::string prefix = out + "/" + (lang == Config::Japanese ? "ja" : "en") + "_";
        EXPECT_TRUE(flow_test::Driver().SaveFrame(prefix + cp::kScene + ".png"));
    }
}
