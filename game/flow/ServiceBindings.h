#pragma once
// Binds every service the program reaches through an interface to its
// implementation; start-up calls it once, before the first scene.
#include <optional>
#include <string>
#include <vector>

#include "game/assets/IHubScene.h"

namespace flow {

void BindServices();

// The stand-in advertising client's clip: the setting, else the one the build made.
constexpr const char* kAdClipSetting = "ads_stand_in_clip";
std::string AdClipPath();

// Where the hub scene leads next, for the scene music.
class StopoverHub final : public IHubScene {
public:
    std::optional<std::string> NextScene() override;
};

struct ServiceBinding {
    std::string name;
    bool bound;
};
// Each service with whether it is bound (false: its stand-in answers).
std::vector<ServiceBinding> ServiceBindings();

}  // namespace flow
