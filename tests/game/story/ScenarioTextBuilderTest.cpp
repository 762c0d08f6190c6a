/*
 * Checks how server story records become script text and how the finish records sent back to the
 * server are filled. Three stored JSON records are converted and compared with stored texts, while
 * the other tests build small records by hand and look at single lines, flags or fields. The texts
 * are split and classified with the story module's own reader and line helpers, so the checks see
 * lines as that code sees them. The read status, the finish records and the event flag are statics
 * of VELQMainSystem that outlive a test, so tests that depend on them set or reset them first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/data/Json.h"
#include "game/core/VELQMainSystem.h"
#include "game/story/ScenarioTextBuilder.h"
#include "game/story/ScriptText.h"

using story::ScenarioText;
using story::ScenarioTextBuilder;

namespace {

// The directory comes from a compile-time macro, so golden files are read and rewritten in the
// source tree whatever the working directory is.
std::string GoldenPath(const std::string& name) {
    return std::string(VELQ_SOURCE_DIR) + "/tests/game/story/golden/" + name;
}

// A helper that returns a value cannot use ASSERT, so a missing or refused file is reported with
// EXPECT and the test goes on with an empty record. The later text comparison may then fail too;
// the first message, which carries the file name, is the one to read.
template <class T>
T LoadRecord(const std::string& name) {
    auto text = engine::Files::ReadText(GoldenPath(name));
    EXPECT_TRUE(text) << name;
    auto record = engine::Json::ParseRecord<T>(text.value_or("{}"), name);
    EXPECT_TRUE(record) << name;
    return record.value_or(T{});
}

// Compares with the expected text; VELQ_UPDATE_GOLDEN=1 rewrites it instead.
void ExpectGolden(const std::string& name, const std::string& actual) {
    // Only the presence of the variable counts, so setting it to 0 rewrites the files as well.
    if (std::getenv("VELQ_UPDATE_GOLDEN")) {
        ASSERT_TRUE(engine::Files::WriteText(GoldenPath(name), actual));
        return;
    }
    auto expected = engine::Files::ReadText(GoldenPath(name));
    // ASSERT leaves only this helper, not the test that called it. A missing golden file therefore
    // still lets the caller check its flags and jump targets.
    ASSERT_TRUE(expected) << "missing golden " << name;
    EXPECT_EQ(*expected, actual) << "golden " << name << " differs; actual text:\n" << actual;
}

// Empty lines are kept as empty strings, because the loop ends on a missing value and not on an
// empty one. A final line break adds no extra entry: "AFTER\n" gives one line.
std::vector<std::string> Lines(const std::string& text) {
    story::ScriptReader reader(text);
    std::vector<std::string> lines;
    while (auto line = reader.ReadLine()) lines.push_back(*line);
    return lines;
}

// Every jump the text makes lands on a label line of the text.
void ExpectTargetsResolve(const std::string& text) {
    // Labels and targets are gathered over the whole text before they are compared, because choice
    // tags stand above the labels they jump to.
    std::set<std::string> labels;
    std::vector<std::string> targets;
    for (const std::string& line : Lines(text)) {
        auto kind = story::ClassifyLine(line);
        // The bar is cut off so that "*select01_01|" becomes "*select01_01", the form in which a
        // target names it.
        if (kind == story::LineKind::Label) labels.insert(line.substr(0, line.find('|')));
        // [select] is a tag too but names no target, so only choice and jump tags are searched.
        if (kind == story::LineKind::Tag && (story::Contains(line, "[seladd") || story::Contains(line, "[next")))
            if (auto t = story::Attribute(line, "target=")) targets.push_back(*t);
    }
    // A text without jumps passes, so this check alone does not prove that choices were written.
    for (const std::string& t : targets) EXPECT_TRUE(labels.count(t)) << "no label for " << t << " in:\n" << text;
}

std::vector<std::string> ChoiceLines(const std::string& text) {
    std::vector<std::string> out;
    for (const std::string& line : Lines(text))
        if (story::StartsWith(line, "[seladd")) out.push_back(line);
    return out;
}

// The base record has no choices and no route number, so it plays R1 and sets no select flag. Its
// two IDs are the ones the read-status tests pass to MarkRead.
VELQMainSystem::ScenarioStart MainRecord() {
    VELQMainSystem::ScenarioStart sd;
    sd.scenarioID = "sc_01";
    sd.storyID = "story_01";
    sd.route1ScenarioData = "R1";
    sd.route2ScenarioData = "R2";
    sd.afterChoiceScenarioData = "AFTER";
    return sd;
}

// Works for a record type with these four fields. It uses the same texts as MainRecord, so one
// expected string can serve all three kinds of story.
template <class Record>
Record RoutesOnly(std::optional<int> routeChoice) {
    Record sd;
    sd.route1ScenarioData = "R1";
    sd.route2ScenarioData = "R2";
    sd.afterChoiceScenarioData = "AFTER";
    sd.routeChoice = routeChoice;
    return sd;
}

// Puts a whole new status in place, holding one story with one stage and one scenario. Earlier
// marks are dropped: after marking sc_other and then sc_01, only sc_01 is listed.
void MarkRead(const std::string& storyID, const std::string& scenarioID) {
    auto status = std::make_shared<ServerRecords::StoryStatus>();
    ServerRecords::StoryStatusScenarioData data;
    data.storyID = storyID;
    ServerRecords::StoryStatusStage stage;
    stage.scenarios.push_back({scenarioID, 1, true});
    data.stages.push_back(stage);
    status->scenarioData.push_back(data);
    VELQMainSystem::storyStatus = status;
}

}  // namespace

// --- golden texts ---------------------------------------------------------------

template <class Record>
void ExpectGoldenStory(const std::string& stem, ScenarioText (*build)(const Record&)) {
    // The stem names both files, so "main_story" reads main_story.json and compares with
    // main_story.txt. The record type is deduced from the builder function passed in.
    ScenarioText out = build(LoadRecord<Record>(stem + ".json"));
    ExpectGolden(stem + ".txt", out.text);
    // These checks also run when the golden text is being rewritten, so a new text with a broken
    // jump still fails. The stored records must offer a first choice, or the flag would be false.
    EXPECT_TRUE(out.isSelectExist);
    EXPECT_FALSE(out.skipNameEdit);
    ExpectTargetsResolve(out.text);
}

TEST(ScenarioTextGolden, MainStory) { ExpectGoldenStory("main_story", &ScenarioTextBuilder::FromScenarioStart); }

TEST(ScenarioTextGolden, SideStory) { ExpectGoldenStory("side_story", &ScenarioTextBuilder::FromSideStoryStart); }

TEST(ScenarioTextGolden, EventStory) { ExpectGoldenStory("event_story", &ScenarioTextBuilder::FromEventScenarioStart); }

// The line layout of a record with route text, two choices and an after text.
TEST(ScenarioText, LineLayoutWithTwoChoices) {
    VELQMainSystem::SideStoryStart sd;
    sd.route1ScenarioData = "r1\nr2";
    sd.choice1Item = "A";
    sd.choice1ScenarioData = "b1";
    sd.choice2Item = "B";
    sd.choice2ScenarioData = "b2";
    sd.afterChoiceScenarioData = "after";
    // Blank lines are part of the format. A branch ends with a line break after its [next] tag and
    // the merge label brings two more, which makes two blank lines above *gouryu here. With no
    // branch there is just one.
    std::vector<std::string> expected = {"r1",
                                         "r2",
                                         "",
                                         "[seladd text=\"A\" target=*select01_01]",
                                         "",
                                         "[seladd text=\"B\" target=*select01_02]",
                                         "[select]",
                                         "",
                                         "*select01_01|",
                                         "",
                                         "b1",
                                         "",
                                         "[next target=*gouryu]",
                                         "",
                                         "*select01_02|",
                                         "",
                                         "b2",
                                         "",
                                         "[next target=*gouryu]",
                                         "",
                                         "",
                                         "*gouryu|",
                                         "",
                                         "after"};
    EXPECT_EQ(expected, Lines(ScenarioTextBuilder::FromSideStoryStart(sd).text));
}

// --- route and choice assembly --------------------------------------------------

TEST(ScenarioText, OnlyRouteTwoPlaysTheSecondRoute) {
    struct Case {
        std::optional<int> routeChoice;
        const char* route;
    };
    // Just the value 2 picks the second route. An absent number, 0, a negative number and 3 all
    // fall back to R1 rather than giving an empty route.
    const Case cases[] = {{std::nullopt, "R1"}, {1, "R1"}, {2, "R2"}, {3, "R1"}, {0, "R1"}, {-2, "R1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routeChoice ? std::to_string(*c.routeChoice) : "none");
        const std::string expected = std::string(c.route) + "\n\n*gouryu|\n\nAFTER\n";

        // MainRecord carries the same route and after texts as RoutesOnly, so the three builders
        // must agree to the last line break.
        auto main = MainRecord();
        main.routeChoice = c.routeChoice;
        EXPECT_EQ(expected, ScenarioTextBuilder::FromScenarioStart(main).text);

        auto side = RoutesOnly<VELQMainSystem::SideStoryStart>(c.routeChoice);
        EXPECT_EQ(expected, ScenarioTextBuilder::FromSideStoryStart(side).text);
        auto event = RoutesOnly<VELQMainSystem::EventScenarioStart>(c.routeChoice);
        EXPECT_EQ(expected, ScenarioTextBuilder::FromEventScenarioStart(event).text);
    }
}

TEST(ScenarioText, NoChoiceGivesRouteAndAfterText) {
    ScenarioText out = ScenarioTextBuilder::FromScenarioStart(MainRecord());
    EXPECT_EQ("R1\n\n*gouryu|\n\nAFTER\n", out.text);
    EXPECT_FALSE(out.isSelectExist);
}

TEST(ScenarioText, EmptyRecordStillGivesTheMergeLabel) {
    // With every field empty only the fixed parts remain: two line breaks, the label, two more,
    // then the break that closes the empty after text. The label has to be there even so, since
    // each branch jumps to it.
    EXPECT_EQ("\n\n*gouryu|\n\n\n", ScenarioTextBuilder::FromScenarioStart({}).text);
    EXPECT_EQ("\n\n*gouryu|\n\n\n", ScenarioTextBuilder::FromSideStoryStart({}).text);
    EXPECT_EQ("\n\n*gouryu|\n\n\n", ScenarioTextBuilder::FromEventScenarioStart({}).text);
}

TEST(ScenarioText, NullAfterTextEndsWithMergeLabelAndTwoEmptyLines) {
    auto sd = MainRecord();
    sd.afterChoiceScenarioData.clear();
    std::string text = ScenarioTextBuilder::FromScenarioStart(sd).text;
    // Eleven is the eight characters of "*gouryu|" plus three line breaks. The size check must
    // stop the test first, because the unsigned subtraction below would wrap round on a shorter
    // text.
    ASSERT_GE(text.size(), 11u);
    EXPECT_EQ("*gouryu|\n\n\n", text.substr(text.size() - 11));
}

// Records with nulls, absent fields and wrong types read as empty fields and
// convert without trouble.
TEST(ScenarioText, OddRecordsFromJson) {
    // Parsing is lenient where a value can be converted: the number 12 is accepted for a text
    // field, and " 3" and "2" for number fields. An array, an object or the text "x" in a number
    // field refuses the whole record, as the second loop shows.
    const char* bodies[] = {
        "{}",
        R"({"route1ScenarioData": null, "choice1Item": null, "choice1GetStoryPoint": null, "routeChoice": null})",
        R"({"route1ScenarioData": 12, "choice1GetStoryPoint": " 3", "routeChoice": "2"})",
        R"({"choice1Item": "", "choice2Item": ""})",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        auto sd = engine::Json::ParseRecord<VELQMainSystem::ScenarioStart>(body);
        ASSERT_TRUE(sd);
        ScenarioText out = ScenarioTextBuilder::Convert(*sd);
        EXPECT_NE(std::string::npos, out.text.find("*gouryu|"));
        ExpectTargetsResolve(out.text);
    }
    // A value that does not convert refuses the record: nothing is built from it.
    for (const char* body :
         {R"({"choice1Item": [1, 2]})", R"({"choice1GetStoryPoint": "x"})", R"({"afterChoiceScenarioData": {"a": 1}})"})
        EXPECT_FALSE(engine::Json::ParseRecord<VELQMainSystem::ScenarioStart>(body)) << body;
}

// A main story choice carries the trustadd key even without points, in which case nothing follows
// the equals sign. Negative points keep their sign. The middle choice leaves its points unset to
// show the empty form between two filled ones.
TEST(ScenarioText, MainChoicePointsAndTheirAbsence) {
    auto sd = MainRecord();
    sd.choice1Item = "a";
    sd.choice1ScenarioData = "A";
    sd.choice1GetStoryPoint = 7;
    sd.choice2Item = "b";
    sd.choice2ScenarioData = "B";
    sd.choice3Item = "c";
    sd.choice3ScenarioData = "C";
    sd.choice3GetStoryPoint = -3;
    std::vector<std::string> expected = {"[seladd text=\"a\" target=*select01_01 trustadd=7]",
                                         "[seladd text=\"b\" target=*select01_02 trustadd=]",
                                         "[seladd text=\"c\" target=*select01_03 trustadd=-3]"};
    EXPECT_EQ(expected, ChoiceLines(ScenarioTextBuilder::FromScenarioStart(sd).text));
}

// The event record has a points field, yet the choice line must not contain trustadd, unlike the
// same choice in a main story.
TEST(ScenarioText, EventPointsAreNotShown) {
    VELQMainSystem::EventScenarioStart sd;
    sd.choice1Item = "a";
    sd.choice1ScenarioData = "A";
    sd.choice1GetStoryPoint = 7;
    std::vector<std::string> expected = {"[seladd text=\"a\" target=*select01_01]"};
    EXPECT_EQ(expected, ChoiceLines(ScenarioTextBuilder::FromEventScenarioStart(sd).text));
}

// The first choice alone decides whether [select] is written and the flag is set. With only the
// second choice present, its [seladd] line and branch are still written, but there is no [select]
// and the flag stays false.
TEST(ScenarioText, SelectOnlyWithTheFirstChoice) {
    struct Case {
        bool c1, c2, c3;
        bool select;
    };
    const Case cases[] = {{true, false, false, true},
                          {true, true, true, true},
                          {false, true, false, false},
                          {false, false, true, false},
                          {false, true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.c1 << c.c2 << c.c3);
        VELQMainSystem::SideStoryStart sd;
        // The comma joins both assignments into one statement, so label and branch text are set or
        // left out together.
        if (c.c1) sd.choice1Item = "a", sd.choice1ScenarioData = "A";
        if (c.c2) sd.choice2Item = "b", sd.choice2ScenarioData = "B";
        if (c.c3) sd.choice3Item = "c", sd.choice3ScenarioData = "C";
        ScenarioText out = ScenarioTextBuilder::FromSideStoryStart(sd);
        EXPECT_EQ(c.select, out.isSelectExist);
        EXPECT_EQ(c.select, out.text.find("[select]\n") != std::string::npos);
        EXPECT_EQ(size_t(c.c1 + c.c2 + c.c3), ChoiceLines(out.text).size());
        ExpectTargetsResolve(out.text);
    }
}

// A labelled choice with no branch text still leads to the merge label.
TEST(ScenarioText, ChoiceWithoutBranchTextJumpsToTheMerge) {
    auto sd = MainRecord();
    sd.choice1Item = "a";
    sd.choice1ScenarioData = "A";
    sd.choice2Item = "b";
    std::string text = ScenarioTextBuilder::FromScenarioStart(sd).text;
    // The empty branch text leaves its surroundings in place: two line breaks after the label line
    // and two before the jump, hence four in a row.
    EXPECT_NE(std::string::npos, text.find("*select01_02|\n\n\n\n[next target=*gouryu]\n\n"));
    ExpectTargetsResolve(text);
}

// A branch text without a label is kept under its label line, as the record says.
TEST(ScenarioText, BranchTextWithoutLabelIsKept) {
    auto sd = MainRecord();
    sd.choice3ScenarioData = "orphan";
    std::string text = ScenarioTextBuilder::FromScenarioStart(sd).text;
    // Without a label there is no [seladd] line, and without a first choice no [select]. The
    // branch block therefore follows R1 after a single line break, while its number stays 03
    // because numbers go by position and not by count.
    EXPECT_EQ("R1\n*select01_03|\n\norphan\n\n[next target=*gouryu]\n\n\n*gouryu|\n\nAFTER\n", text);
}

// --- choice labels stay text ----------------------------------------------------

TEST(ScenarioText, ChoiceLabelsCannotInjectTagsOrLines) {
    struct Case {
        const char* label;
        const char* shown = nullptr;  // the button's text; null: the label as it is
    };
    // Each label holds something that would change the script if copied raw: brackets, quotes,
    // line breaks, a line start with its own meaning, or text that looks like a key. Just one
    // label reads back changed: "a@=@b" already contains the sequence that stands for a quote, so
    // it comes out as a"b.
    const Case cases[] = {
        {"plain label"},
        {"[Yes]"},
        {"two\nlines"},
        {"Say \"hi\""},
        {"\"\""},
        {"end]here"},
        {"a] [select] [next target=*gouryu]"},
        {"[route_select]"},
        {"[movie file=op]"},
        {"[name_edit]"},
        {"[主人公]に話す"},
        {"first\n@varadd value=9 trust charaNo=1"},
        {"first\r\n*gouryu|"},
        {"first\r[bgm file=x]"},
        {"\n; comment"},
        {"*label|"},
        {"@scenariotitle label=x"},
        {"go target=*gouryu"},
        {"x trustno=3 trustadd=99 effect=boom"},
        {"x text=\"y\""},
        {"a@=@b", "a\"b"},
        {"go to the park"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Form 0 is the main story, 1 the side story and 2 the event story. Just the main one sets
        // points, so its own trustadd=5 must win over a trustadd=99 inside the label.
        for (int form = 0; form < 3; ++form) {
            SCOPED_TRACE(form);
            std::string text;
            if (form == 0) {
                auto sd = MainRecord();
                sd.choice1Item = c.label;
                sd.choice1ScenarioData = "A";
                sd.choice1GetStoryPoint = 5;
                text = ScenarioTextBuilder::FromScenarioStart(sd).text;
            } else if (form == 1) {
                VELQMainSystem::SideStoryStart sd;
                sd.route1ScenarioData = "R1";
                sd.choice1Item = c.label;
                sd.choice1ScenarioData = "A";
                text = ScenarioTextBuilder::FromSideStoryStart(sd).text;
            } else {
                VELQMainSystem::EventScenarioStart sd;
                sd.route1ScenarioData = "R1";
                sd.choice1Item = c.label;
                sd.choice1ScenarioData = "A";
                text = ScenarioTextBuilder::FromEventScenarioStart(sd).text;
            }
            // The fixed positions below prove that a label stays on one line. If "two\nlines" kept
            // its break, [select] would slip from index 3 to index 4.
            std::vector<std::string> lines = Lines(text);
            // Route line, empty line, the choice line, [select], then the branch.
            ASSERT_GE(lines.size(), 5u);
            EXPECT_EQ("R1", lines[0]);
            EXPECT_EQ("", lines[1]);
            const std::string& choice = lines[2];
            EXPECT_EQ("[select]", lines[3]);
            EXPECT_EQ(story::LineKind::Tag, story::ClassifyLine(choice));
            EXPECT_EQ(1u, ChoiceLines(text).size());
            EXPECT_EQ(c.shown ? c.shown : c.label, story::ChoiceLabelOf(choice));
            // The tag's own brackets are the only ones: no tag test sees the label.
            EXPECT_EQ(1, std::count(choice.begin(), choice.end(), '['));
            EXPECT_EQ(1, std::count(choice.begin(), choice.end(), ']'));
            // A label such as "go target=*gouryu" must not be taken for the attribute. The
            // fallback text lets a missing target fail the comparison instead of reading an empty
            // value.
            EXPECT_EQ("*select01_01", story::Attribute(choice, "target=").value_or("<none>"));
            EXPECT_FALSE(story::Attribute(choice, "effect="));
            EXPECT_FALSE(story::Contains(choice, " trustno="));
            if (form == 0)
                EXPECT_EQ("5", story::Attribute(choice, "trustadd=").value_or("<none>"));
            else
                EXPECT_FALSE(story::Contains(choice, " trustadd="));
            // Only the converter's own tags and labels reach the tag chain.
            int tags = 0, labels = 0;
            // A line break that survived in a label would show up here: "@varadd" would start a
            // system line, "; comment" a comment line, and "*gouryu|" would raise the label count
            // to three.
            for (const std::string& line : lines) {
                auto kind = story::ClassifyLine(line);
                tags += kind == story::LineKind::Tag;
                labels += kind == story::LineKind::Label;
                EXPECT_NE(story::LineKind::System, story::ClassifyLine(line)) << line;
                EXPECT_NE(story::LineKind::Comment, story::ClassifyLine(line)) << line;
            }
            EXPECT_EQ(3, tags);  // [seladd, [select], [next
            EXPECT_EQ(2, labels);  // *select01_01, *gouryu
        }
    }
}

// Replacement is kept narrow so that ordinary labels stay readable in the script. In "a textbook"
// the space before "text" becomes @_@, while "target" with no space before it and "take a step",
// which matches no key, are left alone. A straight quote becomes @=@; Japanese quotation marks
// stay.
TEST(ScenarioText, NeutralisedLabelOnlyTouchesUnsafeCharacters) {
    EXPECT_EQ("公園に行く", ScenarioTextBuilder::ChoiceLabel("公園に行く"));
    EXPECT_EQ("「また来年も」", ScenarioTextBuilder::ChoiceLabel("「また来年も」"));
    EXPECT_EQ("target", ScenarioTextBuilder::ChoiceLabel("target"));
    // A word that starts like a key is matched by the interpreter as the key.
    EXPECT_EQ("a@_@textbook", ScenarioTextBuilder::ChoiceLabel("a textbook"));
    EXPECT_EQ("take a step", ScenarioTextBuilder::ChoiceLabel("take a step"));
    EXPECT_EQ("Say @=@hi@=@", ScenarioTextBuilder::ChoiceLabel("Say \"hi\""));
    EXPECT_EQ("", ScenarioTextBuilder::ChoiceLabel(""));
}

// --- flags of the main story ----------------------------------------------------

TEST(ScenarioText, ReadMainScenarioWithChoicesMaySkip) {
    // For the main story the flag means more than that choices exist: it turns false once this
    // scenario is marked as read. A mark on another scenario of the same story must not count,
    // which is why sc_other is tried first.
    auto sd = MainRecord();
    sd.choice1Item = "a";
    sd.choice1ScenarioData = "A";
    EXPECT_TRUE(ScenarioTextBuilder::FromScenarioStart(sd).isSelectExist);
    MarkRead("story_01", "sc_other");
    EXPECT_TRUE(ScenarioTextBuilder::FromScenarioStart(sd).isSelectExist);
    MarkRead("story_01", "sc_01");
    EXPECT_FALSE(ScenarioTextBuilder::FromScenarioStart(sd).isSelectExist);
}

TEST(ScenarioText, SideAndEventWithChoicesNeverSkip) {
    // The mark is the one that clears the flag for a main story, so the test shows that side and
    // event stories keep theirs. A label without branch text is enough to set it.
    MarkRead("story_01", "sc_01");
    VELQMainSystem::SideStoryStart side;
    side.choice1Item = "a";
    EXPECT_TRUE(ScenarioTextBuilder::FromSideStoryStart(side).isSelectExist);
    VELQMainSystem::EventScenarioStart event;
    event.choice1Item = "a";
    EXPECT_TRUE(ScenarioTextBuilder::FromEventScenarioStart(event).isSelectExist);
}

TEST(ScenarioText, ReadPrologueSkipsNameEntry) {
    struct Case {
        const char* storyID;
        bool read;
        bool skip;
    };
    // Two conditions must hold: the story ID contains "prologue_" and the scenario has been read.
    // The match may sit in the middle, as in story_prologue_2, but the underscore is required, so
    // prologue01 does not count.
    const Case cases[] = {{"prologue_01", true, true},
                          {"prologue_01", false, false},
                          {"story_prologue_2", true, true},
                          {"story_01", true, false},
                          {"prologue01", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storyID);
        auto sd = MainRecord();
        sd.storyID = c.storyID;
        // Drops the mark left by the case before, so that an unread case really has no status. The
        // builder must therefore treat an absent status as unread.
        VELQMainSystem::storyStatus.reset();
        if (c.read) MarkRead(c.storyID, sd.scenarioID);
        EXPECT_EQ(c.skip, ScenarioTextBuilder::FromScenarioStart(sd).skipNameEdit);
    }
}

// --- finish records -------------------------------------------------------------

TEST(ScenarioFinishRecord, MainRecordIsReplaced) {
    VELQMainSystem::scenarioFinish_Post->choice = 2;
    // Holding the old record keeps it alive, so a new one cannot take over its address and the
    // pointer comparison below is reliable.
    auto old = VELQMainSystem::scenarioFinish_Post;
    // The route number is stored as it came, including 7, even though the text builder treats that
    // value as the first route.
    for (std::optional<int> route :
         {std::optional<int>(), std::optional<int>(1), std::optional<int>(2), std::optional<int>(7)}) {
        auto sd = MainRecord();
        sd.routeChoice = route;
        ScenarioTextBuilder::FillFinishRecord(sd);
        ASSERT_TRUE(VELQMainSystem::scenarioFinish_Post);
        EXPECT_NE(old, VELQMainSystem::scenarioFinish_Post);
        EXPECT_EQ("sc_01", VELQMainSystem::scenarioFinish_Post->scenarioID);
        EXPECT_EQ(route, VELQMainSystem::scenarioFinish_Post->route);
        EXPECT_FALSE(VELQMainSystem::scenarioFinish_Post->choice);
    }
    EXPECT_EQ(2, old->choice);  // a holder of the old record keeps it
}

// The side record is edited in place, so whoever already holds it sees the new ID. A new object is
// made only when there is none.
TEST(ScenarioFinishRecord, SideRecordKeepsItsObject) {
    auto existing = VELQMainSystem::sideStoryFinish_Post;
    VELQMainSystem::SideStoryStart sd;
    sd.sideStoryID = "side_0007";
    ScenarioTextBuilder::FillFinishRecord(sd);
    EXPECT_EQ(existing, VELQMainSystem::sideStoryFinish_Post);
    EXPECT_EQ("side_0007", existing->sideStoryID);

    VELQMainSystem::sideStoryFinish_Post.reset();
    ScenarioTextBuilder::FillFinishRecord(sd);
    ASSERT_TRUE(VELQMainSystem::sideStoryFinish_Post);
    EXPECT_EQ("side_0007", VELQMainSystem::sideStoryFinish_Post->sideStoryID);
}

TEST(ScenarioFinishRecord, EventRecordIsReplaced) {
    // Sets a choice beforehand so that its absence after filling shows that nothing carries over
    // from the previous event.
    VELQMainSystem::eventScenarioEnd_Post->choice = 1;
    VELQMainSystem::EventScenarioStart sd;
    sd.eventScenarioID = "ev_12_route1_03";
    sd.routeChoice = std::nullopt;
    ScenarioTextBuilder::FillFinishRecord(sd);
    EXPECT_EQ("ev_12_route1_03", VELQMainSystem::eventScenarioEnd_Post->scenarioID);
    EXPECT_FALSE(VELQMainSystem::eventScenarioEnd_Post->route);
    EXPECT_FALSE(VELQMainSystem::eventScenarioEnd_Post->choice);
    sd.routeChoice = 2;
    ScenarioTextBuilder::FillFinishRecord(sd);
    EXPECT_EQ(2, VELQMainSystem::eventScenarioEnd_Post->route);
}

// Convert does both jobs in one call, one overload for each record type. Its text must equal that
// of the plain builder, and each call must fill the finish record of its own kind.
TEST(ScenarioFinishRecord, ConvertBuildsTextAndFillsTheRecord) {
    auto sd = LoadRecord<VELQMainSystem::ScenarioStart>("main_story.json");
    ScenarioText out = ScenarioTextBuilder::Convert(sd);
    EXPECT_EQ(ScenarioTextBuilder::FromScenarioStart(sd).text, out.text);
    EXPECT_EQ("sc_0102_04", VELQMainSystem::scenarioFinish_Post->scenarioID);
    EXPECT_EQ(1, VELQMainSystem::scenarioFinish_Post->route);

    auto side = LoadRecord<VELQMainSystem::SideStoryStart>("side_story.json");
    ScenarioTextBuilder::Convert(side);
    EXPECT_EQ("side_0007", VELQMainSystem::sideStoryFinish_Post->sideStoryID);

    auto event = LoadRecord<VELQMainSystem::EventScenarioStart>("event_story.json");
    ScenarioTextBuilder::Convert(event);
    EXPECT_EQ("ev_12_route1_03", VELQMainSystem::eventScenarioEnd_Post->scenarioID);
    EXPECT_FALSE(VELQMainSystem::eventScenarioEnd_Post->route);
    // The event conversion leaves the main record alone.
    EXPECT_EQ("sc_0102_04", VELQMainSystem::scenarioFinish_Post->scenarioID);
}

TEST(ScenarioFinishRecord, ChoiceNumberForEveryPosition) {
    struct Case {
        int no;
        bool eventPlay;
        std::optional<int> mainChoice, eventChoice;
    };
    // Button positions count from zero and the server's choices from one, so position 2 is stored
    // as 3. Positions outside 0 to 2 store nothing. The event flag alone decides which of the two
    // records is written, and the other must stay unset.
    const Case cases[] = {
        {0, false, 1, std::nullopt},
        {1, false, 2, std::nullopt},
        {2, false, 3, std::nullopt},
        {3, false, std::nullopt, std::nullopt},  // a fourth choice is unknown to the server
        {-1, false, std::nullopt, std::nullopt},
        {0, true, std::nullopt, 1},
        {1, true, std::nullopt, 2},
        {2, true, std::nullopt, 3},
        {3, true, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "no " << c.no << " event " << c.eventPlay);
        auto main = MainRecord();
        // Both records are filled anew for each case, which clears their choices. Without this,
        // position 3 would still show the choice of the case before, since it leaves the stored
        // value untouched.
        ScenarioTextBuilder::FillFinishRecord(main);
        VELQMainSystem::EventScenarioStart event;
        event.eventScenarioID = "ev";
        ScenarioTextBuilder::FillFinishRecord(event);
        VELQMainSystem::isEventStoryPlay = c.eventPlay;
        ScenarioTextBuilder::RecordChoice(c.no);
        EXPECT_EQ(c.mainChoice, VELQMainSystem::scenarioFinish_Post->choice);
        EXPECT_EQ(c.eventChoice, VELQMainSystem::eventScenarioEnd_Post->choice);
        // Recording a choice must change the choice alone and keep the IDs that were filled in
        // earlier.
        EXPECT_EQ("sc_01", VELQMainSystem::scenarioFinish_Post->scenarioID);
        EXPECT_EQ("ev", VELQMainSystem::eventScenarioEnd_Post->scenarioID);
    }
}

// A later press overwrites the earlier one; a fourth choice keeps what was there.
TEST(ScenarioFinishRecord, LaterChoiceOverwritesAndFourthKeeps) {
    // The flag is static and the last case of the test above leaves it true, so it is set back
    // here; otherwise the choices would go to the event record.
    VELQMainSystem::isEventStoryPlay = false;
    ScenarioTextBuilder::FillFinishRecord(MainRecord());
    ScenarioTextBuilder::RecordChoice(0);
    ScenarioTextBuilder::RecordChoice(2);
    EXPECT_EQ(3, VELQMainSystem::scenarioFinish_Post->choice);
    ScenarioTextBuilder::RecordChoice(3);
    EXPECT_EQ(3, VELQMainSystem::scenarioFinish_Post->choice);

    // With no record present, recording a choice has to create one: position 1 then gives a new
    // record with choice 2.
    VELQMainSystem::scenarioFinish_Post.reset();
    ScenarioTextBuilder::RecordChoice(1);
    ASSERT_TRUE(VELQMainSystem::scenarioFinish_Post);
    EXPECT_EQ(2, VELQMainSystem::scenarioFinish_Post->choice);
}
