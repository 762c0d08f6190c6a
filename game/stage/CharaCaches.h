#pragma once
// Character templates between the pre-load, the composition and the
// cross-fade: by character for the next appearance, by file stem as loaded,
// and the per-character pools of parked copies. The template maps outlive the
// story scene; the caches are trimmed by CacheClear.
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace stage {

struct CharaCaches {
    using TemplatePtr = const engine::Template*;
    // More cached bodies than this empty both caches at the next trim.
    static constexpr size_t kBodyCacheLimit = 20;

    static inline std::map<std::string, TemplatePtr> BodyObjDic, FaceObjDic;  // by character name
    // The objects the last composition made for a character, until the
    // pre-load stores a new template for it: the pre-load counts a look as
    // ready only while they are still alive.
    static inline std::map<std::string, engine::Ref<engine::GameObject>> MadeBodyDic, MadeFaceDic;
    static inline std::map<std::string, TemplatePtr> BodyObjCacheDic, FaceObjCacheDic;  // by file stem
    static inline std::map<std::string, TemplatePtr> BodyObjAlwaysCacheDic, FaceObjAlwaysCacheDic;  // never cleared

    static TemplatePtr GetBodyObjCache(const std::string& key);
    static TemplatePtr GetFaceObjCache(const std::string& key);
    // Empties both caches when the body cache is over the limit; true when it did.
    static bool TrimCaches();
    // The pre-load's ready test: what is stored for the name still stands
    // (the made object when a composition made one, else the template).
    static bool HasBody(const std::string& name);
    static bool HasFace(const std::string& name);
    // A new template for the name's next appearance.
    static void StoreBody(const std::string& name, TemplatePtr t);
    static void StoreFace(const std::string& name, TemplatePtr t);
};

// Parked copies per character index (names "chara" + i + "_preload" and
// "chara" + i + "_face_preload").
struct CharaPools {
    std::vector<std::vector<engine::Ref<engine::GameObject>>> PreLoadCharaObjectList, PreLoadCharaFaceObjectList;
    void Resize(size_t characters);
};

}  // namespace stage
