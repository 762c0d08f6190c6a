#include "game/economy/NoticePresentScenes.h"

#include "game/core/screens/ScreenWidgets.h"

namespace economy {

engine::ui::Node UnreadMark(std::string name, engine::ui::Place place) {
    using namespace screens::nodes;
    constexpr engine::Color kMarkRed{0.86f, 0.22f, 0.25f};
    return Box(std::move(name), place, kMarkRed,
               {Label("Text", {engine::ui::Anchor::Fill}, "!", 30, screens::palette::kText,
                      engine::TextAnchor::MiddleCenter)});
}

void RegisterNoticePresentScenes() {
    RegisterNoticeBoardScene();
    RegisterPresentBoxScene();
}

}  // namespace economy
