#pragma once
// The settings screen's widgets. Touch sliders apply and store each change
// at once; the pad widgets (bar, switch, system-voice selector) apply at once
// for the running process only, and the page controller asks whether to
// keep, discard or reset them.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "game/core/screens/PadWidgets.h"

// The page controller of one settings page (the instance side of `Config`;
// the statics stay in Config).
class ConfigPage : public engine::MonoBehaviour {
public:
    static constexpr const char* kInitMessage = "設定を初期化しますか？";
    static constexpr const char* kSaveMessage = "設定を変更します。\nよろしいですか？";
    static constexpr const char* kNoSaveMessage =
        "設定変更が保存されていません。\n変更内容を破棄しますが、よろしいですか？";

    engine::Ref<engine::GameObject> ChangeUI_L, ChangeUI_R;
    // The page framework's pages; element 0 is where discarding returns.
    std::vector<engine::Ref<engine::GameObject>> cancelUI;
    // Selected when the page is shown.
    engine::Ref<engine::GameObject> firstSelected;

    float BGMGROUP_VOLUME_BAK = 0, SEGROUP_VOLUME_BAK = 0, VOICEGROUP_VOLUME_BAK = 0, ETC_VOICE_VOLUME_BAK = 0;
    int sysvoiceCharaNo_BAK = 0;
    float messageSpeed_BAK = 0, messageTransparent_BAK = 0, autoSpeed_BAK = 0, skipSpeed_BAK = 0;
    bool forceskip_BAK = false;
    bool faceON_BAK = true;
    bool forceUpDateStop = false;

    void TakeBackUp();
    void SetBackUpConfig();
    engine::Routine InitDialog();
    engine::Routine SaveDialog();
    engine::Routine NoSaveDialog();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    // Steps shared by the three confirmations; true when YES was chosen.
    engine::Routine Ask(std::string message);
    void SwitchTo(engine::GameObject* next);
    static void Leave();
};

class ConfigBar : public engine::MonoBehaviour {
public:
    int Width = 0;
    engine::Ref<engine::RectTransform> rt;
    engine::Ref<MyButtonSliderEvent> mybutontslider;
    float value = 0;
    float max = 1;
    bool voice = false, bgm = false, se = false, messageSpeed = false, messageTransparent = false, autoSpeed = false,
         skipSpeed = false;

    void Init();
    void Active();
    void SoundConfigUpDate();
    void ADVConfigUpDate();
    void Draw();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;

private:
    bool IsSound() const { return voice || bgm || se; }
    const char* Parameter() const;
    void ReadMax();
};

class ConfigOnOff : public engine::MonoBehaviour {
public:
    engine::Ref<MyButtonSliderEvent> mybutontslider;
    int value = 0;
    bool isVoice = false;
    std::string VoiceGroup;
    bool isSkipMode = false, isFaceWindow = false;

    int GetValue() const { return value; }
    void Init();
    void Active();
    void VoiceUpDate();
    void SkipModeUpDate();
    void FaceWindowUpDate();

protected:
    void Awake() override { Init(); }
    void OnEnable() override { Init(); }
    void Update() override;
    void FixedUpdate() override;
};

class ConfigSystemVoice : public engine::MonoBehaviour {
public:
    engine::Ref<MyButtonSliderEvent> mybutontslider;
    engine::Ref<engine::Image> targetImage;
    std::vector<engine::SpritePtr> sprites;  // one per character number, 0 ..= sysvoiceCharaMax

    void Init();
    void Active();

protected:
    void Awake() override { Init(); }
    void OnEnable() override { Init(); }
    void Update() override;
    void FixedUpdate() override;
};

class ConfigSlider : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Slider> slider;
    bool messageTextTransparent = false, messageTransparent = false, messageSpeed = false, voice = false, bgm = false,
         se = false;

    void Slider_MessageTextTransparent(engine::Slider* s);
    void Slider_MessageTransparent(engine::Slider* s);
    void Slider_MessageSpeed(engine::Slider* s);
    void Slider_VOICE(engine::Slider* s);
    void Slider_BGM(engine::Slider* s);
    void Slider_SE(engine::Slider* s);
    // Binds the handler that matches the flag to the slider's change event.
    void Bind();

protected:
    void OnEnable() override;
};

// A mixer parameter read back as a gain, 10^(dB / 20); 1 when there is none.
float MixerGain(const std::string& parameter);
