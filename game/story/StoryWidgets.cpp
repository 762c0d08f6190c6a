/*
 * Runs the widgets of the story screen frame by frame. The message window and the auto/skip
 * indicator are small state machines: method calls or the flags in ADVManagerStatics pick a state,
 * and Update moves it on by one step per call. The indicator's slides and the rule transition are
 * coroutines that do one step per frame and end early when a flag changes. Lengths given in
 * milliseconds become frame counts through the target frame rate, so these motions count frames
 * and do not measure time. Pictures are found by name through FindStorySprite, and a failed lookup
 * leaves the shown picture in place.
 */
#include "game/story/StoryWidgets.h"

#include <algorithm>

#include "engine/app/World.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/gfx/RichText.h"
#include "engine/gfx/SpriteLoader.h"
#include "engine/gfx/Texture.h"
#include "game/assets/FileManager.h"
#include "game/core/ADVManagerStatics.h"

namespace story {

engine::Color ToEngineColor(const Rgba& c) { return engine::Color(c.r, c.g, c.b, c.a); }

engine::SpritePtr FindStorySprite(const std::string& name) {
    if (name.empty()) return nullptr;
    // A loaded story sprite wins over the built-in one; an entry that holds a null sprite falls
    // through to the built-in store.
    if (auto it = FileManager::spriteDic.find(name); it != FileManager::spriteDic.end() && it->second)
        return it->second;
    return engine::LoadSpriteResource("ui/adv/" + name);
}

// --- message text ----------------------------------------------------------------

namespace {

// Byte length of the first n code points of s.
size_t PrefixBytes(const std::string& s, int n) {
    size_t i = 0;
    for (int k = 0; k < n && i < s.size(); ++k) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length of the UTF-8 sequence. A stray byte counts as 1, so the
        // loop moves on even in malformed text.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // The clamp keeps a sequence cut off at the end of the string from pointing past it. For
        // "aé" and n = 2 the index goes 0, 1, 3.
        i = std::min(s.size(), i + len);
    }
    return i;
}

int CodePoints(const std::string& s) {
    int n = 0;
    // Bytes of the form 10xxxxxx continue a code point and are not counted, so the two bytes of
    // "é" count as one.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

std::string MessageText::VisibleText() const {
    std::string plain = engine::RichText::Parse(text, supportRichText).plain;
    // A negative count means the whole text is revealed. Otherwise the count applies to the parsed
    // text, so markup tags use up none of it.
    if (visibleCharacters < 0) return plain;
    return plain.substr(0, PrefixBytes(plain, visibleCharacters));
}

int MessageText::CharacterCount() const { return CodePoints(engine::RichText::Parse(text, supportRichText).plain); }

// --- message window ------------------------------------------------------------

void MessageWindow::Awake() {
    group_ = GetComponent<engine::CanvasGroup>();
    if (!group_) group_ = gameObject()->AddComponent<engine::CanvasGroup>();
    auto p = Position();
    // Must be stored before PrepareShow, which moves the window to initpos.
    initpos = engine::Vector3(p.x, p.y, rectTransformMode ? 0 : transform()->localPosition.z);
    PrepareShow();
}

void MessageWindow::OnEnable() { PrepareShow(); }

engine::Vector2 MessageWindow::Position() const { return transform()->anchoredPosition; }
void MessageWindow::SetPosition(engine::Vector2 p) { transform()->anchoredPosition = p; }

float MessageWindow::Frames(int ms) const {
    // With a target of 60 frames per second, 200 ms give 12 frames.
    return static_cast<float>(ms) / 1000.0f * static_cast<float>(engine::FramePacing::targetFrameRate);
}

void MessageWindow::SetButtons(bool on) {
    for (auto& b : enableButtons)
        if (b) b->set_interactable(on);
}

void MessageWindow::PrepareShow() {
    framecount = 0;
    moveposend = false;
    SetPosition({initpos.x, initpos.y});
    // The lower bound avoids a division by zero for a showtime of 0. The huge step that results is
    // never seen, since Update then snaps to the end position in the same call.
    float n = std::max(Frames(showtime), 1e-6f);
    addposx = (static_cast<float>(showendposx) - initpos.x) / n;
    addposy = (static_cast<float>(showendposy) - initpos.y) / n;
}

void MessageWindow::PrepareHide() {
    SetButtons(false);
    framecount = 0;
    moveposend = false;
    // The hide starts from where the window stands, not from initpos, so it can interrupt a show
    // without a jump. From y = 0 to -300 in 12 frames the step is -25.
    auto p = Position();
    float n = std::max(Frames(hidetime), 1e-6f);
    addposx = (static_cast<float>(hideendposx) - p.x) / n;
    addposy = (static_cast<float>(hideendposy) - p.y) / n;
}

void MessageWindow::MessageShow() {
    // The flag stays set after the slide has ended, so a repeated call does not restart it; only
    // MessageHide clears it.
    if (showmovepos) return;
    PrepareShow();
    hidemovepos = false;
    showmovepos = true;
    moveposend = false;
    show = true;
    active = false;
}

void MessageWindow::MessageHide() {
    if (hidemovepos) return;
    PrepareHide();
    hidemovepos = true;
    showmovepos = false;
    moveposend = false;
    show = false;
    active = false;
}

void MessageWindow::MessageWindowOnOff() {
    if (show)
        MessageHide();
    else
        MessageShow();
}

void MessageWindow::Update() {
    if (moveposend || !group_) return;
    bool fast = ADVManagerStatics::skip || ADVManagerStatics::skipToPoint;
    if (showmovepos) {
        float n = Frames(showtime);
        auto p = Position();
        SetPosition({p.x + addposx, p.y + addposy});
        group_->alpha = n > 0 ? std::min(1.0f, static_cast<float>(framecount) / n) : 1.0f;
        // The counter starts at 0, so with 12 frames this is reached in the 13th call, one step
        // too far. Setting the end position removes that overshoot and the rounding error.
        if (static_cast<float>(framecount) >= n || fast) {
            SetPosition({static_cast<float>(showendposx), static_cast<float>(showendposy)});
            group_->alpha = 1;
            moveposend = true;
            // Only a finished show sets this and enables the buttons; during the slide both stay
            // off.
            active = true;
            SetButtons(true);
        }
    } else if (hidemovepos) {
        float n = Frames(hidetime);
        auto p = Position();
        SetPosition({p.x + addposx, p.y + addposy});
        // The factor 2 makes the fade twice as fast as the slide: with 12 frames the window is
        // clear at frame 6.
        group_->alpha = n > 0 ? std::max(0.0f, 1.0f - 2.0f * static_cast<float>(framecount) / n) : 0.0f;
        if (static_cast<float>(framecount) >= n || fast) {
            SetPosition({static_cast<float>(hideendposx), static_cast<float>(hideendposy)});
            group_->alpha = 0;
            moveposend = true;
        } else if (ADVManagerStatics::universal) {
            // Ends the hide in its first frame at the end position, with the alpha computed just
            // above.
            SetPosition({static_cast<float>(hideendposx), static_cast<float>(hideendposy)});
            moveposend = true;
        }
    } else {
        return;
    }
    ++framecount;
}

// --- auto/skip indicator ---------------------------------------------------------

void AutoSkip::Start() {
    if (!image) image = GetComponent<engine::Image>();
    if (!canvasgroup) canvasgroup = GetComponent<engine::CanvasGroup>();
    initposx = transform()->anchoredPosition.x;
}

// Starts a mode's picture from clear with a rising step, and leaves exactly one of the three mode
// flags set. Mode 0 is auto, 1 is skip and 2 is forced skip. If the sprite is not found,
// shownSprite still takes the new name.
void AutoSkip::Switch(const std::string& sprite, float step, int mode) {
    shownSprite = sprite;
    if (image) {
        if (auto found = FindStorySprite(sprite)) image->sprite = found;
        image->color.a = 0;
    }
    alpha = step;
    frame = -1;
    forceskip = mode == 2;
    skip = mode == 1;
    auto_ = mode == 0;
}

void AutoSkip::Step() {
    if (!image) return;
    float a = image->color.a + alpha;
    if (a >= 1) {
        a = 1;
        alpha = -alpha;
    } else if (a <= 0 || a < 0.0001f) {
        a = 0;
        alpha = -alpha;
    }
    image->color.a = a;
    ++frame;
}

void AutoSkip::Update() {
    // Forced skip is tested first because plain skip is set then too. With no mode on, the last
    // picture goes on blinking until AutoSkipHide clears the flags.
    if (ADVManagerStatics::forceskip && ADVManagerStatics::skip) {
        if (!forceskip) Switch(forceskip_spr, 0.2f, 2);
    } else if (ADVManagerStatics::skip) {
        if (!skip) Switch(skip_spr, 0.2f, 1);
    } else if (ADVManagerStatics::auto_) {
        if (!auto_) Switch(auto_spr, 0.1f, 0);
    }
    if (!(auto_ || skip || forceskip)) return;
    if (frame == -1) frame = 0;
    // Auto fades in ten steps of 0.1 (frames 0 to 9), rests until frame 90, then fades back. Both
    // skip modes take five steps of 0.2 and rest until frame 35.
    int hold = auto_ ? 90 : 35;
    int ramp = auto_ ? 9 : 4;
    if (frame >= hold) {
        frame = 0;
        Step();
    } else if (frame > ramp) {
        ++frame;
    } else {
        Step();
    }
}

engine::Routine AutoSkip::AutoSkipShow() {
    show = true;
    hide = false;
    co_await engine::NextFrame{};
    // From clear this takes 20 frames and moves 88 units to the left. AutoSkipHide clears show,
    // which ends the loop.
    while (canvasgroup && canvasgroup->alpha < 1 && show) {
        canvasgroup->alpha = std::min(1.0f, canvasgroup->alpha + 0.05f);
        transform()->anchoredPosition.x -= 4.4f;
        co_await engine::NextFrame{};
    }
    show = false;
}

engine::Routine AutoSkip::AutoSkipHide() {
    if (ADVManagerStatics::skip || ADVManagerStatics::auto_) co_return;
    hide = true;
    show = false;
    co_await engine::NextFrame{};
    while (canvasgroup && canvasgroup->alpha > 0 && hide) {
        canvasgroup->alpha = std::max(0.0f, canvasgroup->alpha - 0.05f);
        transform()->anchoredPosition.x += 4.4f;
        co_await engine::NextFrame{};
    }
    // Only a fade that ran to its end restores the start position, so rounding in the 4.4 steps
    // does not add up over repeated slides.
    if (canvasgroup && canvasgroup->alpha <= 0 && hide) transform()->anchoredPosition.x = initposx;
    hide = false;
    // With the flags cleared, Update picks the picture anew when a mode is next on.
    forceskip = auto_ = skip = false;
    if (image) image->color.a = 0;
}

// --- rule transition ---------------------------------------------------------------

void Transition::Start() {
    _color = engine::Color(0, 0, 0, 1);
    if (material) material->SetFloat("_AlphaRange", 0);
    if (AlphaTransition) AlphaTransition->SetTexture("_PrevTex", _MainRT);
}

engine::Routine Transition::SetPrevRenderTexture() {
    // The camera draws into _PrevRT for one frame, which leaves a still of the old picture there
    // for StartTransition to blend from.
    if (_MainCamera) _MainCamera->targetTexture = _PrevRT;
    co_await engine::NextFrame{};
    if (_MainCamera) _MainCamera->targetTexture = _MainRT;
}

engine::Routine Transition::StartTransition(std::string file, engine::Color matcolor, int time) {
    if (AlphaTransition) AlphaTransition->SetTexture("_PrevTex", _PrevRT);
    float progress = 0;
    engine::TexturePtr rule;
    if (!file.empty()) {
        if (auto bytes = engine::Resources::LoadBytes(file)) rule = engine::Texture::FromBytes(*bytes, file);
        // A missing rule picture only logs; the transition still runs, with a null mask.
        if (!rule) engine::Log::Warning("transition: rule picture \"" + file + "\" not found");
    }
    co_await engine::NextFrame{};
    if (material) material->SetTexture("_MaskTex", rule);
    // Leaves before the division by time below.
    if (time <= 0) {
        if (material) {
            material->SetFloat("_AlphaRange", 0);
            material->SetColor("_Color", matcolor);
        }
        alpharange = 0;
        co_return;
    }
    float step = 1.0f / (static_cast<float>(time) / 1000.0f * static_cast<float>(engine::FramePacing::targetFrameRate));
    for (;;) {
        // Skipping draws the full range in this pass, and adding the step then takes progress past
        // 1, so the routine ends in the same pass.
        if (ADVManagerStatics::skip || ADVManagerStatics::skipToPoint) progress = 1;
        if (material) {
            material->SetFloat("_AlphaRange", progress);
            material->SetColor("_Color", matcolor);
        }
        progress += step;
        alpharange = progress;
        if (progress > 1) {
            if (AlphaTransition) AlphaTransition->SetTexture("_PrevTex", nullptr);
            if (material) material->SetTexture("_MaskTex", nullptr);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

// --- date cut-in --------------------------------------------------------------------

void DateCutInPicture::Awake() {
    if (!image) image = GetComponent<engine::Image>();
    Refresh();
}

void DateCutInPicture::Refresh() {
    if (!image) return;
    int index = -1;
    switch (part) {
        case Part::Month: index = ADVManagerStatics::date_month; break;
        // Day 27 gives index 7 here and 2 for the tens. Month and time index the list directly, so
        // month 1 takes the second entry.
        case Part::DayUnits: index = ADVManagerStatics::date_day % 10; break;
        case Part::DayTens: index = ADVManagerStatics::date_day / 10; break;
        case Part::Times: index = ADVManagerStatics::date_time; break;
    }
    // A date outside the picture set keeps the picture shown.
    if (index < 0 || index >= static_cast<int>(sprites.size())) return;
    shownSprite = sprites[static_cast<size_t>(index)];
    if (auto found = FindStorySprite(shownSprite)) image->sprite = found;
}

}  // namespace story

// The world reset between tests puts these back to their start-up values.
namespace {
// The variable exists only so that its initializer runs at start-up. Both flags are
// constant-initialized, so they already hold false by then.
[[maybe_unused]] const bool kMessageWindowStatics =
    engine::World::KeepStatics("MessageWindow", story::MessageWindow::show, story::MessageWindow::active);
}  // namespace
