// The cast of a restore: every character the record has on stage composed at
// once, fully shown, as the character tags before the point left it.
#include <algorithm>

#include "engine/core/RectTransform.h"
#include "game/core/ADVManagerStatics.h"
#include "game/stage/StageDisplay.h"

namespace stage {

namespace {

// The replay ran no pre-load: the templates come from the look's own files
// through the caches, the road skip mode takes.
BustUp::Templates LookTemplates(BustUp& bustup, int i) {
    const bool skip = ADVManagerStatics::skip;
    ADVManagerStatics::skip = true;
    BustUp::Templates t = bustup.GetBustUpTemplates(i);
    ADVManagerStatics::skip = skip;
    return t;
}

int Recorded(const std::map<std::string, int>& dic, const std::string& name, int otherwise) {
    auto it = dic.find(name);
    return it == dic.end() ? otherwise : it->second;
}

void Remove(engine::Ref<engine::GameObject>& slot) {
    if (engine::GameObject* go = slot.get(); go && !go->IsDestroyRequested()) engine::Destroy(go);
    slot = nullptr;
}

}  // namespace

void StageDisplay::RebuildCharacters(const story::StageRecord& record) {
    const std::vector<std::string>& cast = ADVManagerStatics::CharaList;
    auto indexOf = [](const std::string& name) {
        const std::vector<std::string>& list = ADVManagerStatics::CharaList;
        return static_cast<int>(std::find(list.begin(), list.end(), name) - list.begin());
    };
    // Whoever still stands from before the restore and is not in the record goes.
    for (size_t i = 0; i < slots.CharaObjects.size(); ++i) {
        const bool kept = i < cast.size() && std::find(record.layerlist.begin(), record.layerlist.end(), cast[i]) !=
                                                 record.layerlist.end();
        if (kept) continue;
        Remove(slots.CharaObjects[i]);
        if (i < slots.CharaFaceObjects.size()) Remove(slots.CharaFaceObjects[i]);
    }
    // First drawn first: each body goes in front of the ones before it.
    for (const std::string& name : record.layerlist) {
        const int i = indexOf(name);
        const size_t slot = static_cast<size_t>(i);
        if (slot >= cast.size() || slot >= slots.CharaObjects.size()) continue;
        const BustUp::Templates t = LookTemplates(bustup, i);
        BustUp::Objects made{nullptr, nullptr};
        if (t.compose) {
            const auto x = static_cast<float>(Recorded(record.CharaPosXDic, name, 0));
            const auto y = static_cast<float>(Recorded(record.CharaPosYDic, name, 0));
            made = bustup.BustUpShowCreateObjectFunc(i, x, y, Recorded(record.CharaFaceDic, name, -1),
                                                     Recorded(record.CharaCheekDic, name, -1), false, 0, true, false,
                                                     t.body, t.face, false);
        }
        auto [body, face] = made;
        if (!body) {
            if (face) engine::Destroy(face);
            Remove(slots.CharaObjects[slot]);
            Remove(slots.CharaFaceObjects[slot]);
            continue;
        }
        if (face && OwnChangeFace(face))
            if (engine::RectTransform* base = BodyBase(body)) face->transform()->SetParent(base);
        SetBodyAlpha(body, 1);
        slots.CharaObjects[slot] = body;
        slots.CharaFaceObjects[slot] = face;
    }
}

}  // namespace stage
