#pragma once
// The music room: tracks unlocked by the story engine's music marks play on
// the music channel, once, in order, repeated or shuffled ("Square" or E
// cycles the mode); the same track again pauses and resumes it; "Cross" or B
// stops; the shoulders (R, T) or the page buttons page through the track
// buttons.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/widgets/ButtonGroups.h"
#include "game/core/widgets/CommonUI.h"

class AudioManager;

class MusicRoom : public engine::MonoBehaviour {
public:
    enum PlayMode : int { SINGLE = 0, INORDER = 1, REPEAT = 2, SHUFFLE = 3 };

    std::vector<std::string> bgmlist;
    std::vector<std::string> titlelist;
    engine::Ref<engine::Text> PlayingTitle;
    std::vector<engine::Ref<engine::GameObject>> pageObjects;
    std::vector<engine::Ref<engine::GameObject>> pageButtonObjects;
    engine::Ref<engine::Image> playState;
    std::vector<engine::SpritePtr> playStateIcon;  // by play state 0, 1, 2
    std::vector<engine::Ref<engine::Image>> modeIcon;  // one per play mode
    std::vector<engine::SpritePtr> modeIcon_On;
    std::vector<engine::SpritePtr> modeIcon_Off;
    engine::Ref<CommonUI> commonUI;
    // The page buttons for touch: the shown page's one stays pressed.
    std::vector<engine::Ref<engine::Button>> pageSelectButtons;
    engine::Ref<ButtonAutoInteractable> pageSelect;

    std::vector<bool> bgmplayedlist;  // true: not for the automatic advance
    int bgmNo = 0;
    int page = 0;
    int prev_page = 0;
    int playstateNo = 0;  // 0 stopped, 1 playing, 2 paused
    bool pause = false;
    std::string playingfilename;
    bool waiting = false;
    bool playing = false;
    int playmode = SINGLE;

    void SetBGMNo(int no);
    void PlayBGM(std::string filename);
    // "BGM_01" for index 0: the unlock key of a track.
    static std::string GetBGMFileName(int no);
    static bool Marked(const std::string& key);
    // Shows track page `next` (from 0) with its indicator.
    void ShowPage(int next);

protected:
    void Awake() override;
    void Update() override;

private:
    AudioManager* audio() const;
    void PlayStateCheck();
    void SetPlayState(int state);
    bool WaitingStep();
    void ModeStep();
    void PagingStep();
    void TurnTo(int next);
    void AdvanceStep();
    // A used-up cycle of the automatic advance starts again and the room stops.
    bool EndCycleIfUsedUp();
    void PlayNext(int no);
    void NextInOrder();
    void NextShuffled();
    void ResetPlayedList();
    bool AllPlayed() const;
    void Stop();
    void PlaySys(const char* name);
};

// Shows one text for an unlocked track and another for a locked one.
class MusicRoom_AlreadyReadCheck : public engine::MonoBehaviour {
public:
    std::string filename;
    std::string showtext;
    std::string hidetext;

protected:
    void Awake() override;
};

namespace album {
void RegisterMusicRoomScene();
}  // namespace album
