#pragma once
// The stress-check screens against the server: a world question set, the
// top screen opened through the scene change, and small readers.
#include "game/events/StressCheckManager.h"
#include "game/events/StressCheckPaths.h"
#include "tests/game/minigame/MiniGameTestSupport.h"

namespace stresscheck_test {

using namespace minigame_test;
namespace sp = events::stresscheck_paths;

inline json Question(const std::string& text, int selections, const std::string& description = "") {
    json q = {{"question", text}, {"item", text + "?"}, {"selections", json::array()}};
    if (!description.empty()) q["itemDescription"] = description;
    for (int i = 1; i <= selections; ++i)
        q["selections"].push_back({{"id", i}, {"title", text + " " + std::to_string(i)}});
    return q;
}

// A: two questions (3 and 2 answers), B: one, C: two, D: one (4 answers).
inline json Questions() {
    return {{"questionA", {Question("A1", 3, "Over the last month"), Question("A2", 2)}},
            {"questionB", {Question("B1", 4)}},
            {"questionC", {Question("C1", 4), Question("C2", 4)}},
            {"questionD", {Question("D1", 4)}}};
}

inline std::string T(const std::string& path) { return std::string(sp::kTopCanvas) + "/" + path; }
inline std::string M(const std::string& path) { return std::string(sp::kMainCanvas) + "/" + path; }
inline std::string Res(const std::string& path) { return std::string(sp::kResultCanvas) + "/" + path; }
inline std::string Category(int i) { return T(std::string(sp::kCategories) + "/Category" + std::to_string(i)); }
inline std::string Tab(int i) { return T(std::string(sp::kTabs) + "/Tab" + std::to_string(i)); }
inline std::string AnswerButton(int i) { return M(std::string(sp::kAnswers) + "/Answer" + std::to_string(i)); }

class StressCheckTest : public MiniGameTest {
protected:
    void SetUp() override {
        MiniGameTest::SetUp();
        server->WithModel([](velq::testing::Model& m) { m.data["stressCheckQuestions"] = Questions(); });
        engine::PlayerPrefs::SetInt(StressCheckManager::kConsentKey, 1);
        engine::PlayerPrefs::SetInt("velq_mental_alert", 1);
        engine::PlayerPrefs::SetInt("velq_resume_count", 4);
    }
    bool OpenTop() { return Change(sp::kTopScene) && flow_test::ActiveName() == sp::kTopScene; }
    // From the top screen into the questionnaire of a category (0 A .. 3 all).
    bool StartCheck(int category) {
        return OpenTop() && TapAndSettle(Category(category)) && TapAndSettle(T(sp::kStart)) &&
               flow_test::ActiveName() == sp::kMainScene;
    }
};

}  // namespace stresscheck_test
