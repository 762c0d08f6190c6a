#pragma once
// The character choice: the player picks the character whose main story is
// played and, in the season dialog, its first or second season; the first
// choice goes on to the download through the hub, later ones to the story.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/flow/ChangeSceneAsync.h"

class SelectCharacter : public engine::MonoBehaviour {
public:
    engine::Ref<ChangeSceneAsync> changeSceneAsync;
    std::string prefabSeasonSelectDialog;  // the season dialog's template

    // Bound to the character buttons.
    void SetSelectCharacter(int no);
    void ShowProloguePOP();

    engine::Routine SetSelectCharacterCoroutine(int no);

protected:
    void Start() override;

private:
    // The choice in progress: the answer of its season dialog.
    struct Choice {
        int selectSeasonNo = -1;
        bool isDialogEnd = false;
    };
    // Stores the choice and goes on.
    void Store(int no, int season);
};

namespace album {
void RegisterSelectCharacterScene();
}  // namespace album
