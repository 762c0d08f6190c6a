#pragma once
// Whether a widget lies in the room the kept bars leave on the 1920 x 1080
// screen: below the header's bar (150 tall) and above the footer's (from
// 930 down). Screen units, y up.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace bars_test {

constexpr float kHeaderBottom = 1080 - 150, kFooterTop = 1080 - 930;

inline bool BetweenBars(const engine::GameObject* go) {
    engine::Vector2 c[4];
    go->transform()->GetWorldCorners(c);
    return c[0].y >= kFooterTop && c[1].y <= kHeaderBottom;
}

// Every active button and text below `root` that reaches under a bar, by name.
inline std::vector<std::string> UnderTheBars(engine::GameObject* root) {
    std::vector<std::string> out;
    std::vector<engine::GameObject*> open{root};
    while (!open.empty()) {
        engine::GameObject* go = open.back();
        open.pop_back();
        if (!go->activeInHierarchy()) continue;
        const bool shown = go->GetComponent<engine::Button>() != nullptr || go->GetComponent<engine::Text>() != nullptr;
        if (shown && go != root && !BetweenBars(go)) out.push_back(go->name);
        for (engine::RectTransform* child : go->transform()->children()) open.push_back(child->gameObject());
    }
    return out;
}

}  // namespace bars_test
