/*
 * Pins down the text rules of story scripts by feeding literal strings to free functions and
 * comparing the results. The early tests cover splitting, line kinds, attribute values, macros,
 * names and numbers, and the middle ones the repair and cutting done before a script is used. The
 * last two hold the in-place readers to the results of the fuller ones, so a rule changed in one
 * reader has to change in its partner too. The tests share no state but the engine log, which is
 * searched by file name.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/story/ScriptText.h"

using namespace story;

TEST(ScriptText, ReaderSplitsEveryLineEnding) {
    // The text mixes "\n", "\r\n" and a lone "\r". The pair must count as one break, or a blank
    // line would appear after "b". The blank line before "e" has to come back as a present but
    // empty value, since the loop ends at the first missing one.
    ScriptReader r(std::string("a\nb\r\nc\rd\n\ne"));
    std::vector<std::string> lines;
    while (auto l = r.ReadLine()) lines.push_back(*l);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
}

// A text's start cut after its last whole line within the bytes allowed.
TEST(ScriptText, LeadingLinesKeepsOnlyWholeLines) {
    // With 7 bytes allowed, "[bg]\nTe" is in reach and the last break ends at byte 5, so "[bg]\n"
    // is left. A text that fits whole keeps its last line even without a break, and a first line
    // longer than the limit leaves nothing.
    struct Case {
        std::string_view text;
        size_t most;
        std::string_view lines;
    } cases[] = {
        {"[bg]\nText\n", 64, "[bg]\nText\n"},
        {"[bg]\nText", 64, "[bg]\nText"},
        {"[bg]\nText\n", 7, "[bg]\n"},
        {"[bg]\r\nText\r\n", 6, "[bg]\r\n"},
        {"[bg]\rText\r", 8, "[bg]\r"},
        {"[a long tag]\n", 5, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(story::LeadingLines(c.text, c.most), c.lines) << c.text << " " << c.most;
}

TEST(ScriptText, LineKindsByFirstCharacter) {
    // The character is taken before any trimming: " [bg file=a]" is text because it starts with a
    // space, though a line of spaces alone is empty. A bracket is not enough for a tag either, as
    // the player's name placeholder opens a line of text.
    struct Case {
        const char* line;
        LineKind kind;
    } cases[] = {
        {"", LineKind::Empty},
        {"   ", LineKind::Empty},
        {"; note", LineKind::Comment},
        {"*start|comment", LineKind::Label},
        {"# off", LineKind::Ignored},
        {"@scenariotitle label=a", LineKind::System},
        {"[bg file=a]", LineKind::Tag},
        {"[主人公]は笑った。", LineKind::Text},
        {" [bg file=a]", LineKind::Text},
        {"【ミナ】", LineKind::Speaker},
        {"Hello.", LineKind::Text},
    };
    for (const auto& c : cases) EXPECT_EQ(ClassifyLine(c.line), c.kind) << c.line;
}

TEST(ScriptText, AttributeReaderModes) {
    // No key is passed, so the value read is that of the first key in the text. Mode 0 ends a
    // quoted value at its first space, giving "Go", while mode 1 keeps it up to the closing quote
    // and turns "@=@" into a quote mark.
    struct Case {
        const char* text;
        int mode;
        const char* value;
    } cases[] = {
        {"file=room01]", 0, "room01"},
        {"file=room01 time=500]", 0, "room01"},
        {"time=500]", 0, "500"},
        {"text=\"Go to the park\" target=*a]", 1, "Go to the park"},
        {"text=\"Go to the park\" target=*a]", 0, "Go"},
        {"text=\"Say @=@hi@=@\"]", 1, "Say \"hi\""},
        {"storage=bg02]", 0, "bg02"},
        {"storage=bg02]", 1, "bg02"},
        {"storage=\"bg 02\"]", 0, "bg"},
        {"storage=\"bg 02\"]", 1, "bg 02"},
        {"storage=\"\"]", 0, ""},
        {"storage=\"\"]", 1, ""},
        // A quote that is never closed runs to the end of the line.
        {"text=\"Go to the park target=*a]", 1, "Go to the park target=*a]"},
        {"file=\"room]", 0, "room]"},
        {"storage]", 0, ""},
        {"  file=x]", 0, "x"},
        // The reader takes a quoted value whole, brackets and keys included.
        {"text=\"[Yes] target=*b\" target=*a]", 1, "[Yes] target=*b"},
    };
    for (const auto& c : cases) EXPECT_EQ(GetNameEqual(c.text, c.mode), c.value) << c.text << " mode " << c.mode;
    // The fallback "?" keeps a missing attribute apart from one that is present with an empty
    // value.
    EXPECT_EQ(Attribute("[bg file=room time=500]", "time").value_or("?"), "500");
    EXPECT_FALSE(Attribute("[bg file=room]", "time").has_value());
}

TEST(ScriptText, MacroLookup) {
    // The first "greet" has an indented line and a blank one: the indent is dropped from the body
    // and the blank line kept. The second "greet" must never be reached, and "open" has no end
    // tag, so its body runs to the end of the text.
    const std::string text =
        "; macros\n"
        "[macro name=greet]\n"
        "  [bg file=a]\n"
        "\n"
        "Hello\n"
        "[endmacro]\n"
        "[macro name=\"quoted\"]\nQ\n[endmacro]\n"
        "[macro]\nnot a definition\n[endmacro]\n"
        "[macro name=greet]\nsecond\n[endmacro]\n"
        "[macro name=open]\nrest\n";
    EXPECT_EQ(ParseMacroText(text, "greet"), "[bg file=a]\n\nHello\n");
    EXPECT_EQ(ParseMacroText(text, "quoted"), "Q\n");
    EXPECT_EQ(ParseMacroText(text, "open"), "rest\n");
    EXPECT_EQ(ParseMacroText(text, "Greet"), "");
    // A tag without a name defines nothing, so its own closing text must not be found as a name.
    EXPECT_EQ(ParseMacroText(text, "macro]"), "");
}

TEST(ScriptText, SpeakerNamesAndPlaceholders) {
    // The given name is passed before the family name. The speaker form joins them without a
    // space, "SatoAki", while the full-name placeholder in running text puts one between, "Sato
    // Aki".
    EXPECT_EQ(SpeakerName("【ミナ】", "Aki", "Sato"), "ミナ");
    EXPECT_EQ(SpeakerName("【player】", "Aki", "Sato"), "SatoAki");
    EXPECT_EQ(SpeakerName("【player_firstname】", "Aki", "Sato"), "Aki");
    EXPECT_EQ(SpeakerName("【ext/ミナ/x】", "Aki", "Sato"), "ミナ");
    EXPECT_EQ(SpeakerName("【ミナ", "Aki", "Sato"), "ミナ");
    EXPECT_EQ(ReplacePlayerNames("[主人公氏名]と[主人公]", "Aki", "Sato"), "Sato AkiとAki");
}

TEST(ScriptText, NumbersSoundNamesColours) {
    EXPECT_EQ(ParseInt(" 42 "), 42);
    EXPECT_EQ(ParseInt("-7"), -7);
    EXPECT_FALSE(ParseInt("12x").has_value());
    // Eleven digits exceed a 32-bit int, whose largest value is 2147483647; the result is no
    // value, not a wrapped or clamped number.
    EXPECT_FALSE(ParseInt("99999999999").has_value());
    EXPECT_FALSE(ParseInt("").has_value());
    EXPECT_EQ(SoundFileName("v01"), "v01.wav");
    EXPECT_EQ(SoundFileName("v01.WAV"), "v01.WAV");
    // Only a wav ending, in either case, counts as already there; another extension stays and
    // ".wav" is added behind it.
    EXPECT_EQ(SoundFileName("v01.ogg"), "v01.ogg.wav");
    EXPECT_EQ(FileStem("ep/ep01.txt"), "ep01");
    auto c = ParseHtmlColor("#003F69FF");
    ASSERT_TRUE(c);
    // Green is the second pair of digits: 3F is 3 * 16 + 15 = 63, out of 255.
    EXPECT_NEAR(c->g, 63.0f / 255.0f, 1e-6);
    EXPECT_FALSE(ParseHtmlColor("#zz0000").has_value());
}

TEST(ScriptText, PrepareRepairsBadUtf8AndCutsHugeLines) {
    engine::Log::SetQuiet(true);
    // The bytes FF and FE cannot occur in UTF-8, so each is bad wherever it stands. The three
    // bytes looked for below are the replacement character U+FFFD.
    std::string bad = "ok\n\xff\xfe text\n";
    std::string out = PrepareScriptText(bad, "bad.txt");
    EXPECT_NE(out.find("\xEF\xBF\xBD"), std::string::npos);
    EXPECT_TRUE(engine::Log::Contains("bad.txt is not valid UTF-8"));
    std::string huge(kMaxLineBytes + 100, 'a');
    out = PrepareScriptText("x\n" + huge + "\ny", "huge.txt");
    // Two bytes for "x" and its break, the long line cut to the limit, then two for the break and
    // "y". The 100 bytes past the limit are gone, but the break behind them stays.
    EXPECT_EQ(out.size(), 2 + kMaxLineBytes + 2);
    EXPECT_TRUE(engine::Log::Contains("huge.txt line 2"));
}

// A line is cut only past the limit, wherever it starts and whichever break
// ends the line before it.
TEST(ScriptText, PrepareCutsOnlyLinesPastTheLimit) {
    engine::Log::SetQuiet(true);
    // The prefixes are 0, 4, 3, 8 and 3 bytes long, so the long line starts at different offsets,
    // and its length goes from one under the limit to one over. Only the last case loses anything,
    // a single byte.
    for (const std::string before : {"", "abc\r", "x\r\n", "1234567\n", "\n\n\n"}) {
        for (size_t length : {kMaxLineBytes - 1, kMaxLineBytes, kMaxLineBytes + 1}) {
            const std::string text = before + std::string(length, 'a') + "\rtail";
            const std::string out = PrepareScriptText(text, "edge.txt");
            if (length > kMaxLineBytes)
                EXPECT_EQ(out.size(), text.size() - (length - kMaxLineBytes)) << before.size() << " " << length;
            else
                EXPECT_EQ(out, text) << before.size() << " " << length;
        }
    }
}

// The value read in place is the one the quote-aware reader gives.
TEST(ScriptText, PlainValuesAsTheFullReaderReadsThem) {
    const char* lines[] = {
        "[se file=chime channel=2]",
        "[bg file=room]",
        "[ev file=cg1]x",
        "[seladd text=Up target=*up1]",
        "[bgm file=a=b]",
        "[bgm file]",
        "[bgm file= time=3]",
        "[lse file=rain]]",
        "[x key=a]b]",
        "[icon show file=i xpos=-20 ypos=40]",
        "[wait time=100",
        "[x afile=1 file=2]",
    };
    const char* keys[] = {"file", "channel", "target", "time", "xpos", "ypos", "text", "key"};
    for (const char* line : lines)
        for (const char* key : keys) {
            const auto plain = PlainAttribute(line, key);
            const std::string_view l(line);
            // The space in front keeps "file" from matching inside "afile". What follows the key
            // is not checked, so a new row with a longer word such as "files=" would count as
            // having "file".
            const size_t at = l.find(" " + std::string(key));
            EXPECT_EQ(plain.has_value(), at != std::string_view::npos) << line << " / " << key;
            if (plain) {
                EXPECT_EQ(std::string(*plain), GetNameEqual(l.substr(at + 1), 0)) << line << " / " << key;
            }
        }
    // Quotes and "@=@" are left to the full reader.
    EXPECT_FALSE(PlainAttribute("[seladd text=\"Up\" target=*a]", "text").has_value());
    // Here no value means that the text cannot be read in place, not that the key is missing, so a
    // caller has to fall back on the full reader, as the next check does.
    EXPECT_FALSE(PlainAttribute("[x v=a@=@b]", "v").has_value());
    EXPECT_EQ(Attribute("[seladd text=\"Go up\" target=*a]", "text", 1), "Go up");
}

TEST(ScriptText, BlankLinesAndFirstWordsAsTheTrimmedLineShows) {
    // The bytes E3 80 80 are the full-width space U+3000, which counts as leading space. The rows
    // with only its first two bytes, and with another character that starts with E3, catch a check
    // that looks at the lead byte alone.
    const char* lines[] = {"",
                           " ",
                           "\t\t",
                           "\xE3\x80\x80",
                           "\xE3\x80\x80 x",
                           "\xE3\x80",
                           "\xE3\x81\x82",
                           "[ハル 出]",
                           "  [bg file=a]",
                           "\xE3\x80\x80[se]",
                           "[",
                           "[a]b",
                           "x[y z]",
                           "\r"};
    for (const char* line : lines) {
        EXPECT_EQ(IsBlankLine(line), TrimStart(line).empty()) << line;
        // The first word: after the first "[" of the trimmed line, up to a space or "]".
        const std::string_view t = TrimStart(line);
        const size_t open = t.find('[');
        std::string_view want;
        if (open != std::string_view::npos) {
            want = t.substr(open + 1);
            // A search that finds nothing yields npos, and the cut then keeps the whole view. For
            // "x[y z]" the steps give "y z]", then "y"; for "[a]b" they give "a]b", then "a".
            want = want.substr(0, want.find(' '));
            want = want.substr(0, want.find(']'));
        }
        EXPECT_EQ(TagFirstWordView(line), want) << line;
    }
    EXPECT_EQ(SoundFileName("v01.Wav"), "v01.Wav");
    EXPECT_EQ(SoundFileName("wav"), "wav.wav");
    EXPECT_EQ(SoundFileName("a_wav"), "a_wav.wav");
}
