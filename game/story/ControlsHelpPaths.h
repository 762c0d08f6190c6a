#pragma once
// Widget paths of the controls help, shared by its builder and the tests.
namespace story::help_paths {

constexpr const char* kView = "KihonSousaView";
constexpr const char* kTemplate = "Prefab/KihonSousa";
constexpr const char* kAction = "StartCoroutine(KihonSousa())";

}  // namespace story::help_paths
