// "[ev" (event CG), "[ef " (colour layer) and "[cutin " (numbered cut-in layers).
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "game/core/ADVManagerStatics.h"
#include "game/stage/ColourForm.h"
#include "game/stage/StageDisplay.h"
#include "game/stage/StagePictures.h"
#include "game/story/ScriptText.h"

namespace stage {

namespace {

using story::Contains;

constexpr int kDefaultFrames = 30;

// A colour form paints the layer, transparent, at the form's size.
void ApplyColourForm(const std::string& value, engine::Image& layer) {
    // A value that is no colour form leaves the layer untouched, so callers can pass the tag's
    // value unchecked.
    if (!IsColourForm(value)) return;
    ColourForm form = ReadColourForm(value);
    // Just red, green and blue come from the form. Alpha starts at 0, and FadeToEnd sets it to 1
    // when the tag shows the layer.
    layer.color = engine::Color(form.colour.r, form.colour.g, form.colour.b, 0);
    layer.sprite = nullptr;
    // A form without a size keeps the size the layer had.
    if (form.sized) layer.transform()->sizeDelta = {static_cast<float>(form.width), static_cast<float>(form.height)};
}

void ClearTwin(const StageLayers::ImageRef& twin) {
    if (!twin) return;
    twin->sprite = nullptr;
    twin->set_enabled(false);
}

// The linear fade (none under a rule transition), then the end state: shown
// opaque, or hidden transparent without picture; the twin emptied.
engine::Routine FadeToEnd(StageLayers::ImageRef image, StageLayers::ImageRef twin, int frames, bool show) {
    // The image may be gone after the frames this takes, which is why it is tested again below.
    if (!ADVManagerStatics::universal) {
        engine::Routine fade = LinearFade(image, frames, show);
        co_await std::move(fade);
    }
    if (image) {
        // Set even when no fade ran: under a rule transition this step alone brings the layer to
        // its end state, without a wait.
        image->color.a = show ? 1.0f : 0.0f;
        if (!show) image->sprite = nullptr;
    }
    ClearTwin(twin);
}

}  // namespace

// The line is taken by value because the routine lives on across frames, after the caller's string
// may be gone.
engine::Routine StageDisplay::EVFunc(std::string line) {
    // "[ev" is also the start of "[evf" and "[eval", so lines holding those are turned away here.
    if (!Contains(line, "[ev") || Contains(line, "[evf") || Contains(line, "[eval")) co_return;
    std::string name = PictureTagFile(line);
    // A tag without a file or storage value gives the picture as its first word.
    if (name.empty()) name = story::TagFirstWord(line);
    // Recorded before the layers and the picture are looked at, so a CG counts as read even if it
    // cannot be shown.
    AlreadyRead_CG[engine::Files::Stem(name)] = 1;
    StageLayers& L = layers();
    StageLayers::ImageRef cg = L.cgimage, prev = L.cgimage_prev;
    if (!cg || !prev) co_return;
    const int frames = FramesOf(line, kDefaultFrames);
    if (!HidesPicture(line)) {
        engine::SpritePtr picture = CGPicture(name);
        if (!picture) co_return;  // the layer stays as it was
        // The twin must take the old picture before the layer gets the new one; otherwise the old
        // one would be lost during the fade.
        CopyToTwin(*cg, *prev);
        cg->color = engine::Color(1, 1, 1, 0);
        cg->sprite = std::move(picture);
        // Needs the new sprite in place, since the native size comes from it.
        cg->SetNativeSize();
        co_await engine::NextFrame{};
        if (!ADVManagerStatics::universal) {
            engine::Routine fade = LinearFade(cg, frames, true);
            co_await std::move(fade);
        }
        if (cg) cg->color = engine::Color::white();
        ClearTwin(prev);
        co_return;
    }
    // A hide makes no copy in the twin: the layer itself fades out and then loses its picture.
    co_await engine::NextFrame{};
    if (!ADVManagerStatics::universal) {
        engine::Routine fade = LinearFade(cg, frames, false);
        co_await std::move(fade);
    }
    if (cg) {
        cg->color = engine::Color(1, 1, 1, 0);
        cg->sprite = nullptr;
    }
    ClearTwin(prev);
    // The shared tint of the stage pictures is lifted with the CG.
    if (const engine::MaterialPtr& tint = objects().imageMaterial) tint->setColor(engine::Color::white());
}

engine::Routine StageDisplay::EFFunc(std::string line) {
    if (!Contains(line, "[ef ")) co_return;
    StageLayers& L = layers();
    StageLayers::ImageRef ef = L.efimage, prev = L.efimage_prev;
    if (!ef || !prev) co_return;
    ApplyColourForm(PictureTagFile(line), *ef);
    const int frames = FramesOf(line, kDefaultFrames);
    const bool show = !HidesPicture(line);
    if (show) {
        CopyToTwin(*ef, *prev);
        // Without a colour form the alpha is still that of the last picture, so it is dropped here
        // for the fade to start from nothing.
        ef->color.a = 0;
    }
    engine::Routine fade = FadeToEnd(ef, prev, frames, show);
    co_await std::move(fade);
}

engine::Routine StageDisplay::CutInFunc(std::string line) {
    if (!Contains(line, "[cutin ")) co_return;
    const std::string value = PictureTagFile(line);
    // A value that does not parse as a number ends as layer 0.
    const int n = story::ParseInt(story::Attribute(line, "layer").value_or("")).value_or(0);
    StageLayers& L = layers();
    // This size alone bounds n, so cutinlayer and cutinimage_prev must be at least as long as
    // cutinimage.
    if (n < 0 || n >= static_cast<int>(L.cutinimage.size())) {
        engine::Log::Warning("stage: cut-in layer " + std::to_string(n) + " does not exist (layers 0 to " +
                             std::to_string(static_cast<int>(L.cutinimage.size()) - 1) + "): " + line);
        co_return;
    }
    engine::Ref<engine::GameObject> layer = L.cutinlayer[n];
    StageLayers::ImageRef image = L.cutinimage[n], prev = L.cutinimage_prev[n];
    if (!layer || !image || !prev) co_return;
    ApplyColourForm(value, *image);
    const int frames = FramesOf(line, kDefaultFrames);
    const bool show = !HidesPicture(line);
    if (show) {
        // A colour form names no file, so no source is searched for it.
        engine::SpritePtr picture = IsColourForm(value) ? nullptr : CutinPicture(value);
        // The layer must be active before the fade, or the fade would run on something not drawn.
        layer->SetActive(true);
        CopyToTwin(*image, *prev);
        image->color.a = 0;
        if (picture) image->sprite = std::move(picture);
        image->SetNativeSize();
    }
    engine::Routine fade = FadeToEnd(image, prev, frames, show);
    co_await std::move(fade);
    // Switched off after the fade has ended, so the fade out can be seen. The layer is tested
    // again because frames have passed.
    if (!show && layer) layer->SetActive(false);
}

}  // namespace stage
