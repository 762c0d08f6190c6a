/*
 * Runs a screen's pages: switching from one to another, leaving for another scene once the fade
 * has ended, and starting a movie after an idle wait. Buttons mostly just store where to go, in
 * nextscene or in statics that outlive the scene; Update later sees the finished animation and
 * performs the change through LeaveFor. Page switches take the other path, through SwitchTo,
 * either at once or one frame later.
 */
#include "game/core/widgets/CommonUI.h"

#include <algorithm>
#include <cctype>

#include "engine/core/SceneManager.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/services/ISceneChangeService.h"
#include "game/core/services/ISoundService.h"
#include "game/core/widgets/ReturnMemory.h"
#include "game/core/widgets/ScreenHandOver.h"

namespace {

std::string ActiveSceneName() {
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    return s ? s->name() : std::string();
}

bool NamedHide(const std::string& name) {
    std::string lower = name;
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF, which a plain char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == "hide";
}

engine::GameObject* Child(engine::GameObject* page, const char* name) {
    engine::RectTransform* t = page->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
}

}  // namespace

// May be null; Update then never leaves through the animation test.
void CommonUI::Awake() { alphaMotion_ = GetComponent<AlphaMotion>(); }

void CommonUI::Update() {
    // The counter runs in frames: at a rate of 60 and a moviestarttime of 30, the movie starts
    // when time reaches 1800.
    if (automovie && time / TargetFrameRate() >= moviestarttime) StartAttractMovie();
    if (changescene && alphaMotion_ && alphaMotion_->GetAnimationEnd()) LeaveFor(nextscene, stopover);
    ++time;
}

void CommonUI::StartAttractMovie() {
    engine::GameObject* page = gameObject();
    for (const char* name : {"Show", "Normal"})
        if (engine::GameObject* c = Child(page, name)) c->SetActive(false);
    // The scene now showing is stored as the movie's next scene, so playback leads back here.
    Movie::nextscene = ActiveSceneName();
    if (engine::GameObject* hide = Child(page, "Hide")) {
        hide->SetActive(true);
        // The movie is not loaded here: the Hide page gets it as its destination and leaves by its
        // own Update.
        if (auto* leaving = hide->GetComponent<CommonUI>()) leaving->nextscene = Movie::kSceneName;
    }
    // Stops the idle test from firing again on the following frames.
    automovie = false;
}

void CommonUI::LeaveFor(const std::string& scene, bool throughHub) {
    // When this reports true the request is finished, and neither the hub nor the scene is loaded.
    if (CloseSettingsOverStory()) return;
    if (throughHub) {
        HubHandOver::nextScene = scene;
        HubHandOver::nowloading = true;
        SceneChangeService::Get().LoadScene(HubHandOver::kSceneName);
    } else {
        SceneChangeService::Get().LoadScene(scene);
    }
}

bool CommonUI::WouldReloadShownScene(engine::GameObject* nextui) {
    if (!nextui) return false;
    auto* page = nextui->GetComponent<CommonUI>();
    // An empty destination is ruled out first, since ActiveSceneName also returns an empty string
    // when there is no active scene.
    if (!page || page->nextscene.empty()) return false;
    // Both tests must hold: a page named HIDE bound for the scene already showing is refused by
    // SwitchTo, while a page of another name with that destination is still shown.
    return page->nextscene == ActiveSceneName() && NamedHide(nextui->name);
}

void CommonUI::ChangeUI(engine::GameObject* nextui) { StartCoroutine(ChangeUIRoutine(nextui)); }

engine::Routine CommonUI::ChangeUIRoutine(engine::Ref<engine::GameObject> nextui) {
    // The page is held as a Ref across the wait and read only afterwards, so SwitchTo tests its
    // state at that time.
    co_await engine::NextFrame{};
    SwitchTo(nextui.get());
}

void CommonUI::ChangeUIForceNoWaiting(engine::GameObject* nextui) { SwitchTo(nextui); }

void CommonUI::SwitchTo(engine::GameObject* nextui) {
    if (!nextui || WouldReloadShownScene(nextui)) return;
    nextui->SetActive(true);
    // The next page goes on before this one goes off, so there is no moment with neither active.
    // Switching to itself leaves the page on.
    if (nextui != gameObject()) gameObject()->SetActive(false);
}

void CommonUI::PlayMovie(std::string movie) {
    Movie::filename = std::move(movie);
    // Only the destination is set; the scene changes later, when Update calls LeaveFor. The scene
    // after the movie is set separately by SetMovieReturnScene.
    nextscene = Movie::kSceneName;
}

void CommonUI::SetMovieReturnScene(std::string scene) { Movie::nextscene = std::move(scene); }

void CommonUI::PlaySysSE(std::string sysse) { SoundService::Get().PlaySysSEStart(std::move(sysse)); }

void CommonUI::PlaySysVoice(std::string sysvoice) { SoundService::Get().PlaySysVoiceStart(std::move(sysvoice)); }

void CommonUI::TestScenarioButton(std::string name) {
    // The older return scene is cleared and the present one recorded for the story instead.
    // Nothing is loaded here.
    ReturnButtonScript::retScene.clear();
    ADVManagerStatics::scenario = std::move(name);
    ADVManagerStatics::returnScene = ActiveSceneName();
}

// --- the settings pages' binding -------------------------------------------------------------------

void CommonUIScreenPages::ChangeUI(engine::GameObject* from, engine::GameObject* next) {
    // A page with its own CommonUI switches by the delayed route. A null page, or one without that
    // component, falls back to the base class.
    if (auto* page = from ? from->GetComponent<CommonUI>() : nullptr) {
        page->ChangeUI(next);
        return;
    }
    DirectScreenPages::ChangeUI(from, next);
}
