// Templates of the investigation widgets. Stand-in looks: dark translucent
// panels, white text, mode colours; pictures come by sprite name.
#include "game/investigation/ADVTemplates.h"

#include <functional>
#include <string>

#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetTree.h"
#include "game/assets/AtlasPicture.h"
#include "game/core/screens/LabelFile.h"
#include "game/investigation/ADVAnimation.h"
#include "game/investigation/ADVEffect.h"
#include "game/investigation/ADVHpBar.h"
#include "game/investigation/ADVImageObject.h"
#include "game/investigation/ADVModePanel.h"
#include "game/investigation/ADVMoveButton.h"
#include "game/investigation/ADVPaths.h"
#include "game/investigation/ADVPickupImage.h"
#include "game/investigation/ADVPlace.h"
#include "game/investigation/ADVTouchArea.h"
#include "game/investigation/ADVWidgets.h"
#include "game/investigation/PopupItemGet.h"
#include "game/investigation/TutorialGuide.h"

namespace investigation {
namespace {

namespace ui = engine::ui;
namespace paths = adv_paths;
using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;

// Shared looks as red, green, blue and alpha from 0 to 1. An alpha under 1 lets the stage show
// through; kPaper and kInk are the opaque pair for dark text on a light window.
const Color kPanel{0.08f, 0.09f, 0.13f, 0.92f};
const Color kTab{0.1f, 0.12f, 0.18f, 0.78f};
const Color kPlace{0.2f, 0.24f, 0.34f, 0.95f};
const Color kMark{0.98f, 0.8f, 0.3f, 1};
const Color kInk{0.16f, 0.15f, 0.2f, 1};
const Color kPaper{0.97f, 0.95f, 0.9f, 1};

// The offset runs from the middle of the parent. For widgets such as the tap area, position and
// size are only starting values: Create overwrites both through SetLocal and SetSize.
ui::Place Centre(engine::Vector2 at, engine::Vector2 size) { return {ui::Anchor::Center, at, size}; }
// Raycast is off unless asked for, so decoration lets a tap through to the control around or
// beneath it. A node that should receive taps itself has to pass true.
ui::ImageSpec Paint(Color c, bool raycast = false, engine::Image::Type type = engine::Image::Type::Simple) {
    return {.color = c, .raycast = raycast, .type = type};
}
// The spec carries no text, so each builder or component writes the wording into the Text
// afterwards.
ui::TextSpec Caption(int size, Color c = Color::white()) {
    return {.size = size, .color = c, .align = TextAnchor::MiddleCenter};
}
// The hidden label of a widget's name and jump label.
ui::Node Label() { return {.name = paths::kLabel, .place = {ui::Anchor::Fill}, .text = Caption(22), .active = false}; }

// Gives null when the path leads nowhere or the object there lacks a T. Callers that use the
// result unchecked depend on the node names in the tree and the path passed here agreeing, so
// rename both together.
template <class T>
T* Child(GameObject* root, const char* path) {
    RectTransform* t = root->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

// Binds the button on `at` to a handler of the component.
template <class C>
void OnTap(GameObject* at, C* component, void (C::*handler)()) {
    // Without a button on the object this binds nothing and reports nothing, so the tree needs its
    // ButtonPart before OnTap is called.
    if (auto* button = at ? at->GetComponent<engine::Button>() : nullptr)
        button->onClick.AddListener([ref = engine::Ref<C>(component), handler] {
            // The listener holds a Ref and asks it again at each tap, so a tap that comes after
            // the component has gone is ignored instead of calling into a dead object.
            if (C* c = ref.get()) (c->*handler)();
        });
}

GameObject* TouchArea(RectTransform* parent) {
    // A clear image with raycast on is what makes the area unseen yet tappable; turning the
    // raycast off would leave the button with nothing to hit. The label starts inactive and is
    // switched on by SetDebugLabel.
    GameObject* go = ui::Build({.name = ADVTouchArea::kTemplate,
                                .place = Centre({0, 0}, {100, 100}),
                                .image = Paint(Color::clear(), true),
                                .parts = {ui::ButtonPart{}},
                                .children = {Label()}},
                               parent);
    OnTap(go, go->AddComponent<ADVTouchArea>(), &ADVTouchArea::OnClick);
    return go;
}

GameObject* MoveArrow(RectTransform* parent, ADVMoveButton::Dir dir) {
    using D = ADVMoveButton::Dir;
    // Left and right arrows are tall strips of 110 by 300; up and down arrows swap the two numbers
    // to lie flat along their edge.
    const bool across = dir == D::Left || dir == D::Right;
    // Right is the fallback of the chain, so a new direction would need its own case here and in
    // the size choice above.
    const char* glyph = dir == D::Up ? "▲" : dir == D::Down ? "▼" : dir == D::Left ? "◀" : "▶";
    // This name comes from DirName, while RegisterADVTemplates spells the four suffixes itself.
    // Lookup goes by the registered path, and CreateWidget renames the object anyway.
    GameObject* go = ui::Build({.name = std::string(ADVMoveButton::kTemplate) + ADVMoveButton::DirName(dir),
                                .place = Centre({0, 0}, across ? engine::Vector2{110, 300} : engine::Vector2{300, 110}),
                                .image = Paint(kTab, true),
                                .parts = {ui::ButtonPart{}},
                                .children = {{.name = "Arrow", .place = {ui::Anchor::Fill}, .text = Caption(56)}}},
                               parent);
    Child<engine::Text>(go, "Arrow")->text = glyph;
    auto* arrow = go->AddComponent<ADVMoveButton>();
    // The four templates share one component class and one handler, so this field is what tells
    // them apart.
    arrow->dir = dir;
    OnTap(go, arrow, &ADVMoveButton::OnClick);
    return go;
}

GameObject* PickupWindow(RectTransform* parent) {
    // The close picture ends just inside the top right corner: its centre at 470, 340 plus half of
    // 96 reaches 518 and 388, against the panel's half size of 520 and 390. It also overlaps the
    // pickup picture, which reaches 460 and 310, so keep it after the picture in the list.
    GameObject* go = ui::Build(
        {.name = ADVPickupImage::kTemplate,
         .place = Centre({0, 0}, {1040, 780}),
         .image = Paint(kPanel, true),
         .children =
             {{.name = paths::kPickupPicture, .place = Centre({0, -20}, {920, 660}), .image = Paint(Color::white())},
              {.name = paths::kPickupClose, .place = Centre({470, 340}, {96, 96}), .image = Paint(Color::white())},
              Label()}},
        parent);
    // The close icon has one fixed sprite, so it is set here once. The pickup picture changes by
    // item, and its SpriteAtlasManager is therefore kept in the window.
    ShowAtlasPicture(go->transform()->Find(paths::kPickupClose)->gameObject(), "icon_close");
    auto* window = go->AddComponent<ADVPickupImage>();
    GameObject* picture = go->transform()->Find(paths::kPickupPicture)->gameObject();
    window->imagePickup = investigation::AddPicture(picture);
    window->buttonClose = go->transform()->Find(paths::kPickupClose)->gameObject();
    return go;
}

GameObject* PlaceButton(RectTransform* parent) {
    // The label is 40 narrower than the button and moved 10 to the right: at a width of 320 it is
    // 280 wide and starts 30 from the left edge, which leaves room for the current-place mark. The
    // preferred height repeats the 90 of the size so that a layout group stacking the buttons
    // keeps it.
    GameObject* go = ui::Build(
        {.name = ADVPlaceButton::kTemplate,
         .place = Centre({0, 0}, {320, 90}),
         .image = Paint(kPlace, true),
         .parts = {ui::ButtonPart{}, ui::LayoutElementPart{.preferredHeight = 90}},
         .children = {{.name = paths::kLabel, .place = {ui::Anchor::Fill, {10, 0}, {-40, 0}}, .text = Caption(34)},
                      {.name = paths::kPlaceCurrent,
                       .place = {ui::Anchor::Left, {14, 0}, {14, 60}},
                       .image = Paint(kMark)}}},
        parent);
    auto* button = go->AddComponent<ADVPlaceButton>();
    button->textButton = Child<engine::Text>(go, paths::kLabel);
    button->imageCurrent = Child<engine::Image>(go, paths::kPlaceCurrent);
    // The image is disabled and not its object, so the mark's node stays active and only the
    // drawing is off.
    button->imageCurrent->set_enabled(false);
    OnTap(go, button, &ADVPlaceButton::OnClick);
    return go;
}

GameObject* ModePanel(RectTransform* parent) {
    // Nothing in this tree takes raycasts, so the panel can cover the whole parent without
    // stealing taps from the stage.
    GameObject* go =
        ui::Build({.name = ADVModePanel::kTemplate,
                   .place = {ui::Anchor::Fill},
                   .children = {{.name = paths::kModeFooter,
                                 .place = {ui::Anchor::BottomWide, {0, 0}, {0, 14}},
                                 .image = Paint(Color::white())},
                                {.name = "Title",
                                 .place = {ui::Anchor::TopLeft, {30, -24}, {400, 76}},
                                 .image = Paint(kTab),
                                 .children = {{.name = "Text", .place = {ui::Anchor::Fill}, .text = Caption(40)}}}}},
                  parent);
    auto* panel = go->AddComponent<ADVModePanel>();
    panel->imageFooter = Child<engine::Image>(go, paths::kModeFooter);
    // The tree names its nodes "Title" and "Text" by hand while the lookup uses kModeTitle, so a
    // change to the nesting or the names must be made in both places.
    panel->textMode = Child<engine::Text>(go, paths::kModeTitle);
    return go;
}

GameObject* ModeStart(RectTransform* parent) {
    // The group turns raycasts off for the whole banner, so controls under it can still be tapped
    // while it is on show.
    GameObject* go =
        ui::Build({.name = ADVModeStart::kTemplate,
                   .place = {ui::Anchor::Fill},
                   .group = ui::GroupSpec{.blocksRaycasts = false},
                   .children = {{.name = "Band",
                                 .place = {ui::Anchor::MiddleWide, {0, 0}, {0, 180}},
                                 .image = Paint({0, 0, 0, 0.65f}),
                                 .children = {{.name = "Text", .place = {ui::Anchor::Fill}, .text = Caption(64)}}}}},
                  parent);
    go->AddComponent<ADVModeStart>()->textMessage = Child<engine::Text>(go, paths::kModeMessage);
    // The banner stays a moment, fades and goes by itself.
    auto* fade = go->AddComponent<ADVAnimationFade>();
    fade->isAutoStart = true;
    fade->isAutoDestroy = true;
    // With the fade below this makes 1.5 + 0.5 = 2 from the start until the banner removes itself.
    fade->intervalStart = 1.5f;
    fade->interval = 0.5f;
    return go;
}

GameObject* Effect(RectTransform* parent) {
    // The root fills its parent and only the picture inside has a size, so an effect can be placed
    // or scaled by its picture without touching the root.
    GameObject* go = ui::Build({.name = ADVEffect::kTemplate,
                                .place = {ui::Anchor::Fill},
                                .children = {{.name = paths::kEffectPicture,
                                              .place = Centre({0, 0}, {320, 320}),
                                              .image = Paint(Color::white())}}},
                               parent);
    auto* effect = go->AddComponent<ADVEffect>();
    GameObject* picture = go->transform()->Find(paths::kEffectPicture)->gameObject();
    investigation::AddPicture(picture);
    // The component keeps the Image itself; the SpriteAtlasManager that AddPicture adds stays on
    // the same object but is not stored.
    effect->image = picture->GetComponent<engine::Image>();
    return go;
}

GameObject* HpBar(RectTransform* parent) {
    // Filled images draw only a share of their rectangle, which lets the bars change length
    // without being resized.
    const auto filled = engine::Image::Type::Filled;
    // The damage bar is a child of the mask, so it is seen only where the mask's rectangle lets it
    // through. The mask's own image is clear and adds no colour of its own.
    GameObject* go =
        ui::Build({.name = ADVHpBar::kTemplate,
                   .place = Centre({0, 0}, {520, 60}),
                   .children = {{.name = paths::kHpBack,
                                 .place = {ui::Anchor::Fill},
                                 .image = Paint({0.1f, 0.1f, 0.14f, 0.9f}),
                                 .children = {{.name = "HP",
                                               .place = {ui::Anchor::Fill},
                                               .image = Paint({0.3f, 0.85f, 0.45f, 1}, false, filled)},
                                              {.name = "Mask",
                                               .place = {ui::Anchor::Fill},
                                               .image = Paint(Color::clear(), false, filled),
                                               .parts = {ui::MaskPart{.rectangle = true}},
                                               .children = {{.name = "Damage",
                                                             .place = {ui::Anchor::Fill},
                                                             .image = Paint({1, 0.3f, 0.25f, 1}, false, filled)}}}}}}},
                  parent);
    auto* bar = go->AddComponent<ADVHpBar>();
    bar->imageBarHP = Child<engine::Image>(go, paths::kHpBar);
    bar->imageBarMask = Child<engine::Image>(go, paths::kHpMask);
    bar->imageBarDamage = Child<engine::Image>(go, paths::kHpDamage);
    // The mask is filled from the right end, whereas the HP and damage images keep their default
    // origin. Changing this would cut the damage bar from the other side.
    bar->imageBarMask->fillOrigin = static_cast<int>(engine::Image::OriginHorizontal::Right);
    return go;
}

GameObject* ImageObject(RectTransform* parent) {
    // The picture sits on the root, unlike the pickup window or the effect, so the drawn image is
    // also the tap target.
    GameObject* go = ui::Build({.name = ADVImageObject::kTemplate,
                                .place = Centre({0, 0}, {200, 200}),
                                .image = Paint(Color::white(), true),
                                .parts = {ui::ButtonPart{}},
                                .children = {Label()}},
                               parent);
    investigation::AddPicture(go);
    OnTap(go, go->AddComponent<ADVImageObject>(), &ADVImageObject::OnClick);
    return go;
}

GameObject* Guide(RectTransform* parent) {
    // It darkens all but the rectangle: keys stay in it as taps do.
    GameObject* go = ui::Build({.name = TutorialGuide::kTemplate,
                                .place = {ui::Anchor::Fill},
                                .parts = {ui::ModalPart{.first = paths::kGuideUnmask}},
                                .children = {{.name = paths::kGuideUnmask,
                                              .place = Centre({0, 0}, {-1, -1}),
                                              .image = Paint(Color::clear(), true),
                                              .parts = {ui::ButtonPart{}}}}},
                               parent);
    // One component serves both tap targets below: the rectangle and the dark part each get a
    // handler of their own.
    auto* guide = go->AddComponent<TutorialGuide>();
    // The dark part is drawn around the rectangle and takes the taps outside it.
    GameObject* black = GameObject::Create(paths::kGuideBlack, go->transform());
    black->transform()->StretchToParent();
    // The shade is black at 0.7, so the screen beneath stays readable outside the hole.
    auto* shade = black->AddComponent<UnmaskImage>();
    shade->color = {0, 0, 0, 0.7f};
    auto* around = black->AddComponent<engine::Button>();
    around->targetGraphic = shade;
    // Taps outside the rectangle only; a key player confirms on the rectangle.
    around->navigation.mode = engine::Navigation::Mode::None;
    GameObject* unmask = go->transform()->Find(paths::kGuideUnmask)->gameObject();
    // The drawn hole and the tap filter's hole follow the same transform. Pointing them at
    // different objects would let the lit rectangle and the tappable one drift apart.
    shade->hole = unmask->transform();
    black->AddComponent<UnmaskRaycastFilter>()->targetUnmask = unmask->transform();
    guide->imageBlack = shade;
    guide->imageUnmask = unmask->GetComponent<engine::Image>();
    // OnTap finds a button on each object only because the tree gave the rectangle a ButtonPart
    // and the dark part had its Button added above.
    OnTap(unmask, guide, &TutorialGuide::OnClickTouchArea);
    OnTap(black, guide, &TutorialGuide::OnClickBlackImage);
    return go;
}

GameObject* Popup(RectTransform* parent) {
    // The full-screen root owns the single button, and the window and its contents leave raycasts
    // off, so a tap on the paper counts like one beside it. Inside the 640 high window the rows do
    // not touch: the item ends at 50 + 280 = 330, the name runs from 350 to 420, the description
    // from 430 to 530, and the tap line starts at 640 - 30 - 50 = 560.
    GameObject* go = ui::Build(
        {.name = PopupItemGet::kTemplate,
         .place = {ui::Anchor::Fill},
         .image = Paint({0, 0, 0, 0.55f}, true),
         .parts = {ui::ButtonPart{}, ui::ModalPart{}},
         .children =
             {{.name = "Window",
               .place = Centre({0, 0}, {840, 640}),
               .image = Paint(kPaper),
               .children =
                   {{.name = "Item", .place = {ui::Anchor::Top, {0, -50}, {280, 280}}, .image = Paint(Color::white())},
                    {.name = "Name", .place = {ui::Anchor::Top, {0, -350}, {760, 70}}, .text = Caption(46, kInk)},
                    {.name = "Description",
                     .place = {ui::Anchor::Top, {0, -430}, {760, 100}},
                     .text = Caption(30, kInk)},
                    {.name = "TapScreen",
                     .place = {ui::Anchor::Bottom, {0, 30}, {760, 50}},
                     .text = Caption(30, {0.55f, 0.3f, 0.45f, 1})}}}}},
        parent);
    auto* popup = go->AddComponent<PopupItemGet>();
    popup->imageItem = investigation::AddPicture(go->transform()->Find(paths::kPopupItem)->gameObject());
    popup->textItemName = Child<engine::Text>(go, paths::kPopupName);
    popup->textDescription = Child<engine::Text>(go, paths::kPopupDescription);
    popup->textTapScreen = Child<engine::Text>(go, paths::kPopupTap);
    // This line is the same for every item, so it is read from the label file at build time; name,
    // description and picture are left for the component to fill.
    popup->textTapScreen->text = screens::LabelFrom("Investigation", "TapScreen");
    OnTap(go, popup, &PopupItemGet::OnClick);
    return go;
}

// Pairs a template name, without its path prefix, with the function that builds the object under a
// given parent.
struct Entry {
    std::string name;
    std::function<GameObject*(RectTransform*)> build;
};

}  // namespace

// CreateWidget calls this before each lookup, so no separate start-up step is needed and repeated
// calls have to be harmless.
void RegisterADVTemplates() {
    using D = ADVMoveButton::Dir;
    // Each name must equal what Create functions pass to CreateWidget, or the lookup there fails
    // and the widget is not made.
    const Entry entries[] = {
        {ADVTouchArea::kTemplate, TouchArea},
        {std::string(ADVMoveButton::kTemplate) + "Up", [](RectTransform* p) { return MoveArrow(p, D::Up); }},
        {std::string(ADVMoveButton::kTemplate) + "Down", [](RectTransform* p) { return MoveArrow(p, D::Down); }},
        {std::string(ADVMoveButton::kTemplate) + "Left", [](RectTransform* p) { return MoveArrow(p, D::Left); }},
        {std::string(ADVMoveButton::kTemplate) + "Right", [](RectTransform* p) { return MoveArrow(p, D::Right); }},
        {ADVPickupImage::kTemplate, PickupWindow},
        {ADVPlaceButton::kTemplate, PlaceButton},
        {ADVModePanel::kTemplate, ModePanel},
        {ADVModeStart::kTemplate, ModeStart},
        {ADVEffect::kTemplate, Effect},
        {ADVHpBar::kTemplate, HpBar},
        {ADVImageObject::kTemplate, ImageObject},
        {TutorialGuide::kTemplate, Guide},
        {PopupItemGet::kTemplate, Popup},
    };
    for (const Entry& e : entries) {
        // For the tap area this gives "Prefab/ADV/ADVTouchArea", the same join CreateWidget makes.
        const std::string path = kTemplatePrefix + e.name;
        // A template already known under the path wins, which makes repeats do nothing and lets
        // one loaded from elsewhere replace the plain look built here.
        if (!engine::Resources::LoadTemplate(path)) engine::Resources::RegisterTemplate(path, e.build);
    }
    // This runs on every call, outside the check above, so it has to bear repetition as well.
    RegisterItemTemplates();
}

}  // namespace investigation
