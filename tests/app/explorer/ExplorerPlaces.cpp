/*
 * Reads the object tree as a player's finger would find it: hidden and dying objects are passed
 * over, and a ray cast at a control's centre decides what a tap there would reach. WhereNow uses
 * those ray casts to tell a pop-up from the screen it covers, and TappableControls uses them to
 * list what can be pressed. PathOf and Resolve are a matched pair, since both number same-named
 * objects over the same lists, so a path written before a screen is rebuilt can find its control
 * afterwards. Nothing is cached between calls, so each answer holds only for the moment it was
 * asked.
 */
#include "tests/app/explorer/ExplorerPlaces.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "engine/app/HeadlessDriver.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/MyDialog.h"
#include "tests/game/core/DialogAnswers.h"

namespace explorer {

namespace {

using engine::GameObject;
using engine::RectTransform;

// Roots waiting to be destroyed are left out, so they take no number among same-named roots when
// PathOf writes a path or Resolve reads one.
std::vector<GameObject*> Roots() {
    std::vector<GameObject*> roots;
    for (engine::Scene* scene : engine::SceneManager::AllScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            if (!root->IsDestroyRequested()) roots.push_back(root);
    return roots;
}

// Calls fn on every shown object in tree order; fn returns false to leave out what lies below.
void Walk(GameObject* go, const std::function<bool(GameObject*)>& fn) {
    if (!go->activeInHierarchy() || go->IsDestroyRequested() || !fn(go)) return;
    for (RectTransform* child : go->transform()->children()) Walk(child->gameObject(), fn);
}

void WalkAll(const std::function<bool(GameObject*)>& fn) {
    for (GameObject* root : Roots()) Walk(root, fn);
}

// Counts an object as within itself. A null object or a null ancestor gives false.
bool Within(const GameObject* go, const GameObject* ancestor) {
    for (const RectTransform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

// "name" or "name#k" among objects that share the name.
template <class List, class NameOf>
std::string Segment(const GameObject* go, const List& siblings, NameOf nameOf) {
    // Hidden siblings are counted too, so hiding one row does not renumber the others. With
    // children Row, Row, Shade, the second Row ends with same = 2 and index = 1, giving "Row#1",
    // while Shade stays plain "Shade".
    int same = 0, index = 0;
    for (const auto& s : siblings) {
        const GameObject* other = nameOf(s);
        if (other->name != go->name) continue;
        if (other == go) index = same;
        ++same;
    }
    return same > 1 ? go->name + "#" + std::to_string(index) : go->name;
}

// The object named by one segment among the candidates.
template <class List, class NameOf>
GameObject* Pick(const std::string& segment, const List& candidates, NameOf nameOf) {
    const size_t hash = segment.rfind('#');
    const std::string name = hash == std::string::npos ? segment : segment.substr(0, hash);
    // A segment without a number takes the first object of that name. For "Row#1", want is 1 at
    // the first Row and 0 at the second, which is returned; other names do not lower it, because
    // the name is compared first.
    int want = hash == std::string::npos ? 0 : std::atoi(segment.c_str() + hash + 1);
    for (const auto& c : candidates) {
        GameObject* go = nameOf(c);
        if (go->name == name && want-- == 0) return go;
    }
    return nullptr;
}

GameObject* Itself(GameObject* go) { return go; }
GameObject* OwnerOf(RectTransform* t) { return t->gameObject(); }

bool OnScreen(engine::Vector2 p) {
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(engine::Screen::width) &&
           p.y < static_cast<float>(engine::Screen::height);
}

// A drop-down's list lies beside the blocker that takes the taps around it: the list is the pop-up.
GameObject* ListBesideBlocker(GameObject* layer) {
    // Only a layer named Blocker is exchanged, and only for a shown list under the same parent. A
    // null layer or any other one comes back unchanged.
    const RectTransform* parent = layer && layer->name == "Blocker" ? layer->transform()->parent() : nullptr;
    if (!parent) return layer;
    for (RectTransform* sibling : parent->children())
        if (GameObject* go = sibling->gameObject();
            go->name == "Dropdown List" && go->activeInHierarchy() && !go->IsDestroyRequested())
            return go;
    return layer;
}

}  // namespace

Where WhereNow() {
    Where where;
    if (engine::Scene* active = engine::SceneManager::GetActiveScene()) where.scene = active->name();
    MyDialog* dialog = MyDialog::Instance();
    // The common dialog is asked first and ends the search, so its panel is named whatever the ray
    // casts would have found.
    if (GameObject* panel = dialog ? dialog_test::ShownPanel(dialog->gameObject()) : nullptr) {
        where.popup = "MyDialog";
        where.layer = panel;
        return where;
    }
    const auto hits = engine::EventSystem::RaycastAll(
        {static_cast<float>(engine::Screen::width) / 2, static_cast<float>(engine::Screen::height) / 2});
    GameObject* top = hits.empty() ? nullptr : hits.front().gameObject;
    if (!top) return where;
    // Where the tap at each shown control's centre lands.
    std::vector<std::pair<GameObject*, GameObject*>> landings;
    // The landings are gathered once because covers is asked for every object on the chain.
    // Controls whose centre is off the screen or masked away are left out, as no tap could reach
    // them there even without a pop-up.
    WalkAll([&](GameObject* go) {
        auto* control = go->GetComponent<engine::Selectable>();
        if (!control || !control->IsActive() || !control->IsInteractable()) return true;
        const engine::Vector2 centre = engine::HeadlessDriver::CentreOf(go);
        if (!OnScreen(centre) || !engine::PassesMasks(go, centre)) return true;
        const auto at = engine::EventSystem::RaycastAll(centre);
        if (!at.empty()) landings.emplace_back(go, at.front().gameObject);
        return true;
    });
    // A layer's own controls prove nothing, as their taps land inside it anyway. It takes a
    // control outside the layer whose tap lands inside it, such as a screen's button whose centre
    // lies under a shade.
    const auto covers = [&](const GameObject* layer) {
        for (const auto& [control, landed] : landings)
            if (!Within(control, layer) && Within(landed, layer)) return true;
        return false;
    };
    // From the outside in, the first object over the middle of the screen below its root that lies over
    // controls of the screen beneath; the root itself when only it does.
    std::vector<GameObject*> chain;
    for (RectTransform* t = top->transform(); t; t = t->parent()) chain.insert(chain.begin(), t->gameObject());
    // Starts below the root, because a pop-up often shares its canvas with the screen it covers.
    // For the chain Canvas, Shade, Window, the Shade is tried before the Window, so the whole
    // pop-up is named and not just its inner box. When no object covers anything, layer stays null
    // and the key is the scene's name alone.
    for (size_t i = 1; i < chain.size() && !where.layer; ++i)
        if (covers(chain[i])) where.layer = chain[i];
    if (!where.layer && covers(chain.front())) where.layer = chain.front();
    where.layer = ListBesideBlocker(where.layer);
    if (where.layer) where.popup = where.layer->name;
    return where;
}

std::string PathOf(const GameObject* go) {
    std::string path;
    // Climbs from the object to its root, putting each segment in front. A root has no parent
    // list, so it is numbered among the roots of all scenes. A null object gives an empty path.
    for (const RectTransform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        const GameObject* g = t->gameObject();
        const std::string segment = t->parent() ? Segment(g, t->parent()->children(), OwnerOf)
                                                : Segment(g, Roots(), Itself);
        path = path.empty() ? segment : segment + "/" + path;
    }
    return path;
}

GameObject* Resolve(const std::string& path) {
    size_t start = 0;
    GameObject* go = nullptr;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string segment = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // The first segment is looked up among the roots, each later one among the children of the
        // object just found. "Canvas/Row#1/Go" therefore takes three steps, and a step that finds
        // nothing ends the search with null.
        go = go ? Pick(segment, go->transform()->children(), OwnerOf) : Pick(segment, Roots(), Itself);
        if (!go) return nullptr;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // Hidden objects may be stepped through on the way, which keeps the numbering true; only the
    // object at the end must be shown, and activeInHierarchy also rules out one below a hidden
    // parent.
    return go && go->activeInHierarchy() && !go->IsDestroyRequested() ? go : nullptr;
}

bool IsPicture(const GameObject* go) {
    // An object with a Selectable is never a picture, even while that control is disabled, so
    // TakesTaps cannot let a greyed-out button in by its click handler.
    if (!go || go->GetComponent<engine::Selectable>()) return false;
    for (auto* handler : go->GetComponents<engine::Behaviour>())
        if (handler->isActiveAndEnabled() && dynamic_cast<engine::IPointerClickHandler*>(handler)) return true;
    return false;
}

namespace {
bool TakesTaps(const GameObject* go) {
    if (auto* control = go->GetComponent<engine::Selectable>()) return control->IsActive() && control->IsInteractable();
    return IsPicture(go);
}
}  // namespace

std::vector<GameObject*> TappableControls(const GameObject* within) {
    std::vector<GameObject*> out;
    WalkAll([&](GameObject* go) {
        // Objects above `within` must be walked through to reach it, though they are not offered
        // themselves. Branches that are neither above nor below it are cut off here, which saves
        // their ray casts.
        if (within && !Within(go, within) && !Within(within, go)) return false;
        if (!TakesTaps(go) || (within && !Within(go, within))) return true;
        const engine::Vector2 centre = engine::HeadlessDriver::CentreOf(go);
        if (!OnScreen(centre) || !engine::PassesMasks(go, centre)) return true;
        const auto hits = engine::EventSystem::RaycastAll(centre);
        // The front hit may be a label or image inside the control, so anything within it counts.
        // A hit on something else means the control is covered and a tap would not reach it.
        if (!hits.empty() && Within(hits.front().gameObject, go)) out.push_back(go);
        return true;
    });
    return out;
}

bool NothingToTap() {
    // Both halves are needed: a plain graphic over the middle can catch a tap without being a
    // control or a picture, and then the screen does not count as going on by itself.
    return TappableControls(nullptr).empty() &&
           engine::EventSystem::RaycastAll(
               {static_cast<float>(engine::Screen::width) / 2, static_cast<float>(engine::Screen::height) / 2})
               .empty();
}

bool IsKept(const GameObject* go) {
    // The scene is compared on the topmost object, so any depth below a kept root counts as kept.
    // Null gives false.
    const RectTransform* t = go ? go->transform() : nullptr;
    while (t && t->parent()) t = t->parent();
    return t && t->gameObject()->scene() == engine::SceneManager::DontDestroyOnLoadScene();
}

std::vector<std::string> PlaceholderTexts() {
    std::vector<std::string> out;
    WalkAll([&](GameObject* go) {
        auto* text = go->GetComponent<engine::Text>();
        // Looks for the text anywhere in the string, so a screen may put its own title before it.
        // Disabled texts are passed over, as they show nothing.
        if (text && text->enabled() && text->text.find(kPlaceholderText) != std::string::npos)
            out.push_back(PathOf(go));
        return true;
    });
    return out;
}

}  // namespace explorer
