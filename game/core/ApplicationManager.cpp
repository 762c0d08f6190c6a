/*
 * Holds isCheckOK down while the application is paused and raises it again one frame after a
 * resume. The manager is built on demand, so pauses are heard only once something has called
 * Instance or TimeCheck. OnApplicationPause drops the flag at once and, on a resume, starts the
 * coroutine that raises it.
 */
#include "game/core/ApplicationManager.h"

#include "engine/app/World.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/core/Assert.h"

ApplicationManager* ApplicationManager::Instance() {
    if (!mInstance) {
        engine::GameObject* obj = engine::GameObject::Create("ApplicationManager");
        mInstance = obj->AddComponent<ApplicationManager>();
        engine::DontDestroyOnLoad(obj);
        Assert::NonNull(mInstance.get());
        // The platform reports pause and resume between frames; listen once per process.
        static bool listening = false;
        if (!listening) {
            listening = true;
            engine::Application::onPause().AddListener([](bool paused) {
                // The listener stays registered when the object goes, so it looks up the current
                // instance at each call; a captured pointer would dangle after the object is
                // destroyed.
                if (mInstance) mInstance->OnApplicationPause(paused);
            });
        }
    }
    return mInstance.get();
}

void ApplicationManager::TimeCheck() {
    ApplicationManager* self = Instance();
    self->timeCheckCoroutine = self->StartCoroutine(TimeCheckCoroutine());
}

engine::Routine ApplicationManager::TimeCheckCoroutine() {
    co_await engine::NextFrame{};
    isCheckOK = true;
}

void ApplicationManager::OnApplicationPause(bool pauseStatus) {
    engine::Log::Info(std::string("pauseStatus : ") + (pauseStatus ? "True" : "False"));
    isCheckOK = false;
    if (!pauseStatus) timeCheckCoroutine = StartCoroutine(TimeCheckCoroutine());
}

// The world reset between tests puts these back to their start-up values.
namespace {
[[maybe_unused]] const bool kApplicationManagerStatics =
    engine::World::KeepStatics("ApplicationManager", ApplicationManager::mInstance, ApplicationManager::isCheckOK);
}  // namespace
