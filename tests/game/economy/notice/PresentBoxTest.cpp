// The present box against the local game server: the rows of each tab with
// their local times, receiving one present, and receiving all with a
// refused call in the middle that keeps what was received and loses nothing.
#include "engine/gfx/SpriteAtlas.h"
#include "game/assets/SpriteAtlasManager.h"
#include "game/economy/PresentBox.h"
#include "game/economy/PresentBoxPaths.h"
#include "tests/game/economy/notice/NoticeTestSupport.h"

namespace {

using namespace economy;
namespace paths = economy::present_paths;
using nlohmann::json;
using velq::testing::Fault;

// Seeds a player's presents in the server model, drives the screen by taps and compares three
// results: the rows on show, the calls the server logged, and the server's own present states and
// coins. Status 1 marks a present still to be received and status 0 a received one, which alone
// gets a receivedDate. The list is seeded and fetched before the scene loads; a test then opens
// the box, acts and waits for input to return before it looks. Tests that count calls clear the
// log after opening, so that the box's own fetch stays out of the count.
json Present(const std::string& id, const std::string& what, int status, int gems) {
    return {{"presentID", id},
            {"presentTitle", what},
            {"presentDescription", what},
            {"presentImagePath", "present/gem.png"},
            {"presentDate", "2020-01-31 15:00:00"},
            {"availableDate", "2020-12-31 00:00:00"},
            {"status", status},
            {"receivedDate", status == 0 ? "2020-01-30 01:02:03" : ""},
            {"items", json::array({{{"itemMID", "gem"}, {"itemName", "Gem"}, {"amount", gems}}})}};
}

class PresentBoxTest : public NoticeTest {
protected:
    // A failed ASSERT in here keeps the test body from running, while TearDown still runs.
    void SetUp() override {
        NoticeTest::SetUp();
        // The flag is static and outlives a test in the same process, so it is put back before the
        // scene loads.
        MailManager::isChackSurprisedMark = false;
        // The atlas holds a single picture called gem, the name that the icon check looks for.
        std::vector<engine::NamedRect> rects = {{"gem", engine::Rect{0, 0, 4, 4}}};
        SpriteAtlasManager::spriteAtlas = engine::SpriteAtlas::FromRects(
            "UISpriteAtlas", std::make_shared<engine::Texture>(4, 4, engine::Color{0.4f, 0.8f, 0.9f}), rects);
        // The received present stands first and p1, p2 and p3 follow; the tabs show this order
        // reversed. A fixed presentReceivedDate lets the time on a present received during a test
        // be compared exactly.
        server->WithModel([](velq::testing::Model& m) {
            m.data["players"][0]["presentGet"] = {
                {"presents", json::array({Present("old", "Last week's gems", 0, 9), Present("p1", "1 gem", 1, 1),
                                          Present("p2", "2 gems", 1, 2), Present("p3", "3 gems", 1, 3)})}};
            m.data["presentReceivedDate"] = "2020-02-02 03:00:00";
        });
        // The first test expects the mark on the button before the box has been opened, so the
        // client gets its list ahead of the scene.
        ASSERT_TRUE(Fetch("user/present/get"));
        coinBefore = ServerInt("coin");
        Load(paths::kScene);
    }
    void TearDown() override {
        // The atlas is static too and would otherwise stay in place for later tests.
        SpriteAtlasManager::spriteAtlas.reset();
        NoticeTest::TearDown();
    }

    static std::string B(const std::string& path) { return std::string(paths::kCanvas) + "/" + path; }
    // False both for a path that is not in the scene and for an object hidden by itself or by a
    // parent.
    static bool On(const std::string& path) {
        engine::GameObject* go = Find(B(path));
        return go && go->activeInHierarchy();
    }
    static MailManager* Box() { return Find(paths::kManager)->GetComponent<MailManager>(); }

    // Reads the rows in child order, which the tests take as the order on screen. A row whose
    // destruction has been requested can still hang under the content object, so it is passed
    // over; otherwise a present just received could still be counted.
    std::vector<MailItemScript*> Rows() {
        std::vector<MailItemScript*> out;
        engine::RectTransform* content = Find(B(paths::kContent))->transform();
        for (int i = 0; i < content->childCount(); ++i) {
            engine::GameObject* go = content->GetChild(i)->gameObject();
            if (!go->IsDestroyRequested()) out.push_back(go->GetComponent<MailItemScript>());
        }
        return out;
    }
    std::vector<std::string> Descriptions() {
        std::vector<std::string> out;
        for (MailItemScript* r : Rows()) out.push_back(r->DescriptionText->text);
        return out;
    }
    // Matches the whole text and gives null when no row has it, so a caller that uses the row at
    // once needs it to be there.
    MailItemScript* RowOf(const std::string& description) {
        for (MailItemScript* r : Rows())
            if (r->DescriptionText->text == description) return r;
        return nullptr;
    }
    // Opening fetches the list again, so changes made to the model beforehand show up in the rows.
    // A failed ASSERT ends this helper alone and the calling test goes on.
    void OpenBox() {
        Tap(B(paths::kButton));
        ASSERT_TRUE(WaitInput());
        Frames(3);
    }
    // Steps until receiving has ended, answering each resend question with NO.
    void Settle() {
        // The panel already dealt with. It can stay up for several steps after the press, and
        // without this it would be recorded and pressed again at each of them. It is cleared once
        // no panel is up, so a later dialog that reuses the same object is answered too.
        engine::GameObject* answered = nullptr;
        ASSERT_TRUE(Driver().StepUntilWithin(
            [&] {
            engine::GameObject* panel = DialogUp() ? ShownPanel() : nullptr;
            if (panel && panel != answered) {
                answered = panel;
                SeeDialog(panel);
                // A panel without that button is recorded but not pressed; the wait then lasts
                // until it goes away or the limit is reached.
                if (engine::Button* no = dialog_test::AnswerButton(panel, false)) no->Press();
            }
            if (!panel) answered = nullptr;
            return InputActive() && !DialogUp();
            },
            20));
        Frames(2);
    }
    // Paths in the order the server logged them since the last ClearCalls.
    std::vector<std::string> CallPathsNow() const {
        std::vector<std::string> out;
        for (const auto& c : server->Calls()) out.push_back(c.path);
        return out;
    }

    int coinBefore = 0;
};

TEST_F(PresentBoxTest, TheUnreceivedTabListsTheLastPresentFirstInLocalTime) {
    EXPECT_TRUE(On(paths::kButtonMark));
    EXPECT_FALSE(On(paths::kBox));
    OpenBox();
    ASSERT_TRUE(On(paths::kBox));
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"3 gems", "2 gems", "1 gem"}));
    // Times are shown nine hours ahead of the server's: presentDate 2020-01-31 15:00:00 becomes
    // midnight of the next day, here also the next month.
    EXPECT_EQ(Rows()[0]->titleText->text, "2020-02-01 00:00:00");
    EXPECT_TRUE(On(paths::kBoxMark));
    EXPECT_TRUE(On(paths::kReceiveAll));
    EXPECT_TRUE(Get<engine::Button>(B(paths::kReceiveAll))->interactable());
    EXPECT_FALSE(On(paths::kHistory));
    EXPECT_FALSE(On(paths::kNoUnreceived));
    auto* icon = Rows()[0]->itemIconObject->GetComponent<engine::Image>();
    ASSERT_NE(icon->sprite, nullptr);
    EXPECT_EQ(icon->sprite->name, "gem");
    EXPECT_TRUE(InputActive());
}

TEST_F(PresentBoxTest, TheReceivedTabShowsTheHistoryWithoutReceiveButtons) {
    OpenBox();
    Tap(B(paths::kReceivedTab));
    Frames(2);
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Last week's gems"}));
    // This tab shows receivedDate, not presentDate: 01:02:03 plus nine hours gives 10:02:03.
    EXPECT_EQ(Rows()[0]->titleText->text, "2020-01-30 10:02:03");
    EXPECT_EQ(Rows()[0]->recieveButton.get(), nullptr);
    EXPECT_FALSE(On(paths::kReceiveAll));
    EXPECT_TRUE(On(paths::kHistory));
    EXPECT_EQ(Get<engine::Text>(B(paths::kHistory))->text, Etc(EtcTexts().displayHistoryFor14Days));
    EXPECT_FALSE(On(paths::kNoUnreceived));
}

TEST_F(PresentBoxTest, ReceivingOneRemovesOnlyItsRow) {
    OpenBox();
    // Kept to prove after the call that the other two rows are still the same objects and were not
    // built anew.
    MailItemScript* three = RowOf("3 gems");
    MailItemScript* one = RowOf("1 gem");
    server->ClearCalls();
    Tap(RowOf("2 gems")->recieveButton->gameObject());
    ASSERT_TRUE(WaitInput());
    Frames(2);
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"3 gems", "1 gem"}));
    EXPECT_EQ(RowOf("3 gems"), three);
    EXPECT_EQ(RowOf("1 gem"), one);
    EXPECT_EQ(PresentStatus("p2"), 0);
    EXPECT_EQ(ServerInt("coin"), coinBefore + 2);
    // The use comes first, then the balance, then the list, which is what feeds the other tab
    // below.
    EXPECT_EQ(CallPathsNow(), (std::vector<std::string>{"user/present/use", "user/status", "user/present/get"}));
    EXPECT_EQ(server->CallsTo("user/present/use")[0].Field("presentID"), "p2");
    EXPECT_EQ(server->CallsTo("user/present/use")[0].Field("lang"), "ja");
    // The fresh list holds the received present on the other tab.
    Tap(B(paths::kReceivedTab));
    Frames(2);
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"2 gems", "Last week's gems"}));
    // The fixed 03:00:00 of presentReceivedDate plus nine hours.
    EXPECT_EQ(RowOf("2 gems")->titleText->text, "2020-02-02 12:00:00");
}

TEST_F(PresentBoxTest, ReceiveAllStopsAtARefusalInTheMiddleAndKeepsWhatWasReceived) {
    OpenBox();
    // The first use goes through after a lost answer is sent again; the
    // second present is gone from the server, so its use is refused.
    server->FailNext(Fault::Http500(), 1, "user/present/use");
    // The change is made on the server alone, so the open box still holds p2 and asks for an ID
    // the server no longer has.
    server->WithModel([](velq::testing::Model& m) {
        auto& presents = m.data["players"][0]["presentGet"]["presents"];
        for (auto& p : presents)
            if (p.value("presentID", "") == "p2") p["presentID"] = "p2-withdrawn";
    });
    server->ClearCalls();
    Tap(B(paths::kReceiveAll));
    Settle();
    ASSERT_EQ(seenDialogs.size(), 2u) << "the lost answer and the refusal, each told once";
    // Presents are used as p1, p2, p3, the reverse of the rows. The three calls are p1 with the
    // failed answer, p1 again, and p2, which is refused; p3 is not reached.
    const auto uses = server->CallsTo("user/present/use");
    ASSERT_EQ(uses.size(), 3u) << "nothing tried after the refusal";
    EXPECT_EQ(uses[0].requestId, uses[1].requestId) << "the resend is the same call";
    EXPECT_EQ(PresentStatus("p1"), 0) << "received first, in the reply's order";
    EXPECT_EQ(PresentStatus("p3"), 1);
    EXPECT_EQ(ServerInt("coin"), coinBefore + 1) << "paid once";
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"3 gems", "2 gems", "1 gem"})) << "the list is not refreshed";
    EXPECT_TRUE(On(paths::kProgress));
    // Just the digit is looked for, so the check does not depend on the words around it.
    EXPECT_NE(Get<engine::Text>(B(paths::kProgress))->text.find('1'), std::string::npos);
    EXPECT_TRUE(On(paths::kButtonMark));
    EXPECT_TRUE(InputActive());
    // The ID is put back so that the second run can receive p2.
    server->WithModel([](velq::testing::Model& m) {
        for (auto& p : m.data["players"][0]["presentGet"]["presents"])
            if (p.value("presentID", "") == "p2-withdrawn") p["presentID"] = "p2";
    });

    // Opened again, the box holds the rest; receiving all now takes them.
    Tap(B(paths::kClose));
    Frames();
    OpenBox();
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"3 gems", "2 gems"}));
    EXPECT_FALSE(On(paths::kProgress));
    server->ClearCalls();
    Tap(B(paths::kReceiveAll));
    Settle();
    // The balance and the list are asked for once after both uses, not after each of them.
    EXPECT_EQ(CallPathsNow(),
              (std::vector<std::string>{"user/present/use", "user/present/use", "user/status", "user/present/get"}));
    for (const char* id : {"p1", "p2", "p3"}) EXPECT_EQ(PresentStatus(id), 0) << id;
    // p1 paid 1 in the first run, and p2 and p3 pay 2 and 3 now, 6 in all. Paying p1 a second time
    // would give 7.
    EXPECT_EQ(ServerInt("coin"), coinBefore + 6) << "each present paid once";
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(On(paths::kProgress));
    EXPECT_FALSE(On(paths::kButtonMark));
    EXPECT_FALSE(On(paths::kBoxMark));
    EXPECT_TRUE(On(paths::kNoUnreceived));
    EXPECT_FALSE(Get<engine::Button>(B(paths::kReceiveAll))->interactable());
}

TEST_F(PresentBoxTest, OpeningAgainUpdatesTheRowsWhereTheyStand) {
    OpenBox();
    const std::vector<MailItemScript*> before = Rows();
    server->WithModel([](velq::testing::Model& m) {
        m.data["players"][0]["presentGet"]["presents"].push_back(Present("p4", "4 gems", 1, 4));
    });
    Tap(B(paths::kClose));
    Frames();
    OpenBox();
    ASSERT_EQ(Descriptions(), (std::vector<std::string>{"4 gems", "3 gems", "2 gems", "1 gem"}));
    const std::vector<MailItemScript*> after = Rows();
    // The new present takes the front row, so the old ones are compared from the second row on.
    // Equal pointers in the same order mean that none of them was rebuilt.
    EXPECT_EQ(std::vector<MailItemScript*>(after.begin() + 1, after.end()), before);
}

TEST_F(PresentBoxTest, ARefusedListLeavesTheBoxClosed) {
    // The failure hits the fetch made by opening. Input has to come back although no box appeared.
    server->FailNext(Fault::Http500(), 1, "user/present/get");
    Tap(B(paths::kButton));
    Settle();
    EXPECT_FALSE(On(paths::kBox));
    EXPECT_TRUE(InputActive());
}

TEST_F(PresentBoxTest, AnEmptyBoxSaysSoAndCannotReceiveAll) {
    // The client already knows the three waiting presents from SetUp. Opening fetches the replaced
    // list, and the mark on the button goes out with it.
    server->WithModel([](velq::testing::Model& m) {
        m.data["players"][0]["presentGet"] = {{"presents", json::array({Present("old", "Old", 0, 1)})}};
    });
    OpenBox();
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(On(paths::kNoUnreceived));
    EXPECT_EQ(Get<engine::Text>(B(paths::kNoUnreceived))->text, Etc(EtcTexts().thereAreNoUnreceivedItems));
    EXPECT_TRUE(On(paths::kReceiveAll));
    EXPECT_FALSE(Get<engine::Button>(B(paths::kReceiveAll))->interactable());
    EXPECT_FALSE(On(paths::kButtonMark));
}

TEST_F(PresentBoxTest, PicturesOfTheBox) {
    OpenBox();
    ASSERT_TRUE(Driver().SaveFrame(FramePath("present-frames", "present_box_unreceived")));
    // A blank frame would hold a single colour, so this shows that something was drawn.
    EXPECT_GT(DistinctColours(), 6u);
    Tap(B(paths::kReceivedTab));
    Frames(2);
    ASSERT_TRUE(Driver().SaveFrame(FramePath("present-frames", "present_box_received")));
}

}  // namespace
