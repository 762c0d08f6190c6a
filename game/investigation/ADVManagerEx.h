#pragma once
// The investigation and reasoning command set beside the story controller:
// its variables, defined items, craft recipes, pending choices, HP and
// equipment, the parameter readers of its commands, and the two members a
// host drives it by: it waits while IsRunning is true and then continues at
// LabelJump when that is not empty. Widgets report to its callbacks, and
// every callback ends the wait.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/assets/SpriteAtlasManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/investigation/ConditionParser.h"
#include "game/investigation/ScenarioParser.h"

namespace investigation {
enum class ItemTab : int { Memo = 0, Item = 1, Character = 2, Equip = 3, Craft = 4 };
}

class ADVManager;
class ADVHpBar;
class ADVItemListIcon;
class ADVItemListWindow;
class ADVMoveSelect;
class TutorialGuide;

class ADVManagerEx : public engine::MonoBehaviour {
public:
    using Dic = ScenarioParser::Dic;

    struct ChoiceData {
        enum class Type : int { Choice = 0, Memo = 1, Item = 2, Character = 3 };
        std::string id;  // the variable that records that the choice was taken
        std::string text;
        std::string target;
        bool isChoiced = false;
        Type type = Type::Choice;
        ChoiceData(std::string id, std::string text, std::string target, bool isChoice, Type type);
    };

    struct CraftInfo {
        std::string item1, item2, craftItem, label;
        CraftInfo(std::string item1, std::string item2, std::string result, std::string target);
        const std::string& Result() const { return craftItem; }
        const std::string& Label() const { return label; }
        // The two ingredients in either order.
        bool IsCraft(const std::string& itemA, const std::string& itemB) const;
    };

    struct VALUE {
        static constexpr const char* SELECT_ATTACK_ITEM_ID = "_attackItemId";
        static constexpr const char* SELECT_ITEM_ID = "_selectItemId";
    };
    struct DATA {
        static constexpr const char* MEMO = "memo";
        static constexpr const char* ITEM = "item";
        static constexpr const char* CHARA = "chara";
        static constexpr const char* EQUIP = "equip";
        static constexpr const char* CRAFT = "craft";
    };

    static constexpr char SEPARATOR = ',';
    // The debug look of the widgets is never switched on.
    static bool IsDebug() { return false; }
    static void SetIsDebug(bool) {}

    // --- set in the scene ---
    engine::Ref<engine::GameObject> advTouchLayer;
    engine::Ref<engine::GameObject> advImageLayer;
    engine::Ref<engine::GameObject> parentGuide;
    engine::Ref<engine::GameObject> parentPopup;
    engine::Ref<engine::GameObject> parentSelect;
    engine::Ref<ADVMoveSelect> advMoveSelect;
    engine::Ref<engine::GameObject> buttonItemList;
    engine::Ref<engine::GameObject> buttonItemEquip;
    engine::Ref<SpriteAtlasManager> imageSpriteEquipItem;
    engine::Ref<engine::GameObject> equipEmptyMark;  // the slot's mark while nothing is equipped
    engine::Ref<ADVItemListWindow> advItemListWindow;
    engine::Ref<ADVItemListWindow> advItemEquipWindow;

    // --- run-time state ---
    engine::Ref<ADVManager> advManager;
    engine::Ref<ADVHpBar> advHpBar;
    int hp = 0;
    ConditionParser::Variables dicValue;
    bool IsRunning = false;
    engine::Ref<TutorialGuide> tutorialGuide;
    std::vector<VELQMainSystem::StoryItemData> listItemData;
    std::vector<CraftInfo> listCraftInfo;
    std::vector<ChoiceData> listChoiceData;

    // --- host side ---
    const std::string& LabelJump() const { return labelJump_; }
    // A label without its leading "*" gets one.
    void SetLabelJump(const std::string& label);
    // True when the text holds a command that waits for a player's tap.
    static bool IsExistBlockSkipCommand(const std::string& scenarioText);
    engine::GameObject* TouchLayer() const { return advTouchLayer.get(); }
    engine::GameObject* ImageLayer() const { return advImageLayer.get(); }

    // --- variables ---
    void SetValue(const std::string& name, std::optional<std::string> data);
    std::optional<std::string> GetDicValue(const std::string& key) const;
    bool IsExistDicValueDic(const std::string& key) const;
    bool IsCompare(const std::string& compareString) const;

    // --- parameter readers ---
    static std::optional<std::string> GetData(const Dic& dic, const std::string& key,
                                              std::optional<std::string> defaultValue);
    // As GetData, but a text naming a defined variable gives its value.
    std::optional<std::string> GetDataEx(const Dic& dic, const std::string& key,
                                         std::optional<std::string> defaultValue) const;
    int GetParamValue(const Dic& dic, const std::string& paramName, int defaultValue) const;
    static float GetValue(const Dic& dic, const std::string& key, float defaultValue);
    static int GetValueInt(const Dic& dic, const std::string& key, int defaultValue);
    static float GetValue(const std::optional<std::string>& value, float defaultValue);
    static int GetValueInt(const std::optional<std::string>& value, int defaultValue);

    // --- items and equipment ---
    const VELQMainSystem::StoryItemData* GetItemData(const std::string& itemId) const;
    std::optional<std::string> GetEquipItemId() const;
    void SetEquipItemId(const std::string& itemId);
    void UpdateEquipItem();
    void SetSelectAttackItemId(const std::string& itemId);

    // --- search widgets ---
    void SetEnableTouchLayer(bool isEnable);
    void ShowMoveSelectButton(bool isShow);
    bool IsVisibleMoveSelectButton() const;
    // Tap areas, move arrows and the pickup window report here.
    void OnClickTouchArea(const std::string& labelName);
    // The place list reports here: the stage's tap objects go, then as a tap.
    void OnClickMoveButton(const std::string& labelName);

    // --- pictures and HP ---
    void ClearAllObject();
    void DeleteAllImage();
    void UpdateHpBar();

    // --- tutorial guide ---
    void RemoveTutorialGuide();
    void OnClickTutorialPanel(int mode);

    // --- item windows ---
    void AddItemToUI(const VELQMainSystem::StoryItemData& itemData);
    void DeleteItemFromUI(const std::string& itemId);
    void SetItemListWindowSelectTab(investigation::ItemTab type, bool isLock);
    void ShowItemListWindow(bool isAttack, bool isCloseDisable, std::function<void(const std::string&)> callback,
                            bool isResetSelect);
    void ShowItemListButton(bool isShow);
    void ShowItemEquipButton(bool isShow);
    void NotifyChangeEquipItem(ADVItemListIcon* icon);
    // The crafted id, or "" when no recipe takes the pair or its result is
    // not a defined item (then nothing is used up).
    std::string DoCraft(const std::string& item1, const std::string& item2);
    void OnClickItemList();
    void OnClickItemEquip();

    // --- choices ---
    void ShowChoice();
    void OnClickChoiceButton(std::optional<ChoiceData> choiceData);

    // --- dispatcher ---
    // Carries out one command line; true means the host waits while IsRunning.
    bool ParseCommand(const std::string& line);
    // A command name with a handler.
    static bool IsCommandName(const std::string& name);

protected:
    // Finds the story controller, closes the tap gates and hides the scene's
    // item buttons.
    void Start() override;

public:
    // What starting does, once: at Start, or before the first command or
    // restore when a host drives the component before its first frame.
    void Begin();

private:
    bool begun_ = false;
    std::string labelJump_;
};
