/*
 * Builds the loading canvas and hands back the parts that change while loading. A tree of nodes is
 * described first, then built into the scene, and a binder looks up the finished objects by path
 * to attach the dots, the tips and the gauge. The node names are therefore a contract: a renamed
 * node is no longer found under the path used here. Callers keep the returned LoadingScreenParts
 * and can update them through ShowPercent.
 */
#include "game/flow/LoadingScreen.h"

#include <memory>

#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/WidgetTree.h"
#include "game/assets/SpriteAtlasContainer.h"
#include "game/core/screens/LabelFile.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/core/widgets/LoadingDots.h"
#include "game/core/widgets/Tips.h"

namespace flow {

namespace {

namespace ui = engine::ui;
using engine::Color;

constexpr float kWidth = 1920, kHeight = 1080;
// The size of the mask, the fill and the back plate, and also the distance the empty bar is slid.
// The frame around them is 12 larger in both directions, which leaves a border of 6 on every side.
constexpr float kBarWidth = 1200, kBarHeight = 40;

// A plain coloured rectangle placed from the centre of its parent. Raycast is off, so these images
// do not take pointer input meant for the tip buttons.
ui::Node Fill(const char* name, engine::Vector2 pos, engine::Vector2 size, Color color,
              std::vector<ui::Node> children = {}) {
    return {.name = name,
            .place = {ui::Anchor::Center, pos, size},
            .image = ui::ImageSpec{.color = color, .raycast = false},
            .children = std::move(children)};
}

// The box is 1400 by 80 whatever the font size, with the text centred in it.
ui::Node Caption(const char* name, engine::Vector2 pos, int size, std::string text) {
    return {.name = name,
            .place = {ui::Anchor::Center, pos, {1400, 80}},
            .text = ui::TextSpec{.text = std::move(text), .size = size, .align = engine::TextAnchor::MiddleCenter}};
}

constexpr const char* kTipsLabels = "Tips";
// These counts are used when the nodes are made and again when PlaceDotsAndTips looks them up, so
// the two steps agree on the names.
constexpr int kTips = 3, kDots = 3;
constexpr const char* kPrevTip = "PrevTip";
constexpr const char* kNextTip = "NextTip";

// The row of dots under "Now Loading", one lit at a time.
ui::Node Dots() {
    ui::Node row{.name = "Dots", .place = {ui::Anchor::Center, {0, -60}, {120, 24}}};
    // The dots sit at x -40, 0 and 40, centred in the row of 120.
    for (int i = 0; i < kDots; ++i)
        row.children.push_back(Fill(("Dot" + std::to_string(i)).c_str(), {-40.0f + 40.0f * static_cast<float>(i), 0},
                                    {16, 16}, Color(1, 1, 1, 1)));
    return row;
}

ui::Node Tips() {
    ui::Node tips{.name = "Tips", .place = {ui::Anchor::Center, {0, -250}, {1400, 80}}};
    for (int i = 0; i < kTips; ++i) {
        // Objects count from 0 and labels from 1: the object Tip0 shows the label Tip1. The tips
        // share one position, so only one should be active at a time.
        ui::Node tip = Caption(("Tip" + std::to_string(i)).c_str(), {0, 0}, 32,
                               screens::LabelFrom(kTipsLabels, "Tip" + std::to_string(i + 1)));
        // Only the first tip starts visible.
        tip.active = i == 0;
        tips.children.push_back(std::move(tip));
    }
    // The previous and next tip, either side of the tip.
    tips.children.push_back(screens::nodes::TextButton(kPrevTip, {ui::Anchor::Left, {-100, 0}, {80, 80}}, "◀"));
    tips.children.push_back(screens::nodes::TextButton(kNextTip, {ui::Anchor::Right, {100, 0}, {80, 80}}, "▶"));
    return tips;
}

// The texture is 16 by 16, the size of a dot's rectangle, in one solid colour.
engine::SpritePtr Dot(Color color) { return engine::Sprite::Create(std::make_shared<engine::Texture>(16, 16, color)); }

// Runs after the tree has been built, since it looks objects up by path. A missing row or tips
// object skips its whole block, and a missing button only its listener.
void PlaceDotsAndTips(const ui::Binder& bind) {
    if (engine::GameObject* row = bind.Object("NowLoading/Dots")) {
        auto* dots = row->AddComponent<nowloading>();
        dots->white = Dot(Color(1, 1, 1, 1));
        dots->orange = Dot(Color(1.0f, 0.6f, 0.2f, 1));
        // Added from left to right, so the list follows the order on screen.
        for (int i = 0; i < kDots; ++i)
            dots->images.push_back(bind.Get<engine::Image>("NowLoading/Dots/Dot" + std::to_string(i)));
    }
    if (engine::GameObject* tips = bind.Object("Tips")) {
        auto* pager = tips->AddComponent<TipsScript>();
        for (int i = 0; i < kTips; ++i) pager->TipsList.push_back(bind.Object("Tips/Tip" + std::to_string(i)));
        tips->AddComponent<RandomTipOnShow>()->tips = pager;
        // The click handlers hold this reference instead of the raw pointer and test it first, so
        // a click after the pager is gone does nothing.
        engine::Ref<TipsScript> self = pager;
        auto* prev = bind.Get<engine::Button>(std::string("Tips/") + kPrevTip);
        auto* next = bind.Get<engine::Button>(std::string("Tips/") + kNextTip);
        if (prev)
            prev->onClick.AddListener([self] {
                if (self) self->ChangeTipsDec();
            });
        if (next)
            next->onClick.AddListener([self] {
                if (self) self->ChangeTipsAdd();
            });
        // The next button is the control offered for the first selection.
        FirstSelection::On(tips, {next});
    }
}

}  // namespace

// The gauge is a mask with the fill inside it, and the two are moved in opposite directions. At
// value 0 the mask stands 1200 to the left, so its right edge meets the bar's left edge and
// nothing shows. The fill stands 1200 to the right within the mask, which cancels the shift and
// keeps it lined up with the bar.
LoadingScreenParts BuildLoadingScreen(engine::Scene& scene, const std::string& canvasName, const std::string& title) {
    // The mask clips by its rectangle and is not drawn: slid out of the bar it must not show.
    ui::Node mask = Fill("Mask", {0, 0}, {kBarWidth, kBarHeight}, Color(1, 1, 1, 0),
                         {Fill("Fill", {0, 0}, {kBarWidth, kBarHeight}, Color(0.3f, 0.78f, 0.95f, 1))});
    mask.parts.push_back(ui::MaskPart{.rectangle = true});
    ui::Node tree{.name = canvasName,
                  .parts = {ui::CanvasPart{.reference = {kWidth, kHeight}, .matchWidthOrHeight = 0.5f}},
                  .children =
                      {
                          Fill("Background", {0, 0}, {kWidth, kHeight}, Color(0.08f, 0.1f, 0.16f, 1)),
                          Caption("Title", {0, 120}, 52, title),
                          Fill("Gauge", {0, -40}, {kBarWidth + 12, kBarHeight + 12}, Color(0.85f, 0.87f, 0.93f, 1),
                               {Fill("Back", {0, 0}, {kBarWidth, kBarHeight}, Color(0.04f, 0.05f, 0.09f, 1)), mask}),
                          Caption("Percent", {0, -120}, 40, "0%"),
                          Tips(),
                          [] {
        ui::Node now = Caption("NowLoading", {0, -400}, 36, "Now Loading...");
        // The dots are children of the caption, so hiding the returned nowLoading object hides
        // them too.
        now.children.push_back(Dots());
        return now;
                          }(),
                  }};
    const ui::Binder bind(ui::Build(tree, scene));
    bind.root()->AddComponent<SpriteAtlasContainer>();
    LoadingScreenParts parts;
    parts.text = bind.Get<engine::Text>("Percent");
    parts.nowLoading = bind.Object("NowLoading");
    PlaceDotsAndTips(bind);
    // The gauge stays unset if the mask is not found, which is why ShowPercent tests it.
    if (engine::GameObject* maskObj = bind.Object("Gauge/Mask")) {
        parts.gauge = maskObj->AddComponent<GaugeMaskScript>();
        parts.gauge->targets.push_back(bind.Object("Gauge/Mask/Fill"));
        // The bar is laid out empty, as its value 0 draws it: the gauge only
        // redraws once the value changes.
        parts.gauge->value = 0;
        // Has to match value 0 by hand, because setting the value above to what it already is
        // would not move anything.
        maskObj->transform()->anchoredPosition.x = -kBarWidth;
        if (engine::GameObject* fill = bind.Object("Gauge/Mask/Fill"))
            fill->transform()->anchoredPosition.x = kBarWidth;
    }
    return parts;
}

// The bar and the text are set from separate arguments, so the caller has to keep them in step:
// 0.25 goes with 25. Either part may be missing, and the other is still updated.
void ShowPercent(const LoadingScreenParts& parts, float value, int percent) {
    if (parts.gauge) parts.gauge->value = value;
    if (parts.text) parts.text->text = std::to_string(percent) + "%";
}

}  // namespace flow
