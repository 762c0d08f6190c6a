/*
 * Supplies the texts of the help, FAQ and event FAQ screens and runs their pop-ups. A topic key is
 * looked up in the screen's own list, which gives the section of the system text table to search,
 * and the entry found there yields title and text in the selected language. The pop-up must be
 * filled by SetPOPUPHelpText before ShowHelpCanvas reveals it, because the layout is measured from
 * those texts. The help screen extends this with a second text block for long topics and a
 * separate inquiry pop-up.
 */
#include "game/ui/Help.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/gfx/Utf8.h"
#include "engine/ui/Canvas.h"
#include "game/core/OutsideText.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"

namespace help {

const std::vector<Topic> kHelpTopics = {
    {"help", "story"},
    {"help", "storyGauge"},
    {"help", "affection"},
    {"help", "gem"},
    {"help", "useOfMaterials"},
    {"help", "dataTransfer"},
    {"help", "compatibleTerminal"},
    {"help", "inquire"},
    {"help", "privacyPolicy"},
    {"help", "termsOfService"},
    {"help", "notationBasedOnFundSettlementLaw"},
    {"help", "displayBasedOnSpecifiedCommercialTransactionsLaw"},
    {"help", "credit"},
};

// The first five topics reuse the help section's texts; the section beside each key says which
// table holds it.
const std::vector<Topic> kFaqTopics = {
    {"help", "story"},
    {"help", "storyGauge"},
    {"help", "affection"},
    {"help", "gem"},
    {"help", "dataTransfer"},
    {"faq", "whatIsProblemShareHousedHouse"},
    {"faq", "aboutTheStory"},
    {"faq", "aboutMission"},
    {"faq", "aboutMindCheck"},
    {"faq", "aboutStressCheck"},
    {"faq", "aboutPoints"},
    {"faq", "aboutReliability"},
    {"faq", "aboutDiamond"},
    {"faq", "aboutHeart"},
    {"faq", "aboutMindHeartVoice"},
    {"faq", "aboutEvents"},
    {"faq", "aboutGacha"},
    {"faq", "aboutTrade"},
    {"faq", "aboutMinigame"},
};

const std::vector<Topic> kEventFaqTopics = {
    {"eventfaq", "whatIsAnEvent"},   {"eventfaq", "aboutConsumptionOfDiamonds"}, {"eventfaq", "aboutMission"},
    {"eventfaq", "aboutEventPoint"}, {"eventfaq", "aboutTheEventBenefit"},
};

std::string WithoutTabs(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\t'), text.end());
    return text;
}

std::pair<std::string, std::string> SplitLongText(const std::string& text) {
    // The limit counts characters, not bytes: a Japanese character takes three.
    const engine::Utf8::Decoded chars = engine::Utf8::Decode(text);
    if (chars.text.size() < kSplitLength) return {text, ""};
    // The search runs backwards from character 13999, so the first part gets as much as fits below
    // the limit. With the last such break at character 13500, the first part holds characters 0 to
    // 13499 and the second starts with the break itself.
    const size_t at = chars.text.rfind(U'\n', kSplitLength - 1);
    engine::Log::Info("index = " + (at == std::u32string::npos ? std::string("-1") : std::to_string(at)));
    // Without a line break to split at, the text is shown whole.
    if (at == std::u32string::npos) return {text, ""};
    // The break was found as a character index, but the string is cut by bytes; the offset table
    // converts one to the other, so no multi-byte character is torn.
    const size_t byte = chars.offsets[at];
    return {text.substr(0, byte), text.substr(byte)};
}

}  // namespace help

namespace {

// The section matters because keys repeat across them: "aboutMission" exists in both the FAQ and
// the event FAQ. Any section other than "help" or "faq" is searched as the event FAQ, and an
// unknown key gives null.
const SystemTextManager::SystemLanguage* Entry(const help::Topic& t) {
    auto& table = SystemTextManager::systemTextJson;
    std::vector<std::pair<const char*, SystemTextManager::SystemLanguage*>> entries;
    if (std::string_view(t.section) == "help")
        entries = table.help.Entries();
    else if (std::string_view(t.section) == "faq")
        entries = table.faq.Entries();
    else
        entries = table.eventfaq.Entries();
    for (const auto& [key, entry] : entries)
        if (std::string_view(key) == t.key) return entry;
    return nullptr;
}

}  // namespace

// Searches this screen's topics only, so a key belonging to another screen gives null, and its
// title and text come out empty.
const help::Topic* HelpTopicsScreen::Find(const std::string& item) const {
    for (const help::Topic& t : *topics_)
        if (item == t.key) return &t;
    return nullptr;
}

std::string HelpTopicsScreen::GetHelpTitle(const std::string& item) const {
    const help::Topic* t = Find(item);
    const auto* e = t ? Entry(*t) : nullptr;
    return e ? SystemTextManager::GetSystemTitleAutoLanguageSelect(*e) : std::string();
}

std::string HelpTopicsScreen::GetHelpText(const std::string& item) const {
    const help::Topic* t = Find(item);
    const auto* e = t ? Entry(*t) : nullptr;
    // The texts may come with downloaded content.
    return e ? outside_text::BoundedCopy(SystemTextManager::GetSystemTextAutoLanguageSelect(*e),
                                         outside_text::kHelpBytes, "help text")
             : std::string();
}

void HelpTopicsScreen::SetHelpTitle(const std::string& item, engine::Text* text) const {
    if (text) text->text = GetHelpTitle(item);
}

// The preferred height depends on the text, so call this after the text is set.
void HelpTopicsScreen::FitHeight(engine::Text* text) {
    if (text) text->transform()->sizeDelta.y = text->preferredHeight();
}

void HelpTopicsScreen::Awake() {
    for (const help::Topic& t : *topics_) {
        // Looked up with find rather than the index operator, which would add an empty caption for
        // every topic without one.
        auto it = captions.find(t.key);
        if (it != captions.end()) SetHelpTitle(t.key, it->second.get());
    }
    if (popUpObj) popUpObj->SetActive(false);
}

void HelpTopicsScreen::SetPOPUPHelpText(const std::string& item) {
    if (popUpTitleText) popUpTitleText->text = help::WithoutTabs(GetHelpTitle(item));
    if (popUpText) popUpText->text = help::WithoutTabs(GetHelpText(item));
    FitHeight(popUpText.get());
}

void HelpTopicsScreen::ShowHelpCanvas() { StartCoroutine(Show()); }

// The pop-up has to be active for its layout to run, so it is made transparent instead of being
// left hidden. The event system stays off across the awaited frame so that no second tap lands in
// between, and it is switched back on only at the end.
engine::Routine HelpTopicsScreen::Show() {
    // Laid out for one frame while invisible, then shown from the top.
    if (VELQMainSystem::eventSystemObj) VELQMainSystem::eventSystemObj->SetActive(false);
    if (scrollRect) scrollRect->movementType = engine::ScrollRect::MovementType::Clamped;
    engine::CanvasGroup* group = nullptr;
    if (popUpObj) {
        popUpObj->SetActive(true);
        group = popUpObj->GetComponent<engine::CanvasGroup>();
        if (group) group->alpha = 0;
    }
    co_await engine::NextFrame{};
    // The content's height must be settled before the scroll position is set, since position 1,
    // the top, is relative to that height. Elastic movement returns only after the jump.
    if (content) content->SetLayoutVertical();
    if (scrollRect) {
        scrollRect->set_verticalNormalizedPosition(1);
        scrollRect->movementType = engine::ScrollRect::MovementType::Elastic;
    }
    if (group) group->alpha = 1;
    if (VELQMainSystem::eventSystemObj) VELQMainSystem::eventSystemObj->SetActive(true);
}

void HelpManager::Awake() {
    HelpTopicsScreen::Awake();
    if (toiawaseContentSizeFitter) toiawaseContentSizeFitter->SetLayoutVertical();
    if (toiawaseScrollRect) toiawaseScrollRect->set_verticalNormalizedPosition(1);
    if (popUpObj_toiawase) popUpObj_toiawase->SetActive(false);
}

// Replaces the base version so that a very long topic spreads over two text objects. The split
// comes after the tabs are removed, so they don't count towards the limit.
void HelpManager::SetPOPUPHelpText(const std::string& item) {
    if (popUpTitleText) popUpTitleText->text = help::WithoutTabs(GetHelpTitle(item));
    const std::string text = help::WithoutTabs(GetHelpText(item));
    engine::Log::Info(std::to_string(text.size()));
    auto [first, second] = help::SplitLongText(text);
    // An empty second block is deactivated so that it takes no room in the layout; a later long
    // topic activates it again.
    if (popUpText2) popUpText2->gameObject()->SetActive(!second.empty());
    if (popUpText) popUpText->text = first;
    if (popUpText2) popUpText2->text = second;
    FitHeight(popUpText.get());
    FitHeight(popUpText2.get());
}

// Needs no coroutine, unlike the topic pop-up: it lays out and scrolls to the top at once, then
// shows. Title and text come from the "inquire" topic, so that key must stay in kHelpTopics or
// both turn empty; the button's caption comes from the table's etc section instead.
void HelpManager::ShowToiawase() {
    if (toiawaseTitleText) toiawaseTitleText->text = help::WithoutTabs(GetHelpTitle("inquire"));
    if (toiawaseText) toiawaseText->text = help::WithoutTabs(GetHelpText("inquire"));
    if (toiawaseButtonText)
        toiawaseButtonText->text =
            SystemTextManager::GetSystemTextAutoLanguageSelect(SystemTextManager::systemTextJson.etc.contact);
    if (toiawaseContentSizeFitter) toiawaseContentSizeFitter->SetLayoutVertical();
    if (toiawaseScrollRect) toiawaseScrollRect->set_verticalNormalizedPosition(1);
    if (popUpObj_toiawase) popUpObj_toiawase->SetActive(true);
}
