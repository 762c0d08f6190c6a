#pragma once
// Widget paths of the free-reward screen, shared by its builder and its tests.
namespace economy::free_paths {

constexpr const char* kScene = "FREE";
constexpr const char* kCanvas = "FreeCanvas";
constexpr const char* kTitle = "Title";
constexpr const char* kLead = "Lead";
constexpr const char* kWatch = "WatchButton";
constexpr const char* kTimeFrame = "TimeFrame";
constexpr const char* kTimeText = "TimeFrame/Text";
// Fragment states "State0".."State4" below kFragments and the pop-up's kPopFragments.
constexpr const char* kFragments = "Fragments";
constexpr int kFragmentStates = 5;
// Each state's pieces "Piece0".."Piece3": the interface atlas's pictures of a piece held or missing.
constexpr const char* kPieceLit = "fragment_on";
constexpr const char* kPieceMissing = "fragment_off";
constexpr const char* kCharaLayer = "CharaLayer";
constexpr const char* kCoolLayer = "CoolTimeLayer";
// Per character "Chara1".."Chara6" below each layer, with "Image" (its frame,
// holding the bust-up in kCharaStage) and "Comment".
constexpr int kCharaCount = 6;
constexpr const char* kCharaStage = "Stage";
constexpr const char* kPopSS = "PopUpSS";
constexpr const char* kPopFragments = "PopUpSS/Window/Fragments";
constexpr const char* kPopSSClose = "PopUpSS/Window/CloseButton";
constexpr const char* kPopL = "PopUpL";
constexpr const char* kLeftText = "PopUpL/Window/Left";
constexpr const char* kRightText = "PopUpL/Window/Right";
constexpr const char* kPopLClose = "PopUpL/Window/CloseButton";
constexpr const char* kBack = "BackButton";

}  // namespace economy::free_paths
