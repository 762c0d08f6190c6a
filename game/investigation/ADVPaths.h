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

}  // namespace adv_paths
