// The memo of a script's tag lines: kept by the lines' text, dropped with
// the script, the cast or the stage and time lists it was worked out for.
#include <gtest/gtest.h>

#include "game/story/TagLineMemo.h"

namespace {

using story::TagLineMeaning;
using story::TagLineMemo;

TagLineMeaning WithSteps(uint64_t steps) {
    TagLineMeaning m;
    m.steps = steps;
    return m;
}

std::shared_ptr<const std::string> Text(std::string s) { return std::make_shared<const std::string>(std::move(s)); }

}  // namespace

TEST(TagLineMemo, KeepsEachLineByItsText) {
    const auto text = Text("[bg file=room1]\n[bg file=room2]\n[bg file=room1]\n");
    TagLineMemo memo;
    memo.Use(text, {"ハル"}, {"港"}, {"昼"});
    const std::string_view all(*text);
    const std::string_view first = all.substr(0, 15), second = all.substr(16, 15), third = all.substr(32, 15);
    ASSERT_NE(memo.Add(first, WithSteps(1)), nullptr);
    ASSERT_NE(memo.Add(second, WithSteps(2)), nullptr);
    // The same text at another place, and a copy of it, are the first line.
    ASSERT_NE(memo.Find(third), nullptr);
    EXPECT_EQ(memo.Find(third)->steps, 1u);
    EXPECT_EQ(memo.Find(std::string("[bg file=room1]"))->steps, 1u);
    EXPECT_EQ(memo.Find(second)->steps, 2u);
    EXPECT_EQ(memo.Find("[bg file=room3]"), nullptr);
    EXPECT_EQ(memo.size(), 2u);
}

TEST(TagLineMemo, KeepsALineFromOutsideTheTextAsACopy) {
    const auto text = Text("[greet]\n");
    TagLineMemo memo;
    memo.Use(text, {}, {}, {});
    {
        // A macro body's line, gone after the look-up.
        std::string body = "[se file=chime]";
        ASSERT_NE(memo.Add(body, WithSteps(7)), nullptr);
        body.assign(body.size(), 'x');
    }
    ASSERT_NE(memo.Find("[se file=chime]"), nullptr);
    EXPECT_EQ(memo.Find("[se file=chime]")->steps, 7u);
}

// What the memo was worked out for: a change of any part drops every entry.
TEST(TagLineMemo, IsDroppedWhenWhatItWasWorkedOutForChanges) {
    struct Case {
        const char* what;
        bool newText;
        std::vector<std::string> cast, stages, times;
    };
    const std::vector<Case> cases = {
        {"the same", false, {"ハル", "ミナ"}, {"港"}, {"昼"}},
        {"another text", true, {"ハル", "ミナ"}, {"港"}, {"昼"}},
        {"another cast order", false, {"ミナ", "ハル"}, {"港"}, {"昼"}},
        {"another stage list", false, {"ハル", "ミナ"}, {"港", "灯台"}, {"昼"}},
        {"another time list", false, {"ハル", "ミナ"}, {"港"}, {"夜"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto text = Text("[ハル 出]\n");
        TagLineMemo memo;
        memo.Use(text, {"ハル", "ミナ"}, {"港"}, {"昼"});
        ASSERT_NE(memo.Add(std::string_view(*text).substr(0, text->size() - 1), WithSteps(3)), nullptr);
        // The same words in a new text: found again only in the text it was made for.
        const auto next = c.newText ? Text(*text) : text;
        memo.Use(next, c.cast, c.stages, c.times);
        const bool kept = !c.newText && c.cast == std::vector<std::string>{"ハル", "ミナ"} &&
                          c.stages == std::vector<std::string>{"港"} && c.times == std::vector<std::string>{"昼"};
        EXPECT_EQ(memo.Find("[ハル 出]") != nullptr, kept);
        EXPECT_EQ(memo.size(), kept ? 1u : 0u);
    }
}

// A text that is gone takes its entries along, even when a new one comes at its place.
TEST(TagLineMemo, IsDroppedWhenItsTextIsGone) {
    TagLineMemo memo;
    auto text = Text("[bgm file=theme1]\n");
    memo.Use(text, {}, {}, {});
    ASSERT_NE(memo.Add(std::string_view(*text).substr(0, 17), WithSteps(5)), nullptr);
    const std::string* place = text.get();
    text.reset();
    auto again = Text("[bgm file=theme2]\n");
    memo.Use(again, {}, {}, {});
    EXPECT_EQ(memo.size(), 0u) << (again.get() == place ? "at the same place" : "elsewhere");
    EXPECT_EQ(memo.Find("[bgm file=theme1]"), nullptr);
}

TEST(TagLineMemo, StopsGrowingAtItsCap) {
    const auto text = Text("");
    TagLineMemo memo;
    memo.Use(text, {}, {}, {});
    for (size_t n = 0; n < TagLineMemo::kMaxEntries; ++n)
        ASSERT_NE(memo.Add("[line " + std::to_string(n) + "]", WithSteps(n)), nullptr);
    EXPECT_EQ(memo.Add("[one more]", WithSteps(1)), nullptr);
    EXPECT_EQ(memo.size(), TagLineMemo::kMaxEntries);
    EXPECT_EQ(memo.Find("[line 12345]")->steps, 12345u);
    EXPECT_LT(memo.bytes(), size_t{16} << 20);
}

// Only the memo's own entries are marked as kept: their places stand for
// the lines' text, a meaning worked out for one look-up stands for nothing.
TEST(TagLineMemo, MarksOnlyItsOwnEntriesAsKept) {
    const auto text = Text("");
    TagLineMemo memo;
    memo.Use(text, {}, {}, {});
    const TagLineMeaning fresh = WithSteps(3);
    const TagLineMeaning* kept = memo.Add("[ハル 出]", fresh);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->kept);
    EXPECT_FALSE(fresh.kept);
    EXPECT_EQ(memo.Find("[ハル 出]"), kept);
    // A kept meaning handed in again makes no kept copy of another line's place.
    const TagLineMeaning* other = memo.Add("[ミナト 出]", *kept);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, kept);
    EXPECT_TRUE(other->kept);
}

// A line looked up by its number is the entry noted there only while the
// text there is the same: another line at that number is found by its own
// text, and the number then stands for that one.
TEST(TagLineMemo, FindsALineByItsNumberOnlyWhenItsTextIsTheSame) {
    const auto text = Text("");
    TagLineMemo memo;
    memo.Use(text, {}, {}, {});
    const TagLineMeaning* room1 = memo.Add("[bg file=room1]", WithSteps(1));
    const TagLineMeaning* room2 = memo.Add("[bg file=room2]", WithSteps(2));
    ASSERT_NE(room1, nullptr);
    ASSERT_NE(room2, nullptr);
    memo.NoteAt(7, room1);
    struct Case {
        const char* what;
        size_t number;
        std::string line;
        const TagLineMeaning* found;
    };
    const std::vector<Case> cases = {
        {"the line noted there", 7, "[bg file=room1]", room1},
        {"another line there", 7, "[bg file=room2]", room2},
        {"after it, that one", 7, "[bg file=room2]", room2},
        {"one of the same size the memo lacks", 7, "[bg file=room3]", nullptr},
        {"a longer one", 7, "[bg file=room22]", nullptr},
        {"the first there again", 7, "[bg file=room1]", room1},
        {"at a number never noted", 3, "[bg file=room2]", room2},
        {"past every number noted", 1000, "[bg file=room1]", room1},
        {"past the numbers kept", TagLineMemo::kMaxLines + 1, "[bg file=room2]", room2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(memo.FindAt(c.number, c.line), c.found);
    }
}

// Only the memo's own entries are noted: a meaning worked out for one
// look-up is gone after it.
TEST(TagLineMemo, NotesOnlyItsOwnEntriesAtANumber) {
    const auto text = Text("");
    TagLineMemo memo;
    memo.Use(text, {}, {}, {});
    const TagLineMeaning fresh = WithSteps(4);
    memo.NoteAt(2, &fresh);
    EXPECT_EQ(memo.FindAt(2, "[ハル 出]"), nullptr);
    const TagLineMeaning* kept = memo.Add("[ハル 出]", fresh);
    memo.NoteAt(2, kept);
    memo.Clear();
    memo.Use(text, {}, {}, {});
    // The numbers go with the entries.
    EXPECT_EQ(memo.FindAt(2, "[ハル 出]"), nullptr);
}
