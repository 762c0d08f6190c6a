/*
 * Brings the process back to its starting state by running resets in a fixed order. Scenes and
 * objects are torn down first, then the registered resets run in order of registration, and last
 * come the engine's core and services. Because the engine's own state goes last, code run by the
 * earlier stages can still use the log, settings and resources.
 */
#include "engine/app/World.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/FolderListings.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/AssetBundle.h"
#include "engine/data/Clock.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/gfx/PictureCache.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlatformQueue.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// Created on first use, so AddReset works from static initialisers in other files, whichever of
// them runs first.
std::vector<std::pair<std::string, std::function<void()>>>& Resets() {
    // Never freed, like the other registries: no order of static destruction to mind.
    static auto* r = new std::vector<std::pair<std::string, std::function<void()>>>();
    return *r;
}

void ResetObjects() {
    SceneManager::Reset();
    RoutineScheduler::Clear();
    // Objects waiting for destruction are finished off before the registry forgets them.
    ObjectRegistry::FlushDestroyed();
    ObjectRegistry::Reset();
}

void ResetCore() {
    FrameLoop::ResetHooks();
    SceneManager::ClearRegistrations();
    Resources::Reset();
    Time::Reset();
    FramePacing::targetFrameRate = 60;
    FramePacing::vSyncCount = 1;
    Paths::SetPersistentDataPath("");
    Paths::SetResourcesPath("");
    FolderListings::Reset();
    Log::ClearRecent();
    Log::SetQuiet(false);
    // An empty function takes out a custom sink, which might otherwise refer to something that is
    // gone.
    Log::SetSink({});
}

void ResetServices() {
    Input::Reset();
    // The UI doesn't own its renderer, so the pointer is dropped here and must be set again before
    // the next drawing.
    UI::SetRenderer(nullptr);
    Screen::width = 1920;
    Screen::height = 1080;
    UI::clearColor = Color::black();
    AudioRecorder::Clear();
    AudioRecorder::OnEvent().RemoveAllListeners();  // test listeners capture their test's locals
    AudioMixer::Reset();
    AssetBundle::UnloadAll(true);
    PictureCache::Clear();
    PlayerPrefs::Close();
    Clock::UseSystem();
    Clock::UseSystemTimeZone();
    Settings::Reset();
    Application::Reset();
    PlatformQueue::Clear();
}

}  // namespace

bool World::AddReset(const char* name, std::function<void()> reset) {
    for (auto& [n, fn] : Resets())
        if (n == name) {
            // A replaced reset keeps its old place in the running order.
            fn = std::move(reset);
            return true;
        }
    Resets().emplace_back(name, std::move(reset));
    return true;
}

void World::Reset() {
    // Objects go first: their OnDestroy may still read the statics.
    ResetObjects();
    // A reset must not register a new name from inside this loop, as growing the list would
    // invalidate the iteration.
    for (auto& [name, fn] : Resets()) fn();
    ResetCore();
    ResetServices();
}

}  // namespace engine
