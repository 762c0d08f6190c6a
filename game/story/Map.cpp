/*
 * Runs the map scene, from building its widgets to loading the next story scene. The builder
 * creates the canvas and a separate controller object, and fills the controller's mapData with the
 * widgets. Init then lays the static request mapSelectData over that data by index: request item i
 * describes point i of the chosen map. From there decideCount drives the scene: 0 while choosing,
 * 1 while a point awaits its second press, 2 once confirmed. Cancel leads from 1 back to 0, but
 * nothing leads back from 2.
 */
#include "game/story/Map.h"

#include "engine/app/World.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/WidgetTree.h"
#include "game/core/ADVManagerStatics.h"
#include "game/story/MapPaths.h"
#include "game/story/StoryPorts.h"
#include "game/story/StoryScene.h"

namespace {
// The constant exists for the call it makes during static initialisation; its value is not read,
// hence maybe_unused.
[[maybe_unused]] const bool kMapStatics = engine::World::KeepStatics("Map", Map::placeChosen);
}  // namespace

void Map::Start() {
    story::StoryServices::FillStandIns();
    Init();
}

// Expects freshly built buttons: it adds listeners without removing earlier ones, so after a
// second run one press would call Decide twice and confirm at once.
void Map::Init() {
    int mapNo = mapSelectData.mapNo;
    if (mapNo < 0 || mapNo >= static_cast<int>(mapData.items.size())) {
        // A request for a map this scene lacks still leaves a way on.
        engine::Log::Error("map: no map " + std::to_string(mapNo) + " in the map scene; map 0 is shown");
        mapNo = 0;
    }
    for (size_t m = 0; m < mapData.items.size(); ++m)
        if (auto* obj = mapData.items[m].obj.get()) obj->SetActive(static_cast<int>(m) == mapNo);
    buttonList.clear();
    // With no maps at all, mapNo is 0 and would index an empty vector below.
    if (mapData.items.empty()) return;
    auto& points = mapData.items[static_cast<size_t>(mapNo)].selectPoints;
    for (size_t i = 0; i < points.size(); ++i) {
        auto& point = points[i];
        // The request has 99 items and a map may have fewer or more points. A point beyond the
        // request gets a default item, which is off. The conditional yields a temporary copy, and
        // binding it to the reference keeps it alive for this pass.
        const MapSelectDataItem& item = i < mapSelectData.items.size() ? mapSelectData.items[i] : MapSelectDataItem{};
        if (!item.isOnSelectPoint) {
            if (point.obj) point.obj->SetActive(false);
            continue;
        }
        if (point.obj) point.obj->SetActive(true);
        if (point.charaIcon) {
            // A bad icon number is only logged: the point keeps its present sprite and can still
            // be chosen.
            if (item.charaIconNo >= 0 && item.charaIconNo < static_cast<int>(mapData.iconSprites.size())) {
                point.charaIcon->sprite = mapData.iconSprites[static_cast<size_t>(item.charaIconNo)];
                point.charaIcon->SetNativeSize();
            } else {
                engine::Log::Error("map: no character icon " + std::to_string(item.charaIconNo) + " for point " +
                                   std::to_string(i));
            }
        }
        if (point.supIconObj) point.supIconObj->SetActive(item.isOnSupIcon);
        if (point.button) {
            // Copied into the listener, so a later change of the static request does not alter
            // what this button plays.
            std::string scenario = item.nextScenario;
            point.button->onClick.AddListener([this, scenario] { Decide(scenario); });
            buttonList.push_back(point.button);
        }
    }
    // Links the usable buttons into a ring for left and right. With three buttons, button 0 has 2
    // on its left and 1 on its right; a single button points to itself. Adding m before
    // subtracting 1 keeps the unsigned index from wrapping below zero at i = 0.
    size_t m = buttonList.size();
    for (size_t i = 0; i < m; ++i) {
        engine::Navigation nav;
        nav.mode = engine::Navigation::Mode::Explicit;
        nav.selectOnLeft = buttonList[(i + m - 1) % m];
        nav.selectOnRight = buttonList[(i + 1) % m];
        buttonList[i]->navigation = nav;
    }
    // Keys and pad need a starting focus, and HideButton later relies on the selection to know
    // which button to keep.
    if (m > 0 && buttonList[0] && engine::EventSystem::current)
        engine::EventSystem::current->SetSelectedGameObject(buttonList[0]->gameObject());
}

// The first press hides the other points and leaves; the second stores the scenario and starts the
// page change. Further presses, such as one during the frame ChangePage waits, are dropped by the
// count test.
void Map::Decide(const std::string& scenario) {
    if (decideCount >= 2) return;
    SoundService::Get().PlaySysSEStart("sysse_ok");
    ++decideCount;
    if (decideCount == 1) {
        HideButton();
        return;
    }
    ADVManagerStatics::scenario = scenario;
    placeChosen = true;
    StartCoroutine(ChangePage());
}

// buttonList holds only points the request turned on, so this cannot reveal a point that Init
// switched off.
void Map::ShowButton() {
    for (auto& b : buttonList)
        if (b) b->gameObject()->SetActive(true);
}

void Map::HideButton() {
    engine::GameObject* selected =
        engine::EventSystem::current ? engine::EventSystem::current->currentSelectedGameObject() : nullptr;
    // Spares the selected button, which takes the confirming press. If nothing is selected,
    // selected is null and the whole list is hidden until a cancel.
    for (auto& b : buttonList)
        if (b && b->gameObject() != selected) b->gameObject()->SetActive(false);
}

void Map::Update() {
    // Cancel counts only between the two presses; after the second, placeChosen is set and the
    // page change is under way.
    if (decideCount != 1) return;
    if (story::InputDown("Cross") || story::InputDown("B")) {
        ShowButton();
        SoundService::Get().PlaySysSEStart("sysse_cancel");
        decideCount = 0;
    }
}

engine::Routine Map::ChangePage() {
    // The page switch of the common screens: one frame later the leaving
    // page takes over and loads its next scene.
    co_await engine::NextFrame{};
    if (commonUI_hide) commonUI_hide->SetActive(true);
    if (commonUI_show) commonUI_show->SetActive(false);
    story::StoryExit::Load(nextscene);
}

namespace story {

namespace {

namespace ui = engine::ui;
namespace paths = map_paths;
using engine::Color;

// The 96 by 96 texture matches the icon's place in MapNode, so SetNativeSize in Init leaves its
// size as laid out.
engine::SpritePtr Solid(Color c) { return engine::Sprite::Create(std::make_shared<engine::Texture>(96, 96, c)); }

ui::Place Centred(engine::Vector2 pos, engine::Vector2 size) { return {ui::Anchor::Center, pos, size}; }

ui::Node MapNode(int m) {
    ui::Node map{.name = "Map" + std::to_string(m),
                 .place = Centred({0, 0}, {1920, 1080}),
                 .image = ui::ImageSpec{.color = m == 0 ? Color(0.55f, 0.7f, 0.5f, 1) : Color(0.5f, 0.55f, 0.7f, 1),
                                        .raycast = false}};
    // Five points spaced 300 apart run from x = -600 to 600. The icons on them have raycast off,
    // so that a press on an icon goes to the button beneath.
    for (int p = 0; p < paths::kPoints; ++p)
        map.children.push_back(
            {.name = "Point" + std::to_string(p),
             .place = Centred({-600.0f + 300.0f * p, 0}, {200, 200}),
             .image = ui::ImageSpec{.color = Color(1, 1, 1, 0.9f)},
             .parts = {ui::ButtonPart{}},
             .children = {{.name = paths::kCharaIcon,
                           .place = Centred({0, 0}, {96, 96}),
                           .image = ui::ImageSpec{.raycast = false}},
                          {.name = paths::kSupIcon,
                           .place = Centred({70, 70}, {48, 48}),
                           .image = ui::ImageSpec{.color = Color(1, 0.85f, 0.2f, 1), .raycast = false},
                           .active = false}}});
    return map;
}

ui::Node Tree() {
    ui::Node show{.name = paths::kShow, .place = Centred({0, 0}, {1920, 1080})};
    for (int m = 0; m < paths::kMaps; ++m) show.children.push_back(MapNode(m));
    return {
        .name = paths::kCanvas,
        .parts = {ui::CanvasPart{.reference = {1920, 1080}, .matchWidthOrHeight = 0}},
        .children = {std::move(show), {.name = paths::kHide, .place = Centred({0, 0}, {1920, 1080}), .active = false}}};
}

// Start reads mapData, so the maps and sprites must be in place before it runs. Order matters too:
// maps, points and sprites are later found by their position in these vectors, which gives valid
// icon numbers 0 to 2.
void Build(engine::Scene& scene) {
    const ui::Binder bind(ui::Build(Tree(), scene));
    auto* ctrlObj = scene.CreateRoot(paths::kController);
    auto* map = ctrlObj->AddComponent<Map>();
    map->commonUI_show = bind.Object(paths::kShow);
    map->commonUI_hide = bind.Object(paths::kHide);
    map->mapData.iconSprites = {Solid(Color(0.9f, 0.3f, 0.3f, 1)), Solid(Color(0.3f, 0.8f, 0.4f, 1)),
                                Solid(Color(0.3f, 0.4f, 0.9f, 1))};
    for (int m = 0; m < paths::kMaps; ++m) {
        Map::MapDataItem item;
        item.obj = bind.Object(paths::MapPath(m));
        for (int p = 0; p < paths::kPoints; ++p) {
            const ui::Binder point(bind.Object(paths::PointPath(m, p)));
            item.selectPoints.push_back({point.root(), point.Get<engine::Button>(""),
                                         point.Get<engine::Image>(paths::kCharaIcon), point.Object(paths::kSupIcon)});
        }
        map->mapData.items.push_back(std::move(item));
    }
}

}  // namespace

void RegisterMapScene() { engine::SceneManager::Register("Map", Build); }

}  // namespace story
