#pragma once
// What the arrow keys do inside the modal layer on top: the controls they
// reach from the selection, and the arrows that leave the layer. The
// selection is put back afterwards.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/HeadlessDriver.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ModalLayer.h"

namespace layer_keys {

inline engine::GameObject* Selected() {
    engine::EventSystem* es = engine::EventSystem::current.get();
    return es ? es->currentSelectedGameObject() : nullptr;
}

struct Walk {
    std::vector<engine::GameObject*> reached;  // the selection first
    std::vector<std::string> leaving;  // "from -> to" for each arrow that left the layer
    std::vector<std::string> unreached;  // usable controls of the layer no arrow leads to
};

inline Walk WalkArrows(engine::HeadlessDriver& driver, engine::ModalLayer& layer) {
    Walk walk;
    engine::EventSystem* es = engine::EventSystem::current.get();
    engine::GameObject* start = Selected();
    if (!es || !start) return walk;
    walk.reached.push_back(start);
    for (size_t i = 0; i < walk.reached.size(); ++i)
        for (engine::KeyCode key : {engine::KeyCode::UpArrow, engine::KeyCode::DownArrow, engine::KeyCode::LeftArrow,
                                    engine::KeyCode::RightArrow}) {
            es->SetSelectedGameObject(walk.reached[i]);
            driver.PressKey(key);
            engine::GameObject* now = Selected();
            if (!layer.Contains(now))
                walk.leaving.push_back(walk.reached[i]->name + " -> " + (now ? now->name : "(none)"));
            else if (std::find(walk.reached.begin(), walk.reached.end(), now) == walk.reached.end())
                walk.reached.push_back(now);
        }
    layer.transform()->ForEachDescendant([&](engine::RectTransform* t) {
        engine::GameObject* go = t->gameObject();
        if (engine::ModalLayer::Usable(go) &&
            std::find(walk.reached.begin(), walk.reached.end(), go) == walk.reached.end())
            walk.unreached.push_back(go->name);
    });
    es->SetSelectedGameObject(start);
    return walk;
}

}  // namespace layer_keys
