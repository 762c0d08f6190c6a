#pragma once
// Process-wide watcher of the application's pause and resume. It publishes
// whether the clock may be trusted for the gauge refills: not while paused,
// and not until one frame after a resume.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class ApplicationManager : public engine::MonoBehaviour {
public:
    static inline engine::Ref<ApplicationManager> mInstance;
    static inline bool isCheckOK = false;

    engine::Coroutine timeCheckCoroutine;

    // Creates the kept object "ApplicationManager" on first use.
    static ApplicationManager* Instance();
    // Starts a fresh time check on the instance.
    static void TimeCheck();
    // Waits one frame, then trusts the clock.
    static engine::Routine TimeCheckCoroutine();

    // Called by the platform with the new state.
    void OnApplicationPause(bool pauseStatus);
};
