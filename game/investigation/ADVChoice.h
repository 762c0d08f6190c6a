/*
 * Puts a list of ADVManagerEx::ChoiceData in front of the player and hands the answer back through
 * one callback type, OnClickChoice. A button carries one entry, ADVChoiceManager takes a whole
 * list, and ADVChoiceWithChara refers to such a manager and adds the way into the item window. The
 * callback's argument is optional, so a receiver must test for an empty answer before reading the
 * entry.
 */
#pragma once
// Pending choices put to the player: a plain column of buttons, or the same
// column beside a still picture of the character being asked, with a button
// to present a memo, item or card to that character instead.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/investigation/ADVManagerEx.h"

class ADVChoiceButton : public engine::MonoBehaviour {
public:
    // None when the display was closed without a choice.
    using OnClickChoice = std::function<void(std::optional<ADVManagerEx::ChoiceData>)>;
    static constexpr const char* kTemplate = "ADVChoiceButton";

    engine::Ref<engine::Text> textChoice;
    engine::Ref<engine::GameObject> imageChoicedIcon;
    // Optional because the component exists before an entry is assigned to it, so test it before
    // reading.
    std::optional<ADVManagerEx::ChoiceData> choiceData;
    OnClickChoice callback;

    void SetChoiceData(const ADVManagerEx::ChoiceData& data, OnClickChoice cb);
    void UpdateData();
    void OnClick();
};

class ADVChoiceManager : public engine::MonoBehaviour {
public:
    static constexpr const char* kTemplate = "ADVChoiceManager";

    float choiceSpaceY = 120;
    ADVChoiceButton::OnClickChoice callback;

    static ADVChoiceManager* Create(engine::GameObject* parent, const std::vector<ADVManagerEx::ChoiceData>& list,
                                    ADVChoiceButton::OnClickChoice callback);
    void Initialize(const std::vector<ADVManagerEx::ChoiceData>& list, engine::GameObject* parent,
                    ADVChoiceButton::OnClickChoice cb);
    void OnClickChoiceButton(std::optional<ADVManagerEx::ChoiceData> data);
};

class ADVChoiceWithChara : public engine::MonoBehaviour {
public:
    static constexpr const char* kTemplate = "ADVChoiceWithChara";

    engine::Ref<ADVChoiceManager> advChoiceManager;
    engine::Ref<engine::GameObject> maskObject;
    engine::Ref<engine::GameObject> buttonShowItem;
    ADVChoiceButton::OnClickChoice callback;
    engine::Ref<ADVManagerEx> advManagerEx;
    std::string askTarget;

    // The pickupchara command drops the returned pointer and later restores or deletes the window
    // through the parent, so the three calls must be given the same parent object.
    static ADVChoiceWithChara* ShowChoice(ADVManagerEx* ex, const std::vector<ADVManagerEx::ChoiceData>& list,
                                          engine::GameObject* parent, const std::string& charaName,
                                          const std::string& dressName, const std::string& faceName,
                                          const std::string& type, const std::string& askTarget,
                                          ADVChoiceButton::OnClickChoice callback);
    void OnClickChoice(std::optional<ADVManagerEx::ChoiceData> data);
    void OnClickShowItem();
    void ShowItemListWindow(bool isResetSelect);
    static void DeleteWindow(engine::GameObject* parent);
    // The pickupchara command returns this result as its wait flag: true keeps the scenario
    // waiting, false lets it go on.
    static bool RestoreWindow(engine::GameObject* parent);
    void RestoreWindow();
    void HideWindow();
    void CloseWindow();
    // Null while advChoiceManager is unset.
    ADVChoiceManager* Choices() const { return advChoiceManager.get(); }

private:
    static ADVChoiceWithChara* Find(engine::GameObject* parent);
    void OnPresent(const std::string& itemId);
};
