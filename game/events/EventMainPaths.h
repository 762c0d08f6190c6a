#pragma once
// Widget paths of the event hub, shared by its builder and its tests.
namespace events::main_paths {

constexpr const char* kScene = "EventMain";
constexpr const char* kCanvas = "EventMainCanvas";
constexpr const char* kBanner = "EventMainCanvas/Banner";
constexpr const char* kHeadLine = "EventMainCanvas/HeadLine";
constexpr const char* kLimit = "EventMainCanvas/Limit/Caption";
constexpr const char* kLimitTime = "EventMainCanvas/Limit/Time";
// One picture "Chara0".. per character of the list, below kCharacters.
constexpr const char* kCharacters = "EventMainCanvas/Characters";
constexpr const char* kMission = "EventMainCanvas/MissionMarker";
constexpr const char* kStrip = "EventMainCanvas/ItemStrip";
constexpr const char* kView = "EventMainCanvas/ItemStrip/View";
constexpr const char* kContent = "EventMainCanvas/ItemStrip/View/Content";
constexpr const char* kPrev = "EventMainCanvas/ItemStrip/Prev";
constexpr const char* kNext = "EventMainCanvas/ItemStrip/Next";
constexpr const char* kItemText = "EventMainCanvas/ItemText";
constexpr const char* kNextButton = "EventMainCanvas/NextButton";
constexpr const char* kFAQ = "EventMainCanvas/FAQButton";
constexpr const char* kData = "EventMainCanvas/DataButton";
constexpr const char* kAlbum = "EventMainCanvas/AlbumButton";

}  // namespace events::main_paths
