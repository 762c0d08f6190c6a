#pragma once
// The notice board "Info" and the present box "Mail": overlays with their
// own canvas, loaded on their own or over the screen that carries them.
#include <string>

#include "engine/ui/WidgetTree.h"

namespace economy {

void RegisterNoticeBoardScene();
void RegisterPresentBoxScene();
void RegisterNoticePresentScenes();

// A red "!" badge: the unread and unreceived marks.
engine::ui::Node UnreadMark(std::string name, engine::ui::Place place);

}  // namespace economy
