#pragma once
// The character introduction: one page per character on a tab strip, with
// sample voices, the synopsis (a side story read at once) and the choice of
// that character's route. The tab open while a synopsis plays is opened
// again when the story returns here.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/core/widgets/TabManager.h"
#include "game/flow/ChangeSceneAsync.h"

class CharacterIntroductionScript : public engine::MonoBehaviour {
public:
    engine::Ref<TabManager> TAB1;
    engine::Ref<ChangeSceneAsync> changeSceneAsync;
    // The tab the next creation of the screen opens; set on the way to a synopsis.
    static inline int retTab1No = 0;

    // Asks, then makes character `id` (its position in the character list) the selected one.
    void StoryStart(int id);
    // Plays the side story `id` in the story scene.
    void ReadArasuzi(std::string id);
    void PlayVoice(std::string file);

    engine::Routine StoryStartRoutine(int id);
    engine::Routine ReadArasuziRoutine(std::string id);

protected:
    void Awake() override;
};

namespace ui {

// One page of the screen as its data file gives it.
struct CharaIntroductionPage {
    std::vector<std::string> voices;
    std::string synopsis;
    std::string profile;  // in the current language
};
// The pages of the data file; empty (logged) when it is missing or damaged.
std::vector<CharaIntroductionPage> LoadCharaIntroductionPages();

void RegisterCharaIntroductionScene();

}  // namespace ui
