// The background tag: a stage name with its time of day, or "[bg file=...".
#include "engine/core/Log.h"
#include "game/core/ADVManagerStatics.h"
#include "game/stage/ColourForm.h"
#include "game/stage/StageDisplay.h"
#include "game/stage/StagePictures.h"
#include "game/story/ScriptText.h"

namespace stage {

// Finds the background a tag line asks for and fades it in over the old one. A line is held first
// against the stage names of the table, then against the "[bg file=" form, which gives a picture
// or a plain colour. The old look goes to the twin layer before the main layer drops to alpha 0;
// the fade then raises the main layer and empties the twin. The remembered pair of file names ends
// a request for the picture already up.
bool NamesStage(const std::string& line, const std::string& name) {
    return story::Contains(line, "[" + name + " ") || story::Contains(line, "[" + name + "]");
}

// From alpha 0 the steps of 0.03 come to 0.99 after 33 frames and 1.02 after 34, which the line
// after the loop brings back to 1. With universal set the loop is skipped, and the layer is opaque
// after a single frame.
engine::Routine StageDisplay::BackgroundFade() {
    StageLayers::ImageRef bg = layers_.bgimage, prev = layers_.bgimage_prev;
    co_await engine::NextFrame{};
    if (!ADVManagerStatics::universal) {
        while (bg && bg->color.a < 1) {
            if (FinishRequested()) {
                bg->color.a = 1;
            } else {
                bg->color.a += 0.03f;
                co_await engine::NextFrame{};
            }
        }
    }
    if (bg) bg->color.a = 1;
    if (prev) {
        prev->sprite = nullptr;
        prev->set_enabled(false);
    }
}

// The new picture fades in over the old one; nothing found keeps the old sprite.
engine::Routine StageDisplay::ShowBackground(engine::SpritePtr picture) {
    engine::Image* bg = layers_.bgimage.get();
    if (!bg) co_return;
    bg->color = engine::Color(1, 1, 1, 0);
    if (picture) bg->sprite = std::move(picture);
    bg->SetNativeSize();
    engine::Routine fade = BackgroundFade();
    co_await std::move(fade);
}

engine::Routine StageDisplay::BGFunc(std::string line) {
    StageLayers& L = layers();
    if (!L.live() || !L.bgimage_prev) co_return;
    const std::vector<std::string> names = table.stageList;  // a scene change may reload the table meanwhile
    for (const std::string& name : names) {
        if (!NamesStage(line, name)) continue;
        // The time word stays in stagetime, so later lines without one, the file form below
        // included, go on using it.
        if (const std::string* suffix = StageTable::TimeSuffixOf(line)) stagetime = *suffix;
        auto [first, second] = BackgroundCandidates(table.stage[name], stagetime);
        if (first == prevBGFileName && second == prevBGFileNameWithOutStageTime) co_return;
        prevBGFileName = first;
        prevBGFileNameWithOutStageTime = second;
        engine::Log::Info(first);
        engine::Log::Info(second);
        engine::SpritePtr picture = BackgroundPicture(first, second);
        if (!L.bgimage || !L.bgimage_prev) co_return;
        CopyToTwin(*L.bgimage, *L.bgimage_prev);
        engine::Routine show = ShowBackground(std::move(picture));
        co_await std::move(show);
    }
    if (!story::Contains(line, "[bg") || !story::Contains(line, " file")) co_return;
    if (!L.bgimage || !L.bgimage_prev) co_return;
    const std::string value = story::Attribute(line, "file").value_or("");
    CopyToTwin(*L.bgimage, *L.bgimage_prev);
    if (IsColourForm(value)) {
        ColourForm form = ReadColourForm(value);
        engine::Image* bg = L.bgimage.get();
        // Alpha 0 lets BackgroundFade raise the colour as it does a picture. Without a sprite
        // there is no natural size to take, so a size can only come from the form.
        bg->color = engine::Color(form.colour.r, form.colour.g, form.colour.b, 0);
        bg->sprite = nullptr;
        if (form.sized) bg->transform()->sizeDelta = {static_cast<float>(form.width), static_cast<float>(form.height)};
        prevBGFileName = form.html + std::to_string(form.width) + std::to_string(form.height);
        engine::Routine fade = BackgroundFade();
        co_await std::move(fade);
        co_return;
    }
    auto [first, second] = BackgroundCandidates(value, stagetime);
    if (first == prevBGFileName && second == prevBGFileNameWithOutStageTime) co_return;
    prevBGFileName = first;
    prevBGFileNameWithOutStageTime = second;
    engine::Routine show = ShowBackground(BackgroundPicture(first, second));
    co_await std::move(show);
}

}  // namespace stage
