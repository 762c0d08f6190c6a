#pragma once
// Object paths inside the investigation widget templates and the extension's
// layers, shared by the code that wires them and the tests that tap them.
namespace adv_paths {

// Every widget template with a text label keeps it here.
inline constexpr const char* kLabel = "Text";

// Pickup window.
inline constexpr const char* kPickupPicture = "Picture";
inline constexpr const char* kPickupClose = "Close";

// Place button.
inline constexpr const char* kPlaceCurrent = "Current";

// Mode panel and banner.
inline constexpr const char* kModeFooter = "Footer";
inline constexpr const char* kModeTitle = "Title/Text";
inline constexpr const char* kModeMessage = "Band/Text";

// Effect.
inline constexpr const char* kEffectPicture = "Picture";

// HP bar.
inline constexpr const char* kHpBack = "Back";
inline constexpr const char* kHpBar = "Back/HP";
inline constexpr const char* kHpMask = "Back/Mask";
inline constexpr const char* kHpDamage = "Back/Mask/Damage";

// Image object.
inline constexpr const char* kImagePicture = "Picture";

// Tutorial guide.
inline constexpr const char* kGuideBlack = "Black";
inline constexpr const char* kGuideUnmask = "Unmask";

// Item pop-up.
inline constexpr const char* kPopupItem = "Window/Item";
inline constexpr const char* kPopupName = "Window/Name";
inline constexpr const char* kPopupDescription = "Window/Description";
inline constexpr const char* kPopupTap = "Window/TapScreen";

// Item list icon.
inline constexpr const char* kIconPicture = "Icon";
inline constexpr const char* kIconSelect = "Select";

// Item windows: "Tab<i>" buttons, "List<i>" pages with the icon row and the
// detail panel, the present and close buttons.
inline constexpr const char* kItemListWindow = "ItemListWindow";
inline constexpr const char* kEquipWindow = "EquipWindow";
inline constexpr const char* kWindowTitle = "Panel/Title";
inline constexpr const char* kWindowClose = "Panel/Close";
inline constexpr const char* kWindowAttack = "Panel/Attack";
inline constexpr const char* kWindowAttackText = "Panel/Attack/Text";
inline constexpr const char* kTabPrefix = "Panel/Tab";
inline constexpr const char* kListPrefix = "Panel/List";
// Inside a list page.
inline constexpr const char* kListIcons = "Icons";
inline constexpr const char* kDesc = "Desc";
inline constexpr const char* kDescTitle = "Desc/Title";
inline constexpr const char* kDescText = "Desc/Description";
inline constexpr const char* kDescPicture = "Desc/Picture";
inline constexpr const char* kEquipDo = "Desc/Equip";
inline constexpr const char* kCraftLeft = "Desc/Left";
inline constexpr const char* kCraftRight = "Desc/Right";
inline constexpr const char* kSlotPicture = "Picture";
inline constexpr const char* kSlotFrame = "Frame";
inline constexpr const char* kSlotTitle = "Title";
inline constexpr const char* kCraftDo = "Desc/Craft";

// Choices.
inline constexpr const char* kChoiceMark = "Mark";
inline constexpr const char* kChoiceMask = "Mask";
inline constexpr const char* kChoiceList = "ADVChoiceManager";
inline constexpr const char* kChoiceShowItem = "ShowItem";

// The extension's layers (one canvas beside the story's).
inline constexpr const char* kCanvas = "ADVCanvas";
inline constexpr const char* kImageLayer = "ImageLayer";
inline constexpr const char* kTouchLayer = "TouchLayer";
inline constexpr const char* kSelect = "SelectParent";
inline constexpr const char* kPopup = "PopupParent";
inline constexpr const char* kGuide = "GuideParent";
inline constexpr const char* kMoveSelect = "MoveSelect";
inline constexpr const char* kSelectPlace = "SelectPlace";
inline constexpr const char* kPlaceBG = "SelectPlace/PanelBG";
inline constexpr const char* kPlaceBase = "SelectPlace/Base";
inline constexpr const char* kPlaceContent = "SelectPlace/Base/Content";
inline constexpr const char* kItemListButton = "ItemListButton";
inline constexpr const char* kEquipButton = "EquipButton";
inline constexpr const char* kEquipPicture = "EquipButton/Equip";
// Shown in the slot while nothing is equipped.
inline constexpr const char* kEquipEmpty = "EquipButton/Empty";

}  // namespace adv_paths
