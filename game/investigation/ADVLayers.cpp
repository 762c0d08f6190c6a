// The extension's fixed objects in the story scene: one canvas over the
// story's with the layers the commands create their widgets under, the
// place-move control (top right, under the story's header buttons) and the
// place list that slides in from the right edge.
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetTree.h"
#include "game/assets/AtlasPicture.h"
#include "game/investigation/ADVManagerEx.h"
#include "game/investigation/ADVPaths.h"
#include "game/investigation/ADVPlace.h"
#include "game/investigation/ADVTemplates.h"
#include "game/investigation/ADVWidgets.h"

namespace investigation {
namespace {

namespace ui = engine::ui;
namespace paths = adv_paths;
using engine::Color;
using engine::GameObject;

// Over the story's two canvases.
constexpr int kSortingOrder = 2;
// Serves both as the width of the Base panel and, negated, as the distance the list slides in
// BuildADVLayers, so the two stay equal when it is changed.
constexpr float kListWidth = 350;

// Makes a bare node that fills its parent, with no image and no parts, to act only as a parent for
// widgets. With active false it is built switched off, as the touch layer is.
ui::Node Layer(const char* name, bool active = true) {
    return {.name = name, .place = {ui::Anchor::Fill}, .active = active};
}

// Describes the whole canvas as data; nothing is created until BuildADVLayers hands it to
// ui::Build. Later siblings lie over earlier ones, so the order of the children matters. The nodes
// are found again by path afterwards, so a name changed here, the literal ones such as "Pin" and
// "Bag" included, has to change in those lookups too.
ui::Node Tree() {
    const Color tab{0.1f, 0.12f, 0.18f, 0.85f};
    return {.name = paths::kCanvas,
            .parts = {ui::CanvasPart{.reference = {1920, 1080}, .sortingOrder = kSortingOrder}},
            .children = {
                Layer(paths::kImageLayer),
                Layer(paths::kTouchLayer, false),
                {.name = paths::kMoveSelect,
                 .place = {ui::Anchor::TopRight, {-30, -130}, {140, 140}},
                 .image = ui::ImageSpec{.color = tab},
                 .active = false,
                 .parts = {ui::ButtonPart{}},
                 .children = {{.name = "Pin",
                               .place = {ui::Anchor::Center, {0, 0}, {100, 100}},
                               .image = ui::ImageSpec{.raycast = false}}}},
                {.name = paths::kSelectPlace,
                 .place = {ui::Anchor::Fill},
                 .children = {{.name = "PanelBG",
                               .place = {ui::Anchor::Fill},
                               .image = ui::ImageSpec{.color = {0, 0, 0, 0.45f}},
                               .active = false,
                               .parts = {ui::ButtonPart{}}},
                              {.name = "Base",
                               .place = {ui::Anchor::RightTall, {0, 0}, {kListWidth, 0}},
                               .image = ui::ImageSpec{.color = tab},
                               .children = {{.name = "Content",
                                             .place = {ui::Anchor::Fill, {0, 0}, {-40, -160}},
                                             .parts = {ui::LayoutPart{
                                                 .spacing = 16, .expandHeight = false, .controlHeight = false}}}}}}},
                // Above the message window, so that neither its text nor its wait mark lies under them.
                {.name = paths::kItemListButton,
                 .place = {ui::Anchor::BottomRight, {-30, 330}, {140, 140}},
                 .image = ui::ImageSpec{.color = tab},
                 .parts = {ui::ButtonPart{}},
                 .children = {{.name = "Bag",
                               .place = {ui::Anchor::Center, {0, 0}, {100, 100}},
                               .image = ui::ImageSpec{.raycast = false}}}},
                {.name = paths::kEquipButton,
                 .place = {ui::Anchor::BottomRight, {-190, 330}, {140, 140}},
                 .image = ui::ImageSpec{.color = tab},
                 .parts = {ui::ButtonPart{}},
                 .children = {{.name = "Empty",
                               .place = {ui::Anchor::Center, {0, 0}, {100, 100}},
                               .image = ui::ImageSpec{.raycast = false}},
                              {.name = "Equip",
                               .place = {ui::Anchor::Center, {0, 0}, {110, 110}},
                               .image = ui::ImageSpec{.color = engine::Color::white(), .raycast = false}}}},
                // A choice's shade lies over the scene's own buttons.
                Layer(paths::kSelect),
                Layer(paths::kPopup),
                Layer(paths::kGuide),
            }};
}

}  // namespace

// Builds the tree, adds the components the plain nodes lack and connects their taps. Returns the
// canvas, or null when there is no active scene. With a null ex the canvas is still built and the
// place list still wired, but the item and equip buttons get no handlers.
GameObject* BuildADVLayers(ADVManagerEx* ex) {
    // Comes before the scene check, so this call is made even when the function then returns null.
    RegisterADVTemplates();
    // Lives until the function returns, so it spans the tree and also the components and item
    // windows added after it.
    engine::BuildScope scope;
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!scene) return nullptr;
    GameObject* canvas = ui::Build(Tree(), *scene);
    // Looks nodes up by path below the canvas. Most results are used without a null test, so every
    // path constant used here must name a node that Tree makes.
    ui::Binder b(canvas);
    auto* place = b.Object(paths::kSelectPlace)->AddComponent<ADVSelectPlace>();
    place->panelBG = b.Object(paths::kPlaceBG);
    // Closed, the list hangs just beyond the right edge; opening slides it in.
    engine::RectTransform* base = b.Object(paths::kPlaceBase)->transform();
    // With the pivot on its left side, the panel at x 0 starts at the screen's right edge and
    // covers 0 to 350 beyond it. Moved by moveX, -350, it covers -350 to 0 and is fully in view.
    base->pivot = {0, 0.5f};
    // The pivot is written as a bare field, so the transform has to be told of the change.
    base->MarkChanged();
    place->rectTransformBase = base;
    place->parentContent = b.Object(paths::kPlaceContent);
    place->moveX = -kListWidth;
    // A tap on the shade beside the list closes it. The handler keeps a Ref and tests it at each
    // tap, so a tap that comes when the component is gone does nothing.
    if (auto* bg = b.Get<engine::Button>(paths::kPlaceBG))
        bg->onClick.AddListener([ref = engine::Ref<ADVSelectPlace>(place)] {
            if (auto* p = ref.get()) p->CloseWindow();
        });
    // The path is the parent's constant plus the literal child name used in Tree.
    ShowAtlasPicture(b.Object(std::string(paths::kMoveSelect) + "/Pin"), "icon_pin");
    ShowAtlasPicture(b.Object(std::string(paths::kItemListButton) + "/Bag"), "icon_bag");
    ShowAtlasPicture(b.Object(paths::kEquipEmpty), "icon_equip");
    // The control needs the place list it works with, so it is given one before its button gets a
    // handler.
    auto* moveSelect = b.Object(paths::kMoveSelect)->AddComponent<ADVMoveSelect>();
    moveSelect->advSelectPlace = place;
    b.Get<engine::Button>(paths::kMoveSelect)->onClick.AddListener([ref = engine::Ref<ADVMoveSelect>(moveSelect)] {
        if (auto* m = ref.get()) m->OnClick();
    });
    // Runs after the tree is built, so windows added to the canvas land behind its existing
    // children in the list, which puts them over the pop-up and guide layers until the loop below
    // reorders them.
    BuildItemWindows(canvas, ex);
    // The windows sit under the pop-ups and the guide.
    for (const char* top : {paths::kPopup, paths::kGuide}) {
        engine::RectTransform* t = b.Object(top)->transform();
        // Moves the layer to the last place, and the order of the loop decides the result. If two
        // windows followed the nine layers, there would be 11 children: the pop-up goes to index
        // 10, then the guide takes 10 and the pop-up drops to 9, leaving the guide on top.
        t->SetSiblingIndex(static_cast<int>(canvas->transform()->children().size()) - 1);
    }
    if (ex) {
        // Both button fields must be set before the bindTap calls below, which read the buttons
        // back from them.
        ex->buttonItemList = b.Object(paths::kItemListButton);
        ex->buttonItemEquip = b.Object(paths::kEquipButton);
        ex->imageSpriteEquipItem = investigation::AddPicture(b.Object(paths::kEquipPicture));
        ex->equipEmptyMark = b.Object(paths::kEquipEmpty);
        // Nothing is equipped yet: no picture until something is.
        b.Get<engine::Image>(paths::kEquipPicture)->set_enabled(false);
        // Takes the handler as a member pointer, so one helper serves both buttons. The Ref is
        // tested at each tap, as for the place list.
        auto bindTap = [ex](GameObject* go, void (ADVManagerEx::*handler)()) {
            go->GetComponent<engine::Button>()->onClick.AddListener([ref = engine::Ref<ADVManagerEx>(ex), handler] {
                if (auto* e = ref.get()) (e->*handler)();
            });
        };
        bindTap(ex->buttonItemList.get(), &ADVManagerEx::OnClickItemList);
        bindTap(ex->buttonItemEquip.get(), &ADVManagerEx::OnClickItemEquip);
        // Begin, SetEnableTouchLayer and the clearing methods of ADVManagerEx reach the layers
        // through these fields and skip the layer switch while the touch layer is unset.
        ex->advImageLayer = b.Object(paths::kImageLayer);
        ex->advTouchLayer = b.Object(paths::kTouchLayer);
        ex->parentSelect = b.Object(paths::kSelect);
        ex->parentPopup = b.Object(paths::kPopup);
        ex->parentGuide = b.Object(paths::kGuide);
        ex->advMoveSelect = moveSelect;
    }
    return canvas;
}

}  // namespace investigation
