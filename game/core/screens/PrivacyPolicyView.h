#pragma once
// The privacy-policy view: a masked vertical scroll view whose content holds
// the two text elements of the SystemTextManager display component, stacked.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/WidgetTree.h"

namespace screens {

engine::ui::Node PrivacyPolicyTree(std::string name, engine::ui::Place place);
// Builds the view under parent with its display component, which fills it.
engine::GameObject* BuildPrivacyPolicyView(engine::RectTransform* parent, const std::string& name,
                                           engine::ui::Place place);

}  // namespace screens
