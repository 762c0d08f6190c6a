#pragma once
// Scenes are builder functions registered under their names. Loading one
// runs its builder inside a BuildScope, so every Awake of the scene runs
// before any Start.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"

namespace engine {

class GameObject;
class RectTransform;

class Scene {
public:
    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    int handle() const { return handle_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;

    // For builders: a new root object of this scene.
    GameObject* CreateRoot(const std::string& name);

private:
    friend class SceneManager;
    friend class GameObject;
    friend class RectTransform;
    friend class ObjectRegistry;
    friend void DontDestroyOnLoad(GameObject* obj);
    std::string name_;
    int handle_ = 0;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);
    // Every registered name, in name order.
    static std::vector<std::string> RegisteredNames();

    // Synchronous load: the scene is built now, and a single load tears the
    // old scenes down at once. For set-up and tests; code running inside a
    // scene it replaces uses LoadSceneAsync.
    static Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Progress reaches 0.9 in the next frame and holds there while
    // allowSceneActivation is false; activation builds the scene, fires
    // sceneLoaded and marks the operation done in the same frame.
    // A name with no builder logs an error and returns null.
    static AsyncOp LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOp UnloadSceneAsync(const std::string& name);
    static AsyncOp UnloadSceneAsync(Scene* scene);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    // The scene that holds objects kept across loads.
    static Scene* DontDestroyOnLoadScene();

    static inline Event<Scene*, LoadSceneMode> sceneLoaded;
    static inline Event<Scene*> sceneUnloaded;
    static inline Event<Scene*, Scene*> activeSceneChanged;

    // Runs pending loads and unloads; the frame loop calls it.
    static void Pump();
    // Destroys every scene (tests and shutdown).
    static void Reset();
    // Forgets every builder and listener (the world reset between tests).
    static void ClearRegistrations();

    // The scene new root objects go to.
    static Scene* TargetSceneForNewObjects();
    // Every loaded scene plus the kept-objects scene (last), for iteration.
    static std::vector<Scene*> AllScenes();

private:
    static void DestroySceneObjects(Scene* scene);
    static Scene* Activate(const std::string& name, LoadSceneMode mode);
    static bool Unload(Scene* scene, bool announceActive);
};

}  // namespace engine
