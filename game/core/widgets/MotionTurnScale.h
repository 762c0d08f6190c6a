#pragma once
// AutoAngle turns an object from its start angles to the end angles along
// the shortest way; AutoScale scales its x and y to the end scale. Both run
// one leg of `time` milliseconds (or frames with calculationFrameRate) from
// every enabling unless their no-start setting is set.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class AutoAngle : public engine::MonoBehaviour {
public:
    float endanglex = 0, endangley = 0, endanglez = 0;
    int time = 0;
    bool calculationFrameRate = false;
    bool noStartAngle = false;

    engine::Vector3 initangle;
    engine::Vector3 addangle;  // the turn per frame
    int framecount = 0;
    bool changeangleend = true;

    void StartAutoAngle(engine::Vector3 vec);
    void AutoAngleStopAllCoroutines() { StopAllCoroutines(); }
    // The shortest signed turn from s to e (degrees in 0 ... 360).
    static float ShortestTurn(float s, float e);
    // The object's angles; only z is drawn, x and y are kept here.
    engine::Vector3 Angles() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { changeangleend = false; }
    void Update() override;

private:
    void Begin(engine::Vector3 from);
    void SetAngles(engine::Vector3 v);
    engine::Vector3 xy_;  // the x and y angles of the object
};

class AutoScale : public engine::MonoBehaviour {
public:
    float endscalex = 1, endscaley = 1, endscalez = 1;
    int time = 0;
    bool calculationFrameRate = false;
    bool noStartScale = false;

    engine::Vector3 initscale{1, 1, 1};
    engine::Vector3 addscale;  // the step per frame
    int framecount = 0;
    bool changescaleend = true;

    void StartAutoScale(engine::Vector3 vec);
    void AutoScaleStopAllCoroutines() { StopAllCoroutines(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { changescaleend = false; }
    void Update() override;

private:
    void Begin(engine::Vector3 from);
};
