#include "game/ui/UiScenes.h"

#include "game/ui/CharaIntroduction.h"

namespace ui {

void RegisterUiScenes() { RegisterCharaIntroductionScene(); }

}  // namespace ui
