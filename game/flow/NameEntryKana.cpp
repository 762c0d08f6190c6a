// The kana-grid name entry: the grid and its candidate window alternate,
// Cross deletes, Triangle puts the default name back, Start asks to decide;
// leaving fades the screen out and goes on through the hub.
#include "engine/app/World.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Utf8.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/assets/AudioManager.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/MyDialog.h"
#include "game/core/SystemTextManager.h"
#include "game/core/services/ISoundService.h"
#include "game/flow/NameEntry.h"
#include "game/flow/Stopover.h"
#include "game/flow/TitleScene.h"

using engine::Input;
using engine::KeyCode;
using engine::Routine;

namespace {

void SE(const char* name) { SoundService::Get().PlaySysSEStart(name); }

std::u32string Chars(const std::string& s) { return engine::Utf8::Decode(s).text; }

std::string Utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) engine::Utf8::Append(out, c);
    return out;
}

// Goes on searching after the inserted text, so a replacement that holds the searched text, as a
// key wrapped in colour tags does, is not matched again. An empty search text returns at once,
// since it would be found at every position and the loop would not end.
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    if (what.empty()) return text;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

bool Down(const char* button, KeyCode key) { return Input::GetButtonDown(button) || Input::GetKeyDown(key); }

void ClearSelection() {
    if (engine::EventSystem* events = engine::EventSystem::current.get()) events->SetSelectedGameObject(nullptr);
}

// Plays a system voice and waits until it has been started.
Routine SysVoice(std::string voice) {
    if (AudioManager* audio = AudioManager::Instance()) co_await audio->PlaySysVoice(std::move(voice));
}

// The yielded value is the answer the caller gets from co_await. The Ref notices a dialog
// destroyed while the question was open, which counts as No.
Routine AskYesNo(std::string text) {
    MyDialog* dialog = MyDialog::Instance();
    if (!dialog) co_return;
    engine::Ref<MyDialog> ref(dialog);
    co_await dialog->ShowDialogYESNO(std::move(text), "", MyDialog::M, 26, 1.0f, 36, 1.0f);
    co_yield ref && ref->GetReturnYESNO();
}

}  // namespace

// name is static and outlives the scene, so its value on entry is kept here for BackDialog to
// restore.
void NameInput::Awake() {
    isMain = true;
    name_BAK = name;
    strArray = kana::StrArray();
}

void NameInput::Start() {
    ADVManagerStatics::isNormalPlay = true;
    tables = kana::BuildCodeTables();
    for (auto& t : text)
        if (t) t->text.clear();
    NameUpDate();
}

// To be called after each change of name. Cuts it to kMaxLength characters, spreads them over the
// slots and lights the underline of the next free slot only: "ほし" fills slots 0 and 1 and lights
// bar 2.
void NameInput::NameUpDate() {
    std::u32string chars = Chars(name);
    if (chars.size() > kMaxLength) chars.resize(kMaxLength);
    name = Utf8(chars);
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i]) text[i]->text = i < chars.size() ? Utf8(chars.substr(i, 1)) : std::string();
    for (auto& bar : underbar)
        if (bar) bar->SetActive(false);
    // A full name has no free slot; the size check then keeps the index inside the array.
    if (chars.size() < underbar.size() && underbar[chars.size()]) underbar[chars.size()]->SetActive(true);
}

// curindex remembers which scroll row the window text was built for; MainStep compares it with the
// cursor to see when a rebuild is due.
void NameInput::SetText() {
    curindex = nameinputcursor2 ? nameinputcursor2->curIndexY : 0;
    if (selectnametext) selectnametext->text = Utf8(kana::WindowText(_text, curindex));
}

// The fade starts from the alpha shown now, so that it does not jump. isHide is set even without a
// fade component, which keeps Leave from calling this again.
void NameInput::NameInputHide() {
    isHide = true;
    if (!nameinputalphamotion) return;
    nameinputalphamotion->initalpha = nameinputalphamotion->CurrentAlpha();
    nameinputalphamotion->motiontype = AlphaMotion::HIDE;
    nameinputalphamotion->Restart();
}

// isMain splits the screen's life in two: input is handled while it is true and no dialog is up,
// and once a dialog clears it, Leave is polled each frame.
void NameInput::LateUpdate() {
    if (isMain) {
        if (!showDialog) MainStep();
        return;
    }
    Leave();
}

void NameInput::Draw() {
    if (!onNameWindow) {
        const auto& plain = kana::HiraganaTexts();
        // Plain texts are written back each frame, which removes the highlight of the cell the
        // cursor has left.
        for (size_t i = 0; i < hiragana.size(); ++i)
            if (hiragana[i]) hiragana[i]->text = plain[i];
        if (!nameinputcursor) return;
        const int row = nameinputcursor->posy, column = nameinputcursor->posx;
        if (engine::Text* t = hiragana[kana::HiraganaIndex(row, column)].get()) {
            const std::string& key = strArray[row][column];
            t->text = ReplaceAll(t->text, key, "<color=#000000>" + key + "</color>");
        }
        return;
    }
    if (!selectnametext || !nameinputcursor2) return;
    // Unlike the grid, the window text is kept between frames, so the last highlight's tags are
    // stripped before a new one is added.
    std::string shown = ReplaceAll(ReplaceAll(selectnametext->text, "<color=#FFFFFF>", ""), "</color>", "");
    const char32_t c =
        kana::CandidateAt(_text, nameinputcursor2->posx, nameinputcursor2->posy, nameinputcursor2->curIndexY);
    if (c != 0) {
        const std::string ch = Utf8(std::u32string(1, c));
        shown = ReplaceAll(shown, ch, "<color=#FFFFFF>" + ch + "</color>");
    }
    selectnametext->text = shown;
}

// Handles one action a frame, the first match in this order. Draw runs before the input, so a new
// highlight shows on the next frame.
void NameInput::MainStep() {
    Draw();
    if (Down("Circle", KeyCode::Return)) {
        Confirm();
    } else if (Down("Cross", KeyCode::Escape)) {
        Cancel();
    } else if (Down("Triangle", KeyCode::F1)) {
        SE("sysse_ok");
        name = initname;
        NameUpDate();
    } else if (Down("Start", KeyCode::End)) {
        Decide();
    }
    if (nameinputcursor2 && nameinputcursor2->curIndexY != curindex) SetText();
}

void NameInput::Decide() {
    // The on-screen button calls this outside MainStep, so the states that block input must be
    // checked here too.
    if (!isMain || showDialog || onNameWindow) return;
    SE("sysse_ok");
    // With an empty name the first press only fills in the default; it takes a second press to
    // ask.
    if (name.empty()) {
        name = initname;
        NameUpDate();
    } else {
        StartCoroutine(DecideDialog());
    }
}

void NameInput::Confirm() {
    // Checked before both cases, so a four-character name can neither open the window nor take a
    // candidate.
    if (Chars(name).size() >= kMaxLength) {
        SE("sysse_error");
        return;
    }
    if (onNameWindow) {
        const char32_t c = nameinputcursor2 ? kana::CandidateAt(_text, nameinputcursor2->posx, nameinputcursor2->posy,
                                                                nameinputcursor2->curIndexY)
                                            : 0;
        // 0 means there is no candidate under the cursor; the window stays open.
        if (c == 0) return;
        SE("sysse_ok");
        name += Utf8(std::u32string(1, c));
        NameUpDate();
        CloseWindow();
        return;
    }
    SE("sysse_ok");
    if (!nameinputcursor) return;
    const int row = nameinputcursor->posy, column = nameinputcursor->posx;
    const kana::Candidates list = kana::BuildCandidates(tables.At(row, column), strArray[row][column]);
    _text = list.text;
    if (!list.opens) return;
    if (nameinputcursor2) nameinputcursor2->SetCurMaxIndexY(list.maxIndexY);
    nameinputcursor->CurStop();
    if (selectnameGroup) selectnameGroup->alpha = 1;
    if (selectname) selectname->SetActive(true);  // the window cursor starts at its first cell
    if (nameinputcursor2) nameinputcursor2->CurStart();
    // Must follow the cursor's start and its new limit, because SetText reads the cursor's scroll
    // row.
    SetText();
    onNameWindow = true;
}

// Steps back one level at a time: close the window, else delete a character, else ask about
// leaving.
void NameInput::Cancel() {
    if (onNameWindow) {
        SE("sysse_cancel");
        CloseWindow();
    } else if (!name.empty()) {
        SE("sysse_cancel");
        // Deleting works on decoded characters, since one kana takes several bytes in UTF-8.
        std::u32string chars = Chars(name);
        chars.pop_back();
        name = Utf8(chars);
        NameUpDate();
    } else {
        StartCoroutine(BackDialog());
    }
}

void NameInput::CloseWindow() {
    if (nameinputcursor) nameinputcursor->CurStart();
    if (nameinputcursor2) nameinputcursor2->CurStop();
    if (selectnameGroup) selectnameGroup->alpha = 0;
    if (selectname) selectname->SetActive(false);
    onNameWindow = false;
}

void NameInput::StopCursors() {
    if (nameinputcursor) nameinputcursor->CurStop();
    if (nameinputcursor2) nameinputcursor2->CurStop();
    // Holds back MainStep and Decide until the answer has been handled.
    showDialog = true;
}

void NameInput::StartCursors() {
    if (nameinputcursor) nameinputcursor->CurStart();
    if (nameinputcursor2) nameinputcursor2->CurStart();
    showDialog = false;
    ClearSelection();
}

Routine NameInput::BackDialog() {
    StopCursors();
    Routine ask = AskYesNo(kBackText);
    if (!co_await std::move(ask)) {
        StartCursors();
        co_return;
    }
    isBackToTitle = true;
    isMain = false;
    // Cancel gets here only with an empty name, so the name from before this visit is put back.
    name = name_BAK;
    showDialog = false;
    ClearSelection();
}

Routine NameInput::DecideDialog() {
    StopCursors();
    co_await SysVoice("system_countdown_11");
    Routine ask = AskYesNo(SystemTextManager::TextReplace(flow::TitleLabel("KanaNameAsk"), "[name]", {name}));
    if (!co_await std::move(ask)) {
        StartCursors();
        co_return;
    }
    ADVManagerStatics::playername = name;
    co_await SysVoice("system_countdown_12");
    // Cleared only after the closing voice has started, so that Leave finds it playing and waits
    // for it.
    isMain = false;
    showDialog = false;
    ClearSelection();
}

// Called every frame until the load is asked for. Each early return is a wait: first for the
// decide voice, which the way back to the title skips, then for the fade. Without a fade component
// the load follows at once.
void NameInput::Leave() {
    if (leaving_) return;
    if (!isBackToTitle) {
        AudioManager* audio = AudioManager::mInstance.get();
        if (audio && audio->GetSysVoiceisPlaying()) return;
    }
    if (!isHide) NameInputHide();
    if (nameinputalphamotion && !nameinputalphamotion->GetAnimationEnd()) return;
    // LateUpdate may run again while the scene loads; this keeps the load from being asked for
    // twice.
    leaving_ = true;
    Stopover::nextScene = LeaveTarget();
    Stopover::nowloading = true;
    engine::SceneManager::LoadSceneAsync(Stopover::kSceneName);
}

namespace {
// Initialising this constant makes the call at program start; its value is not read.
[[maybe_unused]] const bool kNameInputStatics = engine::World::KeepStatics("NameInput", NameInput::name);
}  // namespace
