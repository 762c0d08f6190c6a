#include "game/core/screens/PrivacyPolicyView.h"

#include "game/core/SystemTextManager.h"
#include "game/core/screens/PrivacyPolicyPaths.h"
#include "game/core/screens/ScreenWidgets.h"

namespace screens {

namespace paths = privacy_paths;
using engine::TextAnchor;

namespace {

constexpr int kPadding = 24;

ui::Node PolicyText(const char* name) {
    // As wide as the group will make it, so the display measures its height at that width.
    return {.name = name,
            .place = {ui::Anchor::TopWide, {0, 0}, {-2.0f * kPadding, 0}},
            .text = ui::TextSpec{.size = 30, .color = palette::kText, .align = TextAnchor::UpperLeft}};
}

}  // namespace

ui::Node PrivacyPolicyTree(std::string name, ui::Place place) {
    return {.name = std::move(name),
            .place = place,
            .image = ui::ImageSpec{.color = palette::kPanel},
            .parts = {ui::MaskPart{.rectangle = true}, ui::ScrollPart{.content = paths::kContent}},
            .children = {{.name = paths::kContent,
                          .place = {ui::Anchor::TopWide},
                          // The group stacks the two and keeps their width; their heights are the display's.
                          .parts = {ui::LayoutPart{.padding = kPadding, .expandHeight = false, .controlHeight = false},
                                    ui::SizeFitterPart{.vertical = true}},
                          .children = {PolicyText("Text"), PolicyText("Text2")}}}};
}

engine::GameObject* BuildPrivacyPolicyView(engine::RectTransform* parent, const std::string& name, ui::Place place) {
    engine::BuildScope scope;  // the display runs once its elements are set
    engine::GameObject* view = ui::Build(PrivacyPolicyTree(name, place), parent);
    const ui::Binder bind(view);
    auto* display = view->AddComponent<SystemTextManager>();
    display->targetText = bind.Get<engine::Text>(paths::kText);
    display->targetText2 = bind.Get<engine::Text>(paths::kText2);
    return view;
}

}  // namespace screens
