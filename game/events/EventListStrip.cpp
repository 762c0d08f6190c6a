/*
 * Builds and fills the horizontal strip of picture cards. RegisterStripTemplates has to run before
 * a strip is filled, since the rows and spacers are made from templates looked up by name.
 * RowStrip describes the strip, and BindStrip adds the selector once it is built. Each filling
 * then goes in a fixed order: BeginRows clears the content and adds the header, AddRow adds one
 * card per call, and EndRows adds the footer and fits the width.
 */
#include "game/events/EventListStrip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "game/album/AlbumWidgets.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/screens/LabelFile.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/MyScroll.h"
#include "game/core/widgets/PictureSlot.h"
#include "game/economy/ItemPicture.h"

namespace events {
namespace {

namespace eui = engine::ui;
using namespace screens::palette;
using namespace screens::nodes;

// Card and spacer sizes. RowStrip computes its view width from the same numbers, so the templates
// and the view change together.
constexpr float kRowW = 420, kRowH = 300, kSpacerW = 40;

engine::GameObject* BuildRow(engine::RectTransform* parent) {
    engine::BuildScope scope;
    // The icon starts hidden, so a new card shows none until something turns it on.
    eui::Node clear = Box("ClearIcon", At({330, -10}, {80, 80}), engine::Color(0.95f, 0.80f, 0.25f));
    clear.active = false;
    // Inside the 300 high card the picture covers 10 to 220 from the top and the text 225 to 290,
    // so the two don't overlap.
    eui::Node node =
        Box("EventThumnail", At({0, 0}, {kRowW, kRowH}), kRow,
            {Box("Thumnail", At({10, -10}, {kRowW - 20, kRowH - 90}), engine::Color(0.85f, 0.87f, 0.92f)), clear,
             Label("Text", At({10, -kRowH + 75}, {kRowW - 20, 65}), "", 28, kText, engine::TextAnchor::MiddleCenter)});
    node.parts.push_back(eui::LayoutElementPart{.preferredWidth = kRowW, .preferredHeight = kRowH});
    engine::GameObject* row = eui::Build(node, parent);
    const eui::Binder bind(row);
    // The script sits on the card's root, where AddRow looks for it, and its fields are bound by
    // the child names used above.
    auto* thumb = row->AddComponent<ThumnailScript>();
    thumb->thumnail = bind.Get<engine::Image>("Thumnail");
    thumb->clearIcon = bind.Get<engine::Image>("ClearIcon");
    thumb->text = bind.Get<engine::Text>("Text");
    return row;
}

engine::GameObject* BuildSpacer(engine::RectTransform* parent) {
    eui::Node node = Box("EventHeaderFooter", At({0, 0}, {kSpacerW, kRowH}), engine::Color::clear());
    // An invisible spacer must not catch pointer input.
    node.image->raycast = false;
    node.parts.push_back(eui::LayoutElementPart{.preferredWidth = kSpacerW, .preferredHeight = kRowH});
    return eui::Build(node, parent);
}

// Makes an instance below the content, or logs an error and gives null when either the template or
// the content is missing.
engine::GameObject* Place(engine::GameObject* content, const std::string& templ, const std::string& name) {
    const engine::Template* t = engine::Resources::LoadTemplate(templ);
    if (!t || !content) {
        engine::Log::Error("event list: no template \"" + templ + "\"");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(*t, content->transform());
    go->name = name;
    // Makes the instance visible whatever state the template was in.
    go->SetActive(true);
    return go;
}

}  // namespace

std::string Caption(const std::string& key) { return screens::LabelFrom(kEventLabels, key); }

std::vector<std::string> CharacterCaptions() {
    std::vector<std::string> captions;
    const auto& get = VELQMainSystem::characterGet;
    // Without a character reply the count is 0 and the result is empty, as it is for a list that
    // holds only entry 0.
    const size_t n = get ? get->characters.size() : 0;
    for (size_t i = 1; i < n; ++i) captions.push_back(album_widgets::CharacterTabCaption(static_cast<int>(i)));
    return captions;
}

void RegisterStripTemplates() {
    engine::Resources::RegisterTemplate(kRowTemplate, BuildRow);
    engine::Resources::RegisterTemplate(kSpacerTemplate, BuildSpacer);
}

eui::Node RowStrip(std::string name, eui::Place place) {
    const float w = place.size.x, h = place.size.y;
    // The view holds whole cards between the arrows: a card half in view would cut its text.
    constexpr float kGap = 24, kLead = kSpacerW + kGap;
    // With a width of 1680, (1680 - 180 - 64) / 444 is 3.2, so three cards fit and the view is 64
    // + 3 * 444 = 1396 wide. The 180 held back leaves room for the two 80 wide arrows. A strip too
    // narrow for one card still gets a view for one.
    const float cards = std::max(1.0f, std::floor((w - 180 - kLead) / (kRowW + kGap)));
    const float viewW = kLead + cards * (kRowW + kGap);
    // The view is centred, which leaves (1680 - 1396) / 2 = 142 on each side for an arrow. The
    // content's width follows its rows through the size fitter, while its height follows the view.
    eui::Node view{.name = kStripView,
                   .place = At({(w - viewW) / 2, 0}, {viewW, h}),
                   .image = eui::ImageSpec{.color = engine::Color(0, 0, 0, 0.15f)},
                   .parts = {eui::MaskPart{.rectangle = true}, eui::ScrollPart{.horizontal = true, .vertical = false}},
                   .children = {{.name = "Content",
                                 .place = {eui::Anchor::LeftTall, {0, 0}, {0, 0}},
                                 .parts = {eui::LayoutPart{.vertical = false,
                                                           .spacing = kGap,
                                                           .expandWidth = false,
                                                           .expandHeight = false,
                                                           .controlWidth = false,
                                                           .controlHeight = false},
                                           eui::SizeFitterPart{.horizontal = true, .vertical = false}}}}};
    // The arrows are centred in height: with h = 400 they start 140 down and end 140 above the
    // bottom.
    return Box(std::move(name), place, engine::Color::clear(),
               {std::move(view), TextButton(kStripPrev, At({0, -(h - 120) / 2}, {80, 120}), "<", kButton, 48),
                TextButton(kStripNext, At({w - 80, -(h - 120) / 2}, {80, 120}), ">", kButton, 48)});
}

// Gives null when the strip or its view is missing, so callers must be ready to work without a
// selector.
MyScroll* BindStrip(engine::GameObject* strip) {
    if (!strip) return nullptr;
    const eui::Binder bind(strip);
    engine::GameObject* view = bind.Object(kStripView);
    if (!view) return nullptr;
    auto* scroll = view->AddComponent<MyScroll>();
    scroll->Content = bind.Object(kStripContent);
    scroll->BindArrows(bind.Get<engine::Button>(kStripPrev), bind.Get<engine::Button>(kStripNext));
    return scroll;
}

void BeginRows(engine::GameObject* content, const std::string& spacerTemplate) {
    // Clearing comes first; done after Place, it would remove the new header as well.
    album_widgets::DestroyRows(content);
    Place(content, spacerTemplate, "header");
}

void EndRows(engine::GameObject* content, const std::string& spacerTemplate) {
    Place(content, spacerTemplate, "footer");
    // Fits the width at once, because callers set the scroll position right after this and it
    // should apply to the new rows.
    if (auto* fitter = content ? content->GetComponent<engine::ContentSizeFitter>() : nullptr)
        fitter->SetLayoutHorizontal();
}

ThumnailScript* AddRow(engine::GameObject* content, const std::string& rowTemplate) {
    engine::GameObject* row = Place(content, rowTemplate, "EventThumnail");
    // Callers have to test the result, as Place gives null when it fails.
    return row ? row->GetComponent<ThumnailScript>() : nullptr;
}

void SelectRow(MyScroll* scroll, int count, int no) {
    if (!scroll) return;
    // The limit is set before the number, so that the number isn't held against the limit of the
    // previous rows. No rows give a maximum of -1.
    scroll->SetMax(count - 1);
    if (auto* view = scroll->scrollRect()) view->set_horizontalNormalizedPosition(0);
    scroll->SetNum(no);
}

// "a;b" gives "a". Without a ';' find returns npos, and substr then keeps the whole text; an empty
// text stays empty.
std::string FirstPicture(const std::string& paths) { return paths.substr(0, paths.find(';')); }

void InitBanner(engine::Image* banner) {
    if (!banner) return;
    // The slot is marked before the lookup, so it is marked even when no banner is found.
    MarkPictureSlot(banner->gameObject());
    engine::SpritePtr sprite =
        MyAssetBundleManager::GetAssetBundleBANNER(economy::PictureName(VELQMainSystem::GetEventCurrentBannerPath()));
    if (!sprite) {
        engine::Log::Info("event banner: none for \"" + VELQMainSystem::GetEventCurrentBannerPath() + "\"");
        return;
    }
    banner->sprite = std::move(sprite);
    // Keeps the banner's proportions when the image rectangle has others.
    banner->preserveAspect = true;
}

}  // namespace events
