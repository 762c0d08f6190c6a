#pragma once
// The kept header and footer as the program draws them: widget trees built
// once at start-up, their components wired, inactive and kept.
#include "game/core/services/IKeptBars.h"

namespace home {

class KeptHeaderFooter final : public IKeptBars {
public:
    engine::GameObject* CreateHeader() override;
    engine::GameObject* CreateFooter() override;
};

}  // namespace home
