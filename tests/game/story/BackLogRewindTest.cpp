// A rewind from the backlog window to an entry in the middle of a story,
// past a choice, a trust-point gain and stage changes, lands on that entry's
// block exactly as play showed it, and play goes on from there.
#include <algorithm>

#include "RestoreSupport.h"
#include "game/story/BackLog.h"
#include "game/story/BackLogWindow.h"

namespace {

using S = ADVManagerStatics;

// The second choice is taken, so a replay that ignored the choice would land
// on the other branch; the trust gain sits just before the first block of it.
const char* kRoute =
    "[bg file=room1]\n"
    "[ハル 出右]\n"
    "【ハル】\n"
    "One.\n"
    "\n"
    "[seladd text=\"Left\" target=*left]\n"
    "[seladd text=\"Right\" target=*right]\n"
    "[select]\n"
    "*left\n"
    "Left path.\n"
    "\n"
    "[next target=*meet]\n"
    "*right\n"
    "@varadd trust charaNo=1 value=5\n"
    "[bg file=room2]\n"
    "[ミナ 出左]\n"
    "【ミナ】\n"
    "Right path.\n"
    "\n"
    "[ハル 消]\n"
    "[bgm file=theme1]\n"
    "【ミナ】\n"
    "Right two.\n"
    "\n"
    "*meet\n"
    "[ミナ 笑顔]\n"
    "Meet.\n"
    "\n"
    "After.\n"
    "\n"
    "The end.\n";

// What a rewind must give back: everything play showed at the block except
// the read marks, which a rewind leaves as they are.
struct Landing {
    story::StageRecord record;
    std::string bgm, text, speaker;
    ADVManager::TrustArray trust{};
    int block = 0;
    bool operator==(const Landing&) const = default;
};

Landing Of(const Observed& o) { return {o.record, o.bgm, o.text, o.speaker, o.trust, o.block}; }

void PrintTo(const Landing& l, std::ostream* os) {
    *os << "\n"
        << l.record.Describe() << "bgm=" << l.bgm << "\ntext=" << l.text << "\nspeaker=" << l.speaker
        << "\nblock=" << l.block << "\ntrust1=" << l.trust[1] << "\n";
}

class BackLogRewind : public RestoreTest {
protected:
    story::BackLogWindow* Window() const { return adv->GetComponent<story::BackLogWindow>(); }
    int Focused() const {
        auto* es = engine::EventSystem::current.get();
        engine::GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
        for (int i = 0; i < 3; ++i)
            if (selected && selected == Window()->backlogpanel[static_cast<size_t>(i)].get()) return i;
        return -1;
    }
    // The entry the focused panel shows.
    int FocusedEntry() const {
        return Focused() < 0 ? -1 : static_cast<int>(Window()->backlogslider->value()) + Focused();
    }
    void Press(const std::string& name, int frames = 8) {
        input->Press(name);
        driver.Step(frames);
    }
    // Opens the window and moves the focus up to entry `k` with the pad.
    bool FocusEntry(int k) {
        Window()->Button_BackLogChangeActive();
        driver.Step(2);
        if (!Window()->IsOpen()) return false;
        for (int guard = 0; guard < 20 && FocusedEntry() > k; ++guard) Press("Dup");
        return FocusedEntry() == k;
    }
};

}  // namespace

TEST_F(BackLogRewind, AMiddleEntryLandsOnItsBlockAsPlayShowedIt) {
    for (const std::string target : {"Right path.", "Right two."}) {
        SCOPED_TRACE(target);
        ADVManager::InitBackLog();
        ADVManager::trustPoint = {};
        audio->calls.clear();
        story::StoryExit::nextScene.clear();
        stage->charaNames = {"ハル", "ミナ"};
        Play(kRoute);
        ASSERT_FALSE(HasFatalFailure());
        // Live play up to "After.", taking the second choice.
        std::vector<Observed> seen;
        size_t at = 0;
        for (int guard = 0; guard < 20; ++guard) {
            ASSERT_TRUE(StepToStop());
            ASSERT_FALSE(Ended());
            if (AtChoice()) {
                adv->PushSelectButton(1);
                driver.StepUntil([this] { return adv->SelectPanel() == nullptr; }, 200);
                continue;
            }
            seen.push_back(Observe());
            if (seen.back().text == target) at = seen.size() - 1;
            if (seen.back().text == "After.") break;
            input->Tap();
            driver.Step(1);
            driver.StepUntil([this] { return Ended() || !Waiting(); }, 600);
        }
        ASSERT_EQ(seen.back().text, "After.");
        ASSERT_EQ(seen[at].trust[1], 5);
        const std::vector<std::string> played(S::backlogText.begin(), S::backlogText.end());
        const auto entry = std::find(played.begin(), played.end(), target) - played.begin();
        ASSERT_GT(entry, 1) << "a middle entry, after the choice entry";
        ASSERT_LT(entry, static_cast<long>(played.size()) - 1);

        ASSERT_TRUE(FocusEntry(static_cast<int>(entry)));
        const int rebuilds = stage->rebuilds;
        Press("Triangle", 1);
        ASSERT_TRUE(AnswerDialog(true));
        ASSERT_TRUE(driver.StepUntil([&] { return S::backlogText.size() != played.size(); }, 30));
        // Cut to the entries before it and the marker.
        ASSERT_EQ(S::backlogText.size(), static_cast<size_t>(entry) + 1);
        EXPECT_EQ(S::backlogText.back(), story::kRewindMarker);
        EXPECT_TRUE(std::equal(S::backlogText.begin(), S::backlogText.end() - 1, played.begin()));

        ASSERT_TRUE(driver.StepUntil([&] { return stage->rebuilds > rebuilds; }, 600));
        ASSERT_TRUE(StepToStop());
        ASSERT_FALSE(Ended());
        Observed back = Observe();
        EXPECT_EQ(Of(back), Of(seen[at]));
        EXPECT_EQ(stage->rebuilt, seen[at].record) << stage->rebuilt.Describe();
        EXPECT_EQ(ADVManager::trustPoint[1], 5) << "the gain before the block counts once";
        // The replay shows the entry again after the marker.
        ASSERT_EQ(S::backlogText.size(), static_cast<size_t>(entry) + 2);
        EXPECT_EQ(S::backlogText.back(), target);
        EXPECT_EQ(S::backlogText[static_cast<size_t>(entry)], story::kRewindMarker);

        // Input is back: a tap shows the next block play showed.
        EXPECT_FALSE(adv->inputDisable);
        EXPECT_FALSE(adv->sceneback);
        input->Tap();
        driver.Step(1);
        driver.StepUntil([this] { return Ended() || !Waiting(); }, 600);
        ASSERT_TRUE(StepToStop());
        EXPECT_EQ(Of(Observe()), Of(seen[at + 1]));
    }
}
