// What tag lines leave in the stage record, line by line.
#include <gtest/gtest.h>

#include <optional>

#include "game/story/StageRecord.h"

namespace {

// A character's position in this list is its number in the window face: the first is "chara0", the
// second "chara1". Reordering the names changes the expected values below.
const std::vector<std::string> kCast = {"ハル", "ミナ", "ソラ"};

// Plays the lines into a fresh record. Each line goes to every picture method, whatever its tag,
// so a method must leave the record alone on a line that is not its own. Character lines are
// recorded first, once for each cast name that follows a "[". Backgrounds are left out, as they
// need the stage lists.
story::StageRecord Record(const std::vector<std::string>& lines) {
    story::StageRecord r;
    for (const std::string& line : lines) {
        for (size_t i = 0; i < kCast.size(); ++i)
            if (line.find("[" + kCast[i]) != std::string::npos)
                story::RecordCharaLine(r, line, static_cast<int>(i), kCast);
        r.Event(line);
        r.Cutin(line);
        r.Colour(line);
        r.Icon(line);
        r.AllImage(line);
        r.CharaImage(line);
    }
    return r;
}

}  // namespace

TEST(StageRecord, CharactersKeepTheirDrawingOrderAndWindowFace) {
    // The order runs from back to front, index 0 being the rearmost: "[ソラ 出 back]" puts ソラ first,
    // and "absolute=1" puts it second. A look change without an appear word still brings on a
    // character who is off.
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::string> order;
        std::string windowface;
    };
    const Case cases[] = {
        {"appear order", {"[ハル 出]", "[ソラ 出]", "[ミナ 出]"}, {"ハル", "ソラ", "ミナ"}, ""},
        {"a look change keeps the place", {"[ハル 出]", "[ミナ 出]", "[ハル 笑顔]"}, {"ハル", "ミナ"}, ""},
        {"a look change keeps the window face", {"[ミナ 出]", "[ハル 顔]", "[ハル 笑顔]"}, {"ミナ", "ハル"}, "chara0"},
        {"a look change brings one who is off on", {"[ハル 出]", "[ミナ 笑顔]"}, {"ハル", "ミナ"}, ""},
        {"one who left stays off", {"[ハル 出]", "[ミナ 出]", "[ハル 消]"}, {"ミナ"}, ""},
        {"back on coming on", {"[ハル 出]", "[ミナ 出]", "[ソラ 出 back]"}, {"ソラ", "ハル", "ミナ"}, ""},
        {"front then back, as the stage applies them", {"[ハル 出]", "[ミナ 出 front back]"}, {"ミナ", "ハル"}, ""},
        {"layer words on the stage want a new look",
         {"[ハル 出]", "[ミナ 出]", "[ミナ back]", "[ハル 出 front]"},
         {"ハル", "ミナ"},
         ""},
        {"the window face stays while others come on", {"[ミナ 顔]", "[ハル 出]"}, {"ミナ", "ハル"}, "chara1"},
        {"an appear word leaves the window face beside the window", {"[ミナ 顔]", "[ミナ 出]"}, {"ミナ"}, "chara1"},
        {"the window face leaves", {"[ミナ 顔]", "[ハル 出]", "[ミナ 消]"}, {"ハル"}, ""},
        {"absolute place", {"[ハル 出]", "[ミナ 出]", "[ソラ 出 absolute=1]"}, {"ハル", "ソラ", "ミナ"}, ""},
        {"clearing the characters", {"[ハル 出]", "[ミナ 顔]", "[charaimage delete]"}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        story::StageRecord r = Record(c.lines);
        EXPECT_EQ(r.layerlist, c.order);
        EXPECT_EQ(r.windowface, c.windowface);
        for (const std::string& name : kCast) {
            bool listed = std::find(c.order.begin(), c.order.end(), name) != c.order.end();
            // One who left may stay in the map as false or be missing from it; both count as off.
            // Checking the count first keeps at() from throwing on a missing name.
            EXPECT_EQ(r.layerCharaDic.count(name) && r.layerCharaDic.at(name), listed) << name;
        }
    }
}

TEST(StageRecord, ANewLookOnTheStageTakesOnlyAnAbsolutePlace) {
    struct Case {
        const char* line;
        bool lookChanged;
        std::vector<std::string> order;
    };
    // ハル, ミナ, ソラ on the stage; the new body is placed while the old one still stands.
    const Case cases[] = {
        {"[ソラ back]", true, {"ハル", "ミナ", "ソラ"}},
        {"[ソラ front]", true, {"ハル", "ミナ", "ソラ"}},
        {"[ソラ absolute=0]", false, {"ハル", "ミナ", "ソラ"}},
        {"[ソラ absolute=0]", true, {"ソラ", "ハル", "ミナ"}},
        {"[ハル absolute=2]", true, {"ミナ", "ハル", "ソラ"}},
        {"[ハル absolute=9]", true, {"ミナ", "ソラ", "ハル"}},
        {"[ミナ absolute=1 front back]", true, {"ハル", "ミナ", "ソラ"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // All three stand in cast order before the line under test, so an unchanged order means
        // that the line moved nobody.
        story::StageRecord r = Record({"[ハル 出]", "[ミナ 出]", "[ソラ 出]"});
        const std::string line = c.line;
        for (size_t i = 0; i < kCast.size(); ++i)
            if (line.find("[" + kCast[i]) != std::string::npos)
                story::RecordCharaLine(r, line, static_cast<int>(i), kCast, c.lookChanged);
        EXPECT_EQ(r.layerlist, c.order);
    }
}

TEST(StageRecord, PicturesAsTheLayersShowThem) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        // One expected name for each layer, where an empty string means that the layer shows
        // nothing. All four are checked in every row, so a line that touches a layer it should not
        // is caught as well.
        std::string cg, cutin1, ef, icon;
    };
    const Case cases[] = {
        {"a CG", {"[ev file=cg01]"}, "cg01", "", "", ""},
        {"a hidden CG leaves none", {"[ev file=cg01]", "[ev file=cg01 hide]"}, "", "", "", ""},
        {"a bare ev", {"[ev file=cg01]", "[ev]"}, "", "", "", ""},
        {"[eval is not a CG", {"[ev file=cg01]", "[eval exp=1]"}, "cg01", "", "", ""},
        {"a cut-in on its layer", {"[cutin file=c1 layer=1]"}, "", "c1", "", ""},
        {"a hidden cut-in", {"[cutin file=c1 layer=1]", "[cutin layer=1 hide]"}, "", "", "", ""},
        {"the colour layer",
         {"[ef file=color,0x0000ff,width,10,height,10]"},
         "",
         "",
         "color,0x0000ff,width,10,height,10",
         ""},
        {"the colour layer hidden", {"[ef file=color,0x0000ff,width,10,height,10]", "[ef hide]"}, "", "", "", ""},
        {"an icon", {"[icon show file=key xpos=3]"}, "", "", "", "key"},
        {"an icon hidden", {"[icon show file=key]", "[icon hide]"}, "", "", "", ""},
        {"a full clear", {"[ev file=cg01]", "[allimage delete]"}, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        story::StageRecord r = Record(c.lines);
        EXPECT_EQ(r.loadcg, c.cg);
        EXPECT_EQ(r.loadCutin[1], c.cutin1);
        EXPECT_EQ(r.loadef, c.ef);
        EXPECT_EQ(r.loadIcon, c.icon);
    }
}

// The stage names read as a search of the line finds them: after a "[" and
// before a " " or "]", the last named in the list's order counting.
TEST(StageRecord, StageNamesAsTheLineSearchFindsThem) {
    // The list holds the awkward names on purpose: one that extends another behind a space, one
    // with a bracket inside, and an empty one. For "[港 夜]" both "港" and "港 夜" fit, and the later
    // in the list wins.
    const std::vector<std::string> stages = {"港", "灯台", "港 夜", "a]b", "", "教室"};
    std::map<std::string, std::string> files;
    for (const auto& s : stages) files[s] = "bg_" + s;
    const std::vector<std::string> times = {"昼", "夜"};
    const std::map<std::string, std::string> suffixes = {{"昼", "_a"}, {"夜", "_c"}};
    // A plain search to compare with. A match that fails the bracket test does not end the search
    // for that name, as a later one may pass. The empty name fits only where a space or "]"
    // directly follows the "[", as in "[]".
    auto reference = [&](std::string_view line) -> std::optional<std::string> {
        std::optional<std::string> named;
        for (const std::string& s : stages)
            for (size_t at = line.find(s); at != std::string_view::npos; at = line.find(s, at + 1)) {
                const size_t end = at + s.size();
                if (at > 0 && line[at - 1] == '[' && end < line.size() && (line[end] == ' ' || line[end] == ']')) {
                    named = files.at(s);
                    break;
                }
            }
        return named;
    };
    // The sorted names, of the list with an empty name and of one without.
    const std::vector<std::string> nonEmpty = [&] {
        // The empty name is dropped and the order of the rest kept, since the order decides which
        // name wins.
        std::vector<std::string> list;
        for (const auto& s : stages)
            if (!s.empty()) list.push_back(s);
        return list;
    }();
    const story::OpenNames sortedStages(stages), sortedNonEmpty(nonEmpty);
    std::string many;
    // Ten short tags push the stage's own tag to the eleventh opening of the line.
    for (int n = 0; n < 10; ++n) many += "[x] ";
    const std::string lines[] = {
        "[港]", "[港 夜]", "[灯台 昼][港]", "[教室]x[灯台]", "[港湾]",         "[a]b]", "[a]c]",   "[ ]",
        "[]",   "[港",     "[灯台",         many + "[灯台]", many + "[港 夜]", "港]",   "[教室 夜"};
    for (const std::string& line : lines) {
        story::StageRecord r;
        // A marker that no stage file is called, so an untouched background can be told from one
        // that was set.
        r.loadbg = "before";
        r.Background(line, stages, files, times, suffixes);
        const auto want = reference(line);
        EXPECT_EQ(r.loadbg, want.value_or("before")) << line;
        // A record that no line has changed holds the time word itself, while a recorded time is
        // held as its suffix. Hence "昼" here but "_a" after "[灯台 昼][港]".
        std::string time = "昼";
        for (const std::string& t : times) {
            const size_t w = line.find(t);
            // A time word counts only if the line names a stage and a space stands before the
            // word's first occurrence. Unlike the stages, the first time word in the list's order
            // wins.
            if (!want || w == std::string::npos || w == 0 || line[w - 1] != ' ') continue;
            time = suffixes.at(t);
            break;
        }
        EXPECT_EQ(r.stagetime, time) << line;
        // The stage names sorted once answer the same.
        std::vector<uint32_t> scratch;
        // The sorted names must be passed with the list they were built from. The scratch vector
        // is shared by both rounds, so the second call gets it as the first left it.
        for (const auto* list : {&stages, &nonEmpty}) {
            story::StageRecord plain, sorted;
            plain.loadbg = sorted.loadbg = "before";
            plain.Background(line, *list, files, times, suffixes);
            sorted.Background(line, story::TagOpens(line), list == &stages ? sortedStages : sortedNonEmpty, scratch,
                              *list, files, times, suffixes);
            EXPECT_EQ(sorted.loadbg, plain.loadbg) << line;
            EXPECT_EQ(sorted.stagetime, plain.stagetime) << line;
        }
    }
}

TEST(StageRecord, BackgroundsByStageNameWithTheTimeOfDay) {
    const std::vector<std::string> stages = {"港", "灯台"};
    const std::map<std::string, std::string> files = {{"港", "bg_harbour.png"}, {"灯台", "bg_light.png"}};
    const std::vector<std::string> times = {"昼", "夕", "夕方", "夜"};
    const std::map<std::string, std::string> suffixes = {{"昼", "_a"}, {"夕", "_b"}, {"夕方", "_b"}, {"夜", "_c"}};
    // One record is carried through all the lines below, so each check depends on those before it.
    story::StageRecord r;
    EXPECT_EQ(r.stagetime, "昼");
    r.Background("[港 夜]", stages, files, times, suffixes);
    EXPECT_EQ(r.loadbg, "bg_harbour.png");
    EXPECT_EQ(r.stagetime, "_c");
    r.Background("[灯台]", stages, files, times, suffixes);
    EXPECT_EQ(r.loadbg, "bg_light.png");
    EXPECT_EQ(r.stagetime, "_c");  // no time word: unchanged
    // The name "港" is followed by another character and not by a space or "]", so it does not
    // count as the stage.
    r.Background("[港湾 夜]", stages, files, times, suffixes);
    EXPECT_EQ(r.loadbg, "bg_light.png");  // not a stage name
    // A line that names a file needs no stage name; the value is kept whole, commas included.
    r.Background("[bg file=color,0x336699,width,800,height,600]", stages, files, times, suffixes);
    EXPECT_EQ(r.loadbg, "color,0x336699,width,800,height,600");
}
