#pragma once
// AutoMove slides an object between its start and an end position: once, in
// a loop or back and forth, linear, smooth-step or damped, with a short pause
// before a repeated leg and a longer one every few legs. A leg lasts `time`
// milliseconds at the target frame rate, or `time` frames with
// calculationFrameRate; it counts one frame per active frame.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

class AutoMove : public engine::MonoBehaviour {
public:
    int endposx = 0, endposy = 0;
    int time = 0;
    bool calculationFrameRate = false;
    bool noStartMove = false;
    bool noInitPos = false;
    bool firstPosIsEndPos = false;
    bool endDisable = false;
    bool reverse = false;
    bool reverseloop = false;
    bool loop = false;
    bool smoothStep = false;
    bool smoothDamp = false;
    int delayFrame = 0;
    int loopDelayTiming = 0;
    int loopDelayFrame = 0;
    bool isDelay = false, isLoopDelay = false;  // carried, not consulted
    engine::Ref<engine::GameObject> _disableOnObject;
    engine::Ref<engine::GameObject> InheritanceObject;

    engine::Vector3 initpos;
    int framecount = 0;
    bool _reverse = false;
    bool moveposend = true;
    float xVelocity = 0, yVelocity = 0;
    int delayCount = 0;
    bool isDelaying = false;
    int loopDelayCount = 0;
    int loopDelayFrameCount = 0;
    bool isLoopDelaying = false;

    // Slides to (x, y) over `_time`, then switches the object off and
    // `_disableOnObject` on.
    void AutoMoveDisable(int _endposx, int _endposy, int _time);
    void AutoMoveStopAllCoroutines() { StopAllCoroutines(); }
    // Restarts the slide from `vec`, which becomes the start position.
    void StartAutoMove(engine::Vector3 vec);
    int GetFrameCount() const { return framecount; }
    bool GetMovePosEnd() const { return moveposend; }
    // One leg's length in frames.
    float LegFrames() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Inherit();
    void SlideStep();
    void EndLeg();
    void CountFrame();
    engine::Routine SlideAndDisable(int x, int y, int frames);
};
