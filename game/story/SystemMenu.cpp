/*
 * Builds the in-story menu panel, moves it and carries out its entries. Button_SystemMenuShow
 * leads to OpenSystemMenu, which instantiates one of the registered templates and starts the slide
 * in, so RegisterTemplates has to come first. SystemMenuShow and SystemMenuHide only set up a
 * motion; Update advances it through Step and sets moveposend at its end. The coroutines behind
 * the entries wait for that flag, so they depend on Update being free to step. The flag stop
 * closes the cancel key and the return from the settings while a motion runs, and showDialog halts
 * Update altogether.
 */
#include "game/story/SystemMenu.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetTree.h"
#include "game/assets/FileManager.h"
#include "game/core/Config.h"
#include "game/core/MyDialog.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/screens/ScreenScenes.h"
#include "game/story/ADVManager.h"
#include "game/story/StoryPaths.h"
#include "game/story/SystemMenuLabels.h"
#include "game/story/SystemMenuPaths.h"

namespace story {

namespace {

namespace ui = engine::ui;
namespace own = systemmenu_paths;
using engine::Color;
using S = ADVManagerStatics;

constexpr const char* kStoryScene = "Main";

ui::Node Entry(const char* name, int index) {
    // Entries are 110 high and 130 apart, so the offsets run -60, -190, -320 with gaps of 20. The
    // name is the key for the caption and for the click handler.
    return {.name = name,
            .place = {ui::Anchor::Top, {0, -60 - 130.0f * static_cast<float>(index)}, {400, 110}},
            .image = ui::ImageSpec{.color = Color(0.16f, 0.3f, 0.5f, 0.95f)},
            .parts = {ui::ButtonPart{}},
            .children = {{.name = own::kCaption,
                          .place = {ui::Anchor::Fill},
                          .text = ui::TextSpec{
                              .text = StoryLabel(name), .size = 38, .align = engine::TextAnchor::MiddleCenter}}}};
}

engine::GameObject* BuildPanel(engine::RectTransform* parent, const std::vector<const char*>& entries) {
    ui::Node panel{
        .name = own::kPanel,
        .place = {ui::Anchor::Center, {1300, 0}, {500, 140.0f + 130.0f * static_cast<float>(entries.size())}},
        .image = ui::ImageSpec{.color = Color(0.92f, 0.94f, 0.99f, 0.97f)},
        .group = ui::GroupSpec{.alpha = 0},
        // The story's input is off while the menu is up: keys stay in it too.
        .parts = {ui::ModalPart{}}};
    for (size_t i = 0; i < entries.size(); ++i) panel.children.push_back(Entry(entries[i], static_cast<int>(i)));
    engine::GameObject* go = ui::Build(panel, parent);
    auto* menu = go->AddComponent<SystemMenu>();
    const ui::Binder binder(go);
    for (const char* name : entries) {
        auto* button = binder.Get<engine::Button>(name);
        if (!button) continue;
        // The first entry whose button is found gets the focus when the menu opens.
        if (!menu->firstFocus) menu->firstFocus = button;
        // The handler keeps Refs and its own copy of the name, and does nothing once the menu is
        // gone.
        engine::Ref<SystemMenu> self = menu;
        engine::Ref<engine::Button> me = button;
        const std::string entry = name;
        button->onClick.AddListener([self, me, entry] {
            SystemMenu* m = self.get();
            if (!m) return;
            if (entry == own::kConfig) {
                // Remembers this button so that SystemMenuShow selects it again after the
                // settings.
                m->SetFocus(me.get());
                m->Config();
            } else if (entry == own::kSave) {
                m->Save();
            } else if (entry == own::kLoad) {
                m->Load();
            } else {
                m->LoadScene(entry);
            }
        });
    }
    return go;
}

// Plays nothing when there is no controller or it has no audio manager.
void PlaySys(ADVManager* adv, const char* name) {
    if (adv && adv->audiomanager) adv->audiomanager->PlaySysSEStart(name);
}

engine::EventSystem* Events() { return engine::EventSystem::current.get(); }

}  // namespace

void SystemMenu::RegisterTemplates() {
    engine::Resources::RegisterTemplate(own::kTemplate, [](engine::RectTransform* parent) {
        return BuildPanel(parent, {own::kConfig, own::kSave, own::kLoad, own::kTitle});
    });
    engine::Resources::RegisterTemplate(own::kReplayTemplate, [](engine::RectTransform* parent) {
        // A replay offers no save or load, but the way back to the replay room.
        return BuildPanel(parent, {own::kConfig, own::kReplayRoom, own::kTitle});
    });
}

// --- life -----------------------------------------------------------------------------------

void SystemMenu::Awake() {
    canvasgroup = GetComponent<engine::CanvasGroup>();
    if (!canvasgroup) canvasgroup = gameObject()->AddComponent<engine::CanvasGroup>();
    if (!advmanager) {
        if (auto* go = engine::GameObject::Find("ADVManager")) advmanager = go->GetComponent<ADVManager>();
    }
    // Must be stored before InitShow, which moves the panel to initpos.
    initpos = transform()->anchoredPosition;
    InitShow();
}

void SystemMenu::OnEnable() {
    if (ADVManager* adv = advmanager.get(); adv && adv->audiomanager) adv->audiomanager->StopVoice(0);
    InitShow();
}

// Ends SlideOutAndIn or BackDialog if one of them is still waiting.
void SystemMenu::OnDisable() { StopAllCoroutines(); }

// --- motions ----------------------------------------------------------------------------------

float SystemMenu::MotionFrames(int ms) {
    // At a target of 60 or 144 a motion of 300 ms takes 18 frames; at 30 it takes 9.
    const int rate = std::min(engine::FramePacing::targetFrameRate, 60);
    return static_cast<float>(ms) / 1000.0f * static_cast<float>(rate);
}

void SystemMenu::InitShow() {
    framecount = 0;
    moveposend = false;
    transform()->anchoredPosition = initpos;
}

void SystemMenu::InitHide() {
    framecount = 0;
    moveposend = false;
    const auto p = transform()->anchoredPosition;
    // The lower bound avoids a division by zero for a hidetime of 0.
    const float n = std::max(MotionFrames(hidetime), 1e-6f);
    // Steps from the current position, so a hide may interrupt a show. From 660 to 1300 in 12
    // frames the step is about 53.3.
    addposx = (static_cast<float>(hideendposx) - p.x) / n;
    addposy = (static_cast<float>(hideendposy) - p.y) / n;
}

void SystemMenu::ShowMovePos() {
    // A quarter of the show time: 300 ms give a smoothing time of 0.075 s.
    const float smooth = static_cast<float>(showtime) * 0.25f / 1000.0f;
    const float dt = engine::Time::deltaTime;
    auto p = transform()->anchoredPosition;
    p.x = engine::SmoothDamp(p.x, static_cast<float>(showendposx), xVelocity, smooth, dt);
    p.y = engine::SmoothDamp(p.y, static_cast<float>(showendposy), yVelocity, smooth, dt);
    if (canvasgroup) canvasgroup->alpha = engine::SmoothDamp(canvasgroup->alpha, 1, aVelocity, smooth, dt);
    // SmoothDamp only approaches its target, so the last frame sets position and alpha exactly.
    // Clearing stop lets Update read the cancel key again.
    if (static_cast<float>(framecount) >= MotionFrames(showtime)) {
        p = {static_cast<float>(showendposx), static_cast<float>(showendposy)};
        if (canvasgroup) canvasgroup->alpha = 1;
        stop = false;
        moveposend = true;
    }
    transform()->anchoredPosition = p;
}

void SystemMenu::HideMovePos() {
    auto p = transform()->anchoredPosition;
    // The position moves in equal steps while the alpha is damped; both are set exactly in the
    // last frame.
    p.x += addposx;
    p.y += addposy;
    const float smooth = static_cast<float>(hidetime) * 0.25f / 1000.0f;
    if (canvasgroup)
        canvasgroup->alpha = engine::SmoothDamp(canvasgroup->alpha, 0, aVelocity, smooth, engine::Time::deltaTime);
    const bool end = static_cast<float>(framecount) >= MotionFrames(hidetime);
    if (end) {
        p = {static_cast<float>(hideendposx), static_cast<float>(hideendposy)};
        if (canvasgroup) canvasgroup->alpha = 0;
        stop = false;
        moveposend = true;
    }
    transform()->anchoredPosition = p;
    // Only a hide asked to destroy ends the object. The others keep it so that it can slide back
    // in.
    if (end && isdestroy) engine::Destroy(gameObject());
}

void SystemMenu::Step() {
    // A finished motion stays put until SystemMenuShow or SystemMenuHide clears the flag.
    if (moveposend) return;
    if (showmovepos)
        ShowMovePos();
    else if (hidemovepos)
        HideMovePos();
    else
        return;
    ++framecount;
}

void SystemMenu::SystemMenuShow() {
    // Ignored while a show is still running; after a finished one the slide starts over.
    if (showmovepos && !moveposend) return;
    stop = true;
    InitShow();
    hidemovepos = false;
    showmovepos = true;
    moveposend = false;
    // The button set through SetFocus goes before the first entry.
    engine::Button* focus = returnFocus ? returnFocus.get() : firstFocus.get();
    if (engine::EventSystem* es = Events(); es && focus) es->SetSelectedGameObject(focus->gameObject());
    _configResourcesUnload = false;
}

void SystemMenu::SystemMenuHide(bool _isdestroy) {
    // A call during a running hide is dropped together with its argument, so it cannot turn that
    // hide into one that destroys the menu.
    if (hidemovepos && !moveposend) return;
    stop = true;
    InitHide();
    hidemovepos = true;
    showmovepos = false;
    moveposend = false;
    isdestroy = _isdestroy;
}

// --- per frame --------------------------------------------------------------------------------

void SystemMenu::Update() {
    // Nothing moves and no key is read while the question is up, nor while one of the objects
    // below is active.
    if (showDialog) return;
    for (auto& o : pushEffectObj)
        if (o && o->activeSelf()) return;
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    const bool storyActive = active && active->name() == kStoryScene;
    if (S::_config && storyActive) {
        // The settings scene is loading under the story: it takes over once the menu is out.
        if (hidemovepos && moveposend && configasync && configasync->progress >= 0.9f) {
            // Read further down once _config is cleared and the story is the active scene again:
            // the menu then slides back in.
            retshow = true;
            _configResourcesUnload = true;
            configasync->allowSceneActivation = true;
            if (engine::Scene* config = engine::SceneManager::GetSceneByName(screens::kConfigScene);
                config && config->isLoaded())
                engine::SceneManager::SetActiveScene(config);
            if (engine::EventSystem* es = Events()) es->SetSelectedGameObject(nullptr);
        } else {
            Step();
        }
        // Returns in either case, so the cancel key does nothing while _config is set and the
        // story is active.
        return;
    }
    if (!stop && storyActive) {
        if (InputDown("Cross") || InputDown("B")) {
            ADVManager* adv = advmanager.get();
            PlaySys(adv, "sysse_cancel");
            SystemMenuHide(true);
            // Brings back the message window that OpenSystemMenu hid, except while S::select is
            // set.
            if (adv && !S::select) adv->ShowMessageWindow(true);
        }
        if (retshow) {
            retshow = false;
            SystemMenuShow();
        }
    }
    Step();
}

// --- entries ----------------------------------------------------------------------------------

engine::Routine SystemMenu::SlideOutAndIn() {
    // The object must survive this hide, as the same panel slides in again.
    SystemMenuHide(false);
    while (!moveposend) co_await engine::NextFrame{};
    SystemMenuShow();
    while (!moveposend) co_await engine::NextFrame{};
}

void SystemMenu::Save() {
    PlaySys(advmanager.get(), "sysse_ok");
    StartCoroutine(SlideOutAndIn());
}

void SystemMenu::Load() {
    PlaySys(advmanager.get(), "sysse_ok");
    StartCoroutine(SlideOutAndIn());
}

void SystemMenu::Config() {
    // Keeps a second click from starting another load.
    if (S::_config) return;
    PlaySys(advmanager.get(), "sysse_ok");
    S::_config = true;
    SystemMenuHide(false);
    configasync = engine::SceneManager::LoadSceneAsync(screens::kConfigScene, engine::LoadSceneMode::Additive);
    if (!configasync) {
        // No settings scene in this build: the menu comes back at once.
        S::_config = false;
        // Update waits for stop to clear before it acts on this, so the slide out just started
        // runs to its end first.
        retshow = true;
        return;
    }
    // Keeps the settings scene from appearing before the menu is out; Update releases it.
    configasync->allowSceneActivation = false;
}

void SystemMenu::LoadScene(const std::string& scene) {
    // Other names are ignored without a sound or a log entry.
    if (scene != own::kTitle && scene != own::kReplayRoom) return;
    PlaySys(advmanager.get(), "sysse_ok");
    StartCoroutine(BackDialog(scene));
}

std::string SystemMenu::BackQuestion(const std::string& scene, bool normalPlay, bool stillReplay) {
    // Only normal play adds the warning that unsaved progress is lost. For the replay room the
    // still replay flag picks the label.
    if (scene == own::kTitle)
        return normalPlay ? "タイトル画面に戻ります。よろしいですか？\n（進行状況をセーブしていない場合は続きからプレイ"
                            "ができません）"
                          : "タイトル画面に戻ります。\nよろしいですか？";
    return StoryLabel(stillReplay ? "BackToStillsAsk" : "BackToReplayAsk");
}

void DropPendingStoryResults() {
    // Fresh empty objects replace the old ones, so the pointers are never left null.
    VELQMainSystem::scenarioFinish_Post = std::make_shared<VELQMainSystem::ScenarioFinish_Post>();
    VELQMainSystem::sideStoryFinish_Post = std::make_shared<VELQMainSystem::SideStoryFinish_Post>();
    VELQMainSystem::eventScenarioEnd_Post = std::make_shared<VELQMainSystem::EventScenarioEnd_Post>();
    // The hub reports a side or event story whenever these say one was played.
    VELQMainSystem::isSideStoryPlay = false;
    VELQMainSystem::isEventStoryPlay = false;
    VELQMainSystem::isPrologue = false;  // the bars show again; the way home starts the prologue anew
}

// Asks before leaving the story. On no the same menu slides back in; on yes the sound is stopped,
// the play state is reset and the scene change begins.
engine::Routine SystemMenu::BackDialog(std::string scene) {
    SystemMenuHide(false);
    while (!moveposend) co_await engine::NextFrame{};
    // Set only after the wait above, because Update stops stepping while it is set.
    showDialog = true;
    engine::EventSystem* es = Events();
    // Taken before the dialog opens, so that the selection can be put back afterwards.
    engine::Ref<engine::GameObject> focus = es ? es->currentSelectedGameObject() : nullptr;
    bool yes = false;
    if (MyDialog* dialog = MyDialog::Instance()) {
        engine::Routine ask = dialog->ShowDialogYESNO(BackQuestion(scene, S::isNormalPlay, S::isStillRePlay), "",
                                                      MyDialog::M, 26, 1, 36, 1);
        co_await std::move(ask);
        yes = dialog->GetReturnYESNO();
    } else {
        // Without a dialog the answer stays no, so the story is not left unasked.
        engine::Log::Error("story: no dialog to ask before leaving the story");
    }
    if (!yes) {
        // Must be cleared before the wait below: with it set, Update never steps and moveposend
        // would never come.
        showDialog = false;
        SystemMenuShow();
        while (!moveposend) co_await engine::NextFrame{};
        // Comes after SystemMenuShow, which has selected its own button.
        if (engine::EventSystem* now = Events(); now && focus) now->SetSelectedGameObject(focus.get());
        co_return;
    }
    std::string target = scene;
    // Has to read the still replay flag before it is reset below.
    if (scene == own::kReplayRoom && S::isStillRePlay) target = "CGmode";
    if (ADVManager* adv = advmanager.get(); adv && adv->audiomanager) {
        adv->audiomanager->StopVoice(0);
        // These routines run on the controller, so the menu's OnDisable does not end them.
        adv->StartCoroutine(adv->audiomanager->StopBGM(0));
        adv->StartCoroutine(adv->audiomanager->StopSEAll(0));
        adv->StartCoroutine(adv->audiomanager->StopLSE(0, 0));
    }
    FileManager::InitSpriteDic();
    FileManager::objlist.clear();
    S::initbacklog = true;
    S::isStillRePlay = false;
    S::isNormalPlay = true;  // a replay left early ends replay mode too
    co_await engine::NextFrame{};
    DropPendingStoryResults();
    // The target is stored before the load, since the scene loaded is "Stopover" and not the
    // target itself.
    StoryExit::nextScene = target;
    StoryExit::nowloading = true;
    if (scene == own::kTitle) {
        StoryExit::returnUIName = "Title2";
        StoryExit::returnShowType = "Show";
    }
    StoryExit::Load("Stopover");
    if (engine::EventSystem* now = Events(); now && focus) now->SetSelectedGameObject(focus.get());
    showDialog = false;
}

// --- opening ----------------------------------------------------------------------------------

void OpenSystemMenu(ADVManager& adv) {
    PlaySys(&adv, "sysse_ok");
    // Normal play gets the menu with save and load, a replay the shorter one.
    const engine::Template* templ =
        engine::Resources::LoadTemplate(S::isNormalPlay ? own::kTemplate : own::kReplayTemplate);
    if (!templ) {
        engine::Log::Error("story: the system menu template is missing");
        return;
    }
    engine::GameObject* host = engine::GameObject::Find(paths::kSystemMenuHost);
    // Without the host object the menu is created with no parent.
    engine::GameObject* menu = engine::Instantiate(*templ, host ? host->transform() : nullptr);
    menu->name = own::kPanel;
    // Button_SystemMenuShow checks this to keep a second menu from opening.
    adv.systemmenuobj = menu;
    if (auto* m = menu->GetComponent<SystemMenu>()) {
        // Set before the show, so that entries and the cancel key act on the controller that
        // opened the menu.
        m->advmanager = &adv;
        m->SystemMenuShow();
    }
    if (!S::select && S::textType == S::TextType::Normal && adv.messagescript) adv.messagescript->MessageHide();
}

void Button_SystemMenuShow(ADVManager& adv) {
    // One menu at a time, and none over the backlog window.
    if (adv.systemmenuobj || (adv.backlogui && adv.backlogui->activeSelf())) return;
    adv.inputed = true;
    if (S::skip) {
        // While skipping, only the request is handed over, as a text to be run after the skip
        // ends; the menu does not open in this call.
        adv.SetSkipEndAfterFunction("SystemMenuShow()");
        return;
    }
    // Auto play is stopped before the menu opens, so the story does not run on by itself beneath
    // it.
    adv.StopSkip();
    adv.StopAuto();
    OpenSystemMenu(adv);
}

}  // namespace story
