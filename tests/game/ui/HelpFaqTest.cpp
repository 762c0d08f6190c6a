// Help, FAQ and event FAQ: topic captions per language, the pop-up from a
// topic button, the long-text split, the inquiry pop-up and the tips pager.
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "game/core/Config.h"
#include "game/core/SystemTextManager.h"
#include "game/ui/Help.h"
#include "game/ui/HelpPaths.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {

namespace hp = ui_paths::help;
using namespace flow_test;

std::string Frames(const std::string& name) { return std::string(VELQ_BINARY_DIR) + "/common-frames/" + name + ".png"; }

TEST(HelpSplit, TextsFromFourteenThousandCharactersSplitOnceAtTheirLastLineBreak) {
    // The limit is 14000 characters. 13000 + 1 + 998 makes 13999, so the text stays whole and the
    // second part is empty; one more b below reaches the limit.
    const std::string whole = std::string(13000, 'a') + "\n" + std::string(998, 'b');  // 13999
    EXPECT_EQ(help::SplitLongText(whole), (std::pair<std::string, std::string>{whole, ""}));
    const std::string at = std::string(13000, 'a') + "\n" + std::string(999, 'b');  // 14000
    auto [first, second] = help::SplitLongText(at);
    EXPECT_EQ(first, std::string(13000, 'a'));
    // The line break is not dropped but opens the second part, so the two parts joined give the
    // original text.
    EXPECT_EQ(second, "\n" + std::string(999, 'b'));
    // 33102 characters with breaks at positions 100 and 13101. Both lie within the limit and the
    // later one is taken, leaving a second part of 20001 characters.
    const std::string longer = std::string(100, 'a') + "\n" + std::string(13000, 'b') + "\n" + std::string(20000, 'c');
    auto [f2, s2] = help::SplitLongText(longer);
    const size_t cut = 100 + 1 + 13000;  // the last line break within the limit
    EXPECT_EQ(f2, longer.substr(0, cut));
    EXPECT_EQ(s2, longer.substr(cut));  // one split only, however long the rest
    EXPECT_EQ(help::WithoutTabs("a\tb\t"), "ab");
}

// The string constructor that repeats a char handles one byte at a time, which is too little for a
// kana of three bytes.
std::string Repeat(const std::string& unit, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += unit;
    return out;
}

// Japanese takes three bytes a character; the limit counts characters.
TEST(HelpSplit, JapaneseTextIsSplitByCharactersNotBytes) {
    const std::string kana = "あ";
    const std::string whole = Repeat(kana, 13000) + "\n" + Repeat(kana, 998);  // 13999 characters
    // This text is 41995 bytes long, far beyond 14000, so a split that counted bytes would cut it
    // here.
    EXPECT_EQ(help::SplitLongText(whole).second, "");
    const std::string at = Repeat(kana, 13000) + "\n" + Repeat(kana, 999);  // 14000 characters
    auto [first, second] = help::SplitLongText(at);
    EXPECT_EQ(first, Repeat(kana, 13000));
    EXPECT_EQ(second, "\n" + Repeat(kana, 999));
    // A break past the 14000th character is not a split point.
    const std::string late = Repeat(kana, 100) + "\n" + Repeat(kana, 13950) + "\n" + Repeat(kana, 10);
    // The breaks stand at positions 100 and 14051. The second is past the limit, so the cut falls
    // back to the first even though the first part becomes short.
    EXPECT_EQ(help::SplitLongText(late).first, Repeat(kana, 100));
}

class HelpFaqTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        RegisterHelpScenes();
    }
    // The tests assign the language directly to a static field, so it is set back to English for
    // those that follow.
    void TearDown() override {
        Config::languageType = Config::English;
        FlowTest::TearDown();
    }
    // Null when the scene has no root of the expected name or the root lacks the component, so
    // callers check the result before using it.
    template <class Screen>
    Screen* Open(const char* scene) {
        engine::SceneManager::LoadScene(scene);
        Driver().Step();
        engine::GameObject* root = engine::GameObject::Find(hp::kRoot);
        return root ? root->GetComponent<Screen>() : nullptr;
    }
    // Below the screen's canvas, else below its pop-ups' canvas.
    static engine::GameObject* At(const std::string& path) {
        // The screen's canvas is searched first, so a path that exists under both roots gives the
        // one on the screen.
        for (const char* name : {hp::kRoot, hp::kPopUpRoot}) {
            engine::GameObject* root = engine::GameObject::Find(name);
            if (engine::RectTransform* t = root ? root->transform()->Find(path) : nullptr) return t->gameObject();
        }
        return nullptr;
    }
    // A missing object or text reads as a marker instead of an empty string, so a wrong path
    // cannot pass for an empty caption.
    static std::string TextAt(const std::string& path) {
        engine::GameObject* go = At(path);
        auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<missing>";
    }
    // The expected captions come from the text table itself, so rewording an entry there does not
    // break the tests.
    static std::string Title(const SystemTextManager::SystemLanguage& e, Config::LangType lang) {
        return SystemTextManager::GetSystemTitleLanguageSelect(e, Config::GetLanguageSuffix(lang));
    }
};

TEST_F(HelpFaqTest, TopicCaptionsAreTheTitlesInThePlayersLanguage) {
    const auto& table = SystemTextManager::systemTextJson;
    for (Config::LangType code : {Config::Japanese, Config::English}) {
        const Config::LangType lang = code;
        Config::languageType = lang;
        ASSERT_NE(Open<HelpManager>(hp::kHelpScene), nullptr);
        EXPECT_EQ(TextAt(hp::TopicButton("credit") + "/Text"), Title(table.help.credit, code));
        EXPECT_EQ(TextAt(hp::TopicButton("story") + "/Text"), Title(table.help.story, code));
        EXPECT_FALSE(At(hp::kPopUp)->activeSelf());
        ASSERT_NE(Open<FAQScript>(hp::kFaqScene), nullptr);
        // The help topics on the FAQ screen read the help section.
        EXPECT_EQ(TextAt(hp::TopicButton("storyGauge") + "/Text"), Title(table.help.storyGauge, code));
        EXPECT_EQ(TextAt(hp::TopicButton("aboutMission") + "/Text"), Title(table.faq.aboutMission, code));
        ASSERT_NE(Open<EventFAQ>(hp::kEventFaqScene), nullptr);
        // The same topic name as on the FAQ screen, but looked up in the section for events; a
        // screen reading the wrong section fails here if the two titles differ.
        EXPECT_EQ(TextAt(hp::TopicButton("aboutMission") + "/Text"), Title(table.eventfaq.aboutMission, code));
    }
    // If the titles were the same in both languages, the loop would also pass for a screen that
    // ignores the language.
    EXPECT_NE(Title(table.help.credit, Config::Japanese), Title(table.help.credit, Config::English));
}

TEST_F(HelpFaqTest, ATopicButtonFillsThePopUpAndShowsItAfterOneHiddenFrame) {
    FAQScript* faq = Open<FAQScript>(hp::kFaqScene);
    ASSERT_NE(faq, nullptr);
    At(hp::TopicButton("aboutGacha"))->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(TextAt(hp::kPopUpTitle), help::WithoutTabs(faq->GetHelpTitle("aboutGacha")));
    EXPECT_EQ(TextAt(hp::kPopUpText), help::WithoutTabs(faq->GetHelpText("aboutGacha")));
    // The pop-up's text was compared with this same source, so an empty entry would have matched
    // unnoticed.
    EXPECT_FALSE(faq->GetHelpText("aboutGacha").empty());
    auto* group = At(hp::kPopUp)->GetComponent<engine::CanvasGroup>();
    // The pop-up is active at once but fully transparent, and the event system is off so that no
    // input arrives meanwhile. One frame later both are turned back, and the player never sees the
    // frame in between.
    EXPECT_TRUE(At(hp::kPopUp)->activeSelf());
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FALSE(VELQMainSystem::eventSystemObj->activeSelf());
    Driver().Step();
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_TRUE(VELQMainSystem::eventSystemObj->activeSelf());
    // An unknown topic gives an empty title instead of failing.
    EXPECT_EQ(faq->GetHelpTitle("noSuchTopic"), "");
    ASSERT_TRUE(Driver().SaveFrame(Frames("FAQ_topic_en")));
}

TEST_F(HelpFaqTest, TheInquiryPopUpCarriesTheContactButton) {
    Config::languageType = Config::Japanese;
    HelpManager* h = Open<HelpManager>(hp::kHelpScene);
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(At(hp::kToiawase)->activeSelf());
    At(hp::kInquiryButton)->GetComponent<engine::Button>()->Press();
    EXPECT_TRUE(At(hp::kToiawase)->activeSelf());
    EXPECT_EQ(TextAt(hp::kToiawaseTitle), help::WithoutTabs(h->GetHelpTitle("inquire")));
    EXPECT_EQ(TextAt(std::string(hp::kToiawaseButton) + "/Text"),
              SystemTextManager::GetSystemTextLanguageSelect(SystemTextManager::systemTextJson.etc.contact, "ja"));
    // An ordinary help text keeps the second part hidden.
    h->SetPOPUPHelpText("story");
    EXPECT_FALSE(At(hp::kPopUpText2)->activeSelf());
}

TEST_F(HelpFaqTest, PicturesOfTheHelpScreens) {
    for (auto [lang, tag] : {std::pair{Config::Japanese, "ja"}, std::pair{Config::English, "en"}})
        for (const char* scene : {hp::kHelpScene, hp::kFaqScene, hp::kEventFaqScene}) {
            // Set before the load, because the captions are read in the language current at that
            // time.
            Config::languageType = lang;
            engine::SceneManager::LoadScene(scene);
            Driver().Step(3);
            ASSERT_TRUE(Driver().SaveFrame(Frames(std::string(scene) + "_" + tag)));
        }
}

TEST(Tips, ThePagerWrapsAndTheRandomTipIsAnotherOne) {
    engine::SceneManager::Register("TipsTest", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("TipsTest");
    engine::GameObject* go = engine::GameObject::Create("Tips");
    // Kept inactive until its list is filled, so that whatever the script does on becoming active
    // already finds all three tips.
    go->SetActive(false);
    auto* tips = go->AddComponent<TipsScript>();
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* tip = engine::GameObject::Create("Tip" + std::to_string(i), go->transform());
        tip->SetActive(false);
        tips->TipsList.push_back(tip);
    }
    go->SetActive(true);
    // Gives the index of the visible tip only if exactly one is visible. Otherwise the result is
    // negative, -1 for none and -3 for two, and so can never equal a valid index.
    auto shown = [&] {
        int on = -1, count = 0;
        for (int i = 0; i < 3; ++i)
            if (tips->TipsList[static_cast<size_t>(i)]->activeSelf()) on = i, ++count;
        return count == 1 ? on : -count - 1;
    };
    EXPECT_EQ(shown(), 0);
    // One step back from the first tip wraps round to the last, 0 to 2, and one step forward wraps
    // from 2 to 0 again.
    tips->ChangeTipsDec();
    EXPECT_EQ(shown(), 2);
    tips->ChangeTipsAdd();
    EXPECT_EQ(shown(), 0);
    // A single draw could differ by luck. If repeats were possible with three equally likely tips,
    // thirty draws would all differ only about five times in a million.
    for (int i = 0; i < 30; ++i) {
        const int before = tips->prevNo;
        tips->RandomShow();
        EXPECT_NE(shown(), before);
        EXPECT_EQ(shown(), tips->prevNo);
    }
}

}  // namespace
