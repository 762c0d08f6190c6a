#pragma once
// The development error screen: it returns by itself to the prototype
// client's start scene "WebTest" two seconds after it starts.
#include "engine/core/Component.h"

namespace tools {

class ErrorBackTitle : public engine::MonoBehaviour {
public:
    static constexpr const char* kSceneName = "ErrorBackTitle";
    static constexpr const char* kReturnScene = "WebTest";
    static constexpr float kWaitSeconds = 2.0f;

protected:
    void Start() override { StartCoroutine(BackTitle()); }

private:
    engine::Routine BackTitle();
};

}  // namespace tools
