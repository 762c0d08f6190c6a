// The box gacha: the tabs and carousel, the prices and scores, draws of one
// prize and of every prize left with their presents received one by one,
// the prize list with its side stories, and the return from a side story.
#include <set>

#include "engine/ui/ModalLayer.h"

#include "game/core/widgets/PictureSlot.h"
#include "game/economy/GachaItem.h"
#include "game/economy/GachaItemLists.h"
#include "game/economy/GachaPaths.h"
#include "tests/game/core/screens/LayerKeysSupport.h"
#include "tests/game/economy/shop/ShopTestSupport.h"

namespace {

using economy::GachaManager;
using VMS = VELQMainSystem;
using velq::testing::Fault;
using namespace shop_test;
namespace paths = economy::gacha_paths;

// The helpers read both the manager's own data and the widgets on screen, so a test can compare
// the two. Those that go through Screen() use its result directly and need the gacha scene loaded
// first.
class GachaTest : public ShopTest {
protected:
    // Open() clears the recorded calls once its fetches are done, so later counts hold just what
    // the screen and the test sent.
    void OpenGacha() { Open(paths::kScene, {"user/gacha/get"}); }

    // Looked up anew on each use, because a scene load replaces the manager and a kept pointer
    // would outlive it.
    static GachaManager* Screen() {
        engine::GameObject* go = Find("GachaManager");
        return go ? go->GetComponent<GachaManager>() : nullptr;
    }
    // The ids in list order. A position here is the number Select() takes: in tab zero g_one is 0
    // and g_full is 3.
    static std::vector<std::string> Listed() {
        std::vector<std::string> ids;
        for (const auto& g : Screen()->gachaDataList) ids.push_back(g.gachaID);
        return ids;
    }
    // The number is a place in the open tab and not tied to a gacha: g_ten is 2 in tab zero but 0
    // in tab two. The frames afterwards let prices, scores and buttons follow the selector.
    static void Select(int no) {
        Screen()->gachaThumnailMyScroll->SetNum(no);
        Frames(2);
    }
    // Tab one belongs to ch01 and tab two to ch02. The list is filled for the new tab in the
    // frames that follow, so read Listed() and Rows() after this call.
    static void PickTab(int tab) {
        Tap(paths::Tab(tab));
        Frames(3);
    }
    // Taps a draw button and waits until the drawn prizes are up (or the draw ended).
    bool Draw(const char* button) {
        Tap(button);
        // All three must hold in the same step: the list shown, input open and no dialog up. A
        // draw held up by an error dialog does not meet them and returns false at the limit, so
        // the failure tests tap the button themselves.
        return Driver().StepUntilWithin([this] { return Shown(paths::kDrawList) && InputActive() && !DialogUpNow(); },
                                        20);
    }
    // Static, so that lambdas without a capture can wait on it. A dialog object that does not
    // exist yet counts as no dialog.
    static bool DialogUpNow() {
        MyDialog* d = MyDialog::Instance();
        return d && d->GetShowDialog();
    }
    // Reads the fake server's model and not the client's userStatus, so a test can check that both
    // sides agree on the gems.
    int ServerCoin() { return Player()["status"]["coin"].get<int>(); }
    // The titles the presentation shows, in order, and its "+n" (empty when all are shown).
    static std::vector<std::string> PresentedTitles() {
        // Counts the numbered prize objects up from 0 and stops at the first number that is not
        // there, so the numbering must have no gaps. The length of the result is the number of
        // prizes shown.
        std::vector<std::string> titles;
        for (int i = 0;; ++i) {
            const std::string prize = std::string(paths::kGetCanvas) + "/" + paths::kGetPrizes + "/" +
                                      paths::kGetPrizeName + std::to_string(i);
            if (!Find(prize)) return titles;
            titles.push_back(TextOf(prize + "/" + paths::kGetPrizeTitle));
        }
    }
    // A missing object gives an empty text here, not the "<missing>" of TextOf(), so a case
    // without a rest can expect "".
    static std::string PresentedMore() {
        const std::string more = std::string(paths::kGetCanvas) + "/" + paths::kGetPrizes + "/" + paths::kGetPrizeMore;
        return Find(more) ? TextOf(more) : "";
    }
    // The first titles of the play answer, at most the given number, in the order the server sent
    // them. It reads VMS::gachaPlay directly, so a draw must have been answered before.
    static std::vector<std::string> DrawnTitles(size_t most) {
        std::vector<std::string> titles;
        for (const auto& p : VMS::gachaPlay->present)
            if (titles.size() < most) titles.push_back(p.presentTitle);
        return titles;
    }
};

// g_ten is given to "all" and so appears under both heroes, while g_none has an empty character
// list and is missing even from tab zero. That is why four of the five gachas in the test data are
// listed.
TEST_F(GachaTest, TabsHoldTheirCharactersGachasAndTabZeroHoldsEvery) {
    OpenGacha();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"g_one", "g_three", "g_ten", "g_full"}))
        << "a gacha without characters belongs to no tab";
    PickTab(1);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"g_one", "g_three", "g_ten"}));
    PickTab(2);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"g_ten", "g_full"}));
    EXPECT_EQ(Rows(paths::kCarouselContent).size(), 2u);
}

// The price for all is the price of one times the prizes left: g_one has 3 of 10, so 7 at 50 make
// 350. g_full has 4 of 4, nothing is left, and both prices fall to 0 with their buttons off.
TEST_F(GachaTest, PricesScoresAndButtonsFollowTheSelectedGacha) {
    OpenGacha();
    EXPECT_EQ(TextOf(paths::kScoreLeft), "3");
    EXPECT_EQ(TextOf(paths::kScoreRight), "10");
    EXPECT_EQ(TextOf(paths::kOneDrawText), "50");
    EXPECT_EQ(TextOf(paths::kAllDrawText), "350");
    EXPECT_TRUE(Pressable(paths::kOneDraw));
    Select(3);  // every prize owned
    EXPECT_EQ(TextOf(paths::kScoreLeft), "4");
    EXPECT_EQ(TextOf(paths::kOneDrawText), "0");
    EXPECT_EQ(TextOf(paths::kAllDrawText), "0");
    EXPECT_FALSE(Pressable(paths::kOneDraw));
    EXPECT_FALSE(Pressable(paths::kAllDraw));
    EXPECT_TRUE(Pressable(paths::kPrizeList)) << "the prize list stays available";
}

TEST_F(GachaTest, ATabWithoutGachasShowsTheNoticeAndNothingCanBePressed) {
    // The whole list is replaced because the usual data holds g_ten for "all", which would fill
    // this tab too.
    WithPlayer([](json& p) { p["gachaGet"]["gachas"] = json::array({Gacha("g_one", {"ch01"}, 50, 10, 3)}); });
    OpenGacha();
    PickTab(3);
    EXPECT_TRUE(Listed().empty());
    EXPECT_TRUE(Shown(paths::kComingSoon));
    EXPECT_EQ(TextOf(paths::kComingSoon), "準備中");
    for (const char* t : {paths::kScoreLeft, paths::kScoreRight, paths::kOneDrawText, paths::kAllDrawText})
        EXPECT_EQ(TextOf(t), "0") << t;
    // Here the prize list button is off as well, unlike for a gacha whose prizes are all owned,
    // since there is no gacha to list.
    for (const char* b : {paths::kOneDraw, paths::kAllDraw, paths::kPrizeList}) EXPECT_FALSE(Pressable(b)) << b;
    // Going back to a filled tab must take the notice away again.
    PickTab(0);
    EXPECT_FALSE(Shown(paths::kComingSoon));
}

// Each draw size: the gems before and after, one present use per drawn
// prize, each with its own id, and the drawn prizes listed.
struct DrawCase {
    // The place of the gacha in tab zero, where the screen opens.
    int entry;
    const char* button;
    const char* gacha;
    size_t prizes;
    // The whole cost of the draw, not the price of one prize: g_three has 3 left at 10, which
    // makes 30, and g_ten has 10 left at 5, which makes 50.
    int cost;
};

TEST_F(GachaTest, EachDrawSizeSpendsItsGemsAndReceivesEveryPresent) {
    const DrawCase cases[] = {{0, paths::kOneDraw, "g_one", 1, 50},
                              {1, paths::kAllDraw, "g_three", 3, 30},
                              {2, paths::kAllDraw, "g_ten", 10, 50}};
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.gacha);
        OpenGacha();
        Select(c.entry);
        // Read in each round because the cases share one server and the gems run down: 1000, then
        // 950, then 920, and 870 after the last.
        const int before = *VMS::userStatus->coin;
        const int have = std::stoi(TextOf(paths::kScoreLeft));
        ASSERT_TRUE(Draw(c.button));
        EXPECT_EQ(Fields("user/gacha/play", "gachaID"), std::vector<std::string>{c.gacha});
        EXPECT_EQ(Fields("user/gacha/play", "all")[0], c.prizes > 1 ? "true" : "false");
        EXPECT_EQ(*VMS::userStatus->coin, before - c.cost);
        EXPECT_EQ(ServerCoin(), before - c.cost);
        // There is one use call per prize, and no id may be empty. The set drops duplicates, so
        // its size equals the prize count only if no present was used twice.
        const auto ids = Fields("user/present/use", "presentID");
        ASSERT_EQ(ids.size(), c.prizes);
        for (const auto& id : ids) EXPECT_FALSE(id.empty());
        EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), c.prizes) << "one use per present";
        // Kept in a variable because the loop refers into it; a temporary would be gone before the
        // first pass.
        const json player = Player();
        for (const auto& present : player["presentGet"]["presents"]) {
            // rfind with position 0 tests whether the id starts with "90". Presents with other
            // ids, or without one, are left out of the check.
            if (present.value("presentID", "").rfind("90", 0) == 0) {
                EXPECT_EQ(present["status"], 0) << "a received present has status 0";
            }
        }
        // The owned count moves by the prizes drawn: g_one from 3 to 4, g_three from 2 to 5, g_ten
        // from 0 to 10.
        EXPECT_EQ(TextOf(paths::kScoreLeft), std::to_string(have + static_cast<int>(c.prizes)));
        EXPECT_EQ(Rows(paths::kDrawListContent).size(), c.prizes);
        EXPECT_FALSE(Shown(paths::kProgress));
        Tap(paths::kGetClose);
        Frames(3);
        EXPECT_EQ(ActiveScene(), paths::kScene) << "the presentation hands the screen back";
        // Leaving for the blank scene makes the next round build the screen anew, with no calls of
        // this round left to count.
        Load("Blank");
        server->ClearCalls();
    }
}

// The presentation shows what was drawn, each prize by its name in a picture
// slot, the first five of a long draw with the count of the rest.
TEST_F(GachaTest, ThePresentationShowsThePrizesDrawnByName) {
    struct Case {
        int entry;
        const char* button;
        size_t shown;
        const char* more;
    };
    // g_three has 3 prizes left and shows them all, so no count follows. g_ten has 10 left: the
    // first 5 are shown and "+5" stands for the others.
    for (const Case& c : {Case{1, paths::kAllDraw, 3, ""}, Case{2, paths::kAllDraw, 5, "+5"}}) {
        SCOPED_TRACE(c.entry);
        OpenGacha();
        Select(c.entry);
        ASSERT_TRUE(Draw(c.button));
        // Checked first because DrawnTitles() reads through it.
        ASSERT_TRUE(VMS::gachaPlay);
        const std::vector<std::string> titles = PresentedTitles();
        EXPECT_EQ(titles.size(), c.shown);
        // Compares the titles with the play answer, order included, so showing the right number of
        // wrong prizes would fail.
        EXPECT_EQ(titles, DrawnTitles(c.shown));
        for (const std::string& t : titles) EXPECT_FALSE(t.empty());
        EXPECT_EQ(PresentedMore(), c.more);
        Frames(45);  // the heading has grown and the hint is up
        SavePicture("gacha-frames", std::string("gacha_presentation_prizes_") + std::to_string(c.shown));
        const std::string picture = std::string(paths::kGetCanvas) + "/" + paths::kGetPrizes + "/" +
                                    paths::kGetPrizeName + "0/" + paths::kGetPrizePicture;
        // Stops the test here if the picture object is missing, since the next check looks for a
        // component on it.
        ASSERT_NE(Find(picture), nullptr);
        EXPECT_NE(Find(picture)->GetComponent<PictureSlot>(), nullptr) << "a prize without its picture is a fault";
        Tap(paths::kGetClose);
        Frames(3);
        Load("Blank");
        server->ClearCalls();
    }
}

TEST_F(GachaTest, KnownGemsBelowTheCostPostNothing) {
    // One gem short of the 350 for all seven prizes left in g_one, but enough for a single draw at
    // 50.
    WithPlayer([](json& p) { p["status"]["coin"] = 349; });
    OpenGacha();
    Tap(paths::kAllDraw);  // 350
    Frames(10);
    EXPECT_TRUE(server->CallsTo("user/gacha/play").empty());
    // The draw that could not be paid must leave the screen usable: this one goes through, is the
    // only play posted, and takes 349 down to 299.
    ASSERT_TRUE(Draw(paths::kOneDraw));  // 50
    EXPECT_EQ(server->CallsTo("user/gacha/play").size(), 1u);
    EXPECT_EQ(*VMS::userStatus->coin, 299);
}

TEST_F(GachaTest, TheCostAndTheIdComeFromTheSameEntry) {
    OpenGacha();
    // The selection moves and the draw starts in the same frame, before the
    // screen has followed the selector.
    Screen()->gachaThumnailMyScroll->SetNum(1);
    // Called directly instead of tapped, so that no frame runs between the new selection and the
    // draw.
    Screen()->GachaAllDraw();
    ASSERT_TRUE(WaitForCalls("user/gacha/play"));
    EXPECT_EQ(Fields("user/gacha/play", "gachaID")[0], "g_three");
    ASSERT_TRUE(Driver().StepUntilWithin([this] { return Shown(paths::kDrawList) && InputActive(); }, 20));
    // The cost must be g_three's, 3 left at 10. The 350 of g_one, which the screen still showed,
    // would give 650.
    EXPECT_EQ(*VMS::userStatus->coin, 1000 - 30);
    // A draw notes its gacha for the return, and that too must be the newly selected one.
    EXPECT_EQ(GachaManager::savedReturnInfoGachaId, "g_three");
}

TEST_F(GachaTest, AGachaWithoutAnIdCannotBeDrawn) {
    // The gacha has 5 prizes left at 10 and the player holds 1000, so the empty id alone can turn
    // the buttons off.
    WithPlayer([](json& p) { p["gachaGet"]["gachas"] = json::array({Gacha("", {"ch01"}, 10, 5, 0)}); });
    OpenGacha();
    EXPECT_FALSE(Pressable(paths::kOneDraw));
    EXPECT_FALSE(Pressable(paths::kAllDraw));
    // These calls go past the disabled buttons: the methods must refuse an empty id themselves,
    // post nothing and leave input open.
    Screen()->GachaOneDraw();
    Screen()->ShowItemList();
    Frames(10);
    EXPECT_TRUE(server->CallsTo("user/gacha/play").empty());
    EXPECT_TRUE(server->CallsTo("user/gacha/detail").empty());
    EXPECT_TRUE(InputActive());
}

TEST_F(GachaTest, ADrawWithoutPresentsUsesNoneAndOpensAnEmptyResult) {
    // This route replaces the play answer with one whose present list is empty. The server's model
    // is not changed by it, so only the client's gems are compared below.
    server->Route("user/gacha/play", [](const velq::testing::Call&, velq::testing::Model&) {
        return velq::testing::Reply::Json({{"gachaID", "g_one"}, {"afterPaidPoint", 950}, {"present", json::array()}});
    });
    OpenGacha();
    // Draw() succeeds only once the drawn list is shown, so this also proves that an empty result
    // still opens and does not leave the screen waiting.
    ASSERT_TRUE(Draw(paths::kOneDraw));
    EXPECT_TRUE(server->CallsTo("user/present/use").empty());
    EXPECT_TRUE(Rows(paths::kDrawListContent).empty());
    EXPECT_EQ(*VMS::userStatus->coin, 950);
}

// The second present's use fails: a lost answer is sent again when the
// player presses OK (same request id, so it is received once); a refusal
// ends the draw there, with the rest left in the present box.
class GachaPartialTest : public GachaTest {
protected:
    // Counts the calls, not the presents. The second call fails and the third succeeds, whichever
    // present it carries, so a resend after the failure gets through.
    void FailSecondUse(int status) {
        server->Route("user/present/use", [this, status](const velq::testing::Call& call, velq::testing::Model& m) {
            if (++uses == 2) return velq::testing::Reply::Error(status, "present box busy");
            // Marks the present as received with status 2 in the server's model. A present whose
            // use failed keeps its status, which the refusal test counts afterwards.
            for (auto& p : m.data["players"][0]["presentGet"]["presents"])
                if (p.value("presentID", "") == call.Field("presentID")) p["status"] = 2;
            return velq::testing::Reply::Json({{"items", json::array()}});
        });
    }
    // The test framework builds a new fixture for each test, so the count starts at 0 every time.
    int uses = 0;
};

TEST_F(GachaPartialTest, ARefusedUseEndsTheDrawAndLeavesTheScreenAsItWas) {
    FailSecondUse(400);
    OpenGacha();
    Select(1);  // three left
    // The score and the row objects are taken after the selection has settled, so a difference
    // later can come only from the draw.
    const std::string before = TextOf(paths::kScoreLeft);
    const auto carousel = Rows(paths::kCarouselContent);
    Tap(paths::kAllDraw);
    ASSERT_TRUE(Driver().StepUntilWithin([] { return DialogUpNow(); }, 20));
    EXPECT_TRUE(Shown(paths::kProgress));
    // The first present was received and the second refused, so the count stays at 1 of 3.
    EXPECT_EQ(TextOf(paths::kProgress), "受け取り中 1 / 3");
    ASSERT_TRUE(AnswerDialog(true));
    ASSERT_TRUE(Driver().StepUntilWithin([this] { return InputActive() && !DialogUpNow(); }, 20));
    Frames(10);
    EXPECT_EQ(server->CallsTo("user/present/use").size(), 2u) << "nothing after the refused present";
    EXPECT_FALSE(Shown(paths::kDrawList)) << "no result for a draw that stopped";
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Gacha") << "GachaGet is not opened";
    EXPECT_FALSE(Shown(paths::kProgress));
    EXPECT_EQ(TextOf(paths::kScoreLeft), before) << "nothing else changes on screen";
    EXPECT_EQ(Rows(paths::kCarouselContent), carousel);
    // The play itself succeeded and cost 3 times 10, so the gems are gone although the result is
    // not shown: 1000 less 30.
    EXPECT_EQ(*VMS::userStatus->coin, 970) << "the gems the server took";
    int waiting = 0;
    const json player = Player();
    // Adds one for each present with status 1. The route set the first of the three to 2, which
    // leaves the refused one and the one never sent.
    for (const auto& p : player["presentGet"]["presents"]) waiting += p.value("status", 0) == 1;
    EXPECT_EQ(waiting, 2) << "the rest waits in the present box";
}

TEST_F(GachaPartialTest, ALostUseIsSentAgainOnOkWithItsRequestIdAndReceivesEverything) {
    FailSecondUse(500);
    OpenGacha();
    Select(1);
    Tap(paths::kAllDraw);
    // OK sends the lost call again, unlike in the refusal test, where the same answer just closes
    // the dialog.
    ASSERT_TRUE(AnswerDialog(true));
    ASSERT_TRUE(Driver().StepUntilWithin([this] { return Shown(paths::kDrawList) && InputActive(); }, 20));
    // Three presents and one resend make four calls: the first, the lost second, its repeat, and
    // the third. This local name hides the fixture's counter.
    const auto uses = server->CallsTo("user/present/use");
    ASSERT_EQ(uses.size(), 4u);
    EXPECT_EQ(uses[1].requestId, uses[2].requestId) << "the resend is the same call";
    EXPECT_NE(uses[0].requestId, uses[1].requestId);
    EXPECT_EQ(Rows(paths::kDrawListContent).size(), 3u);
}

TEST_F(GachaTest, APlayThatFailsChangesNothing) {
    OpenGacha();
    server->FailNext(Fault::Http500(), 1, "user/gacha/play");
    Tap(paths::kOneDraw);
    // The player declines to send the play again. Without an answer there are no presents to use,
    // so the gems stay at 1000 and no result opens.
    ASSERT_TRUE(AnswerDialog(false));
    Frames(5);
    EXPECT_TRUE(InputActive());
    EXPECT_FALSE(Shown(paths::kDrawList));
    EXPECT_TRUE(server->CallsTo("user/present/use").empty());
    EXPECT_EQ(*VMS::userStatus->coin, 1000);
}

TEST_F(GachaTest, CarouselEntriesAreKeptAcrossTabsAndDraws) {
    OpenGacha();
    const auto first = Rows(paths::kCarouselContent);
    ASSERT_EQ(first.size(), 4u);
    PickTab(1);
    const auto second = Rows(paths::kCarouselContent);
    ASSERT_EQ(second.size(), 3u);
    // Compares object pointers, not contents. Tab one lists g_one, g_three and g_ten, the first
    // three of tab zero, so the same rows must serve again at the same places.
    for (size_t i = 0; i < second.size(); ++i) EXPECT_EQ(second[i], first[i]) << i;
    ASSERT_TRUE(Draw(paths::kOneDraw));
    EXPECT_EQ(Rows(paths::kCarouselContent), second);
    // The spacers must enclose the rows: child 0 is the header, 1 to 3 are the rows and 4 is the
    // footer. A row added after the footer would move it.
    EXPECT_EQ(Find(paths::kCarouselContent)->transform()->GetChild(0)->gameObject()->name, "header");
    EXPECT_EQ(Find(paths::kCarouselContent)->transform()->GetChild(4)->gameObject()->name, "footer");
}

TEST_F(GachaTest, PrizeListShowsOwnedAndMissingAndStartsTheFirstSideStory) {
    OpenGacha();
    Select(1);
    ASSERT_TRUE(Draw(paths::kOneDraw));  // P3 drawn: owned now
    Tap(paths::kGetClose);
    Frames(3);
    Tap(paths::kDrawListClose);
    Tap(paths::kPrizeList);
    ASSERT_TRUE(Driver().StepUntilWithin([this] { return Shown(paths::kItemList) && InputActive(); }, 20));
    EXPECT_EQ(Fields("user/gacha/detail", "gachaID"), std::vector<std::string>{"g_three"});
    const auto rows = Rows(paths::kItemListContent);
    ASSERT_EQ(rows.size(), 5u);
    // P1 and P2 were owned at the start and the single draw gave P3. Owned rows can be pressed,
    // while the other two show their missing mark.
    const bool owned[] = {true, true, true, false, false};
    for (size_t i = 0; i < rows.size(); ++i) {
        auto* item = rows[i]->GetComponent<GachaItemScript>();
        EXPECT_EQ(item->button->interactable(), owned[i]) << i;
        EXPECT_EQ(item->missing->activeSelf(), !owned[i]) << i;
    }
    EXPECT_EQ(rows[2]->GetComponent<GachaItemScript>()->titleText->text, "P3");
    // Pressed through the button object itself, so the check does not depend on where a tap would
    // land.
    rows[3]->GetComponent<GachaItemScript>()->button->Press();  // missing: nothing
    Frames(3);
    EXPECT_TRUE(server->CallsTo("user/sidestory/start").empty());
    // P3 opens two stories, ss_first and ss_second; the row must start the first.
    Tap(rows[2]);
    ASSERT_TRUE(Driver().StepUntilWithin([] { return ActiveScene() == "Main"; }, 20));
    EXPECT_EQ(Fields("user/sidestory/start", "sideStoryID"), std::vector<std::string>{"ss_first"});
    EXPECT_EQ(ADVManagerStatics::returnScene, "Gacha");
    EXPECT_TRUE(VMS::isSideStoryPlay);
    EXPECT_TRUE(GachaManager::isSavedReturnInfo);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "sysse_ok"), sounds.end());

    // Back from the story: the same tab and gacha, whatever another screen handed over.
    VMS::bannerJumpCharaID = "ch02";
    // Loaded without fetching again, from the data the client already holds. The handed-over ch02
    // would lead to tab two, so tab zero proves that the saved place goes first.
    Load(paths::kScene);
    Frames(10);
    EXPECT_EQ(Screen()->tabManager->tabNo, 0);
    EXPECT_EQ(Screen()->gachaThumnailMyScroll->GetNum(), 1);
    EXPECT_EQ(TextOf(paths::kScoreRight), "5");
    // The saved place serves for one return and is then cleared, so a later visit starts afresh.
    EXPECT_FALSE(GachaManager::isSavedReturnInfo);
}

TEST_F(GachaTest, TheDrawnPrizesStartTheirSideStory) {
    OpenGacha();
    Select(1);
    // The single draw from g_three gives P3, the prize with stories, so the one row in the drawn
    // list has something to start.
    ASSERT_TRUE(Draw(paths::kOneDraw));
    Tap(paths::kGetClose);
    Frames(3);
    const auto rows = Rows(paths::kDrawListContent);
    ASSERT_EQ(rows.size(), 1u);
    Tap(rows[0]);
    ASSERT_TRUE(Driver().StepUntilWithin([] { return ActiveScene() == "Main"; }, 20));
    EXPECT_EQ(Fields("user/sidestory/start", "sideStoryID"), std::vector<std::string>{"ss_first"});
}

// A banner hands a character and a gacha over; both are cleared on the first frame.
struct JumpCase {
    // An empty or unknown character leads to tab zero.
    const char* chara;
    const char* gacha;
    int tab;
    // The expected place within the expected tab: g_full is 3 in tab zero but 1 in tab two.
    int entry;
};

TEST_F(GachaTest, BannerJumpSelectsTabAndGachaAndIsClearedOnTheFirstFrame) {
    const JumpCase cases[] = {{"ch01", "g_ten", 1, 2},
                              {"ch02", "g_full", 2, 1},
                              {"ch02", "g_one", 2, 0},
                              {"nobody", "g_full", 0, 3},
                              {"", "g_three", 0, 1}};
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(std::string(c.chara) + "/" + c.gacha);
        // The data is fetched by hand and the scene loaded without the usual helper, so that
        // exactly one frame can be run before the handed-over values are checked.
        ASSERT_TRUE(Fetch("user/gacha/get"));
        ASSERT_TRUE(Fetch("character/get"));
        VMS::bannerJumpCharaID = c.chara;
        VMS::bannerJumpID = c.gacha;
        engine::SceneManager::LoadScene(paths::kScene);
        Frames(1);
        EXPECT_FALSE(VMS::bannerJumpCharaID.has_value());
        EXPECT_FALSE(VMS::bannerJumpID.has_value());
        Frames(10);
        EXPECT_EQ(Screen()->tabManager->tabNo, c.tab);
        EXPECT_EQ(Screen()->gachaThumnailMyScroll->GetNum(), c.entry);
        // g_one is not in ch02's tab, so that case falls back to the first entry, g_ten. The other
        // cases must land on the gacha they name.
        EXPECT_EQ(Screen()->gachaDataList[c.entry].gachaID,
                  c.entry == 0 && std::string(c.gacha) == "g_one" ? "g_ten" : c.gacha);
        Load("Blank");
    }
}

TEST_F(GachaTest, HelpShowsTheGachaText) {
    OpenGacha();
    Tap(paths::kHelp);
    // The answer succeeds only if a dialog came up after the tap.
    ASSERT_TRUE(AnswerDialog());
}

TEST_F(GachaTest, Picture) {
    OpenGacha();
    Select(1);
    SavePicture("gacha-frames", "gacha_screen_ja");
    // A frame that failed to draw would hold very few colours, so more than six shows that the
    // screen was really painted.
    EXPECT_GT(DistinctColours(), 6u);
    ASSERT_TRUE(Draw(paths::kAllDraw));
    Tap(paths::kGetClose);
    Frames(5);
    SavePicture("gacha-frames", "gacha_draw_result_ja");
    EXPECT_GT(DistinctColours(), 6u);
}

}  // namespace

// After a draw the presentation lies over the drawn prizes and holds the
// keys, its OK selected; once it closes the drawn list beneath takes them.
TEST_F(GachaTest, ThePresentationHoldsTheKeysUntilItClosesThenTheDrawnListDoes) {
    OpenGacha();
    ASSERT_TRUE(Draw(paths::kOneDraw));
    Frames(2);
    engine::GameObject* close = Find(paths::kGetClose);
    ASSERT_NE(close, nullptr);
    engine::ModalLayer* top = engine::ModalLayer::Top();
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->Contains(close)) << top->gameObject()->name << " is on top";
    EXPECT_EQ(layer_keys::Selected(), Find(std::string(paths::kGetCanvas) + "/" + paths::kGetOk))
        << "keys and pads start on its OK";
    // No arrow may move the selection out of the top layer to the controls that lie beneath it.
    EXPECT_TRUE(layer_keys::WalkArrows(Driver(), *top).leaving.empty());

    PressKey(engine::KeyCode::Return);
    // Waits for the canvas itself to go, because the next checks need the layer under it to be on
    // top.
    ASSERT_TRUE(Driver().StepUntil([] { return Find(paths::kGetCanvas) == nullptr; }, 10)) << "Return closes it";
    Frames(2);
    EXPECT_EQ(ActiveScene(), paths::kScene);
    // Asked for again, since the earlier pointer belonged to the presentation that has just
    // closed.
    top = engine::ModalLayer::Top();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->gameObject(), Find(paths::kDrawList));
    EXPECT_TRUE(top->Contains(layer_keys::Selected()));
    const layer_keys::Walk walk = layer_keys::WalkArrows(Driver(), *top);
    // front() is evaluated only when the check fails, and then the list is not empty.
    EXPECT_TRUE(walk.leaving.empty()) << walk.leaving.front();
    EXPECT_TRUE(walk.unreached.empty()) << walk.unreached.front();
}

// Every control of the prize list is reached by the arrows from its close
// control: the owned prize with a side story, though it lies last, scrolled
// out of sight behind the close, which comes into view once selected. Rows
// that only sound are left to taps.
TEST_F(GachaTest, TheArrowsReachTheStoryPrizeBehindTheCloseAndBringItIntoView) {
    WithPlayer([](json& p) {
        // The story moves from P3 to P5, so the one row that leads somewhere is the last in the
        // list.
        p["gachaPrizes"]["g_three"] = {Prize("P1"), Prize("P2"), Prize("P3"), Prize("P4"), Prize("P5", {"ss_first"})};
    });
    OpenGacha();
    Select(1);  // g_three: two of five owned, three left
    // Draws all three prizes left, so all five are owned and none is passed over by the arrows for
    // being missing.
    ASSERT_TRUE(Draw(paths::kAllDraw));
    Tap(paths::kGetClose);
    Frames(3);
    Tap(paths::kDrawListClose);
    Tap(paths::kPrizeList);
    // From the first frame the keys are open the rows are theirs.
    ASSERT_TRUE(Driver().StepUntilWithin([this] { return Shown(paths::kItemList) && InputActive(); }, 20));
    engine::ModalLayer* top = engine::ModalLayer::Top();
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->gameObject(), Find(paths::kItemList));
    const auto rows = Rows(paths::kItemListContent);
    ASSERT_EQ(rows.size(), 5u);
    for (engine::GameObject* row : rows) ASSERT_TRUE(row->GetComponent<GachaItemScript>()->button->interactable());
    // The walk starts from the close control, so the order in which controls are reached is fixed
    // for the checks below.
    engine::EventSystem::current->SetSelectedGameObject(Find(paths::kItemListClose));
    const layer_keys::Walk walk = layer_keys::WalkArrows(Driver(), *top);
    EXPECT_TRUE(walk.leaving.empty()) << walk.leaving.front();
    EXPECT_TRUE(walk.unreached.empty()) << walk.unreached.front();
    // All five rows can be pressed, yet the arrows stop at just two controls: the close and the
    // row with the story.
    ASSERT_EQ(walk.reached.size(), 2u);
    EXPECT_EQ(walk.reached[1], rows[4]) << "Up from the close";

    // Selected again because the walk may have ended on another control; being selected is what
    // must scroll the row into view.
    engine::EventSystem::current->SetSelectedGameObject(rows[4]);
    Frames(2);
    engine::Vector2 r[4], v[4];
    rows[4]->transform()->GetWorldCorners(r);
    Find(std::string(paths::kItemList) + "/Window/List")->transform()->GetWorldCorners(v);
    // Corner 0 is at the bottom and corner 2 at the top, so the row must lie within the list's
    // height. Half a unit is allowed for rounding.
    EXPECT_GE(r[0].y, v[0].y - 0.5f) << "the selected row is in view";
    EXPECT_LE(r[2].y, v[2].y + 0.5f);
    PressKey(engine::KeyCode::Return);
    ASSERT_TRUE(Driver().StepUntilWithin([] { return ActiveScene() == "Main"; }, 20));
    EXPECT_EQ(Fields("user/sidestory/start", "sideStoryID"), std::vector<std::string>{"ss_first"});
}
