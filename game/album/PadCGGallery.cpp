/*
 * Runs the still gallery in two states, told apart by whether CGView is active: page turning while
 * it is hidden; stepping, overlay and scene replay while it is shown. CGShowStart opens an entry
 * and starts the Viewer coroutine, which fades through the entry's marked pictures and gives the
 * page back at the end. Update and the coroutines share two flags: wait blocks the viewer keys
 * during fades, and canupdate blocks Update's keys at the start and during the replay question.
 * What counts as unlocked comes from the shared marks in ADVManagerStatics::AlreadyRead_CG.
 */
#include "game/album/PadCGGallery.h"

#include "engine/core/Resources.h"
#include "engine/gfx/SpriteLoader.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/album/AlbumWidgets.h"
#include "game/album/CGGallery.h"
#include "game/assets/FileManager.h"
#include "game/assets/GetTexture2DorSprite.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/MyDialog.h"
#include "game/core/screens/LabelFile.h"
#include "game/core/services/ISoundService.h"

namespace {

// A full fade from 0 to 1 needs 34 steps, since 33 steps of 0.03 reach 0.99.
constexpr float kFadePerFrame = 0.03f;  // not scaled by the frame time here

void Sound(const char* name) { SoundService::Get().PlaySysSEStart(name); }

bool Down(const char* button, engine::KeyCode key) {
    return engine::Input::GetButtonDown(button) || engine::Input::GetKeyDown(key);
}

// A file known to the FileManager goes first. With no manager, no such file or a failed load, it
// falls through to the resource, where "a.png" is looked up as "cg/a".
engine::SpritePtr Picture(const std::string& name) {
    FileManager* files = FileManager::Instance();
    if (files && files->FileExists(name))
        if (auto s = GetTexture2DorSprite::SpriteFromFile(files->CGFilePath(name))) return s;
    return engine::LoadSpriteResource("cg/" + CGmode_VELQ::WithoutExtension(name));
}

}  // namespace

bool CGmode::Marked(const std::string& name) {
    const auto& marks = ADVManagerStatics::AlreadyRead_CG;
    // find leaves the map unchanged for an unknown name, where operator[] would insert an entry. A
    // mark with a value other than 1 counts as not shown.
    auto it = marks.find(CGmode_VELQ::WithoutExtension(name));
    return it != marks.end() && it->second == 1;
}

bool CGmode::Unlocked(const std::string& entry) {
    for (const auto& name : CGmode_VELQ::Pieces(entry))
        if (Marked(name)) return true;
    return false;
}

void CGmode::UnlockReward() const {
    if (pages.empty() || pages.back().files.empty()) return;
    // Every picture of an entry is required here, while Unlocked is content with one. Writing p +
    // 1 < size keeps the last page out, which is checked separately below.
    for (size_t p = 0; p + 1 < pages.size(); ++p)
        for (const auto& entry : pages[p].files)
            for (const auto& name : CGmode_VELQ::Pieces(entry))
                if (!Marked(name)) return;
    const std::string reward = pages.back().files.back();
    for (const auto& entry : pages.back().files)
        for (const auto& name : CGmode_VELQ::Pieces(entry)) {
            // The reward cannot be its own condition. As it is the last entry of the last page,
            // the outer loop ends with it too.
            if (name == reward) break;
            if (!Marked(name)) return;
        }
    // The mark goes into the static map and not into the component, which is why the method can be
    // const.
    ADVManagerStatics::AlreadyRead_CG[reward] = 1;
}

int CGmode::ShowCGLeftCheck(const std::vector<std::string>& filenames, int no) {
    const int n = static_cast<int>(filenames.size());
    for (int i = 0; i < n; ++i) {
        // The search starts at no itself and wraps: with 5 entries and no 1 it tries 1, 0, 4, 3,
        // 2. The added n is needed because % keeps the sign in C++, so (1 - 2) % 5 is -1 and
        // becomes 4. An empty list never gets here and returns no.
        const int at = ((no - i) % n + n) % n;
        if (Unlocked(filenames[at])) return at;
    }
    return no;
}

int CGmode::ShowCGRightCheck(const std::vector<std::string>& filenames, int no) {
    const int n = static_cast<int>(filenames.size());
    for (int i = 0; i < n; ++i) {
        // For no from 0 up the sum cannot be negative, so a single % is enough.
        const int at = (no + i) % n;
        if (Unlocked(filenames[at])) return at;
    }
    return no;
}

void CGmode::Update() {
    // The test is for equality on purpose of the replay: framecount keeps counting past 30, so
    // this line cannot reopen the input while SceneReplay holds canupdate false.
    if (framecount == kStartFrames) canupdate = true;
    if (!canupdate) {
        ++framecount;
        return;
    }
    if (CGView && !CGView->activeSelf()) {
        if (Down("Left Shoulder", engine::KeyCode::R))
            TurnPage(-1);
        else if (Down("Right Shoulder", engine::KeyCode::T))
            TurnPage(1);
    } else if (CGView && !wait) {
        if (Down("Square", engine::KeyCode::S)) {
            // The overlay's alpha is itself the on/off state, so no separate flag has to be kept
            // in step.
            SetSetumeiAlpha(Setumei && Setumei->color.a > 0 ? 0.0f : 1.0f);
        } else if (Down("Triangle", engine::KeyCode::A)) {
            // Closed before the coroutine starts and reopened by SceneReplay at its end, or below
            // when there is nothing to replay. A still beyond the replay list gets one empty
            // field, which keeps fields[0] valid.
            canupdate = false;
            const auto& replays = pages[pageNo].scenario;
            std::vector<std::string> fields = buttonNo < static_cast<int>(replays.size())
                                                  ? CGmode_VELQ::Pieces(replays[buttonNo], ',')
                                                  : std::vector<std::string>{""};
            // An entry without a label cannot be replayed either.
            if (!fields[0].empty() && fields.size() >= 2) {
                StartCoroutine(SceneReplay(fields));
            } else {
                Sound("sysse_error");
                canupdate = true;
            }
        } else if (Down("Left Shoulder", engine::KeyCode::R)) {
            StepStill(-1);
        } else if (Down("Right Shoulder", engine::KeyCode::T)) {
            StepStill(1);
        }
    }
    ++framecount;
}

void CGmode::TurnPage(int add) {
    const int count = static_cast<int>(Pages.size());
    if (count == 0) return;
    // Wraps at both ends: with 2 pages, going left from 0 gives (-1 + 2) % 2 = 1. The result also
    // indexes pages, so pages needs an entry for each of Pages.
    const int next = ((pageNo + add) % count + count) % count;
    auto show = [this](int page, bool on) {
        if (page < static_cast<int>(Pages.size()) && Pages[page]) Pages[page]->SetActive(on);
        if (!HidePages.empty() && page < static_cast<int>(HidePages.size()) && HidePages[page])
            HidePages[page]->SetActive(on);
    };
    // Hides the old page while pageNo still names it; the focus of the new page is set before that
    // page is shown.
    show(pageNo, false);
    pageNo = next;
    if (pageNo < static_cast<int>(Buttons.size()) && Buttons[pageNo])
        if (auto* keeper = Buttons[pageNo]->GetComponent<SetFocusButton>();
            keeper && Buttons[pageNo]->transform()->childCount() > 0)
            keeper->SetfocusValue(
                Buttons[pageNo]->transform()->GetChild(0)->gameObject()->GetComponent<engine::Selectable>());
    show(pageNo, true);
    Sound("sysse_select");
}

void CGmode::StepStill(int add) {
    const auto& files = pages[pageNo].files;
    const int n = static_cast<int>(files.size());
    if (n == 0) return;
    buttonNo = ((buttonNo + add) % n + n) % n;
    // The old Viewer is still waiting for input. Left running, it would react to the same keys as
    // the one CGShowStart is about to start.
    StopAllCoroutines();
    // buttonNo has already moved one step, so the check begins at the neighbour and passes over
    // locked stills. If no other still is unlocked, it comes round to the current one and shows it
    // again.
    buttonNo = add < 0 ? ShowCGLeftCheck(files, buttonNo) : ShowCGRightCheck(files, buttonNo);
    wait = false;
    CGShowStart(files[buttonNo]);
}

// buttonNo must already name this entry, because the focus kept for the page is taken from it. An
// empty entry is ignored silently, a locked one answers with the error sound.
void CGmode::CGShowStart(const std::string& _filename) {
    if (_filename.empty()) return;
    if (!Unlocked(_filename)) {
        Sound("sysse_error");
        return;
    }
    Sound("sysse_ok");
    // The page's still buttons come back focused on the still shown last.
    if (pageNo < static_cast<int>(SetFocusButtons.size()) && SetFocusButtons[pageNo] &&
        buttonNo < static_cast<int>(pages[pageNo].buttons.size()))
        SetFocusButtons[pageNo]->SetfocusValue(pages[pageNo].buttons[buttonNo].get());
    // The viewer, a modal layer, takes the selection as it shows and gives it back on close.
    if (CGView) CGView->SetActive(true);
    // The common controls and the page's buttons stay off while the viewer is up; Viewer turns
    // both on again when it ends.
    if (commonui) commonui->set_enabled(false);
    if (pageNo < static_cast<int>(Buttons.size()) && Buttons[pageNo]) Buttons[pageNo]->SetActive(false);
    StartCoroutine(Viewer(_filename));
}

void CGmode::SetSetumeiAlpha(float alpha) {
    if (!Setumei) return;
    engine::Color c = Setumei->color;
    c.a = alpha;
    Setumei->color = c;
}

engine::Routine CGmode::Viewer(std::string entry) {
    const std::vector<std::string> names = CGmode_VELQ::Pieces(entry);
    size_t current = 0;
    for (;;) {
        while (current < names.size() && !Marked(names[current])) ++current;
        // Unmarked pictures have been skipped by now: "a;b;c" with b unmarked shows a, then c, and
        // then closes.
        if (current >= names.size()) break;
        wait = true;
        engine::Routine show = CGShow(names[current]);
        co_await std::move(show);
        // Turns the overlay on just once per viewing. StepStill leaves setumei_show set, so an
        // overlay the player has hidden stays hidden on the next still.
        if (!setumei_show) {
            setumei_show = true;
            SetSetumeiAlpha(1);
        }
        wait = false;
        int input = 0;
        for (;;) {
            // Hands control back to the engine before each check; without it this loop would never
            // let a frame pass.
            co_await engine::NextFrame{};
            MyDialog* dialog = MyDialog::Instance();
            // While a dialog such as the replay question is up, its keys must not also advance or
            // close the viewer.
            if (dialog && dialog->GetShowDialog()) continue;
            if ((input = CGmode_VELQ::ViewerInput()) != 0) break;
        }
        // 2 closes the viewer at once; another nonzero value goes on to the next marked picture.
        if (input == 2) {
            Sound("sysse_cancel");
            break;
        }
        ++current;
    }
    wait = true;
    SetSetumeiAlpha(0);
    engine::Routine hide = CGHide();
    co_await std::move(hide);
    wait = false;
    setumei_show = false;
    if (commonui) commonui->set_enabled(true);
    // The buttons come back before CGView goes off, so the selection it returns on closing finds
    // them active. Until then Update still sees the viewer as open and turns no page.
    if (pageNo < static_cast<int>(Buttons.size()) && Buttons[pageNo]) Buttons[pageNo]->SetActive(true);
    if (CGView) CGView->SetActive(false);
}

// Not a coroutine itself: the picture is loaded during the call, and the routine handed back is
// the one from FadeIn.
engine::Routine CGmode::CGShow(std::string _filename) {
    return CGmode_VELQ::FadeIn(cgimage, cgimage_prev, Picture(_filename), kFadePerFrame, false);
}

engine::Routine CGmode::CGHide() { return CGmode_VELQ::FadeOut(cgimage, cgimage_prev, kFadePerFrame, false); }

// Needs at least two fields, the scenario file and then its label; Update checks this before
// starting it.
engine::Routine CGmode::SceneReplay(std::vector<std::string> strArray) {
    canupdate = false;
    Sound("sysse_ok");
    engine::EventSystem* events = engine::EventSystem::current.get();
    engine::Ref<engine::GameObject> selected = events ? events->currentSelectedGameObject() : nullptr;
    MyDialog* dialog = MyDialog::Instance();
    bool yes = false;
    if (dialog) {
        engine::Routine ask = dialog->ShowDialogYESNO(screens::LabelFrom(album_widgets::kLabels, "StillReplayAsk"), "",
                                                      MyDialog::M, 26, 1.0f, 36, 1.0f);
        co_await std::move(ask);
        // Fetched again because the dialog may have gone during the wait. Without a dialog, yes
        // stays false and nothing is replayed.
        dialog = MyDialog::Instance();
        yes = dialog && dialog->GetReturnYESNO();
    }
    if (yes) {
        if (commonui) commonui->gameObject()->SetActive(false);
        if (commonui_hide) {
            commonui_hide->SetNextScene("Main");
            commonui_hide->gameObject()->SetActive(true);
        }
        // The request travels in static fields, which remain when this scene and its components
        // are gone.
        ADVManagerStatics::scenario = strArray[0];
        ADVManagerStatics::replayLabel = strArray[1];
        ADVManagerStatics::initbacklog = true;
        ADVManagerStatics::isNormalPlay = false;
        ADVManagerStatics::isStillRePlay = true;
    }
    // The single = is meant: the event system is fetched anew after the wait, and the old
    // selection is restored only if both still exist.
    if ((events = engine::EventSystem::current.get()) && selected) events->SetSelectedGameObject(selected.get());
    canupdate = true;
}

void CGmode_AlreadyReadCheck::Awake() {
    // An unlocked still keeps the picture it was built with; otherwise the placeholder replaces it
    // and the image takes on the placeholder's own size.
    if (CGmode::Unlocked(filename)) return;
    if (auto* image = GetComponent<engine::Image>(); image && noImage) {
        image->sprite = noImage;
        image->SetNativeSize();
    }
}

void CGmode_AlreadyReadNumCheck::Awake() {
    int count = 0;
    // Counts entries, not pictures: "a;b" adds 1 whether one or both are marked.
    for (const auto& entry : filenames) count += CGmode::Unlocked(entry) ? 1 : 0;
    if (auto* text = GetComponent<engine::Text>()) text->text = std::to_string(count);
}
