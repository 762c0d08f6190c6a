/*
 * Builds and maintains the object tree: an object owns its components, its transform's child list
 * owns the objects below it, and a scene owns the roots. Creation, activation and moves between
 * scenes update this tree first and then tell ObjectRegistry, which also receives the destroy
 * requests. Whether an object is active in the hierarchy is cached per object and checked against
 * one global epoch, so a change anywhere makes all cached answers stale at once.
 */
#include "engine/core/GameObject.h"

#include <sstream>

#include "engine/core/BehaviourList.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/SceneManager.h"

namespace engine {
namespace {
// Bumped whenever any object's activeSelf or parent changes; cached
// activeInHierarchy values of an older epoch are recomputed.
uint64_t g_activationEpoch = 1;
}  // namespace

// Must follow any change of activeSelf or parent, or activeInHierarchy keeps returning the old
// answer. The epoch starts at 1 and an object's at 0, so the first query always computes.
void GameObject::ActivationChanged() {
    ++g_activationEpoch;
    ObjectRegistry::NoteChange();
}

// The transform is put in place directly instead of through Attach, so ObjectRegistry::OnAttached
// is not called for it, and it is marked awoken here. It is the first component of its object.
GameObject::GameObject() {
    auto t = std::make_unique<RectTransform>();
    transform_ = t.get();
    t->gameObject_ = this;
    t->name = "RectTransform";
    t->awoken_ = true;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children go first so that their handles clear before ours.
    transform_->children_.clear();
    transform_->childViews_.clear();
    // transform_ points into this vector, so the child lists above have to be emptied before it.
    components_.clear();
}

GameObject* GameObject::Create(const std::string& name, RectTransform* parent) {
    std::unique_ptr<GameObject> go(new GameObject());
    go->name = name;
    GameObject* raw = go.get();
    if (parent) {
        go->transform_->parent_ = parent;
        parent->children_.push_back(std::move(go));
        parent->AppendedChild();
        parent->MarkChanged();
    } else {
        // Only a root records its scene here; a child leaves scene_ null and finds it through its
        // parents.
        Scene* scene = SceneManager::TargetSceneForNewObjects();
        raw->scene_ = scene;
        scene->roots_.push_back(std::move(go));
        ObjectRegistry::NoteChange();
    }
    return raw;
}

Scene* GameObject::scene() const {
    const GameObject* g = this;
    while (g->transform_->parent_) g = g->transform_->parent_->gameObject();
    return g->scene_;
}

bool GameObject::activeInHierarchy() const {
    if (activeEpoch_ == g_activationEpoch) return activeCached_;
    const RectTransform* parent = transform_->parent_;
    // Asks the parent, which caches its own answer on the way, so siblings queried later in the
    // same epoch stop there. An object that is itself off never asks.
    activeCached_ = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy());
    activeEpoch_ = g_activationEpoch;
    return activeCached_;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    bool parentActive = !transform_->parent_ || transform_->parent_->gameObject()->activeInHierarchy();
    activeSelf_ = value;
    ActivationChanged();
    transform_->MarkChanged();
    // Below an inactive parent just the flag changes: the object was not active in the hierarchy
    // before and is not now, so there is nothing to switch on or off.
    if (!parentActive || IsDestroyRequested()) return;
    if (value)
        ObjectRegistry::ActivateTree(this);
    else
        ObjectRegistry::DeactivateTree(this);
}

// Owner, name and ownership are settled before the registry hears of the component. An unnamed
// component takes the object's name as it is at this moment.
void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    if (raw->name.empty()) raw->name = name;
    components_.push_back(std::move(c));
    ObjectRegistry::OnAttached(raw);
}

void GameObject::CollectInChildren(const std::function<void(Component*)>& fn, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    transform_->ForEachDescendant([&](RectTransform* t) {
        GameObject* g = t->gameObject();
        if (!includeInactive && !g->activeSelf_) return;
        for (auto& c : g->components_)
            if (!c->IsDestroyRequested()) fn(c.get());
    });
}

// Depth first, parent before children, siblings in order. An object that is off or about to be
// destroyed hides its whole subtree.
static GameObject* FindByName(RectTransform* t, const std::string& name) {
    GameObject* g = t->gameObject();
    if (!g->activeSelf() || g->IsDestroyRequested()) return nullptr;
    if (g->name == name) return g;
    for (RectTransform* c : t->children())
        if (GameObject* f = FindByName(c, name)) return f;
    return nullptr;
}

// A bare name is searched at any depth, while a path must begin at a root. "/menu/ok/label" loses
// its leading slash and splits into first "menu" and rest "ok/label"; "/menu" leaves rest empty
// and matches roots alone. If the rest is not found under one root, the search goes on to others
// of the same name.
GameObject* GameObject::Find(const std::string& nameOrPath) {
    std::string first = nameOrPath, rest;
    bool isPath = nameOrPath.find('/') != std::string::npos;
    if (isPath) {
        std::string p = nameOrPath;
        if (!p.empty() && p[0] == '/') p = p.substr(1);
        auto slash = p.find('/');
        first = p.substr(0, slash);
        rest = slash == std::string::npos ? "" : p.substr(slash + 1);
    }
    for (Scene* s : SceneManager::AllScenes()) {
        for (GameObject* root : s->GetRootGameObjects()) {
            if (!isPath) {
                if (GameObject* f = FindByName(root->transform(), first)) return f;
                continue;
            }
            if (root->name != first || !root->activeSelf()) continue;
            if (rest.empty()) return root;
            RectTransform* t = root->transform()->Find(rest);
            if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
    }
    return nullptr;
}

void Destroy(Object* obj, float delaySeconds) {
    if (obj) ObjectRegistry::RequestDestroy(obj, delaySeconds);
}

void DestroyImmediate(Object* obj) {
    if (obj) ObjectRegistry::DestroyNow(obj);
}

void DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // The whole tree moves with its root, even when obj is deep inside it.
    RectTransform* root = obj->transform()->root();
    GameObject* r = root->gameObject();
    Scene* from = r->scene_;
    Scene* to = SceneManager::DontDestroyOnLoadScene();
    if (from == to || !from) return;
    for (auto it = from->roots_.begin(); it != from->roots_.end(); ++it) {
        if (it->get() == r) {
            // Moving the owning pointer leaves the object at its address, so r stays valid. The
            // emptied slot is then erased, which invalidates the iterator, so the loop must be
            // left right after.
            to->roots_.push_back(std::move(*it));
            from->roots_.erase(it);
            r->scene_ = to;
            BehaviourList::HierarchyChanged();
            ObjectRegistry::NoteChange();
            return;
        }
    }
}

GameObject* Instantiate(const Template& templ, RectTransform* parent) {
    if (!templ.build) {
        Log::Error("Instantiate: template \"" + templ.path + "\" has no builder");
        return nullptr;
    }
    // Closes after build has returned, so for an outermost call Awake and OnEnable have run by the
    // time the caller gets the object.
    BuildScope scope;
    return templ.build(parent);
}

BuildScope::BuildScope() { ObjectRegistry::BeginBuild(); }
BuildScope::~BuildScope() { ObjectRegistry::EndBuild(); }

}  // namespace engine
