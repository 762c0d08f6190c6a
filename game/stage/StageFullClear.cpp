// "[allimage": the whole stage fades to black and is cleared (characters,
// background, CG, cut-ins, icon, centre text).
#include "engine/ui/Text.h"
#include "game/core/ADVManagerStatics.h"
#include "game/stage/StageDisplay.h"
#include "game/story/ADVManager.h"
#include "game/story/ScriptText.h"
#include "game/story/StoryScene.h"

namespace stage {

namespace {

// Added to the alpha once per frame: 33 steps give 0.99 and the 34th passes 1, so the fade takes
// 34 frames.
constexpr float kBlackoutStep = 0.03f;

void Blank(const StageLayers::ImageRef& image, engine::Color colour) {
    if (!image) return;
    image->color = colour;
    image->sprite = nullptr;
}

// Switches off only the image component; the twin's object stays as it is.
void Disable(const StageLayers::ImageRef& twin) {
    if (twin) twin->set_enabled(false);
}

}  // namespace

// Resets the records now but only returns the objects, so that the caller can leave them standing
// until the screen is black. Name i belongs to slot i. The loop is bounded by CharaObjects and the
// name list alone, so CharaFaceObjects must be at least as long as CharaObjects.
std::vector<engine::Ref<engine::GameObject>> StageDisplay::ResetCharacterRecords() {
    std::vector<engine::Ref<engine::GameObject>> onStage;
    const std::vector<std::string>& names = ADVManagerStatics::CharaList;
    for (size_t i = 0; i < slots.CharaObjects.size() && i < names.size(); ++i) {
        if (slots.CharaObjects[i]) onStage.push_back(slots.CharaObjects[i]);
        if (slots.CharaFaceObjects[i]) onStage.push_back(slots.CharaFaceObjects[i]);
        slots.InitCharaStateDic(chara, names[i], true);
    }
    return onStage;
}

void StageDisplay::ClearStagePictures() {
    StageObjects& O = objects();
    StageLayers& L = layers();
    // AllImageDelete makes the shared material transparent just before this call, so the blanked
    // images take on transparent white; the fallback is the same colour.
    const engine::Color clear = O.imageMaterial ? O.imageMaterial->color() : engine::Color(1, 1, 1, 0);
    if (O.icon) engine::Destroy(O.icon.get());
    Blank(L.bgimage, clear);
    Disable(L.bgimage_prev);
    // The remembered background names are dropped together with the picture they describe.
    prevBGFileName.clear();
    prevBGFileNameWithOutStageTime.clear();
    Blank(L.cgimage, clear);
    Disable(L.cgimage_prev);
    // The three cut-in lists are tested separately, since only the layer list bounds the loop.
    for (size_t n = 0; n < L.cutinlayer.size(); ++n) {
        if (L.cutinlayer[n]) L.cutinlayer[n]->SetActive(false);
        if (n < L.cutinimage.size()) Blank(L.cutinimage[n], clear);
        if (n < L.cutinimage_prev.size()) Disable(L.cutinimage_prev[n]);
    }
    slots.windowface.clear();
}

// The records are reset at once, before any wait, while the pictures go only under full black.
// Holding the collected references in the routine keeps the objects reachable after their slots
// are reset.
engine::Routine StageDisplay::AllImageDelete(std::string line) {
    const std::vector<engine::Ref<engine::GameObject>> onStage = ResetCharacterRecords();
    const bool hiding = story::Contains(line, " hide") || story::Contains(line, " delete");
    // The stored x of a character still standing stays where it stands: a
    // later appearance there must remove it, one at 0 must not.
    slots.ResetStoredX(ADVManagerStatics::CharaList, chara, hiding);
    // Without " hide" or " delete" only the records change; nothing on the stage is removed.
    if (!hiding) co_return;

    engine::Ref<ADVManager> adv = story::FindStoryController();
    StageObjects& O = objects();
    engine::Ref<engine::CanvasGroup> blackout = O.antenImageCanvasGroup;
    // The flag stays up through the fade and the clearing and drops one frame after the blackout
    // is lifted.
    ADVManagerStatics::isAllImageDelete = true;
    co_await engine::NextFrame{};
    if (adv && adv->messagescript && ADVManagerStatics::textType == ADVManagerStatics::TextType::Normal)
        adv->messagescript->MessageHide();
    // In universal mode the fade is left out and the clearing follows directly.
    if (!ADVManagerStatics::universal && blackout) {
        blackout->gameObject()->SetActive(true);
        blackout->alpha = 0;
        while (blackout && blackout->alpha < 1) {
            // A finish request jumps to full black instead of leaving, so the clearing below still
            // takes place.
            if (FinishRequested()) {
                blackout->alpha = 1;
                break;
            }
            blackout->alpha += kBlackoutStep;
            co_await engine::NextFrame{};
        }
    }

    // Brings the overshoot of the last step, about 1.02, back to exactly 1.
    if (blackout) blackout->alpha = 1;
    // Must come before ClearStagePictures, which reads its blank colour from this material.
    if (O.imageMaterial) O.imageMaterial->setColor(engine::Color(1, 1, 1, 0));
    engine::Ref<engine::Text> extratext = adv ? adv->extratext : nullptr;
    if (extratext) {
        extratext->color.a = 0;
        extratext->text.clear();
    }
    // An object may have been destroyed during the fade, so each reference is tested again.
    for (const auto& obj : onStage)
        if (obj) engine::Destroy(obj.get());
    ClearStagePictures();
    if (blackout) {
        blackout->alpha = 0;
        blackout->gameObject()->SetActive(false);
    }
    co_await engine::NextFrame{};

    // StageIcon gives this same material to its icons, so it must not stay transparent after the
    // clear.
    if (O.imageMaterial) O.imageMaterial->setColor(engine::Color::white());
    if (extratext) extratext->color.a = 1;
    ADVManagerStatics::isAllImageDelete = false;
    co_await engine::NextFrame{};
}

}  // namespace stage
