#include "game/ui/UiScenes.h"

namespace ui {

void RegisterUiScenes() {}

}  // namespace ui
