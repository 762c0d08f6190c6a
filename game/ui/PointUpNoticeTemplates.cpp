// The four notice templates: one window over a shade, the headline on top,
// the value before and the value now side by side, and a close button.
#include "engine/core/Resources.h"
#include "engine/ui/Selectable.h"
#include "game/core/screens/LabelFile.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/RaisedWhileShown.h"
#include "game/ui/PointUpNotice.h"
#include "game/ui/PointUpNoticePaths.h"

namespace {

namespace eui = engine::ui;
using namespace screens::palette;
using namespace screens::nodes;
using engine::TextAnchor;
namespace paths = pointup_paths;

std::string Caption(const char* key) { return screens::LabelFrom(paths::kLabels, key); }

// Headline, Before and Now start empty because PointUpNotice fills them on its first frame. The
// node names must agree with the paths in PointUpNoticePaths.h, by which BuildNotice finds them.
eui::Node Tree() {
    // The two value columns share this width. In the window of 1000 the left one spans 100 to 400,
    // the arrow 420 to 580 and the right one 600 to 900, so the margins match.
    constexpr float kValueW = 300;
    return {
        .name = paths::kRoot,
        // Over the kept bars, so that its shade covers the footer and its balloon too.
        .parts = {eui::CanvasPart{
            .reference = {1920, 1080}, .matchWidthOrHeight = 1, .sortingOrder = RaisedWhileShown::kOverBars}},
        .children = {Modal(
            "Shade", {1000, 560},
            {Label("Headline", At({40, -40}, {920, 120}), "", 46, kAccent, TextAnchor::MiddleCenter),
             Label("BeforeLabel", At({100, -190}, {kValueW, 60}), Caption("Before"), 32, kDimText,
                   TextAnchor::MiddleCenter),
             Label("Before", At({100, -250}, {kValueW, 110}), "", 64, kText, TextAnchor::MiddleCenter),
             Label("Arrow", At({420, -250}, {160, 110}), "\u2192", 64, kAccent, TextAnchor::MiddleCenter),
             Label("NowLabel", At({600, -190}, {kValueW, 60}), Caption("Now"), 32, kDimText, TextAnchor::MiddleCenter),
             Label("Now", At({600, -250}, {kValueW, 110}), "", 64, kText, TextAnchor::MiddleCenter),
             TextButton("CloseButton", At({330, -420}, {340, 100}), Caption("Close"), kButton, 38)})}};
}

// The widgets are the same for all four notices; the template argument only decides which
// component, and so which refill record, stands behind them.
template <class Notice>
engine::GameObject* BuildNotice(engine::RectTransform* parent) {
    engine::GameObject* root = eui::Build(Tree(), parent);
    const eui::Binder bind(root);
    // The type stays ChoiceIncreased unless the creator of the notice changes it, which must
    // happen before the first frame, when Fill reads it.
    auto* notice = root->AddComponent<Notice>();
    notice->yourChoice = bind.Get<engine::Text>(paths::kHeadline);
    notice->beforeText = bind.Get<engine::Text>(paths::kBefore);
    notice->nowText = bind.Get<engine::Text>(paths::kNow);
    // The listener holds references it can test, so a click after either object is gone does
    // nothing.
    engine::Ref<PointUpNotice> self = notice;
    engine::Ref<engine::GameObject> whole = root;
    if (auto* close = bind.Get<engine::Button>(paths::kClose))
        close->onClick.AddListener([self, whole] {
            // The root goes as a whole, so the shade and the canvas vanish together with the
            // window.
            if (self && whole) self->DestroyObject(whole.get());
        });
    return root;
}

}  // namespace

namespace ui {

// Each path must stay paired with its own class: a screen picks the counter only by the path it
// instantiates, and a swapped pair would show another counter's points.
void RegisterPointUpNoticeTemplates() {
    engine::Resources::RegisterTemplate(paths::kAffectionTemplate, BuildNotice<IncrasedAffectionManager>);
    engine::Resources::RegisterTemplate(paths::kEventAffectionTemplate, BuildNotice<IncrasedEventAffectionManager>);
    engine::Resources::RegisterTemplate(paths::kMissionTemplate, BuildNotice<IncrasedMissionManager>);
    engine::Resources::RegisterTemplate(paths::kEventMissionTemplate, BuildNotice<IncrasedEventMissionManager>);
}

}  // namespace ui
