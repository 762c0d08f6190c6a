// Choices: the button panel, the press and what it records, and the map
// points that a script hands to the map scene.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/VELQMainSystem.h"
#include "game/story/ADVManagerRun.h"
#include "game/story/Map.h"
#include "game/story/ScenarioTextBuilder.h"
#include "game/story/StoryScene.h"

using story::StartsWith;

// Turns the option list of a script into a panel whose buttons each carry their own index, and
// later turns one press into a jump target, trust points, a read mark and a backlog entry. The
// index is the link between the steps: it selects the label here and the parallel target and trust
// entries in PushSelectButtonCoroutine. That coroutine also takes down the panel kept in
// selectPanel_ and clears select, which ends the choice. ApplyMapTag stands apart and fills the
// static data of the map scene one tag at a time.
void ADVManager::SetSelectButton() {
    if (textType == TextType::Normal && messagescript) messagescript->MessageHide();
    const int listed = static_cast<int>(seltextList.size());
    // Only what fits on the screen is built, so one frame's work stays
    // bounded however many options a script lists.
    const int n = std::min(listed, story::ChoicePanelCapacity());
    if (n < listed)
        Log::Warning("script error: " + Where() + ": " + std::to_string(listed) + " choices, the first " +
                     std::to_string(n) + " are shown");
    // Template index: two choices give 0 and three give 1. One choice also gives 0 and so uses the
    // two-button layout, whose spare button is hidden below. Five choices give 3, but there n <= 3
    // fails and a panel is built, named Select3.
    const int k = std::max(0, n - 2);
    engine::RectTransform* area = _selectobj ? _selectobj->transform() : transform();
    engine::GameObject* panel = nullptr;
    // Two and three choices have their templates; other counts get a panel
    // of their own size laid out the same way.
    if (n <= 3 && k < static_cast<int>(_selectprefab.size()) && _selectprefab[static_cast<size_t>(k)])
        panel = engine::Instantiate(*_selectprefab[static_cast<size_t>(k)], area);
    else
        panel = story::BuildChoicePanel(area, std::max(n, 1));
    panel->name = "Select" + std::to_string(k);
    panel->transform()->localScale = {1, 1, 1};
    selectPanel_ = panel;
    // Buttons by their number, taken in one walk over the panel: a lookup by
    // name per button would make a long choice list quadratic.
    std::vector<engine::RectTransform*> buttons;
    for (int c = 0; c < panel->transform()->childCount(); ++c) {
        auto* child = panel->transform()->GetChild(c);
        const std::string& name = child->gameObject()->name;
        if (!StartsWith(name, "SelectButton")) continue;
        // 12 is the length of "SelectButton", so "SelectButton2" goes to slot 2 whatever its place
        // among the children.
        auto number = story::ParseInt(std::string_view(name).substr(12));
        // The number decides how far the vector grows, so one far beyond the child's position is
        // ignored rather than allocated for.
        if (!number || *number < 0 || *number > c + 1000) continue;
        auto at = static_cast<size_t>(*number);
        if (buttons.size() <= at) buttons.resize(at + 1, nullptr);
        // With duplicate numbers the first child keeps the slot.
        if (!buttons[at]) buttons[at] = child;
    }
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        auto* buttonT = buttons[static_cast<size_t>(i)];
        // A gap in the numbering ends the setup: with buttons 0, 1 and 3, button 3 gets neither
        // label nor listener.
        if (!buttonT) break;
        if (i >= n) {
            buttonT->gameObject()->SetActive(false);  // a one-choice group on the two-choice layout
            continue;
        }
        if (auto* textT = buttonT->Find("Text")) {
            if (auto* text = textT->gameObject()->GetComponent<engine::Text>()) {
                text->text = seltextList[static_cast<size_t>(i)];
                text->color = engine::Color(1, 1, 1, 1);
                text->fontSize = 36;
                text->resizeTextForBestFit = true;
                text->resizeTextMinSize = 20;
                text->resizeTextMaxSize = 36;
            }
            textT->set_offsetMin({90, 15});
            textT->set_offsetMax({-90, -8});
        }
        auto* button = buttonT->gameObject()->GetComponent<engine::Button>();
        if (!button) continue;
        // The index is captured by value, so each button reports its own number after the loop has
        // moved on.
        button->onClick.AddListener([this, i] { PushSelectButton(i); });
        engine::Ref<engine::Button> self = button;
        button->onClick.AddListener([self] {
            // The pressed button keeps its pressed look until the panel goes.
            engine::Button* b = self.get();
            auto* image = b ? b->GetComponent<engine::Image>() : nullptr;
            if (image && b->spriteState.pressedSprite) image->sprite = b->spriteState.pressedSprite;
        });
    }
    // A pad or key player answers on the first option.
    if (!buttons.empty() && buttons[0] && buttons[0]->gameObject()->activeInHierarchy())
        if (engine::EventSystem* es = engine::EventSystem::current.get())
            es->SetSelectedGameObject(buttons[0]->gameObject());
}

void ADVManager::PushSelectButton(int no) {
    // The panel stays up for a second after a press, and pressing_ drops further presses in that
    // time. Without it a second press would add trust points and a backlog entry again.
    if (no < 0 || no >= static_cast<int>(seltextList.size()) || pressing_) return;
    StartCoroutine(PushSelectButtonCoroutine(no));
}

std::string ADVManager::ChoiceBacklogText(const std::vector<std::string>& labels, int chosen) {
    std::string text;
    for (size_t i = 0; i < labels.size(); ++i) {
        if (i > 0) text += "\n";
        text += static_cast<int>(i) == chosen ? "→" : "\u3000";
        text += labels[i];
    }
    return text;
}

Routine ADVManager::PushSelectButtonCoroutine(int no) {
    pressing_ = true;
    // Input stays off until the end of the routine, where the event system is switched on again
    // just before pressing_ is released.
    if (VELQMainSystem::eventSystemObj) VELQMainSystem::eventSystemObj->SetActive(false);
    audiomanager->PlaySysSEStart("sysse_ok");
    const auto index = static_cast<size_t>(no);
    // A target list shorter than the labels gives an empty target, not an unset one.
    target = index < seltargetList.size() ? seltargetList[index] : std::string();
    targetLine = loadline;
    if (index < seltrustTargetList.size() && index < seltrustList.size()) {
        int chara = seltrustTargetList[index];
        // The number comes from the script and indexes trustPoint directly, so it is checked
        // first. A bad one costs only the points; the choice itself goes through.
        if (chara >= 0 && chara < CHARA_NUM) {
            trustPoint[static_cast<size_t>(chara)] += seltrustList[index];
            Log::Info("trustPoint[" + std::to_string(chara) +
                      "] = " + std::to_string(trustPoint[static_cast<size_t>(chara)]));
        } else {
            Log::Warning("script error: " + Where() + ": trustno=" + std::to_string(chara) + " is not a character");
        }
    }
    // A script without an index keys its marks with -1.
    std::string prefix = ReadMarkKey();
    std::string key = (prefix.empty() ? "-1" : prefix) + "_" + target.value_or("");
    // The lookup creates a missing mark as 0, so a first-time choice enters the branch. Choices in
    // one script that lead to the same target share a key, and so share the mark.
    if (AlreadyRead_Select[key] != 1) {
        if (!forceskip) skipend = true;
        AlreadyRead_Select[key] = 1;
    }
    RememberChoice(no);
    // The line and block go in together with the one entry appended below, so that the three lists
    // stay in step; trimming waits until all have grown.
    backlogLine.push_back(selline - 1);
    backlogBlock.push_back(loadblock);
    // The options the player was shown.
    const auto shown = std::min(seltextList.size(), static_cast<size_t>(story::ChoicePanelCapacity()));
    AppendBacklog(
        "Your choice",
        ChoiceBacklogText({seltextList.begin(), seltextList.begin() + static_cast<std::ptrdiff_t>(shown)}, no), "");
    TrimBacklog();

    co_await engine::WaitForSeconds{1.0f};

    if (auto* panel = selectPanel_.get()) engine::Destroy(panel);
    selectPanel_ = nullptr;
    // Cleared so that a key press from the choice is not taken for one made after it.
    enterkey = false;
    select = false;
    story::ScenarioTextBuilder::RecordChoice(no);
    if (VELQMainSystem::eventSystemObj) VELQMainSystem::eventSystemObj->SetActive(true);
    pressing_ = false;
}

void ADVManager::ApplyMapTag(const std::string& line) {
    if (Contains(line, "[mapinit ")) {
        // Resets all the points at once, so this tag has to come before the ones that fill them.
        Map::mapSelectData = Map::MapSelectData{};
        if (auto v = Attribute(line, "mapNo=")) {
            if (auto n = story::ParseInt(*v))
                Map::mapSelectData.mapNo = *n;
            else
                Log::Warning("script error: " + Where() + ": unreadable mapNo \"" + *v + "\"");
        }
        return;
    }
    int index = 0;
    // A missing or unreadable selectNo falls back to point 0, while a readable number outside the
    // range is refused.
    if (auto v = Attribute(line, "selectNo=")) index = story::ParseInt(*v).value_or(0);
    if (index < 0 || index >= Map::kPointCount) {
        Log::Warning("script error: " + Where() + ": map point " + std::to_string(index) + " is out of range");
        return;
    }
    // Attributes that the tag leaves out keep their earlier values, so several tags can build up
    // one point.
    auto& item = Map::mapSelectData.items[static_cast<size_t>(index)];
    if (auto v = Attribute(line, "storage=")) item.nextScenario = *v;
    if (auto v = Attribute(line, "charaIcon=")) item.charaIconNo = story::ParseInt(*v).value_or(item.charaIconNo);
    if (auto v = Attribute(line, "supIcon=")) {
        std::string lower = *v;
        // The unsigned char parameter matters: passing a negative char to tolower is undefined,
        // and non-ASCII text can hold such bytes.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (lower == "true" || lower == "false")
            item.isOnSupIcon = lower == "true";
        else
            Log::Warning("script error: " + Where() + ": supIcon \"" + *v + "\" is neither true nor false");
    }
    // Switched on even when supIcon was unreadable, since that only warns.
    item.isOnSelectPoint = true;
}
