// A notice's body on screen: text and picture blocks from the markup, the
// picture's jump with the character chosen, links that open only on the
// web or by mail, and the picture of the board with a marked-up notice.
#include <algorithm>

#include "game/flow/ChangeSceneAsync.h"
#include "tests/game/economy/notice/NoticeTestSupport.h"

namespace {

using namespace economy;
namespace paths = economy::notice_paths;
using nlohmann::json;

// Each line tries one rule of the markup: comments, a blank line, pictures named by path or by
// bare name, quoted and unquoted links, and a tag that is not at the start of its line. The pieces
// join into one string, and the last has no newline, so no extra line follows it.
const char* kBody =
    "; written for the spring update\n"
    "The <b>spring update</b> arrives on <color=#F0B050>1 April</color>.\n"
    "# a comment between two lines joins them\n"
    "New chapters for both routes.\n"
    "\n"
    "[image file=banner/bn_spring.png scene=trade id=trade_004 charaID=c1,c2]\n"
    "Tap the picture above to visit the shop.\n"
    "[link url=https://example.com/ignored]\n"
    "[image file=bn_site link=\"https://example.com/news?id=7\"]\n"
    " [image file=bn_site] is shown as text\n"
    "[image file=bn_missing]\n"
    "[image file=bn_site link=file:///etc/passwd]";

class NoticeDetailTest : public NoticeTest {
protected:
    // The pictures are created before the program starts, and bn_missing is left out so that one
    // block has nothing to show. The update tab opens first and lists notice 1 at the top, so
    // child 0 is the notice that carries kBody.
    void SetUp() override {
        NoticeTest::SetUp();
        Banner("bn_spring", 720, 270, {0.35f, 0.62f, 0.42f});
        Banner("bn_site", 600, 120, {0.30f, 0.45f, 0.80f});
        SeedNotices(json::array({Notice(1, "Spring update", "update", 0, 1, kBody), Notice(2, "Server move", "update"),
                                 Notice(3, "Crash on the album", "bug")}));
        StartProgram();
        Tap(P(paths::kButton));
        Frames(3);
        engine::GameObject* content = Find(P(paths::kListContent));
        ASSERT_NE(content, nullptr);
        Tap(content->transform()->GetChild(0)->gameObject());
        Frames(3);
        ASSERT_EQ(DetailTitle(), "Spring update");
    }

    // The detail's blocks in order: "T:<text>", "P:<sprite>" or "hidden".
    std::vector<std::string> Blocks() {
        std::vector<std::string> out;
        engine::RectTransform* content = Find(P(paths::kDetailContent))->transform();
        for (int i = 0; i < content->childCount(); ++i) {
            engine::GameObject* go = content->GetChild(i)->gameObject();
            if (go->IsDestroyRequested()) continue;
            // Text is tested first, because whatever has no Text is taken for a picture. The
            // inactive test comes before the sprite is read, since a picture that was not found
            // may have none.
            if (auto* t = go->GetComponent<engine::Text>())
                out.push_back("T:" + t->text);
            else if (!go->activeSelf())
                out.push_back("hidden");
            else
                out.push_back("P:" + go->GetComponent<engine::Image>()->sprite->name);
        }
        return out;
    }
    // Counts pictures from 0 and includes hidden ones; n goes down only at children without Text.
    // In kBody 0 is bn_spring, 1 the web link, 2 the missing picture and 3 the file link.
    engine::GameObject* Picture(int n) {
        engine::RectTransform* content = Find(P(paths::kDetailContent))->transform();
        for (int i = 0; i < content->childCount(); ++i) {
            engine::GameObject* go = content->GetChild(i)->gameObject();
            if (!go->GetComponent<engine::Text>() && n-- == 0) return go;
        }
        return nullptr;
    }
};

TEST_F(NoticeDetailTest, TheBodyBecomesTextAndPictureBlocksInOrder) {
    // Lines starting with ; or # vanish with their line break, and so does the [link] line. The
    // blank line before the first picture leaves the newline at the end of the first text. Text is
    // closed off at each picture and at the end, even when nothing was gathered, which gives the
    // two bare "T:" blocks around the last picture.
    EXPECT_EQ(Blocks(), (std::vector<std::string>{
                            "T:The <b>spring update</b> arrives on <color=#F0B050>1 April</color>.\n"
                            "New chapters for both routes.\n",
                            "P:bn_spring", "T:Tap the picture above to visit the shop.", "P:bn_site",
                            "T: [image file=bn_site] is shown as text", "hidden", "T:", "P:bn_site", "T:"}));
    // A text block is its text's height and a fifth more; a picture keeps its own size.
    engine::RectTransform* content = Find(P(paths::kDetailContent))->transform();
    auto* first = content->GetChild(0)->gameObject()->GetComponent<engine::Text>();
    EXPECT_NEAR(first->rectTransform()->rect().height, first->preferredHeight() * 1.2f, 1.0f);
    EXPECT_NEAR(Picture(0)->transform()->rect().width, 720, 0.5f);
    EXPECT_NEAR(Picture(0)->transform()->rect().height, 270, 0.5f);
}

// The tag lists c1,c2, and the jump passes on the one that is currently selected. The scene name
// trade becomes "Trade", and nothing is opened outside the game because this picture has no link.
TEST_F(NoticeDetailTest, APictureJumpHandsOnTheChosenCharacterAndTheId) {
    Tap(Picture(0));
    EXPECT_EQ(VELQMainSystem::bannerJumpID.value_or("none"), "trade_004");
    EXPECT_EQ(VELQMainSystem::bannerJumpCharaID.value_or("none"), "c2") << "c2 is the selected character";
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sysse_change"), 1);
    EXPECT_EQ(Find(paths::kManager)->GetComponent<ChangeSceneAsync>()->nextscene, "Trade");
    EXPECT_TRUE(opener->opened.empty());
}

// The web link adds one entry to the opener. The second tap, on the file link, must leave that
// number at 1.
TEST_F(NoticeDetailTest, LinksOpenOnlyOnTheWebOrByMail) {
    Tap(Picture(1));
    ASSERT_EQ(opener->opened, (std::vector<std::string>{"https://example.com/news?id=7"}));
    EXPECT_FALSE(VELQMainSystem::bannerJumpID.has_value()) << "a link alone does not jump";
    Tap(Picture(3));
    EXPECT_EQ(opener->opened.size(), 1u) << "a file link is refused";
}

// Child 1 is the second update notice; the bug notice is not on this tab. Its body is plain text,
// so one block replaces the nine of the first notice.
TEST_F(NoticeDetailTest, AnotherNoticeReplacesTheBlocks) {
    CloseDetail();
    Tap(Find(P(paths::kListContent))->transform()->GetChild(1)->gameObject());
    Frames(3);
    EXPECT_EQ(DetailTitle(), "Server move");
    EXPECT_EQ(Blocks(), (std::vector<std::string>{"T:Server move body"}));
}

TEST_F(NoticeDetailTest, PicturesOfTheBoard) {
    ASSERT_TRUE(Driver().SaveFrame(FramePath("notice-frames", "notice_detail_markup")));
    CloseDetail();
    ASSERT_TRUE(Driver().SaveFrame(FramePath("notice-frames", "notice_list_update")));
    // A blank or flat frame would have only a few colours, so this guards against a picture saved
    // before anything was drawn.
    EXPECT_GT(DistinctColours(), 6u);
}

}  // namespace
