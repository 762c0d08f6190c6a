// "[aicatch]": the eye-catch routine and its component.
#include "game/stage/StageEyeCatch.h"

#include "engine/core/Resources.h"
#include "engine/ui/WidgetTree.h"
#include "game/stage/StageDisplay.h"
#include "game/story/ADVManager.h"
#include "game/story/StoryScene.h"

namespace stage {

namespace {

namespace ui = engine::ui;

// One entry of the schedule: the value of framecount at which a particle appears, its position in
// the target layer, and whether it is drawn at half size.
struct Drop {
    int frame;
    float x, y;
    bool half;
};
constexpr Drop kDrops[] = {
    {0, 114, 0, false},   {6, -133, -199, true}, {10, -88, 121, false},
    {11, -53, -25, true}, {30, 68, 0, true},     {30, 138, -162, true},
};
constexpr int kLastFrame = 110;

// The particle template is looked up once, while the eye-catch is built; if that gives null,
// Particle returns early and the animation runs without particles.
engine::GameObject* BuildEyeCatch(engine::RectTransform* parent) {
    const ui::Node node{.name = "AiCatch",
                        .place = {ui::Anchor::Fill},
                        .image = ui::ImageSpec{.color = engine::Color(0.02f, 0.05f, 0.12f, 0.85f), .raycast = false},
                        .children = {{.name = "Particles", .place = {ui::Anchor::Fill}}}};
    engine::GameObject* go = ui::Build(node, parent);
    auto* catcher = go->AddComponent<AiCatch>();
    catcher->particleObj = engine::Resources::LoadTemplate(kAiCatchParticleTemplate);
    if (engine::RectTransform* layer = go->transform()->Find("Particles")) catcher->targetLayer = layer->gameObject();
    return go;
}

engine::GameObject* BuildParticle(engine::RectTransform* parent) {
    const ui::Node node{
        .name = "Particle",
        .place = {ui::Anchor::Center, {0, 0}, {120, 120}},
        .image = ui::ImageSpec{
            .color = engine::Color(1.0f, 0.95f, 0.7f, 0.9f), .raycast = false, .sprite = kAiCatchParticlePicture}};
    return ui::Build(node, parent);
}

}  // namespace

// The particle takes the eye-catch's own rotation and is switched on only after its position and
// scale are set.
void AiCatch::Particle(float x, float y, bool half) {
    if (!particleObj || !targetLayer) return;
    engine::GameObject* p = engine::Instantiate(*particleObj, targetLayer->transform());
    if (!p) return;
    engine::RectTransform* t = p->transform();
    t->anchoredPosition = {x, y};
    t->localPosition.z = 0;
    t->localRotationZ = transform()->localRotationZ;
    if (half) t->localScale = {0.5f, 0.5f, 1};
    t->MarkChanged();
    p->SetActive(true);
}

void AiCatch::Update() {
    // The whole table is checked on each update because entries may share a frame: both drops at
    // 30 appear together.
    for (const Drop& d : kDrops)
        if (d.frame == framecount) Particle(d.x, d.y, d.half);
    // framecount is raised after this test, so the first update sees 0 and the 112th sees 111, the
    // first value above kLastFrame.
    if (framecount > kLastFrame) engine::Destroy(gameObject());
    ++framecount;
}

// A template already in the store wins over the one built here. The particle comes first because
// BuildEyeCatch asks for it.
void RegisterAiCatchTemplates() {
    if (!engine::Resources::LoadTemplate(kAiCatchParticleTemplate))
        engine::Resources::RegisterTemplate(kAiCatchParticleTemplate, BuildParticle);
    if (!engine::Resources::LoadTemplate(kAiCatchTemplate))
        engine::Resources::RegisterTemplate(kAiCatchTemplate, BuildEyeCatch);
}

// Runs in a fixed order: input off, sound routine, animation, input on. Without a story controller
// the sound and the input switch are left out, but the animation still plays.
engine::Routine StageDisplay::AiCatch() {
    engine::Ref<ADVManager> adv = story::FindStoryController();
    if (adv) adv->inputDisable = true;
    if (adv && adv->audiomanager) {
        engine::Routine sound = adv->audiomanager->PlaySE(kAiCatchSound, kAiCatchSoundChannel);
        co_await std::move(sound);
    }
    RegisterAiCatchTemplates();
    StageObjects& O = objects();
    engine::Ref<engine::GameObject> copy;
    if (const engine::Template* t = engine::Resources::LoadTemplate(kAiCatchTemplate); t && O.effectParent) {
        copy = engine::Instantiate(*t, O.effectParent->transform());
        if (copy) copy->name = "AiCatch";
    }
    // The wait ends when the copy has destroyed itself, which turns the reference false, or at the
    // frame limit. If no copy could be made, no frame is spent here.
    for (int n = 0; copy && n < kAiCatchFrameLimit; ++n) co_await engine::NextFrame{};
    if (copy) engine::Destroy(copy.get());
    // There is no early co_return above, so a missing template or effect parent still leads here
    // and the input comes back. The controller is tested again because it may have gone during the
    // waits.
    if (adv) adv->inputDisable = false;
}

}  // namespace stage
