#pragma once
// The pad still gallery: fixed pages of still buttons paged with the
// shoulder buttons; a still is unlocked once the story engine has shown one
// of its pictures in this run. The viewer steps from still to still, shows
// an explanation overlay and can replay the scene that belongs to a still.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/widgets/CommonUI.h"
#include "game/core/widgets/FocusAndCursor.h"

class CGmode : public engine::MonoBehaviour {
public:
    // One page of the scene: its still entries (pictures separated by ";"),
    // their buttons and replay entries ("file,label"), in the same order.
    // The last entry of the last page is the reward still.
    struct Page {
        std::vector<std::string> files;
        std::vector<engine::Ref<engine::Button>> buttons;
        std::vector<std::string> scenario;
    };
    static constexpr int kStartFrames = 30;

    std::vector<Page> pages;
    std::vector<engine::Ref<engine::GameObject>> Pages, HidePages, Buttons;
    std::vector<engine::Ref<SetFocusButton>> SetFocusButtons;
    engine::Ref<engine::GameObject> CGView;
    engine::Ref<engine::Image> cgimage, cgimage_prev, Setumei;
    engine::Ref<CommonUI> commonui, commonui_hide;

    int pageNo = 0;
    int buttonNo = 0;
    bool wait = false;
    bool setumei_show = false;
    bool canupdate = false;
    int framecount = 0;

    void SetButtonNo(int no) { buttonNo = no; }
    void CGShowStart(const std::string& _filename);
    // The nearest unlocked entry from `no` on, to the left or the right.
    static int ShowCGLeftCheck(const std::vector<std::string>& filenames, int no);
    static int ShowCGRightCheck(const std::vector<std::string>& filenames, int no);
    engine::Routine CGShow(std::string _filename);
    engine::Routine CGHide();
    engine::Routine SceneReplay(std::vector<std::string> strArray);

    // At least one picture of the entry has been shown.
    static bool Unlocked(const std::string& entry);
    static bool Marked(const std::string& name);
    // Marks the reward still once every picture of every other still is marked.
    void UnlockReward() const;

protected:
    void Awake() override { UnlockReward(); }
    void Update() override;

private:
    void TurnPage(int add);
    void StepStill(int add);
    engine::Routine Viewer(std::string entry);
    void SetSetumeiAlpha(float alpha);
};

// On a still's thumbnail: the placeholder picture while the still is locked.
class CGmode_AlreadyReadCheck : public engine::MonoBehaviour {
public:
    std::string filename;
    engine::SpritePtr noImage;

protected:
    void Awake() override;
};

// On a text: how many stills of the list are unlocked.
class CGmode_AlreadyReadNumCheck : public engine::MonoBehaviour {
public:
    std::vector<std::string> filenames;

protected:
    void Awake() override;
};

namespace album {
void RegisterPadCGGalleryScene();
}  // namespace album
