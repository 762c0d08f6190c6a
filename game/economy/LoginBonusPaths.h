#pragma once
// Widget paths of the login-bonus screen, shared by its builder and its tests.
namespace economy::loginbonus_paths {

constexpr const char* kScene = "LoginBonus";
constexpr const char* kCanvas = "LoginBonusCanvas";
constexpr const char* kTitle = "Title";
constexpr const char* kTodayDay = "Today/Day";
constexpr const char* kTodayImage = "Today/Image";
constexpr const char* kTodayText = "Today/Description";
constexpr const char* kTodayNum = "Today/Count";
// Following days: "Slot0".."Slot5" below kComing, each with Day, Image, Count.
constexpr const char* kComing = "Coming";
constexpr int kSlotCount = 6;
constexpr const char* kWatchPOP = "WatchPOP";
constexpr const char* kGetMore = "WatchPOP/GetMore";
constexpr const char* kWatchedPOP = "WatchedPOP";
constexpr const char* kRewardImage = "WatchedPOP/Window/Image";
constexpr const char* kRewardText = "WatchedPOP/Window/Description";
constexpr const char* kRewardNum = "WatchedPOP/Window/Count";
constexpr const char* kRewardClose = "WatchedPOP/Window/CloseButton";
constexpr const char* kBack = "BackButton";

}  // namespace economy::loginbonus_paths
