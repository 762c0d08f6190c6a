/*
 * Gives scenes small ready-made actions that mostly pass work to the scene manager, scene change
 * service or sound service. Closing a scene spans several frames: a flag blocks a second request,
 * and the next active scene's name is kept until either the routine or OnDestroy uses it up. The
 * anchor component stands apart, detecting its anchor once and placing itself again whenever its
 * whole-number size changes.
 */
#include "game/core/widgets/CommonComponents.h"

#include <array>

#include "engine/core/SceneManager.h"
#include "game/core/services/ISceneChangeService.h"
#include "game/core/services/ISoundService.h"
#include "game/core/widgets/LayoutHelpers.h"
#include "game/core/widgets/ScreenHandOver.h"

// --- closing an additive scene ---------------------------------------------------------------------

void CommonSceneScript::ActiveSceneClose() {
    if (isProcessing) return;
    // Set before the routine starts, so a second request in the same frame is already refused.
    isProcessing = true;
    StartCoroutine(Close());
}

void CommonSceneScript::ActiveSceneClose(std::string _setActiveSceneName) {
    // Tested before the name is stored; otherwise a refused request would replace the scene that
    // the running close is to hand over to.
    if (isProcessing) return;
    setActiveSceneName = std::move(_setActiveSceneName);
    ActiveSceneClose();
}

namespace {

void MakeActive(const std::string& name) {
    // A name that matches no scene leaves the active scene as it was.
    if (engine::Scene* scene = engine::SceneManager::GetSceneByName(name)) engine::SceneManager::SetActiveScene(scene);
}

}  // namespace

engine::Routine CommonSceneScript::Close() {
    isProcessing = true;
    // The scene to unload is whichever is active when this line runs, not necessarily the one this
    // component lives in.
    engine::AsyncOp unload = engine::SceneManager::UnloadSceneAsync(engine::SceneManager::GetActiveScene());
    co_await unload;
    isProcessing = false;
    if (setActiveSceneName) {
        MakeActive(*setActiveSceneName);
        // Clearing the name marks the hand-over as done, so OnDestroy does not repeat it later.
        setActiveSceneName.reset();
    }
}

void CommonSceneScript::OnDestroy() {
    // Living in the scene being closed: the hand-over happens now.
    if (!setActiveSceneName) return;
    MakeActive(*setActiveSceneName);
    setActiveSceneName.reset();
}

// --- logo ------------------------------------------------------------------------------------------

void CommonLogo::Start() {
    // An empty movie keeps the file name set earlier, while the next scene and skip setting are
    // always replaced. All are stored before the movie scene is requested.
    if (!movie.empty()) Movie::filename = movie;
    Movie::nextscene = nextscene;
    Movie::canskip = canskip;
    SceneChangeService::Get().LoadScene(Movie::kSceneName);
}

void CommonObjectOnOff::ObjectOnOff(engine::GameObject* obj) {
    if (obj) obj->SetActive(!obj->activeSelf());
}

// --- sound -----------------------------------------------------------------------------------------

void CommonPlayAudio::PlaySE(std::string filename) {
    // The service returns a routine here, which has to be started to run; PlaySysSE calls a method
    // that needs no routine.
    StartCoroutine(SoundService::Get().PlaySE(std::move(filename), 0));
}
void CommonPlayAudio::PlaySysSE(std::string filename) { SoundService::Get().PlaySysSEStart(std::move(filename)); }
void CommonPlayAudio::PlayVOICE(std::string filename) {
    StartCoroutine(SoundService::Get().PlayVoice(std::move(filename), "", 0));
}
void CommonPlayAudio::PlayBGM(std::string filename) {
    StartCoroutine(SoundService::Get().PlayBGM(std::move(filename), false, true, true));
}
void CommonPlayAudio::PlayLSE(std::string filename) {
    StartCoroutine(SoundService::Get().PlayLSE(std::move(filename), 0));
}
void CommonPlayAudio::StopSE(std::string) { StartCoroutine(SoundService::Get().StopSE(0, 0)); }
void CommonPlayAudio::StopLSE(std::string) { StartCoroutine(SoundService::Get().StopLSE(0, 0)); }
void CommonPlayAudio::StopVOICE(std::string) { SoundService::Get().StopVoice(0); }
void CommonPlayAudio::StopBGM(std::string) { StartCoroutine(SoundService::Get().StopBGM(1000)); }

// --- anchor-flush placement ---------------------------------------------------------------------------

void CommonRectTransformAdjust::Awake() {
    const engine::Rect r = transform()->rect();
    width = static_cast<int>(r.width);
    height = static_cast<int>(r.height);
    // Place depends on the size and type, so both are settled first.
    Detect();
    Place();
}

void CommonRectTransformAdjust::Detect() {
    // The order must match Type, since the index is cast to it: an anchor at (1, 0.5) is found at
    // index 5, MiddleRight.
    static constexpr std::array<engine::Vector2, 9> kPoints = {{
        {0, 1},
        {0.5f, 1},
        {1, 1},
        {0, 0.5f},
        {0.5f, 0.5f},
        {1, 0.5f},
        {0, 0},
        {0.5f, 0},
        {1, 0},
    }};
    // Both anchors must sit on the same point. A stretched rectangle, or one anchored elsewhere,
    // matches nothing and keeps the type it was given.
    const engine::RectTransform* t = transform();
    for (size_t i = 0; i < kPoints.size(); ++i)
        if (t->anchorMin == kPoints[i] && t->anchorMax == kPoints[i]) {
            type = static_cast<Type>(i);
            return;
        }
}

void CommonRectTransformAdjust::Place() {
    // Integer halves, truncated toward zero; x by the anchor's column, y by its row.
    const int column = static_cast<int>(type) % 3, row = static_cast<int>(type) / 3;
    // Moving inward by half the size puts the edges on the anchor when the pivot is central. A 101
    // by 50 TopRight rectangle gets x = -50 and y = -25; an addX of 10 makes x -40.
    const int x = column == 0 ? width / 2 : column == 2 ? -(width / 2) : 0;
    const int y = row == 0 ? -(height / 2) : row == 2 ? height / 2 : 0;
    RectTransformExtension::SetAnchoredPosition(transform(), static_cast<float>(x + addX),
                                                static_cast<float>(y + addY));
}

void CommonRectTransformAdjust::LateUpdate() {
    const engine::Rect r = transform()->rect();
    const int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
    // Sizes are compared after truncation, so going from 100.2 to 100.9 moves nothing. Changing
    // the anchors or addX and addY alone does not trigger a new placement either.
    if (w == width && h == height) return;
    width = w;
    height = h;
    Place();
}
