#pragma once
// Captions of the notice board and the present box that have no system
// text, from "Json/NoticeLabels" in the resource store.
#include <string>

#include "game/core/screens/LabelFile.h"

namespace economy {

inline std::string NoticeCaption(const std::string& key) { return screens::LabelFrom("Json/NoticeLabels", key); }

}  // namespace economy
