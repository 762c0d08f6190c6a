// The notice body markup: line kinds, block order, attribute values, the
// character choice and the title screen's missing jump.
#include <gtest/gtest.h>

#include "game/economy/NoticeMarkup.h"

namespace {

using economy::NoticeBlock;
using economy::NoticeContext;
using economy::ParseNoticeMarkup;

// Text blocks as strings, pictures as "<sprite>".
std::vector<std::string> Shape(const std::vector<NoticeBlock>& blocks) {
    std::vector<std::string> out;
    for (const NoticeBlock& b : blocks) out.push_back(b.picture ? "<" + b.pic.sprite + ">" : b.text);
    return out;
}

// The name becomes part of the test's name, so gtest needs it to be unique and made of letters,
// digits and underscores only.
struct MarkupCase {
    const char* name;
    const char* body;
    std::vector<std::string> shape;
};

class NoticeMarkupShape : public testing::TestWithParam<MarkupCase> {};

TEST_P(NoticeMarkupShape, Blocks) {
    // The default context has no title screen and no selected character, so only the body decides
    // the shape.
    EXPECT_EQ(Shape(ParseNoticeMarkup(std::string(GetParam().body), {})), GetParam().shape);
}

// Text and picture blocks alternate, and the list starts and ends with text even when that text is
// empty: a lone picture gives "", "<>", "". A comment line vanishes together with its break, an
// empty line keeps its break, and \r\n and \r each count as one \n. The break that ends the last
// line is dropped.
INSTANTIATE_TEST_SUITE_P(Forms, NoticeMarkupShape,
                         testing::Values(MarkupCase{"CommentsOnly", ";a\n#b\n@c", {""}},
                                         MarkupCase{"CommentJoinsTwoLines", "one\n;note\ntwo", {"one\ntwo"}},
                                         MarkupCase{"EmptyLineAddsBreak", "one\n\ntwo", {"one\n\ntwo"}},
                                         MarkupCase{"LineEndings", "a\r\nb\rc\n", {"a\nb\nc"}},
                                         MarkupCase{"OtherTagSkipped", "a\n[link url=x]\nb", {"a\nb"}},
                                         MarkupCase{"TwoPictures",
                                                    "top\n[image file=p/a.png]\nmid\n[image file=b]",
                                                    {"top", "<a>", "mid", "<b>", ""}},
                                         MarkupCase{
                                             "SpaceBeforeTagIsText", " [image file=a.png]", {" [image file=a.png]"}},
                                         MarkupCase{"PictureWithoutFile", "[image scene=gacha]", {"", "<>", ""}}),
                         [](const testing::TestParamInfo<MarkupCase>& info) { return std::string(info.param.name); });

TEST(NoticeMarkup, NullBodyReadsNoData) {
    // A null body is told apart from an empty one: it yields a single text block with this
    // message.
    EXPECT_EQ(Shape(ParseNoticeMarkup(std::nullopt, {})), std::vector<std::string>{"NO DATA (data is null)\n"});
}

TEST(NoticeMarkup, PictureAttributesInAnyOrder) {
    auto blocks =
        ParseNoticeMarkup(std::string("[image charaID=c3,c5 id=e12 scene=event file=pics/ev_banner.png]"), {});
    // The picture sits between two empty text blocks, which is why it is read at index 1 here and
    // in the tests below.
    ASSERT_EQ(blocks.size(), 3u);
    const auto& pic = blocks[1].pic;
    EXPECT_EQ(pic.sprite, "ev_banner");
    EXPECT_EQ(pic.scene, std::optional<std::string>("Event"));
    EXPECT_EQ(pic.id, "e12");
    // With no character selected in the context, the first of the list is taken.
    EXPECT_EQ(pic.charaID, "c3");
    EXPECT_FALSE(pic.link.has_value());
}

TEST(NoticeMarkup, SceneWords) {
    // The words are matched with case: "gacha" is known, "Gacha" is not. An unknown word gives an
    // empty scene name.
    const std::pair<const char*, const char*> words[] = {{"trade", "Trade"}, {"event", "Event"}, {"tech", "Tech"},
                                                         {"gacha", "Gacha"}, {"Gacha", ""},      {"shop", ""}};
    for (auto [word, scene] : words) EXPECT_EQ(economy::NoticeJumpScene(word), scene) << word;
}

TEST(NoticeMarkup, CharacterChoice) {
    struct Case {
        const char* list;
        const char* selected;
        const char* handed;
    } cases[] = {{"c1,c2", "c2", "c2"}, {"c1,c2", "c9", "c1"}, {"c1", "c2", "c1"}, {"", "c2", ""}};
    // The selected character is handed on only if the list has it, otherwise the first one is. An
    // empty list gives nothing, whatever is selected.
    for (const Case& c : cases) EXPECT_EQ(economy::ChooseNoticeChara(c.list, c.selected), c.handed) << c.list;
}

TEST(NoticeMarkup, LinkValueCutAtEqualsUnlessQuoted) {
    // An unquoted value ends at the next equals sign, so "?a=1" is left as "?a". Quotes keep the
    // sign and also a "]", which is then not read as the end of the tag.
    auto plain = ParseNoticeMarkup(std::string("[image file=a link=https://x.test/?a=1]"), {});
    EXPECT_EQ(plain[1].pic.link, std::optional<std::string>("https://x.test/?a"));
    auto quoted = ParseNoticeMarkup(std::string("[image file=a link=\"https://x.test/?a=1]\"]"), {});
    EXPECT_EQ(quoted[1].pic.link, std::optional<std::string>("https://x.test/?a=1]"));
}

TEST(NoticeMarkup, TitleScreenKeepsLinkButNoJump) {
    NoticeContext title;
    title.onTitle = true;
    auto blocks = ParseNoticeMarkup(std::string("[image file=a scene=gacha id=g1 link=https://x.test]"), title);
    // On the title screen the scene is absent, not empty, and the id is cleared with it; the link
    // is independent of both.
    EXPECT_FALSE(blocks[1].pic.scene.has_value());
    EXPECT_EQ(blocks[1].pic.id, "");
    EXPECT_EQ(blocks[1].pic.link, std::optional<std::string>("https://x.test"));
}

TEST(NoticeMarkup, SelectedCharacterFromContext) {
    NoticeContext ctx;
    ctx.selectedCharaID = "c5";
    auto blocks = ParseNoticeMarkup(std::string("[image file=a scene=event charaID=c3,c5]"), ctx);
    // c5 is second in the list, so this result can only come from the selection and not from the
    // fall-back to the first.
    EXPECT_EQ(blocks[1].pic.charaID, "c5");
}

}  // namespace

TEST(NoticeMarkupBound, AHugeBodyIsCutWhereItIsRead) {
    struct Case {
        const char* name;
        std::string body;
    };
    // In UTF-8 the marks come to 200,001 bytes hanging on one letter, the openers to 700,000 bytes
    // of tags that never close. Both are far above the bound.
    std::string marks = "a", openers;
    for (int i = 0; i < 100000; ++i) marks += "\u0301";
    for (int i = 0; i < 100000; ++i) openers += "<color=";
    for (const Case& c : {Case{"combining marks", marks}, Case{"tag openers", openers}}) {
        // Summed over the blocks, so splitting the text into more blocks would not get round the
        // bound.
        size_t total = 0;
        for (const NoticeBlock& b : ParseNoticeMarkup(c.body, {})) total += b.text.size();
        EXPECT_LE(total, 32u * 1024) << c.name;
        // The lower bound shows that the text was cut close to 32 KiB and not thrown away as a
        // whole.
        EXPECT_GT(total, 30u * 1024) << c.name;
    }
}
