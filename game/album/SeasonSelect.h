#pragma once
// The season question of the character choice: the first or the second
// season of the chosen character, or closed. One dialog per pending choice,
// created from its template; it destroys itself when answered.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class SelectSeasonDialog : public engine::MonoBehaviour {
public:
    // The answer: 1 first season, 2 second season, -1 closed.
    using OnCallback = std::function<void(int selectSeasonNo)>;

    engine::Ref<engine::GameObject> parent;
    engine::Ref<engine::Text> textTitle, textMessage, textSeason1st, textSeason2nd;
    engine::Ref<engine::Button> buttonSeason2nd;
    OnCallback callback;

    void Initialize(bool isEnable2nd, OnCallback action);
    void OnClickSeason1st() { DoCallback(1); }
    void OnClickSeason2nd() { DoCallback(2); }
    void OnClickClose() { DoCallback(-1); }
    void DoCallback(int select);
    void Close();

protected:
    void Start() override;
};

namespace album {
// The dialog's template under its path (idempotent).
void RegisterSeasonDialogTemplate();
}  // namespace album
