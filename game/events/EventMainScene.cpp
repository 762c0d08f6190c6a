// The event hub: the banner and the next step at the top, the route's
// character at the left, the rewards and read results in the strip with the
// first reward's status below, the event's time, and the buttons.
#include "game/album/AlbumWidgets.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/core/widgets/PictureSlot.h"
#include "game/events/EventMain.h"
#include "game/events/EventMainPaths.h"
#include "game/events/EventScenes.h"

namespace events {
namespace {

namespace eui = engine::ui;
namespace paths = main_paths;
using namespace screens::palette;
using namespace screens::nodes;
using engine::TextAnchor;

// The first entry of the character list cannot be selected, so five entries give four pictures. A
// missing list, an empty one or one with a single entry still gives 1, so "Chara0" is always
// built.
size_t CharacterCount() {
    const auto& get = VELQMainSystem::characterGet;
    const size_t n = get ? get->characters.size() : 0;
    return n > 1 ? n - 1 : 1;
}

// A picture per character, in list order from the first selectable one, with its name below.
eui::Node Characters(size_t count) {
    std::vector<eui::Node> pictures;
    for (size_t i = 0; i < count; ++i) {
        // The caption is asked for i + 1 because the pictures skip entry 0 of the list: "Chara0"
        // carries the name of character 1.
        eui::Node picture =
            Box("Chara" + std::to_string(i), {eui::Anchor::Fill}, engine::Color::white(),
                {Box("NamePlate", At({0, -560}, {420, 80}), engine::Color(0.08f, 0.10f, 0.18f, 0.7f),
                     {Label("Name", {eui::Anchor::Fill}, album_widgets::CharacterTabCaption(static_cast<int>(i) + 1),
                            40, kText, TextAnchor::MiddleCenter)})});
        // Each picture is built hidden, so none shows until it is activated after the build.
        picture.active = false;
        pictures.push_back(std::move(picture));
    }
    return Box("Characters", At({60, -180}, {420, 660}), engine::Color::clear(), std::move(pictures));
}

// The pictures come with the downloaded UI pictures: "event_chara_01" for the first character.
void SetCharacterPictures(const std::vector<engine::Ref<engine::GameObject>>& pictures) {
    // Expects the pictures in the order Characters() built them, because the position alone
    // decides the file name.
    for (size_t i = 0; i < pictures.size(); ++i) {
        engine::GameObject* go = pictures[i].get();
        auto* image = go ? go->GetComponent<engine::Image>() : nullptr;
        // A path that was not found leaves an empty reference in the list; it is skipped without
        // shifting the numbers of the others.
        if (!image) continue;
        // Marked before the lookup, so the slot counts as a picture slot even when no sprite is
        // found for it.
        MarkPictureSlot(go);
        // The number is padded to two digits: i = 8 gives "event_chara_09" and i = 9 gives
        // "event_chara_10".
        const std::string name = std::string(i < 9 ? "event_chara_0" : "event_chara_") + std::to_string(i + 1);
        // Without a sprite the image keeps the plain white it was built with.
        if (engine::SpritePtr sprite = MyAssetBundleManager::GetAssetBundleUI(name)) image->sprite = sprite;
    }
}

// The node names must agree with main_paths, since BuildEventMain finds the widgets again by those
// paths; a renamed node would leave its field unbound.
eui::Node Tree(size_t characters) {
    eui::Node mission =
        Box("MissionMarker", At({1240, -676}, {560, 56}), engine::Color(0.85f, 0.35f, 0.35f),
            {Label("Text", {eui::Anchor::Fill}, Caption("MissionNeeded"), 30, kText, TextAnchor::MiddleCenter)});
    // The marker starts hidden and is bound as missionObj, through which the hub can show it.
    mission.active = false;
    return ScreenCanvas(
        paths::kCanvas,
        {Box("Banner", At({60, -20}, {800, 130}), kPanel),
         Label("HeadLine", At({900, -20}, {960, 130}), "", 44, kAccent, TextAnchor::MiddleLeft), Characters(characters),
         Box("Limit", At({540, -180}, {1320, 80}), kRow,
             {Label("Caption", At({20, 0}, {500, 80}), "", 32, kDimText),
              Label("Time", At({520, 0}, {780, 80}), "", 36, kText, TextAnchor::MiddleRight)}),
         RowStrip("ItemStrip", At({540, -290}, {1320, 320})),
         Label("ItemText", At({540, -615}, {1320, 56}), "", 32, kText, TextAnchor::MiddleCenter), std::move(mission),
         TextButton("NextButton", At({1240, -740}, {560, 130}), Caption("Next"), kAccent, 44, kDarkText),
         TextButton("FAQButton", At({540, -750}, {200, 110}), Caption("FAQ"), kButton, 32),
         TextButton("DataButton", At({760, -750}, {200, 110}), Caption("Data"), kButton, 32),
         TextButton("AlbumButton", At({980, -750}, {200, 110}), Caption("Album"), kButton, 32)});
}

}  // namespace

// Builds the widget tree first and then fills the fields of EventMain from it by path. The
// pictures and the button listeners come last, because they need the bound objects.
void BuildEventMain(engine::Scene& scene) {
    engine::BuildScope scope;
    // Counted once and used for both the tree and the binding loop, so the two cannot disagree
    // about how many "Chara" nodes exist.
    const size_t characters = CharacterCount();
    const album_widgets::ScreenBinder bind(eui::Build(Tree(characters), scene));
    auto* change = scene.CreateRoot("ChangeSceneAsync")->AddComponent<ChangeSceneAsync>();
    auto* m = scene.CreateRoot("EventMain")->AddComponent<EventMain>();
    // The listeners hold this reference and test it on each click, so a click that outlives the
    // component does nothing.
    engine::Ref<EventMain> self = m;
    m->changeSceneAsync = change;
    m->banner = bind.Get<engine::Image>(paths::kBanner);
    m->headLineText = bind.Get<engine::Text>(paths::kHeadLine);
    m->limitText = bind.Get<engine::Text>(paths::kLimit);
    m->limitTimeText = bind.Get<engine::Text>(paths::kLimitTime);
    m->itemText = bind.Get<engine::Text>(paths::kItemText);
    m->missionObj = bind.Object(paths::kMission);
    m->thumnailMyScroll = BindStrip(bind.Object(paths::kStrip));
    m->scrollRect = bind.Get<engine::ScrollRect>(paths::kView);
    m->content = bind.Object(paths::kContent);
    // Index i of characterImageObjects therefore stands for character i + 1 of the list.
    for (size_t i = 0; i < characters; ++i)
        m->characterImageObjects.push_back(bind.Object(std::string(paths::kCharacters) + "/Chara" + std::to_string(i)));
    // Has to follow the loop above, which fills the list it walks.
    SetCharacterPictures(m->characterImageObjects);
    const std::pair<const char*, void (EventMain::*)()> buttons[] = {
        {paths::kNextButton, &EventMain::NextScenarioStart},
        {paths::kFAQ, &EventMain::FAQ},
        {paths::kData, &EventMain::EventData},
        {paths::kAlbum, &EventMain::ALBUM}};
    // A button that is not found is passed over. "op = op" copies the method pointer into the
    // listener, which runs long after the loop variable is gone.
    for (const auto& [path, op] : buttons)
        if (auto* b = bind.Get<engine::Button>(path))
            b->onClick.AddListener([self, op = op] {
                if (self) (self.get()->*op)();
            });
    FirstSelection::On(m->gameObject(), {bind.Get<engine::Button>(paths::kNextButton), bind.Object(paths::kCanvas)});
}

}  // namespace events
