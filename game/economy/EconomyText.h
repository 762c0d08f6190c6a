#pragma once
// Small steps the economy screens share: writing a text or switching an
// object that may be absent, and two-digit time parts.
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace economy {

inline void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->text = s;
}

inline void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// "05"; a negative part keeps its sign ("-01").
inline std::string TwoDigits(long long v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02lld", v);
    return buf;
}

}  // namespace economy
