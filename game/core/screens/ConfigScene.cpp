// The settings scene: four pages in a ring (L and R shoulders): the touch
// sliders whose values are stored, then the pad pages for sound, story and
// the system voice, whose changes are confirmed or discarded. The pages are
// declared as rows of a table; the labels are the system texts' group "Config".
#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/SpriteLoader.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/ModalLayer.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/Config.h"
#include "game/core/screens/BarSpace.h"
#include "game/core/screens/CardPicture.h"
#include "game/core/screens/ConfigLabels.h"
#include "game/core/screens/ConfigPaths.h"
#include "game/core/screens/ConfigWidgets.h"
#include "game/core/screens/LabelFile.h"
#include "game/core/screens/ScreenScenes.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/services/ISoundService.h"
#include "game/core/widgets/CommonUI.h"
#include "game/core/widgets/ReturnMemory.h"

using namespace engine;
using namespace screens::palette;
using namespace screens::nodes;
namespace paths = screens::config_paths;

namespace screens {

namespace {

// The labels in the current language.
class Labels {
public:
    // No text is kept in the object, so each call looks its key up again.
    std::string operator()(const std::string& key) const { return LabelFrom(kConfigLabels, key); }
};

// Arabic is the one language treated as written from right to left.
bool RightToLeft() { return Config::GetLangType() == Config::Arabic; }
// Only the anchor of the text inside its own box changes. The boxes keep their places, so the
// label column stays left of the controls in Arabic too.
TextAnchor RowAlign() { return RightToLeft() ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft; }

// Every page lies in the room the kept header and footer leave: the title and
// tabs on top, the panel of rows, the hint line at the bottom.
using bars::Below;
constexpr float kTopH = 80;
// The panel starts 10 below the title strip and is 1600 wide. Rows are inset by 40 on both sides,
// which leaves them 1520.
constexpr float kPanelX = 160, kPanelY = Below(kTopH + 10), kPanelW = 1600, kPanelH = 550;
// The hint takes what is left. 80 of title, 550 of panel and two gaps of 10 put its top at 650,
// and the same 650 comes off the room's height, so a change of kPanelH moves and resizes the hint
// with it.
constexpr float kHintY = Below(kTopH + 10 + kPanelH + 10), kHintH = bars::kBottom - bars::kTop - kTopH - kPanelH - 20;
// The label column ends at 560 and the controls begin at 640. A track ends at 640 + 860 = 1500,
// just inside the 1520 of a row.
constexpr float kRowH = 78, kRowGap = 8, kLabelW = 560, kTrackX = 640, kTrackW = 860, kTrackH = 36;
// Higher than kRowH, which works because the voice row is alone on its page. RowNode places rows
// by kRowH only, so a second row would start at -106 while this one reaches down to -320.
constexpr float kVoiceRowH = 300;
const Color kRowSelected(0.36f, 0.42f, 0.62f);
const Color kSwitchOff(0.45f, 0.47f, 0.55f);

// The kind picks the child nodes in RowNode and the component in WireRow. A new kind needs a case
// in both, since WireRow's last branch takes whatever is neither slider, bar nor switch for the
// voice row.
enum class Kind { Slider, Bar, Switch, Voice };

// One row of the table. The name becomes the node's name and part of its path, so it must be
// unique within its page; the label is a key of the system texts.
struct RowSpec {
    const char* name;
    const char* label;
    Kind kind;
    // These three point at the flag that tells the component which setting it drives. The one that
    // belongs to the row's kind must be set, because WireRow writes through it without a test; the
    // others stay null.
    bool ConfigSlider::*slider = nullptr;
    bool ConfigBar::*bar = nullptr;
    bool ConfigOnOff::*onOff = nullptr;
    // Prefix of a mixer parameter, used by voice switches only: ConfigOnOff appends "Volume", so
    // "ETC" drives "ETCVolume".
    const char* voiceGroup = "";
};

// The tab and hint are text keys, while the name is the page node's name, by which BuildConfigMain
// finds it again.
struct PageSpec {
    const char* name;
    const char* tab;
    const char* hint;
    std::vector<RowSpec> rows;
};

// The order here is the order of the tabs and of the ring. The first page is the one shown at the
// start and the one that discarding changes leads back to.
const std::vector<PageSpec>& Pages() {
    // Built on the first call and kept for the whole run, so the returned reference and the rows
    // in it stay valid.
    static const std::vector<PageSpec> pages = {
        {paths::kPageQuick,
         "PageQuick",
         "HintTouch",
         {{"BGM", "Bgm", Kind::Slider, &ConfigSlider::bgm},
          {"SE", "Se", Kind::Slider, &ConfigSlider::se},
          {"VOICE", "Voice", Kind::Slider, &ConfigSlider::voice},
          {"MessageSpeed", "MessageSpeed", Kind::Slider, &ConfigSlider::messageSpeed},
          {"MessageTransparent", "WindowTransparency", Kind::Slider, &ConfigSlider::messageTransparent},
          {"MessageTextTransparent", "TextTransparency", Kind::Slider, &ConfigSlider::messageTextTransparent}}},
        {paths::kPageSound,
         "PageSound",
         "HintPad",
         {{"BGM", "Bgm", Kind::Bar, nullptr, &ConfigBar::bgm},
          {"SE", "Se", Kind::Bar, nullptr, &ConfigBar::se},
          {"VOICE", "Voice", Kind::Bar, nullptr, &ConfigBar::voice},
          {"ETC", "OtherVoices", Kind::Switch, nullptr, nullptr, &ConfigOnOff::isVoice, "ETC"}}},
        {paths::kPageStory,
         "PageStory",
         "HintPad",
         {{"MessageSpeed", "MessageSpeed", Kind::Bar, nullptr, &ConfigBar::messageSpeed},
          {"MessageTransparent", "WindowTransparency", Kind::Bar, nullptr, &ConfigBar::messageTransparent},
          {"AutoSpeed", "AutoSpeed", Kind::Bar, nullptr, &ConfigBar::autoSpeed},
          {"SkipSpeed", "SkipSpeed", Kind::Bar, nullptr, &ConfigBar::skipSpeed},
          {"SkipMode", "ForcedSkip", Kind::Switch, nullptr, nullptr, &ConfigOnOff::isSkipMode},
          {"FaceWindow", "FaceWindow", Kind::Switch, nullptr, nullptr, &ConfigOnOff::isFaceWindow}}},
        {paths::kPageVoice, "PageVoice", "HintPad", {{"SystemVoice", "SystemVoice", Kind::Voice}}},
    };
    return pages;
}

// --- the tree -----------------------------------------------------------------

ui::Node RowNode(const RowSpec& r, size_t index, const Labels& tr) {
    // Rows step down by 78 + 8 = 86. The sixth starts at -20 - 5 * 86 = -450 and ends at -528,
    // inside the panel's 550; a seventh would end at -614, below its edge.
    const float y = -20 - static_cast<float>(index) * (kRowH + kRowGap);
    // Centres the track in the row: (78 - 36) / 2 = 21 below the row's top.
    const float trackY = -(kRowH - kTrackH) / 2;
    // White is only the start value. Rows with a button get their colours from StyleRowButton, and
    // a slider row is coloured in its case below.
    ui::Node row = Box(r.name, At({40, y}, {kPanelW - 80, kRowH}), Color::white());
    row.children.push_back(
        Label(paths::kRowLabel, At({32, 0}, {kLabelW - 32, kRowH}), tr(r.label), 36, kText, RowAlign()));
    switch (r.kind) {
        case Kind::Slider:
            row.image->color = kRow;
            // The row itself takes no touches here; the slider inside it is what the player drags
            // and what WireRow returns as selectable.
            row.image->raycast = false;
            row.children.push_back(SliderTrack(paths::kRowSlider, At({kTrackX, trackY}, {kTrackW, kTrackH})));
            return row;
        case Kind::Bar:
            row.parts = {ui::ButtonPart{}};
            // The names "Track" and "Bar" must match paths::kRowBar, through which WireRow finds
            // the fill. The fill is built at the full 860, and ConfigBar::Awake measures that
            // width as its 100 percent.
            row.children.push_back(Box("Track", At({kTrackX, trackY}, {kTrackW, kTrackH}), kTrack,
                                       {{.name = "Bar",
                                         .place = At({0, 0}, {kTrackW, kTrackH}),
                                         .image = ui::ImageSpec{.color = kAccent, .raycast = false}}}));
            return row;
        case Kind::Switch:
            row.parts = {ui::ButtonPart{}};
            // The caption starts as "On" over the accent colour. WireRow hands both looks to
            // ChangeOnOffImage along with the switch to follow.
            row.children.push_back(
                Box(paths::kRowSwitch, At({kTrackX, -(kRowH - 60) / 2}, {220, 60}), kAccent,
                    {Label("Text", {ui::Anchor::Fill}, tr("On"), 32, kDarkText, TextAnchor::MiddleCenter)}));
            row.children.push_back(Label("Arrows", At({kTrackX + 240, 0}, {200, kRowH}), "◀ ▶", 30, kDimText));
            return row;
        case Kind::Voice:
            row.parts = {ui::ButtonPart{}};
            // Replaces the height set for ordinary rows above; the position from the index stays.
            row.place.size.y = kVoiceRowH;
            // The portrait spans 780 to 1000 in the row, with the left arrow ending at 760 and the
            // right one starting at 1020, so 20 stays free on both sides.
            row.children.push_back({.name = paths::kRowPortrait,
                                    .place = At({kTrackX + 140, -40}, {220, 220}),
                                    .image = ui::ImageSpec{.raycast = false}});
            row.children.push_back(
                Label("Left", At({kTrackX, -40}, {120, 220}), "◀", 48, kDimText, TextAnchor::MiddleCenter));
            row.children.push_back(
                Label("Right", At({kTrackX + 380, -40}, {120, 220}), "▶", 48, kDimText, TextAnchor::MiddleCenter));
            return row;
    }
    return row;
}

ui::Node PageNode(const PageSpec& page, size_t index, const Labels& tr) {
    // The page fills the canvas and all pages lie on top of each other, which is why only one may
    // be active at a time.
    ui::Node node{.name = page.name, .place = {ui::Anchor::Fill}};
    node.children.push_back(Box("Header", At({0, Below(0)}, {1920, kTopH}), kPanel));
    node.children.push_back(Label(paths::kTitle, At({80, Below(0)}, {560, kTopH}), tr("Title"), 42, kText, RowAlign()));
    const auto& pages = Pages();
    // Each page carries its own copy of the whole tab strip with its own tab lit, so switching
    // pages needs no recolouring.
    for (size_t i = 0; i < pages.size(); ++i) {
        const bool current = i == index;
        // Tabs are 280 wide in steps of 300 from 700. The fourth ends at 700 + 900 + 280 = 1880 of
        // 1920, so a fifth page would need narrower tabs.
        node.children.push_back(Box("Tab" + std::to_string(i),
                                    At({700 + 300.0f * static_cast<float>(i), Below(0)}, {280, kTopH}),
                                    current ? kAccent : kRow,
                                    {Label("Text", {ui::Anchor::Fill}, tr(pages[i].tab), 30,
                                           current ? kDarkText : kDimText, TextAnchor::MiddleCenter)}));
    }
    ui::Node panel = Box(paths::kPanel, At({kPanelX, kPanelY}, {kPanelW, kPanelH}), kPanel);
    for (size_t i = 0; i < page.rows.size(); ++i) panel.children.push_back(RowNode(page.rows[i], i, tr));
    node.children.push_back(std::move(panel));
    node.children.push_back(Label(paths::kHint, At({kPanelX, kHintY}, {kPanelW, kHintH}), tr(page.hint), 30, kDimText,
                                  TextAnchor::MiddleCenter));
    return node;
}

// --- wiring ---------------------------------------------------------------------

// The system-voice characters' pictures: each character's card from the built-in store, drawn at the
// portrait's height; a character without a card gets a face made in code.
constexpr float kPortraitPixelsPerUnit = 230;  // a 500-pixel card stands 217 units tall

// Returns null when there is no card or it has no texture, and VoicePictures then draws a face
// instead.
SpritePtr CardPortrait(int no) {
    SpritePtr card = engine::LoadSpriteResource(screens::CardPicture(no));
    if (!card || !card->texture) return nullptr;
    // A second sprite over the same texture and rectangle, made only to carry the portrait's own
    // scale. ConfigSystemVoice::Init sets the native size, so this scale decides how large the
    // card appears.
    return Sprite::Create(card->texture, card->rect, {0.5f, 0.5f}, kPortraitPixelsPerUnit);
}

// The list is indexed by character number, so it must hold an entry for each number from 0 to
// count - 1, with or without a card.
std::vector<SpritePtr> VoicePictures(int count) {
    std::vector<SpritePtr> out;
    for (int i = 0; i < count; ++i) {
        // Cards count from 1 and characters from 0: character 0 shows card 1.
        if (SpritePtr card = CardPortrait(i + 1)) {
            out.push_back(card);
            continue;
        }
        // Spreads the background colours over the characters. With a count of 4 the values are 0,
        // 0.25, 0.5 and 0.75.
        const float hue = static_cast<float>(i) / static_cast<float>(std::max(count, 1));
        Color base(0.4f + 0.5f * hue, 0.75f - 0.4f * hue, 0.9f - 0.3f * hue);
        auto tex = std::make_shared<Texture>(220, 220, base);
        for (int y = 0; y < 220; ++y)
            for (int x = 0; x < 220; ++x) {
                const int dx = x - 110, dy = y - 120;
                // A disc of radius 60 round (110, 120), covering y from 61 to 179. The shoulders
                // stop below y = 40, so the two shapes never overlap.
                if (dx * dx + dy * dy < 60 * 60) tex->SetPixel(x, y, Color(0.98f, 0.9f, 0.82f));  // face
                if (y < 40 && dx * dx < 90 * 90) tex->SetPixel(x, y, Color(0.2f, 0.15f, 0.3f));  // shoulders
            }
        out.push_back(Sprite::Create(tex));
    }
    return out;
}

// A selectable row; moves left and right stay on the row.
void StyleRowButton(Button* button) {
    // Normal and highlighted look the same, so only the selected row stands out.
    button->colors.normalColor = kRow;
    button->colors.highlightedColor = kRow;
    button->colors.selectedColor = kRowSelected;
    button->colors.pressedColor = kRowSelected;
    // With no fade the highlight jumps at once as the selection moves.
    button->colors.fadeDuration = 0;
    // Left and right must not move the selection, because MyButtonSliderEvent reports them as
    // changes of the row's value.
    button->navigation.mode = Navigation::Mode::Vertical;
}

// Attaches the row's setting component; returns the row's selectable.
Selectable* WireRow(const ui::Binder& row, const RowSpec& r, const Labels& tr) {
    GameObject* go = row.root();
    // A slider row has no button: the slider itself is selected, and its ConfigSlider sits on the
    // slider's object, not on the row's.
    if (r.kind == Kind::Slider) {
        auto* slider = row.Get<engine::Slider>(paths::kRowSlider);
        if (!slider) return nullptr;
        // Vertical navigation here too, so that left and right are not spent on moving to another
        // control.
        slider->navigation.mode = Navigation::Mode::Vertical;
        auto* cs = slider->gameObject()->AddComponent<ConfigSlider>();
        cs->slider = slider;
        cs->*r.slider = true;
        // Must follow the two assignments above, since Bind picks its handler by the flag and
        // attaches it to the slider.
        cs->Bind();
        return slider;
    }
    // The empty path means the row's own object, where RowNode put the button part.
    auto* button = row.Get<Button>("");
    if (!button) return nullptr;
    StyleRowButton(button);
    // Shared by the three pad kinds: their components read the horizontal move from it.
    auto* companion = go->AddComponent<MyButtonSliderEvent>();
    if (r.kind == Kind::Bar) {
        auto* bar = go->AddComponent<ConfigBar>();
        if (GameObject* fill = row.Object(paths::kRowBar)) bar->rt = fill->transform();
        bar->mybutontslider = companion;
        bar->*r.bar = true;
    } else if (r.kind == Kind::Switch) {
        auto* onOff = go->AddComponent<ConfigOnOff>();
        onOff->mybutontslider = companion;
        onOff->*r.onOff = true;
        onOff->VoiceGroup = r.voiceGroup;
        if (auto* knob = row.Get<Image>(paths::kRowSwitch)) {
            auto* look = knob->gameObject()->AddComponent<ChangeOnOffImage>();
            look->onOff = onOff;
            look->image = knob;
            look->caption = row.Get<Text>(paths::kRowSwitchText);
            look->onColor = kAccent;
            look->offColor = kSwitchOff;
            look->onText = tr("On");
            look->offText = tr("Off");
        }
    } else {
        auto* selector = go->AddComponent<ConfigSystemVoice>();
        selector->mybutontslider = companion;
        selector->targetImage = row.Get<Image>(paths::kRowPortrait);
        // SysVoiceCharaMax is the highest number, not a count, hence the + 1. With a highest
        // number of 3 there are four pictures.
        selector->sprites = VoicePictures(SoundService::Get().SysVoiceCharaMax() + 1);
    }
    return button;
}

// The return button leads back to the screen that opened this one: the
// leaving page takes that scene, fades in over the pages and loads it.
void WireReturn(const ui::Binder& screen) {
    auto* button = screen.Get<Button>(paths::kReturnButton);
    GameObject* leaveObj = screen.Object(paths::kLeavePage);
    // Without the button or the leaving page nothing is wired and the screen works on without a
    // way back here.
    if (!button || !leaveObj) return;
    auto* fade = leaveObj->AddComponent<AlphaMotion>();
    fade->_canvasgroup = true;
    fade->canvasgroup = leaveObj->GetComponent<CanvasGroup>();
    // The page was built with alpha 0 and inactive; the motion shows it once the click activates
    // it.
    fade->motiontype = AlphaMotion::SHOW;
    fade->addalpha = 0.1f;
    auto* leave = leaveObj->AddComponent<CommonUI>();
    leave->changescene = true;
    leave->stopover = false;
    // Weak handles for the listener, which tests them on each click in case either object is gone.
    Ref<ReturnButtonScript> memory = button->gameObject()->AddComponent<ReturnButtonScript>();
    Ref<CommonUI> leaving = leave;
    button->onClick.AddListener([memory, leaving] {
        if (!memory || !leaving) return;
        // The target scene must be set before the page is activated, because activation starts the
        // leaving.
        memory->ReturnScene(leaving.get());
        leaving->gameObject()->SetActive(true);
    });
}

}  // namespace

void BuildConfigMain(Scene& scene) {
    const Labels tr;
    const auto& pages = Pages();
    std::vector<ui::Node> pageNodes;
    for (size_t i = 0; i < pages.size(); ++i) pageNodes.push_back(PageNode(pages[i], i, tr));
    // Left of the panel: the kept header lies over the top of the screen.
    pageNodes.push_back(TextButton(paths::kReturnButton, At({30, kPanelY}, {100, kRowH}), "◀", kRow, 44));
    // Last of all nodes, so that it covers the pages and the return button while it fades in.
    ui::Node leave = Box(paths::kLeavePage, {ui::Anchor::Fill}, kBackground);
    leave.group = ui::GroupSpec{.alpha = 0};
    leave.active = false;
    pageNodes.push_back(std::move(leave));
    // The whole tree exists from here on; the wiring below finds its objects by path.
    GameObject* root = ui::Build(ScreenCanvas(paths::kCanvas, std::move(pageNodes)), scene);

    const ui::Binder screen(root);
    std::vector<GameObject*> pageObjects;
    std::vector<GameObject*> firstRows;
    for (const PageSpec& page : pages) {
        pageObjects.push_back(screen.Object(page.name));
        GameObject* first = nullptr;
        for (const RowSpec& r : page.rows) {
            const ui::Binder row(screen.Object(ui::Join(ui::Join(page.name, paths::kPanel), r.name)));
            Selectable* s = WireRow(row, r, tr);
            // The first row that could be wired gets the focus, so a row with missing parts is
            // passed over. It stays null if none could.
            if (!first && s) first = s->gameObject();
        }
        firstRows.push_back(first);
    }

    // Each page gets its neighbours in the ring. With four pages, page 0 has page 3 on its left,
    // (0 + 4 - 1) % 4, and page 3 has page 0 on its right; adding n first keeps the unsigned index
    // from going below zero.
    const size_t n = pageObjects.size();
    for (size_t i = 0; i < n; ++i) {
        if (!pageObjects[i]) continue;
        auto* controller = pageObjects[i]->AddComponent<ConfigPage>();
        controller->ChangeUI_L = pageObjects[(i + n - 1) % n];
        controller->ChangeUI_R = pageObjects[(i + 1) % n];
        // Where ConfigPage::NoSaveDialog goes after a discard. On the first page this is the page
        // itself, and SwitchTo then does nothing.
        controller->cancelUI = {pageObjects[0]};
        controller->firstSelected = firstRows[i];
        if (i != 0) pageObjects[i]->SetActive(false);
    }
    WireReturn(screen);
    // Over the story the settings cover it: no key reaches the story's controls below.
    if (ADVManagerStatics::_config) root->AddComponent<ModalLayer>()->firstSelected = firstRows.front();
}

}  // namespace screens
