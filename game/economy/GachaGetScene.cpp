// The draw presentation: the prizes drawn (picture and name) under the
// heading, then its OK (selected first, for keys and pads) or a tap anywhere
// closes it and hands the screen back. Its decorations are scene data: a halo turning once, the heading growing
// in, two flickering sparkles, a burst of particles whose layer switches off
// once they have risen, and the hint with its blinking mark, shown late and
// kept flush with the bottom edge whatever its size.
#include "game/economy/GachaGetScene.h"

#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "game/album/RoomArt.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/CommonComponents.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/core/widgets/LayoutHelpers.h"
#include "game/core/widgets/MotionOnEnable.h"
#include "game/core/widgets/MotionTurnScale.h"
#include "game/core/widgets/ObjectHelpers.h"
#include "game/core/widgets/Sparkle.h"
#include "game/economy/EconomyLabels.h"
#include "game/economy/GachaItemLists.h"
#include "game/economy/GachaManager.h"
#include "game/economy/GachaPaths.h"
#include "game/economy/ItemPicture.h"
#include "game/economy/ShopWidgets.h"

namespace economy {

namespace {

namespace eui = engine::ui;
namespace paths = gacha_paths;
using namespace screens::palette;
using namespace screens::nodes;
using engine::Color;
using engine::TextAnchor;

constexpr int kHintDelayFrames = 40;
// Over the gacha screen and the kept bars (50), whose controls would lead away mid-presentation;
// under the common dialog.
constexpr int kSortingOrder = 60;
constexpr int kBurstMilliseconds = 1500;
// The heading's height above the centre; the prizes lie below it.
constexpr float kHeadingY = 300;
constexpr size_t kMostShown = 5;  // a longer draw shows "+n": the panel beneath lists them all
constexpr float kPrizePitch = 270;
constexpr const char* kSparkle = "sparkle";  // the interface atlas's twinkle and round mark
constexpr const char* kDot = "dot";

// The atlas picture, or a flat square of the colour before the download.
engine::SpritePtr OrFlat(engine::SpritePtr picture, int size, Color c) {
    return picture ? picture : album::art::Flat(size, c);
}
constexpr const char* kStoryPicture = "story";  // a prize without a picture of its own is a story

eui::Node Spark(const std::string& name, eui::Place place, Color color) {
    return {.name = name, .place = place, .image = eui::ImageSpec{.color = color, .raycast = false}};
}

// One drawn prize: its picture over its name.
eui::Node Prize(size_t i, size_t count, const PrizeRow& row) {
    const float x = (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * kPrizePitch;
    return {.name = std::string(paths::kGetPrizeName) + std::to_string(i),
            .place = {eui::Anchor::Center, {x, 0}, {250, 300}},
            .children = {{.name = paths::kGetPrizePicture,
                          .place = {eui::Anchor::Top, {0, 0}, {210, 210}},
                          .image = eui::ImageSpec{.raycast = false}},
                         Label(paths::kGetPrizeTitle, {eui::Anchor::Bottom, {0, 0}, {250, 80}}, row.title, 28, kText,
                               TextAnchor::MiddleCenter)}};
}

eui::Node Prizes(const std::vector<PrizeRow>& rows) {
    eui::Node strip{.name = "Prizes", .place = {eui::Anchor::Center, {0, -20}, {1700, 300}}};
    const size_t shown = std::min(rows.size(), kMostShown);
    for (size_t i = 0; i < shown; ++i) strip.children.push_back(Prize(i, shown, rows[i]));
    if (rows.size() > shown)
        strip.children.push_back(Label(paths::kGetPrizeMore, {eui::Anchor::Right, {0, 40}, {120, 80}},
                                       "+" + std::to_string(rows.size() - shown), 44, kAccent,
                                       TextAnchor::MiddleCenter));
    return strip;
}

eui::Node Tree(const std::vector<PrizeRow>& rows) {
    eui::Node halo = Spark("Halo", {eui::Anchor::Center, {0, kHeadingY}, {420, 420}}, Color(1.0f, 0.85f, 0.45f, 0.25f));
    std::vector<eui::Node> ribbons;
    const float widths[3] = {900, 1000, 1200};
    for (size_t i = 0; i < 3; ++i) {
        const std::string name = std::string(paths::kGetRibbons[i]).substr(std::string("CloseButton/").size());
        ribbons.push_back(Spark(name, {eui::Anchor::Center, {0, kHeadingY - 110}, {widths[i], 12}}, kAccent));
    }
    eui::Node burst{.name = "Burst",
                    .place = {eui::Anchor::Center, {0, kHeadingY + 40}, {10, 10}},
                    .children = {{.name = "Layer", .place = {eui::Anchor::Center, {0, 0}, {10, 10}}}}};
    eui::Node close{
        .name = "CloseButton",
        .place = {eui::Anchor::Fill},
        .image = eui::ImageSpec{.color = Color(0, 0, 0, 0)},
        .parts = {eui::ButtonPart{}},
        .children = {
            std::move(halo),
            Spark("SparkleLeft", {eui::Anchor::Center, {-520, kHeadingY + 90}, {44, 44}}, Color(1.0f, 0.95f, 0.7f)),
            Spark("SparkleRight", {eui::Anchor::Center, {540, kHeadingY - 70}, {36, 36}}, Color(1.0f, 0.95f, 0.7f)),
            std::move(burst),
            Label("Text", {eui::Anchor::Center, {0, kHeadingY}, {1200, 200}}, ShopCaption("GetTitle"), 96, kAccent,
                  TextAnchor::MiddleCenter),
            Prizes(rows), TextButton("OkButton", {eui::Anchor::Center, {0, -290}, {320, 96}}, ShopCaption("GetOk")),
            Label("Hint", {eui::Anchor::Bottom, {0, 0}, {1200, 80}}, ShopCaption("TapToClose"), 34, kDimText,
                  TextAnchor::MiddleCenter),
            Spark("TapMark", {eui::Anchor::Bottom, {0, 140}, {28, 28}}, Color::white())}};
    for (eui::Node& ribbon : ribbons) close.children.push_back(std::move(ribbon));
    // A dim layer over the gacha screen, sized to the canvas by its component.
    eui::Node backdrop = Spark(paths::kGetBackdrop, {eui::Anchor::Center, {0, 0}, {10, 10}}, Color(0, 0, 0, 0.45f));
    eui::Node canvas = ScreenCanvas(paths::kGetCanvas, {std::move(backdrop), std::move(close)}, kSortingOrder);
    // Laid over the drawn prizes, which open beneath it: it holds the keys until it closes.
    canvas.parts.push_back(eui::ModalPart{.first = paths::kGetOk});
    return canvas;
}

// The particles of the burst: two sizes of the same warm dot, built hidden.
void RegisterParticles() {
    const std::pair<const char*, float> kinds[] = {{paths::kGetParticle0, 40}, {paths::kGetParticle1, 26}};
    for (const auto& [path, size] : kinds) {
        if (engine::Resources::LoadTemplate(path)) continue;
        const float side = size;
        engine::Resources::RegisterTemplate(path, [side](engine::RectTransform* parent) {
            eui::Node node = Spark("Particle", {eui::Anchor::Center, {0, 0}, {side, side}}, Color(1.0f, 0.9f, 0.55f));
            node.active = false;
            engine::GameObject* particle = eui::Build(node, parent);
            particle->GetComponent<engine::Image>()->sprite = ItemSprite(kSparkle);
            return particle;
        });
    }
}

void Decorate(const eui::Binder& bind) {
    auto* halo = bind.Object(paths::kGetHalo)->AddComponent<AutoAngle>();
    halo->endanglez = 180;
    halo->time = 1000;
    auto* grow = bind.Object(paths::kGetHeading)->AddComponent<AutoScale>();
    grow->time = 300;
    grow->initscale = {0.5f, 0.5f, 1};
    bind.Object(paths::kGetHeading)->transform()->localScale = {0.5f, 0.5f, 1};
    for (const char* spark : {paths::kGetSparkleLeft, paths::kGetSparkleRight}) {
        bind.Object(spark)->AddComponent<kirakira02Animation>();
        bind.Get<engine::Image>(spark)->sprite = ItemSprite(kSparkle);
    }
    engine::GameObject* burst = bind.Object(paths::kGetBurst);
    auto* particles = burst->AddComponent<kirakira02Particle>();
    particles->Obj = {engine::Resources::LoadTemplate(paths::kGetParticle0),
                      engine::Resources::LoadTemplate(paths::kGetParticle1)};
    particles->targetLayer = bind.Object(paths::kGetBurstLayer);
    // The particles rise for ever; the layer goes once they have left the heading.
    auto* off = bind.Object(paths::kGetBurstLayer)->AddComponent<AutoDisable>();
    off->time = kBurstMilliseconds;
    off->noStartDisable = true;
    engine::GameObject* hint = bind.Object(paths::kGetHint);
    hint->AddComponent<CommonRectTransformAdjust>()->addY = 40;
    auto* late = bind.root()->AddComponent<ObjectActive>();
    late->obj = {hint};
    late->delayframe = {kHintDelayFrames};
}

// The hint's tap mark blinks while the hint is up; the ribbon fits the
// screen's shape; the halo takes one of its tints and the screen's aspect.
void DecorateMore(const eui::Binder& bind) {
    engine::GameObject* root = bind.root();
    bind.Object(paths::kGetBackdrop)->AddComponent<AutoDisplaySetRectTransformWH>()->canvas = root;
    auto* tint = bind.Object(paths::kGetHalo)->AddComponent<AutoOnEnableChangeSprite>();
    const std::pair<const char*, Color> tints[] = {{"halo_gold", Color(1.0f, 0.85f, 0.45f, 0.25f)},
                                                   {"halo_pink", Color(1.0f, 0.7f, 0.8f, 0.25f)},
                                                   {"halo_blue", Color(0.7f, 0.85f, 1.0f, 0.25f)}};
    for (const auto& [name, c] : tints) tint->sprites.push_back(OrFlat(ItemSprite(name), 64, c));
    bind.Get<engine::Image>(paths::kGetHalo)->color = Color::white();
    root->AddComponent<AutoScreenMatch>()->targetObjects = {bind.Object(paths::kGetHalo)};
    auto* shape = root->AddComponent<ChangeUICheckDisplay>();
    shape->UI43 = bind.Object(paths::kGetRibbons[0]);
    shape->UI32 = bind.Object(paths::kGetRibbons[1]);
    shape->UI169 = bind.Object(paths::kGetRibbons[2]);
    // The sparkles go once their flicker has ended.
    auto* gone = root->AddComponent<ObjectInactive>();
    gone->obj = {bind.Object(paths::kGetSparkleLeft), bind.Object(paths::kGetSparkleRight)};
    gone->delayframe = {55, 55};
    bind.Object(paths::kGetBurstLayer)->AddComponent<OnDisableChildObjectDestroy>();
    engine::GameObject* mark = bind.Object(paths::kGetTapMark);
    mark->SetActive(false);
    bind.Object(paths::kGetHint)->AddComponent<InterlockEnableAndDisable>()->obj = {mark};
    // The tap mark blinks between the twinkle and a round mark.
    const engine::SpritePtr bright = OrFlat(ItemSprite(kSparkle), 28, Color(1.0f, 0.95f, 0.7f)),
                            dim = OrFlat(ItemSprite(kDot), 28, Color(0.6f, 0.55f, 0.4f));
    auto* blink = mark->AddComponent<AutoSpriteChengeAnimation>();
    blink->anim = {bright, dim};
    blink->animTimeFrame = {20, 20};
    mark->AddComponent<ImageResetOnEnable>()->sprite = bright;
}

// The pictures of the drawn prizes, from the item atlases.
void ShowPictures(const eui::Binder& bind, const std::vector<PrizeRow>& rows) {
    for (size_t i = 0; i < rows.size() && i < kMostShown; ++i) {
        const std::string prize = std::string("CloseButton/Prizes/") + paths::kGetPrizeName + std::to_string(i);
        auto* image = bind.Get<engine::Image>(prize + "/" + paths::kGetPrizePicture);
        SetItemPicture(image, rows[i].picture);
        if (image && !image->sprite) image->sprite = ItemSprite(kStoryPicture);
    }
}

void BuildGachaGet(engine::Scene& scene) {
    engine::BuildScope scope;
    const std::vector<PrizeRow> rows = DrawnPrizeRows();
    const eui::Binder bind(eui::Build(Tree(rows), scene));
    ShowPictures(bind, rows);
    Decorate(bind);
    DecorateMore(bind);
    engine::GameObject* host = scene.CreateRoot("GachaGet");
    // The presentation is the active scene while it is up, so its close hands the role back.
    host->AddComponent<AwakeChangeSceneActive>()->name = paths::kGetScene;
    auto* closer = host->AddComponent<CommonSceneScript>();
    engine::Ref<CommonSceneScript> self = closer;
    for (const char* path : {"CloseButton", paths::kGetOk})
        if (auto* b = bind.Get<engine::Button>(path))
            b->onClick.AddListener([self] {
                if (self) self->ActiveSceneClose(paths::kScene);
            });
    // The whole-screen close is for taps; the keys have the OK.
    if (auto* b = bind.Get<engine::Button>("CloseButton")) b->navigation = {.mode = engine::Navigation::Mode::None};
    FirstSelection::On(closer->gameObject(), {bind.Get<engine::Button>(paths::kGetOk)});
}

}  // namespace

void RegisterGachaGetScene() {
    RegisterParticles();
    engine::SceneManager::Register(paths::kGetScene, BuildGachaGet);
}

}  // namespace economy
