#include "game/ui/UiScenes.h"

#include "game/ui/MenuScript.h"

namespace ui {

void RegisterUiScenes() { RegisterMenuScene(); }

}  // namespace ui
