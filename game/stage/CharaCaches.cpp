/*
 * Looks up character templates by file stem, answers whether a character's look is ready, and
 * empties the stem caches and parked pools. Composition fills the made-object maps; storing a new
 * template erases the made entry, which switches the ready test back to the template.
 */
#include "game/stage/CharaCaches.h"

#include "engine/core/Log.h"

namespace stage {

namespace {

CharaCaches::TemplatePtr Lookup(const std::map<std::string, CharaCaches::TemplatePtr>& always,
                                const std::map<std::string, CharaCaches::TemplatePtr>& cache, const std::string& key) {
    // The always map wins when both hold the key.
    if (auto it = always.find(key); it != always.end()) return it->second;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    return nullptr;
}

}  // namespace

CharaCaches::TemplatePtr CharaCaches::GetBodyObjCache(const std::string& key) {
    return Lookup(BodyObjAlwaysCacheDic, BodyObjCacheDic, key);
}

CharaCaches::TemplatePtr CharaCaches::GetFaceObjCache(const std::string& key) {
    return Lookup(FaceObjAlwaysCacheDic, FaceObjCacheDic, key);
}

bool CharaCaches::TrimCaches() {
    // Only bodies are counted: 20 entries stay, 21 clear both caches. The always maps and the maps
    // by name are untouched.
    if (BodyObjCacheDic.size() <= kBodyCacheLimit) return false;
    engine::Log::Info("stage: " + std::to_string(BodyObjCacheDic.size()) +
                      " cached bodies; the character caches start again");
    BodyObjCacheDic.clear();
    FaceObjCacheDic.clear();
    return true;
}

namespace {

bool Stands(const std::map<std::string, engine::Ref<engine::GameObject>>& made,
            const std::map<std::string, CharaCaches::TemplatePtr>& templates, const std::string& name) {
    // A made entry decides alone: if its object is null or dying, the answer is false even when a
    // template is stored.
    if (auto it = made.find(name); it != made.end()) return it->second && !it->second->IsDestroyRequested();
    return templates.count(name) != 0;
}

}  // namespace

bool CharaCaches::HasBody(const std::string& name) { return Stands(MadeBodyDic, BodyObjDic, name); }
bool CharaCaches::HasFace(const std::string& name) { return Stands(MadeFaceDic, FaceObjDic, name); }

void CharaCaches::StoreBody(const std::string& name, TemplatePtr t) {
    BodyObjDic[name] = t;
    MadeBodyDic.erase(name);
}

void CharaCaches::StoreFace(const std::string& name, TemplatePtr t) {
    FaceObjDic[name] = t;
    MadeFaceDic.erase(name);
}

void CharaPools::Resize(size_t characters) {
    // Replaces every pool with an empty one, so Refs to parked copies are dropped.
    PreLoadCharaObjectList.assign(characters, {});
    PreLoadCharaFaceObjectList.assign(characters, {});
}

}  // namespace stage
