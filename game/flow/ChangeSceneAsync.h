#pragma once
// The scene change through which a screen moves on when the server must be
// asked first: one change at a time, input blocked, the version check, the
// target's chain of server calls (which may send the player elsewhere), the
// target loaded with its activation held until 0.9, made active, and input
// given back. It also keeps the back stack that the back controls pop.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/core/services/ISceneChangeService.h"

class ChangeSceneAsync : public engine::MonoBehaviour {
public:
    std::string nextscene;  // the last request, also a dropped one
    static inline bool isProcessing = false;
    static inline std::vector<std::string> returnSceneName;  // the back stack; the last is the top

    void LoadSceneAsync(std::string scene);
    void LoadReturnSceneAsync();
    // Pushes the active scene unless this component's last request targets it.
    void SetReturnScene();
    void ResetReturnScene() { returnSceneName.clear(); }
    static bool CheckExistReturnScene() { return !returnSceneName.empty(); }

    // One change; the last value is true once the target is loaded and active.
    engine::Routine LoadSceneAsyncCoroutine(std::string scene);

protected:
    // A change whose component goes away ends here: the flag is cleared and
    // input comes back.
    void OnDisable() override;

private:
    bool running_ = false;  // the change in progress is this component's
};

namespace flow {

// The scene-change service the program binds: the change routine runs on a
// kept component, so it outlives the screen that asked for it.
class ChangeSceneAsyncService final : public ISceneChangeService {
public:
    engine::Routine LoadSceneAsyncCoroutine(std::string scene) override;
    void LoadScene(std::string scene) override;
    // The kept component ("ChangeSceneAsync"), created on first use.
    static ChangeSceneAsync* Host();
};

}  // namespace flow
