/*
 * Keeps loaded scenes in one ordered list and the kept-objects scene apart from it, so that loads
 * leave that one alone. Synchronous loads go straight to Activate, while asynchronous requests
 * wait in a queue that Pump works through in order, from the frame after the request. Activate
 * unloads the old scenes for a single load, builds the new one and then fires the events. While a
 * builder runs, g_building directs new root objects to its scene, ahead of the active one.
 */
#include "engine/core/SceneManager.h"

#include <deque>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// One queued request, either a load or an unload. For an unload, name holds the scene's handle as
// decimal text, so Pump finds that exact scene even when two loaded scenes share a name.
struct LoadOp : AsyncOperation {
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    bool unload = false;
    std::string unloadName;
    int requestFrame = 0;
};

std::map<std::string, SceneManager::Builder>& Builders() {
    static auto* b = new std::map<std::string, SceneManager::Builder>();  // never freed: outlives every object
    return *b;
}
std::vector<std::unique_ptr<Scene>>& Loaded() {
    static auto* s = new std::vector<std::unique_ptr<Scene>>();  // never freed: outlives every object
    return *s;
}
std::unique_ptr<Scene>& Ddol() {
    static auto* s = new std::unique_ptr<Scene>();  // never freed: outlives every object
    return *s;
}
std::deque<std::shared_ptr<LoadOp>>& Pending() {
    static auto* p = new std::deque<std::shared_ptr<LoadOp>>();  // never freed: outlives every object
    return *p;
}
Scene* g_active = nullptr;
// Set while a builder or CreateRoot runs. Both save the previous value and put it back, so such
// calls can nest.
Scene* g_building = nullptr;
// Incremented before use, so the first scene gets 1. Reset does not rewind it, so handles are not
// handed out again after a reset.
int g_nextHandle = 0;

}  // namespace

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

// Makes this scene the answer of TargetSceneForNewObjects during Create. Restoring the old value
// matters when this is called inside another scene's builder, whose later objects must still go to
// its own scene.
GameObject* Scene::CreateRoot(const std::string& name) {
    Scene* prev = g_building;
    g_building = this;
    GameObject* go = GameObject::Create(name);
    g_building = prev;
    return go;
}

// Registering a name again replaces its builder.
void SceneManager::Register(const std::string& name, Builder builder) { Builders()[name] = std::move(builder); }

bool SceneManager::IsRegistered(const std::string& name) { return Builders().count(name) > 0; }

std::vector<std::string> SceneManager::RegisteredNames() {
    std::vector<std::string> names;
    for (const auto& entry : Builders()) names.push_back(entry.first);
    return names;
}

void SceneManager::DestroySceneObjects(Scene* scene) {
    // OnDisable/OnDestroy first while the tree is whole, then free it.
    auto roots = scene->GetRootGameObjects();
    // The loop runs over a copied list, so a change to roots_ during the teardown cannot
    // invalidate its iterator.
    for (GameObject* r : roots) ObjectRegistry::DestroyTreeContents(r);
    scene->roots_.clear();
}

// Returns false when the scene is not in the loaded list. Activate passes announceActive as false
// because it announces the new active scene itself once that is built.
bool SceneManager::Unload(Scene* scene, bool announceActive) {
    auto& loaded = Loaded();
    for (auto it = loaded.begin(); it != loaded.end(); ++it) {
        if (it->get() != scene) continue;
        DestroySceneObjects(scene);
        scene->loaded_ = false;
        // Keeps the Scene object alive until the listeners have run: they receive a valid pointer
        // to a scene that is already emptied and off the list.
        std::unique_ptr<Scene> gone = std::move(*it);
        loaded.erase(it);
        if (g_active == scene) {
            Scene* before = g_active;
            // The longest-loaded remaining scene takes over: with A, B and C loaded and B active,
            // unloading B makes A active.
            g_active = loaded.empty() ? nullptr : loaded.front().get();
            if (announceActive && g_active) activeSceneChanged.Invoke(before, g_active);
        }
        sceneUnloaded.Invoke(gone.get());
        return true;
    }
    return false;
}

Scene* SceneManager::Activate(const std::string& name, LoadSceneMode mode) {
    auto b = Builders().find(name);
    if (b == Builders().end()) {
        Log::Error("scene \"" + name + "\" is not registered");
        return nullptr;
    }
    Builder builder = b->second;  // the builder may register scenes itself
    if (mode == LoadSceneMode::Single) {
        // Pointers are copied first because Unload erases from the list being walked.
        std::vector<Scene*> old;
        for (auto& s : Loaded()) old.push_back(s.get());
        for (Scene* s : old) Unload(s, false);
    }
    auto scene = std::make_unique<Scene>();
    scene->name_ = name;
    scene->handle_ = ++g_nextHandle;
    Scene* raw = scene.get();
    // The scene joins the list before its builder runs, so GetSceneByName can find it during the
    // build. SetActiveScene still refuses it, as loaded_ is false until the build ends.
    Loaded().push_back(std::move(scene));
    {
        Scene* prev = g_building;
        g_building = raw;
        // Lives only to the end of this block, so the build scope closes before the scene counts
        // as loaded and its events fire.
        BuildScope build;
        try {
            builder(*raw);
        } catch (const std::exception& e) {
            // A builder that throws does not undo the load: what it made so far stays, and the
            // scene goes on to be marked loaded and announced.
            Log::Error("building scene \"" + name + "\" threw: " + e.what());
        }
        g_building = prev;
    }
    raw->loaded_ = true;
    // An additive load becomes active only when no scene is active.
    if (mode == LoadSceneMode::Single || !g_active) {
        Scene* before = g_active;
        g_active = raw;
        activeSceneChanged.Invoke(before, raw);
    }
    sceneLoaded.Invoke(raw, mode);
    return raw;
}

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) { return Activate(name, mode); }

AsyncOp SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    // Checked now so the caller gets null at once. The builder itself is looked up later, in
    // Activate.
    if (!IsRegistered(name)) {
        Log::Error("scene \"" + name + "\" is not registered");
        return nullptr;
    }
    auto op = std::make_shared<LoadOp>();
    op->name = name;
    op->mode = mode;
    op->requestFrame = Time::frameCount;
    Pending().push_back(op);
    return op;
}

AsyncOp SceneManager::UnloadSceneAsync(const std::string& name) {
    Scene* s = GetSceneByName(name);
    if (!s) {
        Log::Error("cannot unload scene \"" + name + "\": not loaded");
        return nullptr;
    }
    return UnloadSceneAsync(s);
}

AsyncOp SceneManager::UnloadSceneAsync(Scene* scene) {
    if (!scene || !scene->loaded_) return nullptr;
    // The kept-objects scene is not in this list and so does not count as another loaded scene.
    if (Loaded().size() <= 1) {
        Log::Error("cannot unload \"" + scene->name() + "\": it is the only loaded scene");
        return nullptr;
    }
    auto op = std::make_shared<LoadOp>();
    op->unload = true;
    op->unloadName = scene->name();
    op->requestFrame = Time::frameCount;
    op->name = std::to_string(scene->handle());
    Pending().push_back(op);
    return op;
}

void SceneManager::Pump() {
    auto& pending = Pending();
    while (!pending.empty()) {
        auto op = pending.front();
        // A request made in frame 10 runs in frame 11 at the earliest. Stopping here also holds
        // back everything queued behind it.
        if (Time::frameCount <= op->requestFrame) break;  // nothing happens in the asking frame
        if (op->unload) {
            // Removed before the work starts, so requests queued by callbacks meanwhile simply
            // line up at the back. The local op keeps the operation alive.
            pending.pop_front();
            int handle = std::stoi(op->name);
            for (auto& s : Loaded())
                if (s->handle() == handle) {
                    Unload(s.get(), true);
                    // The loop must end here, since Unload has just erased from the list it walks.
                    // If no scene has the handle any more, the operation still completes.
                    break;
                }
            op->SetDone();
            continue;
        }
        if (op->progress < 0.9f) op->progress = 0.9f;
        if (!op->allowSceneActivation) break;  // later operations wait behind it
        pending.pop_front();
        Activate(op->name, op->mode);
        op->SetDone();
    }
}

Scene* SceneManager::GetActiveScene() { return g_active; }

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->loaded_) return false;
    if (scene == g_active) return true;
    Scene* before = g_active;
    g_active = scene;
    activeSceneChanged.Invoke(before, scene);
    return true;
}

// When several loaded scenes share the name, the one loaded first is returned.
Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& s : Loaded())
        if (s->name() == name) return s.get();
    return nullptr;
}

int SceneManager::sceneCount() { return static_cast<int>(Loaded().size()); }

Scene* SceneManager::GetSceneAt(int index) {
    if (index < 0 || index >= sceneCount()) return nullptr;
    return Loaded()[static_cast<size_t>(index)].get();
}

// Created on first use and kept out of the loaded list, so single loads spare it and sceneCount
// leaves it out.
Scene* SceneManager::DontDestroyOnLoadScene() {
    if (!Ddol()) {
        Ddol() = std::make_unique<Scene>();
        Ddol()->name_ = "DontDestroyOnLoad";
        Ddol()->handle_ = -1;
        Ddol()->loaded_ = true;
    }
    return Ddol().get();
}

std::vector<Scene*> SceneManager::AllScenes() {
    std::vector<Scene*> out;
    for (auto& s : Loaded()) out.push_back(s.get());
    if (Ddol()) out.push_back(Ddol().get());
    return out;
}

Scene* SceneManager::TargetSceneForNewObjects() {
    if (g_building) return g_building;
    if (g_active) return g_active;
    // Like a fresh program, there is always a scene to put objects in.
    auto scene = std::make_unique<Scene>();
    // This fallback scene is an ordinary member of the loaded list, so the next single load
    // removes it. No event announces it.
    scene->name_ = "Untitled";
    scene->handle_ = ++g_nextHandle;
    scene->loaded_ = true;
    g_active = scene.get();
    Loaded().push_back(std::move(scene));
    return g_active;
}

// Queued operations are dropped without being marked done, and no scene events fire. Builders and
// listeners stay until ClearRegistrations.
void SceneManager::Reset() {
    Pending().clear();
    std::vector<Scene*> all;
    for (auto& s : Loaded()) all.push_back(s.get());
    for (Scene* s : all) DestroySceneObjects(s);
    Loaded().clear();
    if (Ddol()) {
        DestroySceneObjects(Ddol().get());
        Ddol().reset();
    }
    g_active = nullptr;
    g_building = nullptr;
}

void SceneManager::ClearRegistrations() {
    Builders().clear();
    sceneLoaded.RemoveAllListeners();
    sceneUnloaded.RemoveAllListeners();
    activeSceneChanged.RemoveAllListeners();
}

}  // namespace engine
