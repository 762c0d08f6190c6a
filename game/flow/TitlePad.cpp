/*
 * Runs the pad title's menu and its press-start steps. Update turns the axes into a new focus,
 * MoveHighlight passes the lit look from prev_focus to focus, and Confirm fires the entry's event
 * and loads its scene; a tap enters the same path through Choose. Between moves prev_focus equals
 * focus, and a difference means a move is due. Once Confirm sets changescene, both Update and
 * Choose return at once. The focus is static, so Start checks it against the entries of the menu
 * at hand.
 */
#include "game/flow/TitlePad.h"

#include <array>
#include <cmath>

#include "engine/app/World.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/assets/AudioManager.h"
#include "game/core/services/ISoundService.h"
#include "game/core/widgets/CommonUI.h"
#include "game/core/widgets/MotionMove.h"
#include "game/core/widgets/PadInput.h"
#include "game/core/widgets/ReturnMemory.h"
#include "game/core/widgets/ScreenHandOver.h"

using engine::GameObject;
using engine::Input;

namespace {

void SetActive(const engine::Ref<engine::GameObject>& obj, bool active) {
    if (obj) obj->SetActive(active);
}

void SysVoice(const std::string& name) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySysVoiceStart(name);
}

// Entries past these four have no rest to slide back to.
constexpr std::array<std::array<int, 2>, 4> kRest = {{{-223, 202}, {-205, 150}, {-183, 78}, {-123, 0}}};
constexpr int kRestMilliseconds = 200;

}  // namespace

// Leaves x and y untouched when it returns false, so a caller can load a fallback first, as
// EntryPlace does for entry 4.
bool TitleCustomMoveButton::RestPosition(int entry, int& x, int& y) {
    if (entry < 0 || entry >= static_cast<int>(kRest.size())) return false;
    x = kRest[static_cast<size_t>(entry)][0];
    y = kRest[static_cast<size_t>(entry)][1];
    return true;
}

void TitleCustomMoveButton::Start() {
    // A menu with fewer entries than the one the choice was made on.
    if (focus < 0 || focus >= static_cast<int>(on.size())) focus = 0;
    prev_focus = focus;
    Highlight(focus);
    // With time at 0 and wait at 15, the first 15 updates ignore the axes and the 16th reads them,
    // so a direction still held from the previous page does not move the highlight at once.
    time = 0;
    wait = kWait;
    startFrame_ = engine::Time::frameCount;
}

// Only the upper bounds are checked here, so entry must not be negative; Start, Update and Choose
// clamp or reject it first.
void TitleCustomMoveButton::Highlight(int entry) {
    if (entry < static_cast<int>(off.size())) SetActive(off[static_cast<size_t>(entry)], false);
    if (entry >= static_cast<int>(on.size()) || !on[static_cast<size_t>(entry)]) return;
    GameObject* look = on[static_cast<size_t>(entry)].get();
    look->SetActive(true);
    // The selection stands where the highlight is, so a key player sees it framed.
    if (look->GetComponent<engine::Selectable>())
        if (engine::EventSystem* es = engine::EventSystem::current.get()) es->SetSelectedGameObject(look);
}

namespace {
// The index is used unchecked: entry must lie within on.
AutoMove* EntryMove(const std::vector<engine::Ref<GameObject>>& on, int entry) {
    GameObject* look = on[static_cast<size_t>(entry)].get();
    return look ? look->GetComponent<AutoMove>() : nullptr;
}
}  // namespace

// Must run while prev_focus still names the old entry: it is put away first, and only then does
// prev_focus catch up with focus.
void TitleCustomMoveButton::MoveHighlight() {
    int x = 0, y = 0;
    if (RestPosition(prev_focus, x, y)) {
        if (AutoMove* move = EntryMove(on, prev_focus)) move->AutoMoveDisable(x, y, kRestMilliseconds);
    } else if (prev_focus >= 0 && prev_focus < static_cast<int>(on.size())) {
        // No move for it, but two lit entries would mislead: its plain look comes back at once.
        SetActive(on[static_cast<size_t>(prev_focus)], false);
        if (prev_focus < static_cast<int>(off.size())) SetActive(off[static_cast<size_t>(prev_focus)], true);
    }
    SoundService::Get().PlaySysSEStart("sysse_select");
    prev_focus = focus;
    // A slide back begun when this entry last lost the highlight may still be running, so it is
    // stopped before the look is shown again.
    if (AutoMove* move = EntryMove(on, focus)) move->AutoMoveStopAllCoroutines();
    Highlight(focus);
}

void TitleCustomMoveButton::Update() {
    if (changescene) return;
    const int entries = static_cast<int>(on.size());
    if (time >= wait && entries > 0) {
        const float h = PadDirection::Horizontal(m_HorizontalAxis);
        const float v = PadDirection::Vertical(m_VerticalAxis);
        // Truncation drops partial tilts: 0.9 gives 0, while 1 moves one entry up. From entry 0
        // that makes -1, which wraps to the last entry.
        focus -= static_cast<int>(std::trunc(v));
        if (focus >= entries) focus = 0;
        if (focus < 0) focus = entries - 1;
        if (focus != prev_focus) MoveHighlight();
        // A sideways push restarts the wait too, though it moves nothing. The increment below
        // makes time 1, so a held direction acts again on the 15th update after this one.
        if (h != 0 || v != 0) time = 0;
    }
    ++time;
    // The press that showed this menu is not a choice on it.
    if (startFrame_ == engine::Time::frameCount) return;
    if ((Input::GetButtonDown("Circle") || Input::GetKeyDown(engine::KeyCode::Return)) && !nextscene.empty()) Confirm();
}

// Taps do not consult the wait between moves. When the tapped entry is already lit, the move and
// its sound are skipped.
void TitleCustomMoveButton::Choose(int entry) {
    if (changescene || entry < 0 || entry >= static_cast<int>(on.size()) || nextscene.empty()) return;
    focus = entry;
    if (focus != prev_focus) MoveHighlight();
    Confirm();
}

void TitleCustomMoveButton::Confirm() {
    // A key press reaches both the menu and the selected entry; one choice counts.
    if (changescene) return;
    if (focus <= 2) SysVoice("");
    // Set before the listeners run, so one that leads back here cannot confirm twice.
    changescene = true;
    ReturnSelectUI::returnUIName = returnUIName;
    ReturnSelectUI::returnShowType = returnShowType;
    // Listeners come before the load because they record where the next screen returns to.
    if (focus < static_cast<int>(confirmed.size())) confirmed[static_cast<size_t>(focus)].Invoke();
    if (focus < static_cast<int>(nextscene.size()))
        engine::SceneManager::LoadSceneAsync(nextscene[static_cast<size_t>(focus)]);
}

void TitlePushStart::PushStart() {
    SoundService::Get().PlaySysSEStart("sysse_ok");
    SysVoice(sysvoice);
    SetActive(Title1, false);
    // The menu component sits on Title2, which is built inactive, so this is what brings it to
    // life.
    SetActive(Title2, true);
    SetActive(Title1Show, false);
    SetActive(Title2Show, true);
    if (CanvasCommonUI) CanvasCommonUI->AutoMovieDisable();
}

// The leaving page is given its destination before the other one is told to change.
void TitlePushStart2::PushStart() {
    SoundService::Get().PlaySysSEStart("sysse_ok");
    if (commonUI_hide) commonUI_hide->SetNextScene("Home");
    if (commonUI_show) commonUI_show->ChangeUI(hideobj.get());
}

void Tokuten::SetMoviePlayerMode() { Movie::moviePlayerMode = true; }

namespace {
// Evaluated during static initialisation for the call's side effect; the bool itself is not read,
// hence maybe_unused.
[[maybe_unused]] const bool kTitlePadStatics =
    engine::World::KeepStatics("TitleCustomMoveButton", TitleCustomMoveButton::focus);
}  // namespace
