#include "game/story/StoryScene.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Shaders.h"
#include "engine/gfx/SpriteLoader.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetTree.h"
#include "game/assets/SpriteCopy.h"
#include "game/assets/SpriteManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/core/widgets/PlayerFaceConfig.h"
#include "game/story/ADVManager.h"
#include "game/story/BackLogWindow.h"
#include "game/story/BackLogWindowPaths.h"
#include "game/story/ControlsHelp.h"
#include "game/story/ControlsHelpPaths.h"
#include "game/story/LineJump.h"
#include "game/story/NextChoice.h"
#include "game/story/StoryKeys.h"
#include "game/story/StoryPaths.h"
#include "game/story/SystemMenu.h"
#include "game/story/SystemMenuLabels.h"
#include "game/story/SystemMenuPaths.h"

namespace story {

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::TextAnchor;
using engine::Vector2;

constexpr const char* kChoiceTemplates[] = {"Prefab/ADV/Select0", "Prefab/ADV/Select1"};
constexpr Vector2 kFull{kStoryWidth, kStoryHeight};
const Color kPlate(0.2f, 0.35f, 0.55f, 1);

ui::Place Centred(Vector2 pos, Vector2 size) { return {ui::Anchor::Center, pos, size}; }
ui::ImageSpec Picture(Color c) { return {.color = c, .raycast = false}; }
ui::CanvasPart StoryCanvas(int order) {
    return {.reference = {kStoryWidth, kStoryHeight}, .matchWidthOrHeight = 0.5f, .sortingOrder = order};
}
const ui::GroupSpec kHiddenGroup{.alpha = 0, .blocksRaycasts = false};

// The face window: a square above the panel's right end. The window-face
// character's layer sits below its centre by the face's height on the body,
// so that the face, not the chest, fills the frame.
constexpr float kFaceWindowSize = 240, kFaceOnBody = 200, kShadowOffset = 10;

// The story screen's own pictures, rendered at build time into the built-in
// store beside the date cut-in's.
constexpr const char* kStorePictures = "ui/adv/";
constexpr const char* kFaceFramePicture = "face_window";

// Null, with the loader's log line naming the path, when the store lacks it.
engine::SpritePtr StorePicture(const std::string& name) { return engine::LoadSpriteResource(kStorePictures + name); }

// The face window's frame and shadow show only while a window-face character
// stands in it, so that an empty window never covers the stage, and only with
// the frame's picture, so that a missing one leaves no blank square.
class FaceWindowFrame : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> layer;
    engine::Ref<engine::Image> frame, shadow;

protected:
    void LateUpdate() override {
        bool occupied = false;
        if (layer)
            for (engine::RectTransform* child : layer->transform()->children())
                occupied = occupied || child->gameObject()->activeSelf();
        occupied = occupied && frame && frame->sprite;
        for (engine::Image* image : {frame.get(), shadow.get()})
            if (image && image->enabled() != occupied) image->set_enabled(occupied);
    }
};

// The next-choice button shows only while the story has announced a choice.
class NextChoiceShown : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> button;

protected:
    void LateUpdate() override {
        const bool shown = NextChoiceAnnounced();
        if (button && button->activeSelf() != shown) button->SetActive(shown);
    }
};

// Hidden by the settings' face-window switch; the shadow copies the frame's picture.
ui::Node FaceWindowTree() {
    const Vector2 square{kFaceWindowSize, kFaceWindowSize};
    return {.name = "FaceWindow",
            .place = Centred({700, 290}, square),
            .group = ui::GroupSpec{.blocksRaycasts = false},
            .children = {{.name = "Shadow",
                          .place = Centred({kShadowOffset, -kShadowOffset}, square),
                          .image = Picture(Color(0, 0, 0, 0.35f))},
                         {.name = "Frame",
                          .place = Centred({0, 0}, square),
                          .image = Picture(Color::white()),
                          .parts = {ui::MaskPart{}},
                          .children = {{.name = "_windowCharaLayer", .place = Centred({0, -kFaceOnBody}, kFull)}}}}};
}

ui::Node DatePart(float x, float width) {
    return {.name = "DatePart", .place = Centred({x, 0}, {width, 120}), .image = Picture(Color::white())};
}

// A button of the story screen's top-right row.
ui::Node CornerButton(const char* name, int slot) {
    return {
        .name = name,
        .place = {ui::Anchor::TopRight, {-30 - 230.0f * static_cast<float>(slot), -30}, {210, 80}},
        .image = ui::ImageSpec{.color = Color(0.16f, 0.3f, 0.5f, 0.9f)},
        .parts = {ui::ButtonPart{}},
        .children = {{.name = "Text",
                      .place = {ui::Anchor::Fill},
                      .text = ui::TextSpec{.text = StoryLabel(name), .size = 32, .align = TextAnchor::MiddleCenter}}}};
}

// Layers over the story: its buttons, the backlog, the menu and the help.
std::vector<ui::Node> Overlays() {
    // The buttons lie over the backlog window, whose button also closes it.
    std::vector<ui::Node> out = {
        {.name = paths::kBackLogHost, .place = {ui::Anchor::Fill}, .children = {BackLogWindow::Tree()}},
        CornerButton(paths::kMenuButton, 0),
        CornerButton(paths::kBackLogButton, 1),
        CornerButton(paths::kHelpButton, 2),
        CornerButton(paths::kSkipButton, 3),
        CornerButton(paths::kNextChoiceButton, 4),
        {.name = paths::kSystemMenuHost, .place = {ui::Anchor::Fill}},
        {.name = paths::kHelpHost, .place = {ui::Anchor::Fill}},
    };
    if (LineJumpEnabled()) out.push_back(JumpToLine::Tree());
    return out;
}

ui::Node StoryBaseTree() {
    return {.name = paths::kCanvas,
            .group = ui::GroupSpec{},
            .parts = {StoryCanvas(0)},
            .children =
                {
                    {.name = "CameraLayer",
                     .place = Centred({0, 0}, kFull),
                     .children = {{.name = "_UITransition",
                                   .place = Centred({0, 0}, kFull),
                                   // The stage display draws here; until it exists the layer shows
                                   // the last background word as a plain colour.
                                   .children = {{.name = "bgimage",
                                                 .place = Centred({0, 0}, kFull),
                                                 .image = Picture(Color(0.05f, 0.05f, 0.08f, 1))}}}}},
                    {.name = paths::kTapButton,
                     .place = Centred({0, 0}, kFull),
                     .image = ui::ImageSpec{.color = Color(0, 0, 0, 0)}},
                    {.name = paths::kMessageWindow,
                     .place = Centred({0, -300}, {1700, 300}),
                     .group = kHiddenGroup,
                     .children =
                         {
                             // The panel carries the player's window transparency; the window's
                             // own group is the show and hide fade.
                             {.name = "Panel",
                              .place = Centred({0, 0}, {1700, 300}),
                              .image = Picture(Color(0.95f, 0.95f, 1.0f, 0.85f)),
                              .group = ui::GroupSpec{.blocksRaycasts = false},
                              .children =
                                  {
                                      {.name = "NamePlate",
                                       .place = Centred({-600, 170}, {400, 70}),
                                       .image = Picture(kPlate),
                                       .children = {{.name = "Name",
                                                     .place = Centred({0, 0}, {380, 60}),
                                                     .text = ui::TextSpec{.size = 36,
                                                                          .align = TextAnchor::MiddleCenter}}}},
                                      {.name = "MainText", .place = Centred({0, -10}, {1560, 240})},
                                      {.name = "MessageWait",
                                       .place = Centred({780, -110}, {40, 40}),
                                       .image = Picture(kPlate),
                                       .active = false},
                                  }},
                             FaceWindowTree(),
                         }},
                    {.name = paths::kExtraText,
                     .place = Centred({0, 0}, {1600, 600}),
                     .text = ui::TextSpec{.size = 48, .align = TextAnchor::MiddleCenter},
                     .group = kHiddenGroup},
                    // Below the corner buttons: the slide-in moves it 88 to the left, fully on screen.
                    {.name = paths::kAutoSkip,
                     .place = Centred({840, 380}, {160, 60}),
                     .image = Picture(Color(1, 1, 1, 0)),
                     .group = kHiddenGroup},
                    {.name = paths::kDateCutIn,
                     .place = Centred({0, 200}, {600, 200}),
                     .active = false,
                     .children = {DatePart(-170, 160), DatePart(-40, 80), DatePart(40, 80), DatePart(170, 160)}},
                    {.name = paths::kTransition, .place = Centred({0, 0}, kFull), .active = false},
                    {.name = paths::kAlphaTransition, .place = Centred({0, 0}, kFull), .active = false},
                }};
}

ui::Node StoryTree() {
    ui::Node tree = StoryBaseTree();
    // Over everything but the transition layers, which stay last.
    auto at = tree.children.end() - 2;
    auto overlays = Overlays();
    tree.children.insert(at, overlays.begin(), overlays.end());
    return tree;
}

// Choices sit above the story canvas and take taps first.
ui::Node ChoiceCanvasTree() {
    return {.name = paths::kChoiceCanvas,
            .parts = {StoryCanvas(1)},
            .children = {{.name = paths::kSelect, .place = Centred({0, 0}, kFull), .group = ui::GroupSpec{}}}};
}

// The message label is the story's own text component, laid out once per block.
MessageText* AddMessageText(engine::GameObject* go) {
    auto* text = go->AddComponent<MessageText>();
    text->fontSize = ADVManager::DEFAULT_MESSAGE_TEXT_FONTSIZE;
    text->lineSpacing = ADVManager::DEFAULT_MESSAGE_TEXT_LINESPACING + 0.4f;
    text->color = ToEngineColor(*ParseHtmlColor(ADVManager::DEFAULT_MESSAGE_TEXT_COLOR));
    text->raycastTarget = false;
    auto* outline = go->AddComponent<engine::Outline>();
    outline->effectColor = ToEngineColor(*ParseHtmlColor(ADVManager::DEFAULT_MESSAGE_TEXT_OUTLINE_COLOR));
    outline->set_enabled(false);
    return text;
}

// Month pictures by month number (no month 0), day pictures by digit,
// time-of-day pictures by the script's " times" value.
std::vector<std::string> DateSprites(DateCutInPicture::Part part) {
    const auto names = [](const std::string& prefix, int first, int last) {
        std::vector<std::string> out(static_cast<size_t>(first));
        for (int n = first; n <= last; ++n) out.push_back(prefix + std::to_string(n));
        return out;
    };
    switch (part) {
        case DateCutInPicture::Part::Month: return names("date_month_", 1, 12);
        case DateCutInPicture::Part::Times: return names("date_time_", 0, 3);
        default: return names("date_day_", 0, 9);
    }
}

void AddDatePictures(engine::GameObject* date) {
    if (!date) return;
    const DateCutInPicture::Part parts[] = {DateCutInPicture::Part::Month, DateCutInPicture::Part::DayTens,
                                            DateCutInPicture::Part::DayUnits, DateCutInPicture::Part::Times};
    const auto& children = date->transform()->children();
    for (size_t i = 0; i < children.size() && i < std::size(parts); ++i) {
        auto* pic = children[i]->gameObject()->AddComponent<DateCutInPicture>();
        pic->part = parts[i];
        pic->sprites = DateSprites(parts[i]);
    }
}

// The indicator's pictures for the sprite cache. Without all three the
// indicator stays hidden: a mode without its picture would blink a blank box.
std::vector<engine::SpritePtr> IndicatorPictures(AutoSkip& indicator) {
    std::vector<engine::SpritePtr> out;
    std::string missing;
    for (const std::string& name : {indicator.auto_spr, indicator.skip_spr, indicator.forceskip_spr}) {
        if (auto sprite = StorePicture(name))
            out.push_back(std::move(sprite));
        else
            missing += " " + name;
    }
    if (!missing.empty()) {
        engine::Log::Warning("AutoSkip: no picture for" + missing + " in " + kStorePictures +
                             "; the auto/skip indicator stays hidden");
        if (auto* image = indicator.GetComponent<engine::Image>()) image->set_enabled(false);
    }
    return out;
}

// On the story's own controls a pad direction that is a story key presses
// its corner control only: using the frame's update event keeps the event
// system from also moving the selection.
class CornerPadGuard : public engine::MonoBehaviour, public engine::IUpdateSelectedHandler {
public:
    engine::Ref<ADVManager> adv;
    void OnUpdateSelected(engine::BaseEventData& e) override {
        if (ADVManager* a = adv.get(); a && a->CornerPadDown()) e.Use();
    }
};

// The backlog window, the menu, the help and their buttons, and the
// actions the controller runs by name (deferred while skipping).
void WireOverlays(const ui::Binder& screen, ADVManager* adv) {
    auto* window = adv->gameObject()->AddComponent<BackLogWindow>();
    window->advmanager = adv;
    window->Bind(screen.Object(paths::kBackLog));
    engine::Ref<ADVManager> self = adv;
    engine::Ref<BackLogWindow> log = window;
    adv->actions["BackLogChangeActive()"] = [log] {
        ADVManagerStatics::talkobjname.clear();
        if (BackLogWindow* w = log.get()) w->BackLogChangeActive();
    };
    adv->actions["SystemMenuShow()"] = [self] {
        if (ADVManager* a = self.get()) OpenSystemMenu(*a);
    };
    adv->actions[help_paths::kAction] = [self] {
        if (ADVManager* a = self.get()) a->StartCoroutine(KihonSousa(a));
    };
    auto onClick = [&screen](const char* path, std::function<void()> fn) {
        if (auto* b = screen.Get<engine::Button>(path)) b->onClick.AddListener(std::move(fn));
    };
    onClick(paths::kBackLogButton, [log] {
        if (BackLogWindow* w = log.get()) w->Button_BackLogChangeActive();
    });
    onClick(paths::kMenuButton, [self] {
        if (ADVManager* a = self.get()) Button_SystemMenuShow(*a);
    });
    onClick(paths::kHelpButton, [self] {
        if (ADVManager* a = self.get()) Button_KihonSousa(*a);
    });
    onClick(paths::kSkipButton, [self] {
        if (ADVManager* a = self.get()) a->SkipAPP();
    });
    onClick(paths::kNextChoiceButton, [self] {
        if (ADVManager* a = self.get()) Button_SelectJump(*a);
    });
    if (engine::GameObject* next = screen.Object(paths::kNextChoiceButton)) {
        next->SetActive(NextChoiceAnnounced());
        adv->gameObject()->AddComponent<NextChoiceShown>()->button = next;
    }
    for (const CornerKey& k : kCornerKeys)
        adv->cornerControls.push_back({k.key, k.pad, k.padAtChoice, screen.Get<engine::Button>(k.button)});
    for (const char* path : {paths::kTapButton, paths::kMenuButton, paths::kBackLogButton, paths::kHelpButton,
                             paths::kNextChoiceButton, paths::kSkipButton})
        if (engine::GameObject* control = screen.Object(path)) control->AddComponent<CornerPadGuard>()->adv = adv;
    if (engine::GameObject* jump = LineJumpEnabled() ? screen.Object(paths::kLineJump) : nullptr)
        JumpToLine::Bind(jump);
}

void Build(engine::Scene& scene) {
    // The shared input-event object comes from start-up; a story scene
    // opened on its own makes it.
    if (!VELQMainSystem::eventSystemObj) {
        auto* es = engine::GameObject::Create("EventSystem");
        es->AddComponent<engine::EventSystem>();
        engine::DontDestroyOnLoad(es);
        VELQMainSystem::eventSystemObj = es;
    }

    engine::GameObject* root = ui::Build(StoryTree(), scene);
    const ui::Binder screen(root);
    const ui::Binder choices(ui::Build(ChoiceCanvasTree(), scene));

    engine::GameObject* tap = screen.Object(paths::kTapButton);
    auto* tapEvent = tap->AddComponent<ButtonTapEvent>();
    // The tap area holds a key or pad player's selection while they read;
    // Return and "Circle" are read by the controller.
    auto* tapControl = tap->AddComponent<engine::Selectable>();
    tapControl->transition = engine::Selectable::Transition::None;
    FirstSelection::On(root, {tapControl});
    engine::GameObject* window = screen.Object(paths::kMessageWindow);
    auto* windowScript = window->AddComponent<MessageWindow>();
    windowScript->showendposx = 0;
    windowScript->showendposy = -380;
    windowScript->hideendposx = 0;
    windowScript->hideendposy = -600;
    auto* autoskip = screen.Object(paths::kAutoSkip)->AddComponent<AutoSkip>();
    autoskip->auto_spr = paths::kAutoSprite;
    autoskip->skip_spr = paths::kSkipSprite;
    autoskip->forceskip_spr = paths::kForceSkipSprite;
    // The screen's own pictures decode side by side: the build waits for the
    // slowest of them, not for each in turn.
    for (const std::string& name :
         {std::string(kFaceFramePicture), autoskip->auto_spr, autoskip->skip_spr, autoskip->forceskip_spr})
        engine::DecodeResourceAhead(kStorePictures + name);
    auto* frame = screen.Get<engine::Image>(paths::kFaceWindowFrame);
    frame->sprite = StorePicture(kFaceFramePicture);
    engine::GameObject* faceWindow = screen.Object(paths::kFaceWindow);
    faceWindow->AddComponent<PlayerFaceConfig>();
    screen.Object(paths::kFaceWindowShadow)->AddComponent<SpriteCopy>()->copyImage = frame;
    auto* faceFrame = faceWindow->AddComponent<FaceWindowFrame>();
    faceFrame->layer = screen.Object(paths::kWindowCharaLayer);
    faceFrame->frame = frame;
    faceFrame->shadow = screen.Get<engine::Image>(paths::kFaceWindowShadow);
    frame->set_enabled(false);
    faceFrame->shadow->set_enabled(false);
    engine::GameObject* date = screen.Object(paths::kDateCutIn);
    AddDatePictures(date);

    auto camera = std::make_shared<StoryCamera>();
    auto mainRT = engine::RenderTexture::Create(kStoryWidth / 4, kStoryHeight / 4);
    camera->targetTexture = mainRT;
    engine::GameObject* transObj = screen.Object(paths::kTransition);
    auto* trans = transObj->AddComponent<Transition>();
    trans->_MainCamera = camera;
    trans->_MainRT = mainRT;
    trans->_PrevRT = engine::RenderTexture::Create(kStoryWidth / 4, kStoryHeight / 4);
    trans->material = engine::Shaders::MakeRuleTransitionMaterial();
    trans->AlphaTransition = engine::Shaders::MakeAlphaOverlayMaterial();

    auto* controllerObj = scene.CreateRoot(paths::kController);
    auto* adv = controllerObj->AddComponent<ADVManager>();
    adv->messagescript = windowScript;
    adv->messageCanvasGroup = screen.Get<engine::CanvasGroup>(paths::kMessagePanel);
    adv->maintext = AddMessageText(screen.Object(paths::kMainText));
    adv->charaname = screen.Get<engine::Text>(paths::kName);
    adv->extratext = screen.Get<engine::Text>(paths::kExtraText);
    adv->extraTextCanvasGroup = screen.Get<engine::CanvasGroup>(paths::kExtraText);
    adv->nameplate = screen.Object(paths::kNamePlate);
    adv->messagewait = screen.Object(paths::kMessageWait);
    adv->autoskipscript = autoskip;
    adv->_canvasobj = root;
    adv->_selectobj = choices.Object(paths::kSelect);
    adv->tapButton = tap;
    adv->transitionObj = transObj;
    adv->transition = trans;
    adv->alphaTransition = screen.Object(paths::kAlphaTransition);
    adv->DateCutIn = date;
    adv->CameraLayer = screen.Object(paths::kCameraLayer);
    adv->_UITransition = screen.Object(paths::kUITransition);
    tapEvent->advManager = adv;
    for (const char* path : kChoiceTemplates) adv->_selectprefab.push_back(engine::Resources::LoadTemplate(path));
    WireOverlays(screen, adv);
    // After the controller, whose first frame empties the sprite cache.
    controllerObj->AddComponent<SpriteManager>()->spritesList = IndicatorPictures(*autoskip);
}

}  // namespace

namespace {
constexpr float kChoiceHeight = 120, kChoiceGap = 40;
}  // namespace

int ChoicePanelCapacity() {
    return static_cast<int>((static_cast<float>(kStoryHeight) + kChoiceGap) / (kChoiceHeight + kChoiceGap));
}

engine::GameObject* BuildChoicePanel(engine::RectTransform* parent, int count) {
    constexpr float kHeight = kChoiceHeight, kGap = kChoiceGap;
    const float top = (static_cast<float>(count) * kHeight + static_cast<float>(count - 1) * kGap) / 2 - kHeight / 2;
    ui::Node panel{.name = paths::kSelect, .place = Centred({0, 0}, kFull)};
    for (int i = 0; i < count; ++i)
        panel.children.push_back(
            {.name = paths::kChoiceButtonPrefix + std::to_string(i),
             .place = Centred({0, top - static_cast<float>(i) * (kHeight + kGap)}, {1100, kHeight}),
             .image = ui::ImageSpec{.color = Color(0.16f, 0.3f, 0.5f, 0.92f)},
             .parts = {ui::ButtonPart{}},
             .children = {{.name = paths::kChoiceLabel,
                           .place = {ui::Anchor::Fill},
                           .text = ui::TextSpec{.align = TextAnchor::MiddleCenter}}}});
    engine::GameObject* go = ui::Build(panel, parent);
    // The pressed look stays on the chosen button until the panel goes.
    auto pressed = engine::Sprite::Create(std::make_shared<engine::Texture>(8, 8, Color(0.75f, 0.82f, 0.95f, 1)));
    for (engine::RectTransform* child : go->transform()->children())
        if (auto* button = child->gameObject()->GetComponent<engine::Button>()) {
            button->transition = engine::Selectable::Transition::SpriteSwap;
            button->spriteState.pressedSprite = pressed;
        }
    return go;
}

void RegisterStoryScene() {
    engine::Resources::RegisterTemplate(kChoiceTemplates[0],
                                        [](engine::RectTransform* p) { return BuildChoicePanel(p, 2); });
    engine::Resources::RegisterTemplate(kChoiceTemplates[1],
                                        [](engine::RectTransform* p) { return BuildChoicePanel(p, 3); });
    BackLogWindow::RegisterTemplate();
    SystemMenu::RegisterTemplates();
    RegisterControlsHelpTemplate();
    engine::SceneManager::Register("Main", Build);
}

ADVManager* FindStoryController() {
    auto* go = engine::GameObject::Find(paths::kController);
    return go ? go->GetComponent<ADVManager>() : nullptr;
}

}  // namespace story
