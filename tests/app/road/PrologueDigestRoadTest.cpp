// A new player's road through the prologue digest: the digest ends by its
// skip key or by reading it to its end, the title follows, and the title's
// start leads on past the digest instead of playing it again.
#include <algorithm>

#include "engine/core/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "game/core/MyDialog.h"
#include "tests/app/road/ProgramProcess.h"

namespace {

using flow_test::ActiveName;
using flow_test::FindActiveButton;

// The control each screen before the digest's end is left by.
const char* RoadControl(const std::string& screen) {
    if (screen == "LanguageSelect") return "Button_English";
    if (screen == "PrivacyPolicy") return "PrologueButton";
    if (screen == "ChangeName") return "EnterButton";
    if (screen == "Top") return "StartButton";
    return nullptr;
}

class PrologueDigestRoadTest : public road_test::ProgramRoadTest {
protected:
    void SetUp() override {
        ProgramRoadTest::SetUp();
        StartProcess();
    }

    // Steps on, a control or a key every so often, until `done` holds.
    bool PlayUntil(const std::function<bool()>& done, engine::KeyCode inStory, double seconds) {
        return flow_test::Driver().StepUntilWithin(
            [&] {
            const std::string screen = ActiveName();
            if (seen.empty() || seen.back() != screen) {
                seen.push_back(screen);
                frames = 0;
            }
            if (++frames % 20 == 0 && !ChangeSceneAsync::isProcessing) {
                MyDialog* dialog = MyDialog::Instance();
                if (dialog && dialog->GetShowDialog())
                    engine::InputDriver::TapKey(engine::KeyCode::Return);
                else if (screen == "Main")
                    engine::InputDriver::TapKey(inStory);
                else if (const char* name = RoadControl(screen))
                    if (engine::Button* b = FindActiveButton(name)) b->Press();
            }
            return done();
            },
            seconds);
    }

    void EndTheDigestBy(engine::KeyCode key);
    int DigestStarts() const { return static_cast<int>(server->CallsTo("user/sidestory/start").size()); }

    std::vector<std::string> seen;
    int frames = 0;
};

// Ends the digest by the key and checks the road from there.
void PrologueDigestRoadTest::EndTheDigestBy(engine::KeyCode key) {
    ASSERT_TRUE(
        PlayUntil([] { return ActiveName() == "SelectCharacter" && !ChangeSceneAsync::isProcessing; }, key, 240))
        << ::testing::PrintToString(seen);
    EXPECT_EQ(DigestStarts(), 1) << ::testing::PrintToString(seen);
    // The digest's name entry is met whether it is read or skipped.
    EXPECT_NE(std::find(seen.begin(), seen.end(), "ChangeName"), seen.end()) << ::testing::PrintToString(seen);
    ASSERT_NE(std::find(seen.begin(), seen.end(), "Top"), seen.end())
        << "the digest returns to the title: " << ::testing::PrintToString(seen);
    const auto finished = server->CallsTo("user/sidestory/finish");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].Field("sideStoryID"), "main_digest_01");
    // The title's start went on to the download, not into the digest again.
    const auto title = std::find(seen.begin(), seen.end(), "Top");
    EXPECT_EQ(std::find(title, seen.end(), "Main"), seen.end()) << ::testing::PrintToString(seen);
    // A later launch does not play the read digest either.
    server->ClearCalls();
    seen.clear();
    StartProcess();
    ASSERT_TRUE(PlayUntil([] { return ActiveName() != "Untitled" && ActiveName() != "Loading"; }, key, 60))
        << ::testing::PrintToString(seen);
    EXPECT_EQ(DigestStarts(), 0) << ::testing::PrintToString(seen);
}

TEST_F(PrologueDigestRoadTest, SkippedByItsKeyTheDigestLeadsOnPastTheTitle) { EndTheDigestBy(engine::KeyCode::K); }

TEST_F(PrologueDigestRoadTest, ReadToItsEndTheDigestLeadsOnPastTheTitle) { EndTheDigestBy(engine::KeyCode::Return); }

}  // namespace
