#include "game/assets/DownloadAssetsScene.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/assets/DownloadAssrts.h"
#include "game/assets/DownloadGauge.h"
#include "game/core/SystemTextManager.h"

namespace download {

namespace {

constexpr float kWidth = 1920;
constexpr float kHeight = 1080;

using engine::UiBuild::Rect;

engine::Image* Fill(engine::GameObject* parent, const std::string& name, engine::Vector2 pos, engine::Vector2 size,
                    engine::Color color) {
    return engine::UiBuild::AddImage(Rect(parent, name, pos, size), color, false);
}

engine::Text* Label(engine::GameObject* parent, const std::string& name, engine::Vector2 pos, engine::Vector2 size,
                    int fontSize) {
    return engine::UiBuild::AddText(Rect(parent, name, pos, size), fontSize, engine::Color(1, 1, 1, 1),
                                    engine::TextAnchor::MiddleCenter);
}

void Build(engine::Scene& scene) {
    engine::GameObject* root = scene.CreateRoot("Canvas");
    engine::UiBuild::AddScaledCanvas(root, {kWidth, kHeight}, 0.5f);
    Fill(root, "Background", {0, 0}, {kWidth, kHeight}, engine::Color(0.09f, 0.11f, 0.17f, 1));

    engine::GameObject* downloadLayer = Rect(root, "DownloadLayer", {0, 0}, {kWidth, kHeight});
    Fill(downloadLayer, "Band", {0, 0}, {kWidth, 420}, engine::Color(0.16f, 0.2f, 0.3f, 1));
    Label(downloadLayer, "Title", {0, 140}, {1200, 90}, 48)->text =
        SystemTextManager::GetSystemTextAutoLanguageSelect(SystemTextManager::systemTextJson.etc.Downloadfile);

    engine::GameObject* loadingLayer = Rect(downloadLayer, "LoadingLayer", {0, 0}, {kWidth, kHeight});
    loadingLayer->SetActive(false);
    engine::GameObject* frame = Fill(loadingLayer, "GaugeFrame", {0, -20}, {1400, 64}, engine::Color(0.9f, 0.9f, 0.95f, 1))
                                    ->gameObject();
    Fill(frame, "GaugeBack", {0, 0}, {1388, 52}, engine::Color(0.05f, 0.06f, 0.1f, 1));
    engine::Image* bar = Fill(frame, "GaugeFill", {0, 0}, {1388, 52}, engine::Color(0.25f, 0.75f, 0.95f, 1));
    // A filled image cuts its sprite; a plain colour would always draw whole.
    bar->sprite = engine::Sprite::Create(std::make_shared<engine::Texture>(4, 4, engine::Color::white()));
    auto* gauge = bar->gameObject()->AddComponent<DownloadGauge>();
    gauge->fill = bar;
    gauge->value = 0;
    engine::Text* progress = Label(loadingLayer, "ProgressText", {0, -110}, {1400, 70}, 40);

    engine::GameObject* controller = scene.CreateRoot("DownloadAssrts");
    auto* download = controller->AddComponent<DownloadAssrts>();
    download->text = progress;
    download->gaugeMaskScript = gauge;
    download->loadingLayer = loadingLayer;
    download->downloadLayer = downloadLayer;
}

}  // namespace

void RegisterDownloadAssetsScene() { engine::SceneManager::Register(DownloadAssrts::kSceneName, Build); }

}  // namespace download
