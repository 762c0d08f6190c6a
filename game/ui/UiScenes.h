#pragma once
// The screens of the home and common UI layer, registered by the program at
// start-up (above the flow, which cannot reach them).
namespace ui {

void RegisterUiScenes();

}  // namespace ui
