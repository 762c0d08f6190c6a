/*
 * Runs the settings pages: a controller per page reads the buttons, and a component per row
 * changes one setting. Pad rows change the live value at once and raise Config::changeParam; the
 * controller holds a backup that a confirmed save renews and a confirmed discard writes back.
 * Touch sliders go through Config::StoreSetting instead. Two shared flags tie the parts together:
 * Config::upDateStop halts input while a dialog is open, and Config::initConfig makes the pad rows
 * read their values again.
 */
#include "game/core/screens/ConfigWidgets.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/Config.h"
#include "game/core/MyDialog.h"
#include "game/core/services/IScreenPages.h"
#include "game/core/services/ISoundService.h"
#include "game/core/widgets/PlayerFaceConfig.h"

using engine::Input;
using engine::KeyCode;
using ADV = ADVManagerStatics;

namespace {

// One press moves a bar by a fifth of its range, so five presses cross it whatever its maximum is.
constexpr float kStep = 0.2f;
// Below this a bar's value counts as zero.
constexpr float kTiny = 0.0001f;

// Accepts the pad button or its keyboard key, in the frame it goes down.
bool Pressed(const char* button, KeyCode key) { return Input::GetButtonDown(button) || Input::GetKeyDown(key); }

// Without a companion the answer is 0, which the rows take as no input.
float HorizontalMove(const engine::Ref<MyButtonSliderEvent>& companion) {
    return companion ? companion->GetMove().first : 0.0f;
}

}  // namespace

// The mixer holds decibels while the rows work with a linear volume. A missing mixer or an unknown
// parameter gives 1, so the row shows full volume.
float MixerGain(const std::string& parameter) {
    float db = 0;
    engine::AudioMixer* mixer = SoundService::Get().Mixer();
    if (!mixer || !mixer->GetFloat(parameter, db)) return 1.0f;
    return Config::DecibelToVolume(db);
}

// --- page controller ----------------------------------------------------------

void ConfigPage::Awake() { TakeBackUp(); }

void ConfigPage::OnEnable() {
    // Gives the focus to the page's first row each time the page is shown, since the row selected
    // before may belong to the page just hidden.
    if (engine::EventSystem* es = engine::EventSystem::current.get(); es && firstSelected)
        es->SetSelectedGameObject(firstSelected.get());
}

// Keeps every setting that the pad rows can change. A setting added here must be added to
// SetBackUpConfig too, or a discard would leave it changed.
void ConfigPage::TakeBackUp() {
    auto mixerDb = [](const char* parameter, float fallback) {
        float db = fallback;
        if (engine::AudioMixer* mixer = SoundService::Get().Mixer()) mixer->GetFloat(parameter, db);
        return db;
    };
    // Volumes are kept in decibels as read from the mixer, so restoring them needs no conversion
    // and no rounding creeps in.
    BGMGROUP_VOLUME_BAK = mixerDb("BGMVolume", 0);
    SEGROUP_VOLUME_BAK = mixerDb("SEVolume", 0);
    VOICEGROUP_VOLUME_BAK = mixerDb("VOICEVolume", 0);
    ETC_VOICE_VOLUME_BAK = mixerDb("ETCVolume", 0);
    sysvoiceCharaNo_BAK = SoundService::Get().SysVoiceChara();
    messageSpeed_BAK = ADV::messageSpeed;
    messageTransparent_BAK = ADV::messageTransparent;
    autoSpeed_BAK = ADV::autoSpeed;
    skipSpeed_BAK = ADV::skipSpeed;
    forceskip_BAK = ADV::forceskip;
    faceON_BAK = PlayerFaceConfig::faceON;
}

void ConfigPage::SetBackUpConfig() {
    Config::SetMixerFloat("BGMVolume", BGMGROUP_VOLUME_BAK);
    Config::SetMixerFloat("SEVolume", SEGROUP_VOLUME_BAK);
    Config::SetMixerFloat("VOICEVolume", VOICEGROUP_VOLUME_BAK);
    Config::SetMixerFloat("ETCVolume", ETC_VOICE_VOLUME_BAK);
    SoundService::Get().SetSysVoiceChara(sysvoiceCharaNo_BAK);
    ADV::messageSpeed = messageSpeed_BAK;
    ADV::messageTransparent = messageTransparent_BAK;
    ADV::autoSpeed = autoSpeed_BAK;
    ADV::skipSpeed = skipSpeed_BAK;
    ADV::forceskip = forceskip_BAK;
    PlayerFaceConfig::faceON = faceON_BAK;
}

void ConfigPage::Update() {
    // Raised again each frame while a question is open, so the rows stay halted even if something
    // else lowers the flag meanwhile.
    if (forceUpDateStop) Config::upDateStop = true;
    if (Config::upDateStop) return;
    // Lowered only while input runs. The rows test initConfig before upDateStop, so they can still
    // read new values during a halt.
    if (Config::initConfig) Config::initConfig = false;

    if (Pressed("Cross", KeyCode::B)) {
        SoundService::Get().PlaySysSEStart("sysse_cancel");
        // With unsaved changes the player is asked first; otherwise input is halted before
        // leaving, so no further press acts on this screen.
        if (Config::changeParam) {
            StartCoroutine(NoSaveDialog());
        } else {
            Config::upDateStop = true;
            Leave();
        }
    } else if (Pressed("Left Shoulder", KeyCode::R)) {
        SoundService::Get().PlaySysSEStart("sysse_select");
        SwitchTo(ChangeUI_L.get());
    } else if (Pressed("Right Shoulder", KeyCode::T)) {
        SoundService::Get().PlaySysSEStart("sysse_select");
        SwitchTo(ChangeUI_R.get());
    } else if (Pressed("Triangle", KeyCode::I)) {
        SoundService::Get().PlaySysSEStart("sysse_ok");
        StartCoroutine(InitDialog());
    } else if (Pressed("Circle", KeyCode::Return)) {
        // Saving needs something to save; without a change only the error sound answers.
        if (Config::changeParam) {
            SoundService::Get().PlaySysSEStart("sysse_ok");
            StartCoroutine(SaveDialog());
        } else {
            SoundService::Get().PlaySysSEStart("sysse_error");
        }
    }
}

void ConfigPage::SwitchTo(engine::GameObject* next) {
    // A missing neighbour and the page itself are ignored, so a page is never switched to itself.
    if (!next || next == gameObject()) return;
    ScreenPagesService::Get().ChangeUI(gameObject(), next);
}

void ConfigPage::Leave() { ScreenPagesService::Get().LeaveScreen(); }

// Yields the answer to the calling routine and leaves both halt flags raised, so each caller must
// lower them once it has acted. The message is taken by value because the routine outlives the
// call that starts it.
engine::Routine ConfigPage::Ask(std::string message) {
    forceUpDateStop = true;
    Config::upDateStop = true;
    engine::EventSystem* es = engine::EventSystem::current.get();
    // Remembered before the dialog opens and given back afterwards, so the player returns to the
    // same row.
    engine::Ref<engine::GameObject> focus = es ? es->currentSelectedGameObject() : nullptr;
    bool yes = false;
    if (MyDialog* dialog = MyDialog::Instance()) {
        co_await dialog->ShowDialogYESNO(message, "", MyDialog::M, 26, 1, 36, 1);
        yes = dialog->GetReturnYESNO();
    } else {
        // Without a dialog the answer stays no, and the callers then change nothing.
        engine::Log::Error("ConfigPage: no dialog to ask with");
    }
    if (es && focus) es->SetSelectedGameObject(focus.get());
    co_yield yes;
}

engine::Routine ConfigPage::InitDialog() {
    bool yes = co_await Ask(kInitMessage);
    if (yes) {
        Config::InitConfig();
        // A reset counts as an unsaved change: it can still be confirmed, or discarded back to the
        // backup.
        Config::changeParam = true;
    }
    Config::upDateStop = false;
    forceUpDateStop = false;
}

engine::Routine ConfigPage::SaveDialog() {
    bool yes = co_await Ask(kSaveMessage);
    if (yes) {
        // The changes are already live, so accepting them means making them the new backup, to
        // which a later discard returns.
        TakeBackUp();
        Config::changeParam = false;
    }
    Config::upDateStop = false;
    forceUpDateStop = false;
}

engine::Routine ConfigPage::NoSaveDialog() {
    bool yes = co_await Ask(kNoSaveMessage);
    if (yes) {
        SetBackUpConfig();
        Config::changeParam = false;
    }
    Config::upDateStop = false;
    forceUpDateStop = false;
    // Last: switching pages hides this one, which ends its routines.
    if (yes && !cancelUI.empty()) SwitchTo(cancelUI[0].get());
}

// --- bar --------------------------------------------------------------------------

const char* ConfigBar::Parameter() const {
    if (voice) return "VOICEVolume";
    if (bgm) return "BGMVolume";
    if (se) return "SEVolume";
    return "";
}

// Music and effects have maxima of their own; the other bars run from 0 to 1.
void ConfigBar::ReadMax() {
    max = 1;
    if (bgm) max = SoundService::Get().BgmMaxVol();
    if (se) max = SoundService::Get().SeMaxVol();
}

void ConfigBar::Init() {
    if (IsSound())
        value = MixerGain(Parameter());
    else if (messageSpeed)
        value = ADV::messageSpeed;
    else if (messageTransparent)
        value = ADV::messageTransparent;
    else if (autoSpeed)
        value = ADV::autoSpeed;
    else if (skipSpeed)
        value = ADV::skipSpeed;
}

void ConfigBar::Awake() {
    // Must come before the first Draw, which shortens this same rectangle. Measured later, the
    // width would be that of the current value instead of the full track.
    if (rt) Width = static_cast<int>(rt->rect().width);
    ReadMax();
    Init();
    Draw();
}

// The same setting may have been changed on another page while this one was hidden, so the value
// is read again.
void ConfigBar::OnEnable() {
    ReadMax();
    Init();
    Draw();
}

void ConfigBar::Draw() {
    if (!rt || max <= 0) return;
    // One unit is added so that the fill never vanishes. With a width of 860, a value of 0 gives
    // 1, half gives 431 and the maximum 861.
    rt->sizeDelta.x = static_cast<float>(static_cast<int>(value / max * static_cast<float>(Width)) + 1);
}

void ConfigBar::Update() {
    if (Config::initConfig) Init();
    if (Config::upDateStop) return;
    Active();
    Draw();
}

void ConfigBar::FixedUpdate() {
    // A second place to notice the flag, besides Update, before ConfigPage::Update lowers it.
    if (Config::initConfig) Init();
}

// Applies one horizontal move. With a maximum of 0.5 a press to the right adds 0.2 * 0.5 = 0.1, so
// 0.2 becomes about 0.3.
void ConfigBar::Active() {
    float x = HorizontalMove(mybutontslider);
    if (x == 0) return;
    const float old = value;
    const bool tiny = old != 0 && std::fabs(old) < kTiny;
    // Decides the sound only: it plays when the bar has room to move that way. At the maximum a
    // press to the right is silent, one to the left is heard. A tiny remainder is silent both
    // ways.
    const bool due = !tiny && ((old > 0 && old < max) || (old <= 0 && x > 0) || (old >= max && x < 0));
    float next = old + x * kStep * max;
    if (next >= max)
        next = max;
    else if (next <= 0 || next < kTiny)
        next = 0;  // no remainders of repeated 0.2 steps
    value = next;
    // A press against either end is clamped back to the old value and does not count as a change.
    if (value != old) Config::changeParam = true;
    if (due) SoundService::Get().PlaySysSEStart("sysse_select");
    if (IsSound())
        SoundConfigUpDate();
    else
        ADVConfigUpDate();
}

// Sends the volume to the mixer at once, so the player hears it before confirming.
void ConfigBar::SoundConfigUpDate() { Config::SetMixerFloat(Parameter(), Config::VolumeToDecibel(value, max)); }

void ConfigBar::ADVConfigUpDate() {
    if (messageSpeed) ADV::messageSpeed = value;
    if (messageTransparent) ADV::messageTransparent = value;
    if (autoSpeed) ADV::autoSpeed = value;
    if (skipSpeed) ADV::skipSpeed = value;
}

// --- switch -------------------------------------------------------------------------

void ConfigOnOff::Init() {
    // Only full volume reads as on; anything lower shows as off. With no mixer MixerGain gives 1,
    // hence on.
    if (isVoice)
        value = MixerGain(VoiceGroup + "Volume") >= 1.0f ? 1 : 0;
    else if (isSkipMode)
        value = ADV::forceskip ? 1 : 0;
    else if (isFaceWindow)
        value = PlayerFaceConfig::faceON ? 1 : 0;
}

void ConfigOnOff::Update() {
    if (Config::initConfig) Init();
    if (!Config::upDateStop) Active();
}

void ConfigOnOff::FixedUpdate() {
    if (Config::initConfig) Init();
}

void ConfigOnOff::Active() {
    float x = HorizontalMove(mybutontslider);
    if (x == 0) return;
    // Left switches on, right switches off; past either end nothing happens.
    const int v = value - static_cast<int>(std::trunc(x));
    // The value is 0 or 1. From 1 a move of -1 gives 2 and from 0 a move of 1 gives -1; both are
    // refused without a sound or a change.
    if (v >= 2 || v < 0) return;
    value = v;
    Config::changeParam = true;
    if (isVoice) VoiceUpDate();
    if (isSkipMode) SkipModeUpDate();
    if (isFaceWindow) FaceWindowUpDate();
    SoundService::Get().PlaySysSEStart("sysse_ok");
}

void ConfigOnOff::VoiceUpDate() {
    // On is full volume and off is volume 0, on a scale whose maximum is 1.
    Config::SetMixerFloat(VoiceGroup + "Volume", Config::VolumeToDecibel(static_cast<float>(value), 1.0f));
}
void ConfigOnOff::SkipModeUpDate() { ADV::forceskip = value != 0; }
void ConfigOnOff::FaceWindowUpDate() { PlayerFaceConfig::faceON = value != 0; }

// --- system voice -------------------------------------------------------------------

void ConfigSystemVoice::Init() {
    engine::Image* img = targetImage.get();
    if (!img) return;
    const int no = SoundService::Get().SysVoiceChara();
    if (no < 0 || no >= static_cast<int>(sprites.size()) || !sprites[static_cast<size_t>(no)]) {
        engine::Log::Warning("ConfigSystemVoice: no picture for character " + std::to_string(no));
        return;
    }
    img->sprite = sprites[static_cast<size_t>(no)];
    // Takes the size from the new sprite, as cards and drawn faces differ in size and scale.
    img->SetNativeSize();
}

void ConfigSystemVoice::Update() {
    if (Config::initConfig) Init();
    if (!Config::upDateStop) Active();
}

void ConfigSystemVoice::FixedUpdate() {
    if (Config::initConfig) Init();
}

void ConfigSystemVoice::Active() {
    float x = HorizontalMove(mybutontslider);
    if (x == 0) return;
    Config::changeParam = true;
    SoundService::Get().PlaySysSEStart("sysse_select");
    const int max = SoundService::Get().SysVoiceCharaMax();
    int no = SoundService::Get().SysVoiceChara() + (x < 0 ? -1 : 1);
    // The choice wraps round at both ends, the highest number included. With a highest number of
    // 3, right from 3 gives 0 and left from 0 gives 3.
    if (no < 0) no = max;
    if (no > max) no = 0;
    SoundService::Get().SetSysVoiceChara(no);
    // Reads the number back from the sound service, so the picture follows what is really set.
    Init();
}

// --- touch slider -------------------------------------------------------------------

void ConfigSlider::OnEnable() {
    engine::Slider* s = slider.get();
    if (!s) return;
    float current = 1, max = 1;
    if (messageTextTransparent) current = ADV::messageTextTransparent;
    if (messageTransparent) current = ADV::messageTransparent;
    if (messageSpeed) current = ADV::messageSpeed;
    if (voice) current = MixerGain("VOICEVolume");
    if (bgm) current = MixerGain("BGMVolume"), max = SoundService::Get().BgmMaxVol();
    if (se) current = MixerGain("SEVolume"), max = SoundService::Get().SeMaxVol();
    // The slider gets the share of the maximum: a gain of 0.3 with a maximum of 0.6 stands at 0.5.
    // Setting it without notice keeps the mere display from storing the value again.
    s->SetValueWithoutNotify(max > 0 ? current / max : current);
}

void ConfigSlider::Slider_MessageTextTransparent(engine::Slider* s) {
    Config::StoreSetting(Config::Setting::MessageTextTransparent, s->value());
}
void ConfigSlider::Slider_MessageTransparent(engine::Slider* s) {
    Config::StoreSetting(Config::Setting::MessageTransparent, s->value());
}
void ConfigSlider::Slider_MessageSpeed(engine::Slider* s) {
    Config::StoreSetting(Config::Setting::MessageSpeed, s->value());
}
void ConfigSlider::Slider_VOICE(engine::Slider* s) { Config::StoreSetting(Config::Setting::VoiceVolume, s->value()); }
void ConfigSlider::Slider_BGM(engine::Slider* s) { Config::StoreSetting(Config::Setting::BgmVolume, s->value()); }
void ConfigSlider::Slider_SE(engine::Slider* s) { Config::StoreSetting(Config::Setting::SeVolume, s->value()); }

// Attaches the one handler that fits the flag. It needs the slider and the flag already set;
// without either it attaches nothing.
void ConfigSlider::Bind() {
    engine::Slider* s = slider.get();
    if (!s) return;
    using Handler = void (ConfigSlider::*)(engine::Slider*);
    Handler h = nullptr;
    if (messageTextTransparent) h = &ConfigSlider::Slider_MessageTextTransparent;
    if (messageTransparent) h = &ConfigSlider::Slider_MessageTransparent;
    if (messageSpeed) h = &ConfigSlider::Slider_MessageSpeed;
    if (voice) h = &ConfigSlider::Slider_VOICE;
    if (bgm) h = &ConfigSlider::Slider_BGM;
    if (se) h = &ConfigSlider::Slider_SE;
    if (!h) return;
    engine::Ref<ConfigSlider> self = this;
    engine::Ref<engine::Slider> target = s;
    s->onValueChanged.AddListener([self, target, h](float) {
        // The listener can outlive the component or the slider, so both handles are tested before
        // the chosen method is called.
        if (self && target) (self.get()->*h)(target.get());
    });
}
