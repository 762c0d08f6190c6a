// The pad still gallery: the start delay, paging, the viewer stepping over
// locked stills, the reward still and the still-scene replay.
#include "engine/core/Paths.h"
#include "engine/input/Input.h"
#include "game/album/PadCGGallery.h"
#include "game/album/PadCGGalleryPaths.h"
#include "tests/game/album/AlbumTestSupport.h"

namespace {

namespace pp = pad_cg_paths;
using flow_test::ActiveName;

class PadCGGalleryTest : public album_test::AlbumTest {
protected:
    void SetUp() override {
        AlbumTest::SetUp();
        // The built-in stand-in stills.
        engine::Paths::SetResourcesPath(std::string(VELQ_BINARY_DIR) + "/stage-store");
        ADVManagerStatics::AlreadyRead_CG.clear();
        ADVManagerStatics::isStillRePlay = false;
    }
    void TearDown() override {
        // The resource path is shared by the whole process, so it is put back for the tests that
        // follow.
        engine::Paths::SetResourcesPath(std::string(VELQ_SOURCE_DIR) + "/resources");
        ADVManagerStatics::AlreadyRead_CG.clear();
        AlbumTest::TearDown();
    }
    static void Mark(std::initializer_list<const char*> names) {
        for (const char* n : names) ADVManagerStatics::AlreadyRead_CG[n] = 1;
    }
    static CGmode* Screen() {
        engine::GameObject* go = engine::GameObject::Find("CGmode");
        return go ? go->GetComponent<CGmode>() : nullptr;
    }
    void OpenAndWait() {
        engine::SceneManager::LoadScene(pp::kScene);
        // Input is ignored during the start frames; two more step clear of that limit.
        flow_test::Driver().Step(CGmode::kStartFrames + 2);
    }
    static void Press(const char* button, int frames = 1) {
        // The injected state holds until it is taken back, so the button is down for one frame and
        // then released. The further frames let the viewer finish its change.
        engine::Input::InjectButton(button, true);
        flow_test::Driver().Step(1);
        engine::Input::InjectButton(button, false);
        flow_test::Driver().Step(frames);
    }
    static std::string Showing() {
        auto* image = engine::HeadlessDriver::Get<engine::Image>(pp::kImage);
        // A missing image or an empty one gives an empty name, so a comparison fails without a
        // null access.
        return image && image->sprite ? image->sprite->name : "";
    }
};

}  // namespace

TEST_F(PadCGGalleryTest, ShouldersPageAroundOnlyAfterTheStartDelay) {
    engine::SceneManager::LoadScene(pp::kScene);
    // Loaded without OpenAndWait, because the press has to fall inside the delay.
    flow_test::Driver().Step(3);
    Press("Right Shoulder");
    EXPECT_EQ(Screen()->pageNo, 0) << "no input in the first 30 frames";
    flow_test::Driver().Step(CGmode::kStartFrames);
    Press("Left Shoulder");
    EXPECT_EQ(Screen()->pageNo, pp::kPages - 1) << "from the first page to the last";
    EXPECT_TRUE(Shows(pp::Page(pp::kPages - 1)));
    EXPECT_FALSE(Shows(pp::Page(0)));
    Press("Right Shoulder");
    EXPECT_EQ(Screen()->pageNo, 0);
}

TEST_F(PadCGGalleryTest, TheViewerStepsOverLockedStillsAndShowsOnlyMarkedPictures) {
    Mark({"cg_lantern", "cg_pier", "cg_ferry"});
    OpenAndWait();
    // Three marks open five of the six stills, as one marked picture is enough to open a still.
    EXPECT_EQ(TextAt(pp::Count(0)), "5") << "every still but the letter alone";
    ButtonAt(pp::Still(0, 4))->Press();  // cg_letter: locked
    flow_test::Driver().Step(2);
    EXPECT_FALSE(Shows(pp::kView));
    ButtonAt(pp::Still(0, 1))->Press();  // cg_letter;cg_pier: only the second is marked
    flow_test::Driver().Step(40);
    ASSERT_TRUE(Shows(pp::kView));
    EXPECT_EQ(Showing(), "cg_pier");
    EXPECT_FALSE(Shows(pp::Buttons(0)));
    Press("Right Shoulder", 40);
    EXPECT_EQ(Screen()->buttonNo, 2);
    EXPECT_EQ(Showing(), "cg_ferry");
    Press("Right Shoulder", 40);
    // The first press goes from 2 to 3, the second from 3 over the locked 4 to 5.
    Press("Right Shoulder", 40);
    EXPECT_EQ(Screen()->buttonNo, 5) << "the locked letter is skipped";
    Press("Right Shoulder", 40);
    EXPECT_EQ(Screen()->buttonNo, 0) << "from the last still to the first";
    Press("Left Shoulder", 40);
    EXPECT_EQ(Screen()->buttonNo, 5);
    Press("Cross", 40);
    EXPECT_FALSE(Shows(pp::kView));
    EXPECT_TRUE(Shows(pp::Buttons(0)));
}

TEST_F(PadCGGalleryTest, TheRewardNeedsEveryPictureOfEveryOtherStill) {
    Mark({"cg_lantern", "cg_letter", "cg_ferry"});
    OpenAndWait();
    // count is used because the index operator would itself add the key. The still with cg_letter
    // and cg_pier is open here, yet lacks its second picture.
    EXPECT_EQ(ADVManagerStatics::AlreadyRead_CG.count("cg_reward"), 0u) << "one picture per still is not enough";
    Mark({"cg_pier"});
    // The reward is worked out when the gallery opens, so the new mark needs another visit.
    OpenAndWait();
    EXPECT_EQ(ADVManagerStatics::AlreadyRead_CG["cg_reward"], 1);
}

TEST_F(PadCGGalleryTest, TriangleAsksAndReplaysTheStillsSceneFromItsLabel) {
    Mark({"cg_ferry"});
    OpenAndWait();
    ButtonAt(pp::Still(0, 2))->Press();
    flow_test::Driver().Step(40);
    answers = {false};
    Press("Triangle", 2);
    // Waits until the first answer is used and the dialog is closed, so the next press does not
    // meet the old dialog.
    ASSERT_TRUE(StepUntil([this] { return nextAnswer == 1 && !MyDialog::Instance()->GetShowDialog(); }));
    EXPECT_EQ(ActiveName(), pp::kScene) << "NO stays";
    EXPECT_EQ(seenDialogs.back(), "The still scene will start playing.\nIs that all right?");
    EXPECT_TRUE(Shows(pp::kView));
    flow_test::Driver().Step(2);
    // nextAnswer already stands at 1, so the first entry only fills the used place and the true
    // after it answers this dialog.
    answers = {false, true};
    Press("Triangle", 2);
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Main" && Waiting(); }, 30)) << ::testing::PrintToString(loaded);
    EXPECT_EQ(Shown(), "The lamps are lit along the quay.");
    EXPECT_TRUE(ADVManagerStatics::isStillRePlay);
    ASSERT_TRUE(PlayToTheEnd());
    EXPECT_EQ(ActiveName(), pp::kScene) << "a still replay comes back to the gallery";
    EXPECT_TRUE(ADVManagerStatics::isNormalPlay);
}
