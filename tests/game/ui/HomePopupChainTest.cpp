// The home screen's pending pop-ups: the order of the ending notice, the
// tip, the heart offer and the review question with each present or absent,
// and the review answers that put the next question 122 days ahead.
#include "engine/data/Clock.h"
#include "game/core/Config.h"
#include "game/core/DateTime.h"
#include "game/core/MyDialogPaths.h"
#include "game/ui/HomePopupChain.h"
#include "game/ui/MyPagePaths.h"
#include "tests/game/ui/HomeTestSupport.h"

namespace {

namespace mp = ui_paths::mypage;
namespace rp = ui_paths::review;

// A fixed time makes the put-off date exact: 122 days later is 1 October 2025, 12:00.
const engine::DateTime kNow{2025, 6, 1, 12, 0, 0};

// The fields stand in the order in which the pop-ups appear, and the tests fill them by position:
// {false, true, false, true} means tip and review.
struct Pending {
    bool end, tip, offer, review;
};

class HomePopupChainTest : public home_test::HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        engine::Clock::SetNow(kNow);
        auto finish = std::make_shared<VELQMainSystem::ScenarioFinish>();
        finish->tips = VELQMainSystem::ScenarioFinish_Tips{.tipsID = "t1", .content = "Rest is part of the work."};
        finish->insentiveAvailableChecks = {"A", "all"};
        VELQMainSystem::scenarioFinish = finish;
        // A count other than 0 is stored so that the reset to 0 after an answer can be seen.
        engine::PlayerPrefs::SetInt("velq_number_of_activations_to_review_display", 7);
    }

    // The flags are static and outlive a case, so all four are written each time.
    static void Set(Pending p) {
        VELQMainSystem::isEndPOPShow = p.end;
        VELQMainSystem::isShowMentalTips = p.tip;
        VELQMainSystem::isShowInsentiveAvailable = p.offer;
        VELQMainSystem::isReviewDisplay = p.review;
    }

    static engine::GameObject* Offer() { return home_test::Find(mp::InOffer(mp::kHeartOffer)); }
    // Null means that there is no dialog or that it shows no panel; callers use it as "nothing is
    // open".
    static engine::GameObject* DialogPanel() {
        MyDialog* d = MyDialog::Instance();
        return d ? dialog_test::ShownPanel(d->gameObject()) : nullptr;
    }

    // Runs the home screen, answering each dialog (review: `yes`) and closing
    // the heart offer, and lists what showed in order. With `until` it stops
    // once that many have shown (saving pictures takes real time, so a fixed
    // real-time window could end before the chain does on a busy machine).
    std::vector<std::string> Run(bool yes = false, const std::string& pictures = "", size_t until = 0) {
        std::vector<std::string> shown;
        Load(mp::kSceneName);
        engine::GameObject* last = nullptr;
        // The condition does the work as well as the waiting: on each poll it records what is
        // showing and answers it, which lets the chain move on.
        StepUntil(
            [&] {
            // A panel can stay up for some frames after its answer. Remembering it keeps one
            // dialog from being listed twice.
            if (engine::GameObject* panel = DialogPanel(); panel && panel != last) {
                last = panel;
                std::string text = dialog_test::TextOf(panel, dialog_paths::kMessage);
                if (text.empty()) text = dialog_test::TextOf(panel, dialog_paths::kScrollMessage);  // the long panel
                shown.push_back(text);
                // The picture is taken before the button is pressed, since the answer closes the
                // panel.
                if (!pictures.empty()) Picture(pictures + "_" + std::to_string(shown.size()));
                if (auto* b = dialog_test::AnswerButton(panel, yes)) b->Press();
            } else if (!DialogPanel()) {
                // Once no panel shows, the memory is cleared, so a later dialog that uses the same
                // panel counts as a new one.
                last = nullptr;
            }
            if (Offer() && Offer()->activeSelf()) {
                shown.push_back("offer");
                if (!pictures.empty()) Picture(pictures + "_offer");
                // Hiding the offer stands for closing it, and the chain goes on to the review
                // question.
                Offer()->SetActive(false);
            }
            // With `until` at 0 this is never true, so the run lasts its full 1.5 seconds and
            // would also catch a pop-up that should not come. Otherwise 20 seconds is only an
            // upper limit.
            return until > 0 && shown.size() >= until;
            },
            until > 0 ? 20.0 : 1.5);
        return shown;
    }

    static void Picture(const std::string& name) {
        flow_test::Driver().Step(20);  // the panel's fade has ended
        flow_test::Driver().SaveFrame(std::string(VELQ_BINARY_DIR) + "/home-frames/" + name + ".png");
    }

    static void ExpectQuestionPutOff() {
        // The defaults differ from the expected values, 0 against 1 and -1 against 0, so a key
        // that was never written fails the check.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_review_displayed", 0), 1);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_number_of_activations_to_review_display", -1), 0);
        const auto next = StoredDateTime::Load("velq_review_recovery_date_time_", "", {});
        EXPECT_EQ(next, kNow.AddDays(122)) << next.Format();
    }

    static std::string Etc(const SystemTextManager::SystemLanguage& entry) {
        return SystemTextManager::GetSystemTextAutoLanguageSelect(entry);
    }
};

TEST_F(HomePopupChainTest, EachPendingPopUpShowsOnceInItsOrder) {
    const auto& etc = SystemTextManager::systemTextJson.etc;
    const std::string end = Etc(etc.theStoryGreetedTheEnding), review = Etc(etc.reviewDisplay);
    const std::string tip = "Rest is part of the work.";
    struct Case {
        Pending pending;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {{true, true, true, true}, {end, tip, "offer", review}},
        {{false, false, false, true}, {review}},
        {{true, false, true, false}, {end, "offer"}},
        {{false, true, false, true}, {tip, review}},
        {{true, true, false, false}, {end, tip}},
        {{false, false, false, false}, {}},
    };
    for (const Case& c : cases) {
        Set(c.pending);
        // The calls of the previous case are dropped, so the count below belongs to this run
        // alone.
        server->ClearCalls();
        EXPECT_EQ(Run(), c.shown) << c.pending.end << c.pending.tip << c.pending.offer << c.pending.review;
        // The story data is fetched again once when the ending notice was pending, and not at all
        // otherwise.
        EXPECT_EQ(server->CallsTo("user/story/get").size(), c.pending.end ? 1u : 0u);
        // Each flag has to be down after its pop-up, or the next visit to the home screen would
        // show it again. Input must be back on as well.
        EXPECT_FALSE(VELQMainSystem::isEndPOPShow || VELQMainSystem::isShowMentalTips ||
                     VELQMainSystem::isShowInsentiveAvailable || VELQMainSystem::isReviewDisplay);
        EXPECT_TRUE(flow_test::InputActive());
    }
}

TEST_F(HomePopupChainTest, TheHeartOfferCarriesTheChecksAndTheReviewWaitsUntilItIsClosed) {
    Config::SetLanguageType(Config::Japanese);
    // "D" has no line of its own and is left out of the body, while "all" gives a closing line
    // without a letter.
    VELQMainSystem::scenarioFinish->insentiveAvailableChecks = {"A", "D", "all"};
    Set({false, false, true, true});
    Load(mp::kSceneName);
    flow_test::Driver().Step(30);
    ASSERT_TRUE(Offer()->activeSelf());
    EXPECT_EQ(home_test::Find(mp::InOffer(mp::kHeartOfferTitle))->GetComponent<engine::Text>()->text, "ハートを獲得");
    EXPECT_EQ(
        home_test::Find(mp::InOffer(mp::kHeartOfferMain))->GetComponent<engine::Text>()->text,
        "次のストレスチェックを行うと、ハートを獲得することができます\n\nA：ストレス要因をチェック\n全てチェック");
    // The review is pending too, but no dialog may open while the offer is up. It follows within
    // 30 frames of the close button.
    EXPECT_EQ(DialogPanel(), nullptr);
    flow_test::Driver().Tap(mp::InOffer(mp::kHeartOfferClose));
    EXPECT_FALSE(Offer()->activeSelf());
    ASSERT_TRUE(flow_test::Driver().StepUntil([] { return DialogPanel() != nullptr; }, 30));
}

TEST_F(HomePopupChainTest, TheOfferBodyHasALineForEachKnownCode) {
    Config::SetLanguageType(Config::Japanese);
    // The heading ends in a line break and each known code adds a break before its own line. An
    // empty list therefore leaves the heading with one break, and the first code comes after a
    // blank line.
    EXPECT_EQ(home::HeartOfferBody({}), "次のストレスチェックを行うと、ハートを獲得することができます\n");
    EXPECT_EQ(home::HeartOfferBody({"B", "C"}),
              "次のストレスチェックを行うと、ハートを獲得することができます\n\nB：ストレス反応をチェック\nC：周囲のサポ"
              "ート状況をチェック");
}

// Other players read the offer in their own language, line for line.
TEST_F(HomePopupChainTest, TheOfferReadsInThePlayersLanguage) {
    Config::SetLanguageType(Config::English);
    // The unknown "x" leaves no gap between the lines for A and B.
    EXPECT_EQ(home::HeartOfferBody({"A", "x", "B", "C", "all"}),
              "Take the following stress checks to earn hearts\n\nA: Check your causes of stress\nB: Check your stress "
              "reactions\nC: Check the support around you\nCheck everything");
    VELQMainSystem::scenarioFinish->insentiveAvailableChecks = {"all"};
    Set({false, false, true, false});
    Load(mp::kSceneName);
    flow_test::Driver().Step(30);
    ASSERT_TRUE(Offer()->activeSelf());
    EXPECT_EQ(home_test::Find(mp::InOffer(mp::kHeartOfferTitle))->GetComponent<engine::Text>()->text, "Earn hearts");
}

TEST_F(HomePopupChainTest, NoToTheQuestionPutsTheNextOneOff) {
    Set({false, false, false, true});
    Run(false);
    ExpectQuestionPutOff();
    // No puts the question off straight from the dialog, without bringing up the review pop-up.
    EXPECT_EQ(home_test::Find(rp::kRoot), nullptr);
}

TEST_F(HomePopupChainTest, BothButtonsOfTheReviewPopUpPutTheQuestionOffAndRemoveIt) {
    for (const char* button : {rp::kReviewButton, rp::kCloseButton}) {
        // The first button's pass leaves all three stored values put off. They are set back here,
        // with a date long past, so the second pass has to write them itself.
        engine::PlayerPrefs::SetInt("velq_review_displayed", 0);
        engine::PlayerPrefs::SetInt("velq_number_of_activations_to_review_display", 7);
        StoredDateTime::Store({2019, 1, 1, 0, 0, 0}, "velq_review_recovery_date_time_", "");
        opener->opened.clear();
        Set({false, false, false, true});
        Run(true);
        ASSERT_NE(home_test::Find(rp::kRoot), nullptr) << button;
        EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_review_displayed", 0), 0);  // not before the answer
        flow_test::Driver().Tap(std::string(rp::kRoot) + "/" + button);
        // The pop-up is looked for one frame after the tap, when its removal has taken effect.
        flow_test::Driver().Step();
        EXPECT_EQ(home_test::Find(rp::kRoot), nullptr) << button;
        ExpectQuestionPutOff();
        // Both buttons store the same values; only the review button also opens the store page.
        const bool store = std::string(button) == rp::kReviewButton;
        EXPECT_EQ(opener->opened, store ? std::vector<std::string>{flow_test::kStorePage} : std::vector<std::string>{});
    }
}

TEST_F(HomePopupChainTest, TheQuestionComesBackOnlyAfterItsInterval) {
    Set({false, false, false, true});
    Run(false);
    // The hub's rule, read from the stored time: nothing is due until 122 days have passed.
    engine::Clock::SetNow(kNow.AddDays(122).AddSeconds(-60));
    EXPECT_FALSE(VELQMainSystem::ReviewRecoveryCheck());
    // The stored time is 1 October, 12:00:00. One minute earlier the check still says no, one
    // second later it says yes.
    engine::Clock::SetNow(kNow.AddDays(122).AddSeconds(1));
    EXPECT_TRUE(VELQMainSystem::ReviewRecoveryCheck());
}

TEST_F(HomePopupChainTest, EachPopUpIsSavedAsAPicture) {
    Set({true, true, true, true});
    // The number in a file name is the count of pop-ups shown so far. The offer is third and is
    // saved under its own name, so there is no "popup_3". Yes to the fourth leaves the review
    // pop-up open for the last picture.
    EXPECT_EQ(Run(true, "popup", 4).size(), 4u);
    Picture("popup_review");
    for (const char* name : {"popup_1", "popup_2", "popup_offer", "popup_4", "popup_review"})
        EXPECT_TRUE(engine::Files::Exists(std::string(VELQ_BINARY_DIR) + "/home-frames/" + name + ".png")) << name;
}

}  // namespace
