#pragma once
// A scene showing every widget on a 1920 x 1080 canvas, registered as
// "WidgetGallery": for looking at the UI and for headless picture checks.
namespace engine {

class Scene;

void BuildWidgetGallery(Scene& scene);
// Registers the builder under "WidgetGallery" (idempotent).
void RegisterWidgetGallery();

}  // namespace engine
