#pragma once
// Small builders for canvases and widgets in the UI tests; frames and input
// go through the one test driver.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiBuild.h"
#include "testing/driver/TestDriver.h"

namespace uitest {

using namespace engine;

inline void Frame(int n = 1) { velq::testing::TestDriver().Step(n); }
// Steps n frames, drawing the last into the driver's offscreen frame.
inline void Render(int n = 1) {
    Frame(n - 1);
    velq::testing::TestDriver().RenderFrame();
}
inline Color PixelAt(int x, int y) { return velq::testing::TestDriver().renderer().PixelAt(x, y); }

inline GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    GameObject* go = GameObject::Create(name);
    auto* c = go->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return go;
}

// A rectangle of the given size, its centre at pos relative to the parent's centre.
inline GameObject* MakeRect(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
    return UiBuild::Rect(parent, name, pos, size);
}

inline Image* MakeImage(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size,
                        Color color = Color::white()) {
    return UiBuild::AddImage(MakeRect(name, parent, pos, size), color);
}

inline Button* MakeButton(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size = {100, 50}) {
    Image* img = MakeImage(name, parent, pos, size);
    return img->gameObject()->AddComponent<Button>();
}

inline EventSystem* MakeEventSystem() { return GameObject::Create("EventSystem")->AddComponent<EventSystem>(); }

// Screen point of a canvas-centred position on a 1920 x 1080 canvas.
inline Vector2 At(Vector2 fromCentre) { return {960 + fromCentre.x, 540 + fromCentre.y}; }

inline void Tap(Vector2 p) { velq::testing::TestDriver().Tap(p); }

inline void PressKey(KeyCode key) { velq::testing::TestDriver().PressKey(key); }
inline void PressButton(const std::string& padButton) { velq::testing::TestDriver().PressButton(padButton); }

// A finger pressed at from, moved to `to` in `steps` frames, then lifted.
inline void Drag(Vector2 from, Vector2 to, int steps, bool lift = true) {
    velq::testing::TestDriver().Drag(from, to, steps, lift);
}

inline GameObject* TopHit(Vector2 p) {
    auto hits = EventSystem::RaycastAll(p);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

}  // namespace uitest
