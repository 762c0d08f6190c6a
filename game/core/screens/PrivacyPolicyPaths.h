#pragma once
// Widget paths of the privacy-policy view, shared by its builder and its tests.
namespace screens::privacy_paths {

constexpr const char* kContent = "Content";
constexpr const char* kText = "Content/Text";
constexpr const char* kText2 = "Content/Text2";

}  // namespace screens::privacy_paths
