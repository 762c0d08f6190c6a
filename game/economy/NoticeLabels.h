#pragma once
// Captions of the notice board and the present box that have no system
// text of their own: the system texts' labels group "Notice".
#include <string>

#include "game/core/screens/LabelFile.h"

namespace economy {

inline std::string NoticeCaption(const std::string& key) { return screens::LabelFrom("Notice", key); }

}  // namespace economy
