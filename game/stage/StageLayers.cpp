/*
 * Builds the stack of picture layers under the scene's transition layer and binds each one to a
 * reference the rest of the stage can use. Attach first looks for a background the scene already
 * has, since that decides whether the widget tree needs one of its own. It then builds the tree,
 * moves the scene's background into it if there is one, and fills the references by name. The
 * order of children in the tree is the drawing order, so both the tree and the index given to the
 * moved background must agree.
 */
#include "game/stage/StageLayers.h"

#include <string>

#include "engine/core/RectTransform.h"
#include "engine/ui/WidgetTree.h"

namespace stage {

namespace {

namespace ui = engine::ui;

constexpr const char* kUITransition = "Canvas/CameraLayer/_UITransition";
constexpr const char* kCameraLayer = "Canvas/CameraLayer";
const engine::Vector2 kFull{1920, 1080};

// A picture layer starts empty: transparent white, no sprite, taking no taps.
ui::Node Layer(const std::string& name) {
    ui::Node n{.name = name,
               .place = {ui::Anchor::Center, {0, 0}, kFull},
               .image = ui::ImageSpec{.color = engine::Color(1, 1, 1, 0), .raycast = false}};
    return n;
}

// Beneath-first: the twin is drawn under its layer.
ui::Node StageTree(bool withBackground) {
    ui::Node root{.name = "StageLayers", .place = {ui::Anchor::Fill}};
    // Pushed first so that it has index 0; Attach relies on that when it puts the scene's
    // background at index 1.
    root.children.push_back(Layer("bgimage_prev"));
    if (withBackground) root.children.push_back(Layer("bgimage"));
    // Later children are drawn on top: CG over background, effects over CG, and the cut-ins over
    // all of these.
    for (const char* n : {"cgimage_prev", "cgimage", "efimage_prev", "efimage"}) root.children.push_back(Layer(n));
    // A cut-in's holder starts inactive, so its two images stay hidden until the holder is
    // switched on.
    for (int i = 0; i < kCutinLayers; ++i)
        root.children.push_back({.name = "cutinlayer" + std::to_string(i),
                                 .place = {ui::Anchor::Fill},
                                 .active = false,
                                 .children = {Layer("cutinimage_prev"), Layer("cutinimage")}});
    return root;
}

}  // namespace

bool StageLayers::Attach() {
    engine::GameObject* trans = engine::GameObject::Find(kUITransition);
    // Leaves before anything is built or bound, so the references keep their earlier values.
    if (!trans) return false;
    uiTransition = trans;
    cameraLayer = engine::GameObject::Find(kCameraLayer);
    // Must be looked up before the tree is built, because the result decides whether the tree
    // contains a "bgimage".
    engine::RectTransform* existing = trans->transform()->Find("bgimage");
    engine::GameObject* root = ui::Build(StageTree(existing == nullptr), trans->transform());
    const ui::Binder b(root);
    // The scene's background goes just above its twin, under everything else.
    if (existing) {
        existing->SetParent(root->transform());
        // The index counts among the new siblings, so the move to the new parent comes first.
        existing->SetSiblingIndex(1);
        bgimage = existing->gameObject()->GetComponent<engine::Image>();
    } else {
        bgimage = b.Get<engine::Image>("bgimage");
    }
    bgimage_prev = b.Get<engine::Image>("bgimage_prev");
    cgimage = b.Get<engine::Image>("cgimage");
    cgimage_prev = b.Get<engine::Image>("cgimage_prev");
    efimage = b.Get<engine::Image>("efimage");
    efimage_prev = b.Get<engine::Image>("efimage_prev");
    // Emptied first because the loop below appends; a second Attach would otherwise leave the old
    // references in front.
    cutinlayer.clear();
    cutinimage.clear();
    cutinimage_prev.clear();
    for (int i = 0; i < kCutinLayers; ++i) {
        const std::string n = "cutinlayer" + std::to_string(i);
        cutinlayer.emplace_back(b.Object(n));
        // The inner names repeat in each cut-in, so the path through the holder tells them apart,
        // as in "cutinlayer1/cutinimage".
        cutinimage.emplace_back(b.Get<engine::Image>(n + "/cutinimage"));
        cutinimage_prev.emplace_back(b.Get<engine::Image>(n + "/cutinimage_prev"));
    }
    // The twins start switched off, and only the main layers are left enabled.
    for (ImageRef* twin : {&bgimage_prev, &cgimage_prev, &efimage_prev})
        if (*twin) (*twin)->set_enabled(false);
    for (auto& twin : cutinimage_prev)
        if (twin) twin->set_enabled(false);
    return b.complete();
}

}  // namespace stage
