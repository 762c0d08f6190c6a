/*
 * Steps the driven alphas by addalpha once per Update after the delay, until a show or hide
 * reaches its limit and sets animationend. Enabling starts the fade again from initalpha, or from
 * the inherited object's values. While a show or hide steps, the shared Config::upDateStop is held
 * true.
 */
#include "game/core/AlphaMotion.h"

#include "game/core/Config.h"

void AlphaMotion::Awake() {
    if (!image) image = GetComponent<engine::Image>();
    if (!canvasgroup) canvasgroup = GetComponent<engine::CanvasGroup>();
    framecount = 0;
    delayframecount = 0;
    animationend = false;
    vitainputchangeOnce = false;
    // Must come before InheritanceCopy, so that initalpha keeps the object's own alpha and not the
    // copied one.
    InitAlphaUpdate();
    InheritanceCopy();
}

void AlphaMotion::InitAlphaUpdate() {
    if (_canvasgroup && canvasgroup) initalpha = canvasgroup->alpha;
    if (_image && image) initalpha = image->color.a;
}

// addalpha is not reset, so a loop that was disabled on its way down goes on downwards.
void AlphaMotion::Restart() {
    framecount = 0;
    delayframecount = 0;
    animationend = false;
    vitainputchangeOnce = false;
    if (_canvasgroup && canvasgroup) canvasgroup->alpha = initalpha;
    if (_image && image) image->color.a = initalpha;
    InheritanceCopy();
}

void AlphaMotion::InheritanceCopy() {
    if (!inheritance || !inheritanceObject) return;
    engine::GameObject* from = inheritanceObject.get();
    if (_canvasgroup && canvasgroup)
        if (auto* g = from->GetComponent<engine::CanvasGroup>()) canvasgroup->alpha = g->alpha;
    // The image takes the whole colour, not just the alpha.
    if (_image && image)
        if (auto* i = from->GetComponent<engine::Image>()) image->color = i->color;
    if (motiontype == LOOP)
        if (auto* m = from->GetComponent<AlphaMotion>()) addalpha = m->addalpha;
}

float AlphaMotion::CurrentAlpha() const {
    if (_image && image) return image->color.a;
    if (_canvasgroup && canvasgroup) return canvasgroup->alpha;
    return 0.0f;
}

void AlphaMotion::OnEnable() { Restart(); }

void AlphaMotion::OnDisable() {
    animationend = false;
    Config::upDateStop = false;
}

void AlphaMotion::Update() {
    if (animationend && endDisable) set_enabled(false);
    // The first Update after a restart only counts. With delay 3, three Updates pass and the
    // fourth makes the first step; delay 0 and delay 1 both step on the second.
    if (delayframecount >= delay && framecount != 0) {
        if (!animationend) {
            switch (motiontype) {
                case LOOP: LoopStep(); break;
                case HIDE:
                    Config::upDateStop = true;
                    HideStep();
                    break;
                case SHOW:
                    Config::upDateStop = true;
                    ShowStep();
                    break;
                default: break;
            }
        } else if (!vitainputchangeOnce) {
            // Released once, on an Update after the fade's last step, so later frames do not
            // overwrite the flag.
            Config::upDateStop = false;
            vitainputchangeOnce = true;
        }
    }
    ++framecount;
    ++delayframecount;
}

namespace {

template <class F>
void ForEachAlpha(AlphaMotion& m, F&& step) {
    if (m._canvasgroup && m.canvasgroup) step(m.canvasgroup->alpha);
    if (m._image && m.image) step(m.image->color.a);
}

}  // namespace

void AlphaMotion::ShowStep() {
    ForEachAlpha(*this, [this](float& a) {
        a += addalpha;
        if (a >= alphaMax) {
            a = alphaMax;
            animationend = true;
        }
    });
}

void AlphaMotion::HideStep() {
    ForEachAlpha(*this, [this](float& a) {
        a -= addalpha;
        if (a <= 0.0f) {
            a = 0.0f;
            animationend = true;
        }
    });
}

void AlphaMotion::LoopStep() {
    ForEachAlpha(*this, [this](float& a) {
        a += addalpha;
        // The sign test stops a second turn while alpha is still outside the range: with alphaMax
        // 0.5 and addalpha -0.25, alpha 1 goes to 0.75 and keeps falling.
        if (a >= alphaMax && addalpha > 0) {
            a = alphaMax;
            addalpha = -addalpha;
        } else if (a <= alphaMin && addalpha < 0) {
            a = alphaMin;
            addalpha = -addalpha;
        }
    });
}
