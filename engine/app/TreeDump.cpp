/*
 * Writes the object hierarchy as indented text by walking it depth first, parents before children.
 * Each line has the object's name, its component types and a mark when the object itself is
 * switched off. The whole-world form puts a heading before each scene and starts its roots one
 * level in, while the single-object form starts at the margin.
 */
#include "engine/app/TreeDump.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace engine {
namespace {

std::string TypeName(const Component& c) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. If it fails,
    // the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status),
                                                std::free);
    std::string s = status == 0 && name ? name.get() : typeid(c).name();
    // Drops the namespace: "engine::Canvas" becomes "Canvas".
    auto colon = s.rfind("::");
    return colon == std::string::npos ? s : s.substr(colon + 2);
}

void Dump(const GameObject* go, int depth, std::ostringstream& out) {
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << go->name;
    std::string comps;
    for (auto& c : go->Components()) {
        // Every object walked here has a transform, so listing it would add nothing.
        if (c.get() == go->transform()) continue;
        if (!comps.empty()) comps += ", ";
        comps += TypeName(*c);
    }
    if (!comps.empty()) out << " [" << comps << "]";
    // Shows the object's own switch, so a child under an inactive parent isn't marked for that
    // reason.
    if (!go->activeSelf()) out << " (inactive)";
    out << "\n";
    for (RectTransform* child : go->transform()->children()) Dump(child->gameObject(), depth + 1, out);
}

}  // namespace

std::string DumpTree(const GameObject* root) {
    std::ostringstream out;
    // A null root gives an empty string.
    if (root) Dump(root, 0, out);
    return out.str();
}

std::string DumpTree() {
    std::ostringstream out;
    for (Scene* s : SceneManager::AllScenes()) {
        out << "Scene \"" << s->name() << "\"\n";
        for (GameObject* r : s->GetRootGameObjects()) Dump(r, 1, out);
    }
    return out.str();
}

}  // namespace engine
