#pragma once
// The story screen's own widgets on the engine's UI: the message label with
// its typewriter reveal, the message window motion, the auto/skip
// indicator, the rule transition and the date cut-in pictures.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/story/ScriptText.h"

namespace story {

// The story's message label: laid out once per block; the typewriter only
// moves Text::visibleCharacters.
class MessageText : public engine::Text {
public:
    // The plain text as far as it is revealed.
    std::string VisibleText() const;
    // Code points of the plain text.
    int CharacterCount() const;
};

engine::Color ToEngineColor(const Rgba& c);

// A sprite by bare name from the loaded story sprites or the built-in
// store ("ui/adv/" + name); null when neither holds it.
engine::SpritePtr FindStorySprite(const std::string& name);

// Slides the message window between its show and hide positions with a fade.
class MessageWindow : public engine::MonoBehaviour {
public:
    static inline bool show = false;
    static inline bool active = false;

    bool rectTransformMode = true;
    int showendposx = 0, showendposy = 0, showtime = 200;
    int hideendposx = 0, hideendposy = -300, hidetime = 200;
    std::vector<engine::Ref<engine::Selectable>> enableButtons;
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
    engine::Ref<engine::CanvasGroup> group_;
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
    std::string shownSprite;  // name of the mode picture on show
    engine::Ref<engine::Image> image;
    engine::Ref<engine::CanvasGroup> canvasgroup;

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
    engine::MaterialPtr material;  // own material (rule transition)
    engine::MaterialPtr AlphaTransition;  // the overlay's material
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
    std::string shownSprite;  // name of the picture on show
    engine::Ref<engine::Image> image;
    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override { Refresh(); }
};

}  // namespace story
