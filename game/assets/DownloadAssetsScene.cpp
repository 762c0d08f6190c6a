/*
 * Describes the download scene as a widget tree and wires its controller to it.
 * RegisterDownloadAssetsScene hands Build to the scene manager under the controller's scene name;
 * Build turns the result of Tree into objects, finds widgets by path and stores them in the
 * controller's fields. From then on the controller drives the text, the layers and, through the
 * gauge's value, the bar.
 */
#include "game/assets/DownloadAssetsScene.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetTree.h"
#include "game/assets/DownloadAssetsPaths.h"
#include "game/assets/DownloadAssrts.h"
#include "game/assets/DownloadGauge.h"
#include "game/core/SystemTextManager.h"

namespace download {

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::TextAnchor;

constexpr float kWidth = 1920;
constexpr float kHeight = 1080;

ui::Node Fill(const char* name, engine::Vector2 pos, engine::Vector2 size, Color color,
              std::vector<ui::Node> children = {}) {
    return {.name = name,
            .place = {ui::Anchor::Center, pos, size},
            .image = ui::ImageSpec{.color = color, .raycast = false},
            .children = std::move(children)};
}

ui::Node Caption(const char* name, engine::Vector2 pos, engine::Vector2 size, int fontSize, std::string text = {}) {
    return {.name = name,
            .place = {ui::Anchor::Center, pos, size},
            .text = ui::TextSpec{.text = std::move(text), .size = fontSize, .align = TextAnchor::MiddleCenter}};
}

// The nested names form the paths that Build looks up, so renaming or moving a node needs the same
// change in the path constants. LoadingLayer starts inactive; the controller switches it on after
// a yes to the size question. The gauge parts measure 1388 x 52 in a frame of 1400 x 64, which
// leaves a rim of 6 on each side.
ui::Node Tree() {
    const ui::Place full{ui::Anchor::Center, {0, 0}, {kWidth, kHeight}};
    return {.name = paths::kCanvas,
            .parts = {ui::CanvasPart{.reference = {kWidth, kHeight}, .matchWidthOrHeight = 0.5f}},
            .children = {
                Fill("Background", {0, 0}, {kWidth, kHeight}, Color(0.09f, 0.11f, 0.17f, 1)),
                {.name = "DownloadLayer",
                 .place = full,
                 .children =
                     {
                         Fill("Band", {0, 0}, {kWidth, 420}, Color(0.16f, 0.2f, 0.3f, 1)),
                         Caption("Title", {0, 140}, {1200, 90}, 48,
                                 SystemTextManager::GetSystemTextAutoLanguageSelect(
                                     SystemTextManager::systemTextJson.etc.Downloadfile)),
                         {.name = "LoadingLayer",
                          .place = full,
                          .active = false,
                          .children =
                              {
                                  Fill("GaugeFrame", {0, -20}, {1400, 64}, Color(0.9f, 0.9f, 0.95f, 1),
                                       {Fill("GaugeBack", {0, 0}, {1388, 52}, Color(0.05f, 0.06f, 0.1f, 1)),
                                        Fill("GaugeFill", {0, 0}, {1388, 52}, Color(0.25f, 0.75f, 0.95f, 1))}),
                                  Caption("ProgressText", {0, -110}, {1400, 70}, 40),
                              }},
                     }},
            }};
}

// The tree comes first because the controller's fields are filled from its widgets. The title text
// is read during this call, so it has the language selected at that moment.
void Build(engine::Scene& scene) {
    const ui::Binder bind(ui::Build(Tree(), scene));
    engine::GameObject* controller = scene.CreateRoot("DownloadAssrts");
    auto* download = controller->AddComponent<DownloadAssrts>();
    download->text = bind.Get<engine::Text>(paths::kProgressText);
    download->loadingLayer = bind.Object(paths::kLoadingLayer);
    download->downloadLayer = bind.Object(paths::kDownloadLayer);
    if (engine::Image* bar = bind.Get<engine::Image>(paths::kGaugeFill)) {
        // A filled image cuts its sprite; a plain colour would always draw whole.
        bar->sprite = engine::Sprite::Create(std::make_shared<engine::Texture>(4, 4, Color::white()));
        // The controller writes a fraction from 0 to 1 into value each frame while files are
        // queued; 0 starts the bar empty.
        auto* gauge = bar->gameObject()->AddComponent<DownloadGauge>();
        gauge->fill = bar;
        gauge->value = 0;
        download->gaugeMaskScript = gauge;
    }
}

}  // namespace

void RegisterDownloadAssetsScene() { engine::SceneManager::Register(DownloadAssrts::kSceneName, Build); }

}  // namespace download
