// Every demo script's English version beside its Japanese original: the same
// commands, labels, jump targets, file names and speaker tags line for line,
// only the shown text changed; and the English versions show no Japanese text.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "game/story/ScriptText.h"

namespace {

const std::string kPlain = VELQ_SOURCE_DIR "/resources/scenario";
const std::string kEnglish = VELQ_SOURCE_DIR "/resources/scenario_en";

// Attributes whose values are shown to the player, by command.
struct ShownAttribute {
    const char* command;
    const char* attribute;
};
constexpr ShownAttribute kShown[] = {
    {"@scenariotitle", "label"}, {"[seladd", "text"}, {"[choice", "text"},         {"[iteminfo", "name"},
    {"[iteminfo", "desc"},       {"[mode", "msg"},    {"[moveselect", "namelist"},
};

std::string WithoutShownValues(std::string line) {
    for (const auto& shown : kShown) {
        if (!line.starts_with(std::string(shown.command) + " ")) continue;
        const std::regex value(std::string(" ") + shown.attribute + R"(=("[^"]*"|[^ \]]*))");
        line = std::regex_replace(line, value, std::string(" ") + shown.attribute + "=…");
    }
    return line;
}

// A line as the script runs it, with the shown text left out.
std::string SkeletonLine(const std::string& line) {
    if (line.starts_with("*")) return line.substr(0, line.find('|'));
    if (line.starts_with("【")) {
        const std::string tag = line.substr(0, line.find("】"));
        return tag.substr(0, tag.find('/')) + "】";
    }
    if (line.starts_with("[") || line.starts_with("@")) return WithoutShownValues(line);
    return "text";
}

// What a line shows the player: its text, speaker name, label caption or shown attributes.
std::string Shown(const std::string& line) {
    if (line.empty() || line.starts_with(";")) return "";
    if (line.starts_with("*")) return line.substr(std::min(line.find('|'), line.size()));
    if (line.starts_with("【")) return story::SpeakerName(line, "", "");
    if (!line.starts_with("[") && !line.starts_with("@")) return line;
    std::string shown;
    for (const auto& attribute : kShown) {
        if (!line.starts_with(std::string(attribute.command) + " ")) continue;
        std::smatch m;
        if (std::regex_search(line, m, std::regex(std::string(" ") + attribute.attribute + R"(=("[^"]*"|[^ \]]*))")))
            shown += m[1].str();
    }
    return shown;
}

std::vector<std::string> Skeleton(const std::string& text) {
    std::vector<std::string> out;
    for (size_t start = 0, end; start < text.size(); start = end + 1) {
        end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.starts_with(";")) continue;
        out.push_back(SkeletonLine(line));
    }
    return out;
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& path : engine::Files::ListRecursive(folder))
        if (path.ends_with(".txt")) names.push_back(path.substr(folder.size() + 1));
    return names;
}

bool HasJapanese(const std::string& text) {
    // Hiragana, katakana and the common ideographs all start with these lead bytes in UTF-8.
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        const auto a = static_cast<unsigned char>(text[i]), b = static_cast<unsigned char>(text[i + 1]);
        if ((a == 0xE3 && b >= 0x81 && b <= 0x83) || (a >= 0xE4 && a <= 0xE9)) return true;
    }
    return false;
}

TEST(DemoScriptLanguagesTest, EveryScriptHasAnEnglishVersionAndNoOther) {
    EXPECT_EQ(Names(kEnglish), Names(kPlain));
    EXPECT_FALSE(Names(kPlain).empty());
}

TEST(DemoScriptLanguagesTest, TheEnglishVersionRunsTheSameCommandsAsTheJapanese) {
    for (const auto& name : Names(kPlain)) {
        const auto plain = engine::Files::ReadText(kPlain + "/" + name);
        const auto english = engine::Files::ReadText(kEnglish + "/" + name);
        ASSERT_TRUE(plain && english) << name;
        EXPECT_EQ(Skeleton(*english), Skeleton(*plain)) << name;
    }
}

TEST(DemoScriptLanguagesTest, TheEnglishVersionShowsEnglishTextAndNames) {
    for (const auto& name : Names(kEnglish)) {
        const auto english = engine::Files::ReadText(kEnglish + "/" + name);
        ASSERT_TRUE(english) << name;
        for (size_t start = 0, end; start < english->size(); start = end + 1) {
            end = std::min(english->find('\n', start), english->size());
            const std::string line = english->substr(start, end - start);
            // Commands keep the cast's and the stage's names; what they show must be English.
            EXPECT_FALSE(HasJapanese(Shown(line))) << name << ": " << line;
        }
    }
}

TEST(DemoScriptLanguagesTest, TheSkeletonSeesAChangedCommandOrTarget) {
    const std::string script = "*start|Harbour\n[seladd text=\"Front\" target=*front]\n【ハル/Haru】\nHello.\n";
    EXPECT_EQ(Skeleton(script), Skeleton("*start|港\n[seladd text=\"前\" target=*front]\n【ハル】\nこんにちは。\n"));
    for (const char* drifted :
         {"*begin|Harbour\n[seladd text=\"Front\" target=*front]\n【ハル/Haru】\nHello.\n",
          "*start|Harbour\n[seladd text=\"Front\" target=*back]\n【ハル/Haru】\nHello.\n",
          "*start|Harbour\n[seladd text=\"Front\" target=*front]\n【Haru】\nHello.\n",
          "*start|Harbour\n[seladd text=\"Front\" target=*front]\n【ハル/Haru】\nHello.\nMore.\n"})
        EXPECT_NE(Skeleton(drifted), Skeleton(script)) << drifted;
}

}  // namespace
