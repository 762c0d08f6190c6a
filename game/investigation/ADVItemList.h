/*
 * Declares the components through which records go down and taps come back up. The builder fills
 * their part references and each tab's type; after that the window passes records to tabs and tabs
 * create the icons. Choices are remembered as item ids: the window keeps the one to present, and a
 * tab keeps those for equipping and crafting. Because an icon is looked up again from its id when
 * needed, a removed one shows up as null and not as a stale pointer.
 */
#pragma once
// The inventory windows of an investigation scene: the item-list window
// (Memo, Item, Character, with a present button) and the equip/craft window
// (Equip, Craft). A window holds its tabs; a tab holds its icons and its
// detail panel; an icon holds one memo, item or character card.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/assets/SpriteAtlasManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/investigation/ADVManagerEx.h"

// Initialize fills one of the three optionals and sets type to match. The read-outs choose the
// optional by type, so the two must not be changed separately.
class ADVItemListIcon : public engine::MonoBehaviour {
public:
    using OnClickItem = std::function<void(ADVItemListIcon*)>;
    static constexpr const char* kTemplate = "ADVItemListIcon";

    engine::Ref<SpriteAtlasManager> spriteIcon;
    engine::Ref<engine::GameObject> imageSelectRect;
    int type = 0;  // ADVItemListManager::Type of the record: Memo, Item or Character
    std::optional<VELQMainSystem::StoryItemMemo> dataMemo;
    std::optional<VELQMainSystem::StoryItemData> dataItem;
    std::optional<VELQMainSystem::StoryItemCharacter> dataCharacter;
    OnClickItem onClickItem;

    void Initialize(const VELQMainSystem::StoryItemMemo& data, OnClickItem callback);
    void Initialize(const VELQMainSystem::StoryItemData& data, OnClickItem callback);
    void Initialize(const VELQMainSystem::StoryItemCharacter& data, OnClickItem callback);
    void UpdateIcon();
    void ShowSelectRect(bool isShow);
    void OnClick();

    int ContentType() const { return type; }
    std::string ItemId() const;
    std::string Title() const;
    std::string Description() const;
    std::string Icon() const;
    std::string Image() const;  // the detail picture
    // Gives image_unknown for a character. A memo or item has no such picture and gives its icon
    // name, the same as Image().
    std::string ImageUnknown() const;
};

// One class serves all five kinds of tab. InitSelection and OnClickItem branch on type, so it has
// to be set before records are added or taps arrive.
class ADVItemListManager : public engine::MonoBehaviour {
public:
    using Type = investigation::ItemTab;
    // OnClickCraftSlot takes any index other than 2 as the left slot, so 0 or 7 also marks the
    // left one.
    static constexpr int SLOT_ID_LEFT = 1;
    static constexpr int SLOT_ID_RIGHT = 2;

    // --- panel parts (any may be absent) ---
    engine::Ref<engine::GameObject> listWindow, descWindow, contents;
    engine::Ref<engine::Text> textTitle, textDescription;
    engine::Ref<SpriteAtlasManager> imageSprite;
    engine::Ref<engine::Text> textButtonEquip;
    engine::Ref<engine::Button> buttonEquip;
    engine::Ref<SpriteAtlasManager> imageSpriteLeft, imageSpriteRight;
    engine::Ref<engine::GameObject> imageRect1, imageRect2;
    engine::Ref<engine::Text> textLeft, textRight, textButtonCraft;
    engine::Ref<engine::Button> buttonCraft;

    Type type = Type::Memo;
    ADVItemListIcon::OnClickItem callbackOnClickItem;
    // May hold refs to icons that are being destroyed; read it through Icons(), which leaves those
    // out.
    std::vector<engine::Ref<ADVItemListIcon>> listItemListIcon;
    // currentEquipItemId is what is equipped, selectEquipItemId what was tapped. With "a" equipped
    // and "b" tapped the button offers to equip; once both are "b" it offers to remove.
    std::string currentEquipItemId, selectEquipItemId, selectItemIdLeft, selectItemIdRight;
    // The slot that the next tapped item fills, shown by the frame around it.
    int selectSlotId = SLOT_ID_LEFT;
    engine::Ref<ADVManagerEx> advManagerEx;
    // Where the CRAFT_NG effect is created. It is set from outside the tab, by the builder and
    // again by the window's Start.
    engine::Ref<engine::GameObject> parentPopup;

    Type ContentType() const { return type; }
    void AddData(const VELQMainSystem::StoryItemMemo& data);
    void AddData(const VELQMainSystem::StoryItemData& data);
    void AddData(const VELQMainSystem::StoryItemCharacter& data);
    void DeleteIcon(const std::string& itemId);
    ADVItemListIcon* GetIconData(const std::string& itemId) const;
    void Show(bool isShow);
    void InitSelection();
    void UpdateSelection(ADVItemListIcon* icon);
    void UpdateTitleAndDescription(ADVItemListIcon* icon);
    void UpdateEquip();
    void NotifyCurrentEquipItemId(const std::string& itemId);
    bool IsSelectCurrentEquipItem() const;
    void InitCraftSlot();
    void UpdateCraftSlot();
    void UpdateCraftButton();
    void InitText();
    void SetCallbackOnClickItem(ADVItemListIcon::OnClickItem callback) { callbackOnClickItem = std::move(callback); }
    void RegisterADVManagerEx(ADVManagerEx* ex) { advManagerEx = ex; }
    void SetPopupParent(engine::GameObject* parent) { parentPopup = parent; }

    void OnClickItem(ADVItemListIcon* icon);
    void OnClickEquip();
    void OnClickCraftSlot(int index);
    void OnClickCraft();

    // The icons still alive, in the order they were added.
    std::vector<ADVItemListIcon*> Icons() const;

protected:
    void Start() override;

private:
    template <class Record>
    void Add(const Record& data);
};

class ADVItemListWindow : public engine::MonoBehaviour {
public:
    enum class Type : int { ItemList = 0, EquipCraft = 1 };
    using OnCallbackClickAttack = std::function<void(const std::string& itemId)>;
    // The parts of one tab: its button with picture and caption, and the page it opens. The
    // position in listTabInfo is the index that OnClickTab(int) takes.
    struct TabInfo {
        engine::Ref<SpriteAtlasManager> tabImage;
        engine::Ref<engine::Text> tabText;
        engine::Ref<ADVItemListManager> advItemListManager;
        engine::Ref<engine::Button> tabButton;
    };

    engine::Ref<engine::Text> textTitle;
    std::vector<TabInfo> listTabInfo;
    engine::Ref<engine::Button> buttonAttack;  // absent on the equip/craft window
    engine::Ref<engine::Text> textButtonAttack;
    engine::Ref<engine::Button> buttonClose;
    std::string tabImageNormal = "tab_m_1tab";
    std::string tabImageSelected = "tab_m_1tab_m_select";
    // Receives the presented item's id, or an empty string when the close button was used. Show
    // replaces it on each call.
    OnCallbackClickAttack callback;
    // The entry chosen for presenting. Show clears it, and a tap sets it only while the present
    // button is visible.
    std::string selectItemId;

    void RegisterADVManagerEx(ADVManagerEx* ex);
    void AddData(const VELQMainSystem::StoryItemMemo& data);
    void AddData(const VELQMainSystem::StoryItemData& data);
    void AddData(const VELQMainSystem::StoryItemCharacter& data);
    void DeleteItem(const std::string& itemId);
    void SelectTab(ADVItemListManager::Type type, bool isLock);
    // isCloseDisable hides the close button altogether instead of greying it out. The callback and
    // selection are replaced even when isShow is false.
    void Show(bool isShow, bool isAttack, bool isCloseDisable, OnCallbackClickAttack action, bool isSelectReset);
    void Hide();
    void NotifyCurrentEquipItemId(const std::string& itemId);
    ADVItemListManager* GetItemListManager(ADVItemListManager::Type type) const;

    void OnClickTab(ADVItemListManager* list) { OnClickTabWithLock(list, false); }
    // A literal 0 selects this overload and not the pointer one, because int is the exact match.
    void OnClickTab(int index);
    void OnClickTabWithLock(ADVItemListManager* list, bool isLock);
    void OnClickAttack();
    void OnClickClose();
    void OnClickItemIcon(ADVItemListIcon* icon);

    // The present button itself tells the two windows apart, so buttonAttack must be assigned
    // before Show or a tab change relies on the answer.
    bool IsTypeItemList() const { return buttonAttack.get() != nullptr; }
    bool IsEnableAttackButton() const;
    void SetEnableAttackButton(bool isEnable);
    void SetInteractableAttackButton(bool isInteractable);

protected:
    void Start() override;

private:
    void Close(const std::string& reported);
    void Route(ADVItemListManager::Type type, const std::function<void(ADVItemListManager*)>& add);
};
