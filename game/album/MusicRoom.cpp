/*
 * Plays tracks through the shared AudioManager and keeps the player panel in step with it. A
 * request sets waiting, and Update then does little but poll until the sound is reported as
 * running; after that, playing lets the mode choose a follower when the track runs out. bgmNo is
 * the chosen track, playingfilename the one requested last, and bgmplayedlist what the current
 * round has used up. SetBGMNo belongs before PlayBGM, which takes the title and the played mark
 * from bgmNo.
 */
#include "game/album/MusicRoom.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>

#include "engine/input/Input.h"
#include "game/assets/AudioManager.h"
#include "game/core/ADVManagerStatics.h"

namespace {

std::string Upper(std::string s) {
    // Goes through unsigned char because toupper is undefined for negative char values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

bool Pressed(const char* button, engine::KeyCode key) {
    return engine::Input::GetButtonDown(button) || engine::Input::GetKeyDown(key);
}

// Seeded once, on first use, and shared by every later draw.
std::mt19937& Rng() {
    static std::mt19937 rng{std::random_device{}()};
    return rng;
}

// An index out of range or an empty sprite leaves the present picture in place.
void ShowSprite(const engine::Ref<engine::Image>& image, const std::vector<engine::SpritePtr>& sprites, int index) {
    if (image && index >= 0 && index < static_cast<int>(sprites.size()) && sprites[index])
        image->sprite = sprites[index];
}

}  // namespace

// Turns an index from 0 into a mark key from 1 with at least two digits: 0 gives "BGM_01", 9 gives
// "BGM_10".
std::string MusicRoom::GetBGMFileName(int no) {
    char key[16];
    std::snprintf(key, sizeof key, "BGM_%02d", no + 1);
    return key;
}

// Keys are upper case and compared as they stand, so a caller holding a file name has to convert
// it first.
bool MusicRoom::Marked(const std::string& key) {
    auto it = ADVManagerStatics::AlreadyRead_BGM.find(key);
    return it != ADVManagerStatics::AlreadyRead_BGM.end() && it->second == 1;
}

AudioManager* MusicRoom::audio() const { return AudioManager::Instance(); }

void MusicRoom::PlaySys(const char* name) { audio()->PlaySysSEStart(name); }

void MusicRoom::Awake() {
    if (PlayingTitle) PlayingTitle->text.clear();
    ResetPlayedList();
}

// Starts a round with locked tracks already entered as played. With five tracks of which the first
// and third are unlocked, the list is false, true, false, true, true, so the round is over after
// those two.
void MusicRoom::ResetPlayedList() {
    bgmplayedlist.assign(bgmlist.size(), false);
    for (size_t i = 0; i < bgmlist.size(); ++i) bgmplayedlist[i] = !Marked(GetBGMFileName(static_cast<int>(i)));
}

// True for an empty list as well, so a room without tracks counts as used up.
bool MusicRoom::AllPlayed() const {
    return std::all_of(bgmplayedlist.begin(), bgmplayedlist.end(), [](bool played) { return played; });
}

void MusicRoom::SetBGMNo(int no) {
    if (no < 0 || no >= static_cast<int>(bgmlist.size()) || !Marked(GetBGMFileName(no))) return;
    // Choosing another track begins a new round; choosing the same one again keeps what has been
    // played.
    if (no != bgmNo) ResetPlayedList();
    bgmNo = no;
    if (PlayingTitle && no < static_cast<int>(titlelist.size())) PlayingTitle->text = titlelist[no];
}

// The same name again toggles pause, while another name stops the music and starts the new track.
// A locked track only gives the error sound and changes nothing.
void MusicRoom::PlayBGM(std::string filename) {
    if (!Marked(Upper(filename))) {
        PlaySys("sysse_error");
        return;
    }
    // Set for pause and resume too, so paging and mode changes are held back until the music is
    // reported as running.
    waiting = true;
    AudioManager* am = audio();
    if (filename != playingfilename) {
        playingfilename = filename;
        pause = false;
        am->StartCoroutine(am->StopBGM(0));
        // Only these two modes follow a round, so only they use up the track here.
        if ((playmode == INORDER || playmode == SHUFFLE) && bgmNo < static_cast<int>(bgmplayedlist.size()))
            bgmplayedlist[bgmNo] = true;
        if (PlayingTitle && bgmNo < static_cast<int>(titlelist.size())) PlayingTitle->text = titlelist[bgmNo];
        am->PlayBGMStart(filename, false, true, playmode == REPEAT);
        return;
    }
    pause = !pause;
    if (pause)
        am->StartCoroutine(am->PauseBGM(true));
    else
        am->StartCoroutine(am->UnPauseBGM());
}

// The state is also the icon's index. The page component works only in state 0, because in the
// other states "Cross" stops the music.
void MusicRoom::SetPlayState(int state) {
    playstateNo = state;
    ShowSprite(playState, playStateIcon, state);
    if (commonUI) commonUI->set_enabled(state == 0);
}

// State 2 is paused, 1 sounding and 0 stopped. A track that is still starting is silent at time 0
// just like a stopped one; waiting tells them apart and keeps the panel from dropping to 0 in
// between.
void MusicRoom::PlayStateCheck() {
    AudioManager* am = audio();
    const float time = am->GetBGMTime();
    if (pause && time != 0 && playstateNo != 2)
        SetPlayState(2);
    else if (am->GetBGMisPlaying() && playstateNo != 1)
        SetPlayState(1);
    else if (!am->GetBGMisPlaying() && time == 0 && !waiting && playstateNo != 0)
        SetPlayState(0);
}

void MusicRoom::Stop() {
    playing = false;
    pause = false;
    // Without this, choosing the same track after a stop would count as a pause toggle in PlayBGM
    // and not start it.
    playingfilename.clear();
    if (PlayingTitle) PlayingTitle->text.clear();
    AudioManager* am = audio();
    if (am->bgm) am->bgm->UnPause();
    am->StartCoroutine(am->StopBGM(0));
}

// Returns true even in the frame that ends the wait, so the remaining steps of Update resume one
// frame later. "Cross" is handled here as well, since a paused track may still be waiting and
// Update would not reach its own check.
bool MusicRoom::WaitingStep() {
    if (!waiting) return false;
    AudioManager* am = audio();
    if (am->GetBGMisPlaying() && am->GetBGMTime() > 0) {
        waiting = false;
        playing = true;
    }
    if (playstateNo == 2 && Pressed("Cross", engine::KeyCode::B)) {
        waiting = false;
        playing = true;
        PlaySys("sysse_cancel");
        Stop();
    }
    return true;
}

void MusicRoom::ModeStep() {
    if (!Pressed("Square", engine::KeyCode::E)) return;
    PlaySys("sysse_ok");
    const int old = playmode;
    // Steps through four modes and wraps from 3 to 0.
    playmode = (playmode + 1) % 4;
    if (old < static_cast<int>(modeIcon.size())) ShowSprite(modeIcon[old], modeIcon_Off, old);
    if (playmode < static_cast<int>(modeIcon.size())) ShowSprite(modeIcon[playmode], modeIcon_On, playmode);
    AudioManager* am = audio();
    const bool current = bgmNo < static_cast<int>(bgmplayedlist.size());
    switch (playmode) {
        case INORDER:
            if (current) bgmplayedlist[bgmNo] = true;
            am->SetBGMLooping(false);
            break;
        case REPEAT: am->SetBGMLooping(true); break;
        case SHUFFLE:
            // Shuffle opens a new round with only the current track used up, whereas INORDER
            // carries on with the present list.
            ResetPlayedList();
            if (current) bgmplayedlist[bgmNo] = true;
            am->SetBGMLooping(false);
            break;
        default: am->SetBGMLooping(false); break;
    }
}

void MusicRoom::PagingStep() {
    const int pages = static_cast<int>(pageObjects.size());
    if (pages == 0) return;
    int next = page;
    // Both ends wrap: with two pages, left from page 0 goes to page 1 and right from page 1 goes
    // to page 0.
    if (Pressed("Left Shoulder", engine::KeyCode::R))
        next = page == 0 ? pages - 1 : page - 1;
    else if (Pressed("Right Shoulder", engine::KeyCode::T))
        next = page == pages - 1 ? 0 : page + 1;
    else
        return;
    TurnTo(next);
}

// The range is checked here because TurnTo takes its index as valid.
void MusicRoom::ShowPage(int next) {
    if (next >= 0 && next < static_cast<int>(pageObjects.size())) TurnTo(next);
}

void MusicRoom::TurnTo(int next) {
    prev_page = page;
    page = next;
    auto show = [](const std::vector<engine::Ref<engine::GameObject>>& list, int i, bool on) {
        if (i >= 0 && i < static_cast<int>(list.size()) && list[i]) list[i]->SetActive(on);
    };
    // Hiding comes before showing, so turning to the page already open, as happens with a single
    // page, still leaves it visible.
    show(pageObjects, prev_page, false);
    show(pageButtonObjects, prev_page, false);
    show(pageObjects, page, true);
    show(pageButtonObjects, page, true);
    if (pageSelect && page < static_cast<int>(pageSelectButtons.size()))
        pageSelect->AutoInteractable(pageSelectButtons[static_cast<size_t>(page)].get());
    PlaySys("sysse_select");
}

// True tells the caller that the round is over and the music stopped, so it must not pick a track.
// The list is reset here so the next round can use every unlocked track.
bool MusicRoom::EndCycleIfUsedUp() {
    if (!AllPlayed()) return false;
    ResetPlayedList();
    Stop();
    return true;
}

void MusicRoom::PlayNext(int no) {
    // Set before PlayBGM, which reads bgmNo for the title.
    bgmNo = no;
    bgmplayedlist[no] = true;
    PlayBGM(bgmlist[no]);
}

void MusicRoom::NextInOrder() {
    if (EndCycleIfUsedUp()) return;
    const int count = static_cast<int>(bgmlist.size());
    int no = bgmNo;
    // Skips locked tracks and wraps at the end: of five tracks with index 3 locked, 2 leads to 4
    // and 4 leads to 0. The limit of one full circle ends the search even if no track is unlocked.
    for (int tries = 0; tries < count; ++tries) {
        no = (no + 1) % count;
        if (Marked(GetBGMFileName(no))) break;
    }
    PlayNext(no);
}

void MusicRoom::NextShuffled() {
    if (EndCycleIfUsedUp()) return;
    const int count = static_cast<int>(bgmlist.size());
    // Both bounds are inclusive, hence count - 1.
    std::uniform_int_distribution<int> pick(0, count - 1);
    int no = pick(Rng());
    // Unplayed tracks are unlocked ones, so the draw ends; the bound only guards the loop.
    for (int tries = 0; tries < 10000 && (bgmplayedlist[no] || !Marked(GetBGMFileName(no))); ++tries) no = pick(Rng());
    PlayNext(no);
}

void MusicRoom::AdvanceStep() {
    AudioManager* am = audio();
    // Moves on only when a track that had been running falls silent without being paused. The test
    // for an empty list also keeps the functions below from dividing by a count of 0 or drawing
    // from an empty range.
    if (am->GetBGMisPlaying() || pause || !playing || bgmlist.empty()) return;
    if (playmode == INORDER) NextInOrder();
    if (playmode == SHUFFLE) NextShuffled();
}

// The order matters: the state is refreshed first because the steps below read it, and "Cross"
// comes before AdvanceStep so that Stop has cleared playing and no following track is started.
void MusicRoom::Update() {
    PlayStateCheck();
    if (WaitingStep()) return;
    ModeStep();
    if (playstateNo != 0 && Pressed("Cross", engine::KeyCode::B)) {
        PlaySys("sysse_cancel");
        Stop();
    }
    PagingStep();
    AdvanceStep();
    // In a mode where AdvanceStep picks nothing, this clears the title and file name of a track
    // that has run out.
    if (!audio()->GetBGMisPlaying() && playing && playstateNo == 0) Stop();
}

void MusicRoom_AlreadyReadCheck::Awake() {
    auto* text = GetComponent<engine::Text>();
    if (!text) return;
    std::string key = filename;
    // Marks are kept in upper case, so "bgm_03" is looked up as "BGM_03".
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    text->text = MusicRoom::Marked(key) ? showtext : hidetext;
}
