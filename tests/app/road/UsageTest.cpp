/*
 * Checks the program's usage text for one server address. The scene names, both from a list
 * written out here and from the program's own list of startable scenes, must stand as whole words
 * in the part about the tool option, and each line of the text must stay within 100 bytes.
 */
#include "app/Usage.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "game/tools/ToolScenes.h"

namespace {

// The words after "--tool SCENE start at a staff tool:", over its wrapped lines.
std::set<std::string> ToolWords(const std::string& text) {
    std::set<std::string> words;
    const auto start = text.find("--tool SCENE");
    const auto end = text.find("--dev-server URL ");
    // With either marker gone the set is empty, so the name checks fail one by one instead of
    // substr throwing.
    if (start == std::string::npos || end == std::string::npos) return words;
    std::istringstream in(text.substr(start, end - start));
    // Splitting at white space makes the wrapping irrelevant, but punctuation stays on its word:
    // "ShopList," would not count as "ShopList".
    for (std::string w; in >> w;) words.insert(w);
    return words;
}

TEST(Usage, TheToolOptionNamesEveryStaffScene) {
    const std::string text = app::UsageText("http://127.0.0.1:8642/");
    const std::set<std::string> words = ToolWords(text);
    for (const char* scene : {"ScriptWorkTitle",
                              "StoryList",
                              "StoryManager",
                              "ErrorBackTitle",
                              "EventList",
                              "EventManager",
                              "EventRoute_List",
                              "EventRoute_Manager",
                              "EventRoute_Scenario_List",
                              "EventRoute_Scenario_Manager",
                              "ShopList",
                              "ShopManager",
                              "ItemList",
                              "ItemManager",
                              "CommentList",
                              "CommentManager",
                              "StillManager",
                              "ResourcesUpLoad",
                              "WebTest",
                              "ProtoTitle",
                              "ProtoGacha",
                              "TestTransition",
                              "SpriteAtlasTest"})
        EXPECT_TRUE(words.count(scene)) << scene;
    // The list above catches a name lost from the program and the text together; this one catches
    // a newly startable scene that the text leaves out.
    for (const std::string& scene : tools::StartableToolSceneNames()) EXPECT_TRUE(words.count(scene)) << scene;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 100u) << line;
}

}  // namespace
