#pragma once
// Components that act when their object is shown or after a time: switch it
// off, play an effect, pick a random picture, disarm a page's attract movie,
// follow the canvas size, and scale objects to the screen's aspect.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/gfx/Sprite.h"

class CommonUI;

// Switches its object off `time` milliseconds after the countdown started.
class AutoDisable : public engine::MonoBehaviour {
public:
    int time = 0;
    // Every creation and enabling starts the countdown from 0.
    bool noStartDisable = false;
    int framecount = 0;
    bool countstart = false;

    void StartDisable();

protected:
    void Awake() override { Arm(); }
    void OnEnable() override { Arm(); }
    void Update() override;

private:
    void Arm();
};

// Plays `audioFileName` on effect channel 7 whenever shown; hiding stops it.
class AutoOnEnablePlaySound : public engine::MonoBehaviour {
public:
    static constexpr int kChannel = 7;
    std::string audioFileName;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Play(std::string name);
};

// Shows one of `sprites` at random whenever shown.
class AutoOnEnableChangeSprite : public engine::MonoBehaviour {
public:
    std::vector<engine::SpritePtr> sprites;

protected:
    void OnEnable() override;
};

// Disarms a page's attract movie whenever shown.
class AutoMovieDisable : public engine::MonoBehaviour {
public:
    engine::Ref<CommonUI> commonui;

protected:
    void OnEnable() override;
};

// Keeps the object's rectangle the size of a canvas object's.
class AutoDisplaySetRectTransformWH : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> canvas;

protected:
    void Awake() override { Follow(); }
    void LateUpdate() override { Follow(); }

private:
    void Follow();
};

// On a scaled canvas: targets take (w / h) x (reference h / reference w) as
// their x and y scale, following the screen every frame.
class AutoScreenMatch : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> targetObjects;

    float Scale() const;

protected:
    void Start() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
};
