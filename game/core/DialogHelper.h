#pragma once
// One-time tutorial hints: a hint dialog is shown the first time a screen
// opens and never again, remembered by a flag in the settings store.
#include <array>
#include <string>

#include "engine/core/Routine.h"
#include "game/core/SystemTextManager.h"

class DialogHelper {
public:
    // The nine hint flags, in the order they are reset.
    static constexpr std::array<const char*, 9> kTutorialKeys = {
        "velq_tutorial_pop_home",      "velq_tutorial_pop_mission",
        "velq_tutorial_pop_branch",    "velq_tutorial_pop_minigame",
        "velq_tutorial_pop_gacha",     "velq_tutorial_pop_event",
        "velq_tutorial_pop_ticket_0",  "velq_tutorial_pop_ticket_and_gem_0",
        "velq_tutorial_pop_stamina_0",
    };

    // True when the key's flag is 0; unless isCheckOnly, marks it shown.
    static bool IsFirstCheck(const std::string& key, bool isCheckOnly);
    // Shows the hint the first time only; an empty handle otherwise.
    static engine::Coroutine ShowTutorialDialog(const std::string& key, const SystemTextManager::SystemLanguage& entry,
                                                int popsize);
    // The common close dialog with the entry's text; an empty handle when
    // there is no dialog.
    static engine::Coroutine ShowDialog(const SystemTextManager::SystemLanguage& entry, int popsize);
    static void ResetTutorialFlag();
};
