#pragma once
// Widget paths of the consent scene "PrivacyPolicy", shared by its builder and its tests.
namespace flow::consent_paths {

constexpr const char* kCanvas = "PrivacyPolicyCanvas";
constexpr const char* kTitle = "Title";
constexpr const char* kLead = "Lead";
constexpr const char* kPolicy = "Policy";  // the privacy-policy view
constexpr const char* kPrologueButton = "PrologueButton";
constexpr const char* kTopButton = "TopButton";

}  // namespace flow::consent_paths
