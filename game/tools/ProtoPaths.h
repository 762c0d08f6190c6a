#pragma once
// Object paths of the prototype client's scenes ("WebTest", "ProtoTitle",
// "ProtoGacha"), shared by the scenes' code and the tests.
#include <string>

namespace tools::proto_paths {

constexpr const char* kStartCanvas = "WebTestCanvas";
constexpr const char* kHolder = "WebTest";
constexpr const char* kTitleCanvas = "ProtoTitleCanvas";
constexpr const char* kUserId = "ProtoTitleCanvas/UserId";
constexpr const char* kUserName = "ProtoTitleCanvas/UserName";
constexpr const char* kGachaSceneButton = "ProtoTitleCanvas/Gacha";
constexpr const char* kGachaCanvas = "ProtoGachaCanvas";
constexpr const char* kResult = "ProtoGachaCanvas/Result";
// The draw buttons and the count each passes.
constexpr int kDrawCounts[] = {1, 10};
inline std::string DrawButton(int times) { return "ProtoGachaCanvas/Draw" + std::to_string(times); }

}  // namespace tools::proto_paths
