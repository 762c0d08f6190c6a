#pragma once
// The help, FAQ and event FAQ screens: topic buttons captioned with the
// topics' titles; a topic fills a scrolling pop-up and shows it.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/widgets/Tips.h"

namespace help {
struct Topic {
    const char* section;  // "help", "faq" or "eventfaq"
    const char* key;
};
extern const std::vector<Topic> kHelpTopics, kFaqTopics, kEventFaqTopics;
// Texts of this length or more are split once at a line break.
inline constexpr size_t kSplitLength = 14000;
// {first, second}: second is empty when no split is made.
std::pair<std::string, std::string> SplitLongText(const std::string& text);
std::string WithoutTabs(std::string text);
}  // namespace help

class HelpTopicsScreen : public engine::MonoBehaviour {
public:
    // Caption per topic key (missing or null: skipped).
    std::map<std::string, engine::Ref<engine::Text>> captions;
    engine::Ref<engine::GameObject> popUpObj;
    engine::Ref<engine::Text> popUpTitleText, popUpText;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::ContentSizeFitter> content;

    std::string GetHelpTitle(const std::string& item) const;
    std::string GetHelpText(const std::string& item) const;
    void SetHelpTitle(const std::string& item, engine::Text* text) const;
    virtual void SetPOPUPHelpText(const std::string& item);
    void ShowHelpCanvas();
    const std::vector<help::Topic>& topics() const { return *topics_; }

protected:
    explicit HelpTopicsScreen(const std::vector<help::Topic>& topics) : topics_(&topics) {}
    void Awake() override;
    static void FitHeight(engine::Text* text);

private:
    const help::Topic* Find(const std::string& item) const;
    engine::Routine Show();
    const std::vector<help::Topic>* topics_;
};

class HelpManager : public HelpTopicsScreen {
public:
    HelpManager() : HelpTopicsScreen(help::kHelpTopics) {}
    engine::Ref<engine::Text> popUpText2;
    engine::Ref<engine::GameObject> popUpObj_toiawase;
    engine::Ref<engine::ScrollRect> toiawaseScrollRect;
    engine::Ref<engine::ContentSizeFitter> toiawaseContentSizeFitter;
    engine::Ref<engine::Text> toiawaseTitleText, toiawaseText, toiawaseButtonText;

    void SetPOPUPHelpText(const std::string& item) override;
    void ShowToiawase();

protected:
    void Awake() override;
};

class FAQScript : public HelpTopicsScreen {
public:
    FAQScript() : HelpTopicsScreen(help::kFaqTopics) {}
};

class EventFAQ : public HelpTopicsScreen {
public:
    EventFAQ() : HelpTopicsScreen(help::kEventFaqTopics) {}
};

void RegisterHelpScenes();
