#pragma once
// The story screen's own widgets: plain data components that the story
// controller writes and the story renderer draws (text, group alpha,
// picture, a clickable flag), plus the message window motion, the auto/skip
// indicator, the rule transition and the date cut-in pictures.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/RenderTexture.h"
#include "game/story/ScriptText.h"

namespace story {

struct TextLabel : engine::Component {
    std::string text;
    int fontSize = 35;
    float lineSpacing = 0.8f;
    Rgba color{0, 63.0f / 255.0f, 105.0f / 255.0f, 1};
    Rgba outlineColor{0, 0, 0, 1};
    int rebuilds = 0;  // times the text was set while switched off (a fresh layout)
};

struct GroupAlpha : engine::Component {
    float alpha = 1;
    bool blocksRaycasts = true;
};

struct ImageLabel : engine::Component {
    std::string sprite;
    Rgba color{1, 1, 1, 1};
};

struct Clickable : engine::Component {
    bool interactable = true;
};

// Slides the message window between its show and hide positions with a fade.
class MessageWindow : public engine::MonoBehaviour {
public:
    static inline bool show = false;
    static inline bool active = false;

    bool rectTransformMode = true;
    int showendposx = 0, showendposy = 0, showtime = 200;
    int hideendposx = 0, hideendposy = -300, hidetime = 200;
    std::vector<engine::Ref<Clickable>> enableButtons;
    bool showmovepos = false;
    bool hidemovepos = true;
    bool moveposend = true;
    engine::Vector3 initpos;
    float addposx = 0, addposy = 0;
    int framecount = 0;

    void MessageShow();
    void MessageHide();
    void MessageWindowOnOff();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void PrepareShow();
    void PrepareHide();
    void SetButtons(bool on);
    engine::Vector2 Position() const;
    void SetPosition(engine::Vector2 p);
    float Frames(int ms) const;
    engine::Ref<GroupAlpha> group_;
};

// The auto/skip indicator: picks the mode's picture and blinks it; the two
// slide routines move it in and out.
class AutoSkip : public engine::MonoBehaviour {
public:
    std::string auto_spr = "auto", skip_spr = "skip", forceskip_spr = "forceskip";
    bool auto_ = false, skip = false, forceskip = false;
    float alpha = 0;
    int frame = -1;
    bool show = false, hide = false;
    float initposx = 0;
    engine::Ref<ImageLabel> image;
    engine::Ref<GroupAlpha> canvasgroup;

    engine::Routine AutoSkipShow();
    engine::Routine AutoSkipHide();

protected:
    void Start() override;
    void Update() override;

private:
    void Switch(const std::string& sprite, float step, int mode);
    void Step();
};

// A camera stand-in: what the stage is rendered into this frame.
struct StoryCamera {
    engine::RenderTexturePtr targetTexture;
};

// Freezes the current picture and blends to the new stage through a rule
// picture.
class Transition : public engine::MonoBehaviour {
public:
    std::shared_ptr<StoryCamera> _MainCamera;
    engine::RenderTexturePtr _MainRT, _PrevRT;
    engine::MaterialPtr material;          // own material (rule transition)
    engine::MaterialPtr AlphaTransition;   // the overlay's material
    float alpharange = 0;
    engine::Color _color;

    engine::Routine SetPrevRenderTexture();
    engine::Routine StartTransition(std::string file, engine::Color matcolor, int time);

protected:
    void Start() override;
};

// Date cut-in pictures: each shows the sprite for the story's date.
class DateCutInPicture : public engine::MonoBehaviour {
public:
    enum class Part { Month, DayUnits, DayTens, Times };
    Part part = Part::Month;
    std::vector<std::string> sprites;
    engine::Ref<ImageLabel> image;
    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override { Refresh(); }
};

}  // namespace story
