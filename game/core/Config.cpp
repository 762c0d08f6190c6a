/*
 * Holds the interface language and turns stored settings into live values. A setting travels as a
 * fraction: StoreSetting applies it and writes it to PlayerPrefs, and LoadConfig_VELQ sends the
 * stored ones back through the same ApplySetting, which copies message values into
 * ADVManagerStatics and turns volumes into mixer decibels. InitConfig sets defaults without
 * touching the store, so it belongs before LoadConfig_VELQ; run afterwards it would replace the
 * stored volumes with 0.8. The language is kept apart, as a number under its own key.
 */
#include "game/core/Config.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/app/World.h"
#include "engine/data/PlayerPrefs.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/services/ISoundService.h"
#include "game/core/widgets/PlayerFaceConfig.h"

using engine::PlayerPrefs;

namespace {

constexpr const char* kLanguageKey = "velq_language_type";
// Passed as the default to tell a missing key from a stored value; a setting stored as exactly -1
// would count as missing too.
constexpr float kNotSet = -1.0f;
constexpr float kDefaultVolume = 0.8f;

// Indexed by LangType, so the order must follow the enum: German = 0 gives "_de", Italian = 10
// gives "_it". Reordering would also change the meaning of language numbers already stored.
constexpr std::array<const char*, 11> kSuffixes = {"_de", "_fr", "_en", "_ja", "_pt", "_es",
                                                   "_ru", "_id", "_ko", "_ar", "_it"};

}  // namespace

std::string Config::GetLanguageSuffix(int type) {
    if (type < 0 || type >= static_cast<int>(kSuffixes.size())) return "";
    return kSuffixes[static_cast<size_t>(type)];
}

std::string Config::GetLanguage() { return GetLanguageSuffix(languageType); }

// English gives "_en" and so "en". The empty suffix is returned as it is, because substr(1) on an
// empty string throws.
std::string Config::GetLanguageCode() {
    std::string suffix = GetLanguage();
    return suffix.empty() ? suffix : suffix.substr(1);
}

// Unknown is 11, just past Italian, so passing it in takes the same way out as any other number
// outside the range.
Config::LangType Config::GetLangType(int type) {
    if (type < German || type > Italian) return Unknown;
    return static_cast<LangType>(type);
}

Config::LangType Config::GetLangType() { return GetLangType(languageType); }

// The number is kept and stored unchecked; one outside 0..10 shows up later as an empty suffix and
// as Unknown.
void Config::SetLanguageType(int type) {
    languageType = type;
    PlayerPrefs::SetInt(kLanguageKey, type);
    PlayerPrefs::Save();
}

void Config::LoadConfig() {
    languageType = PlayerPrefs::GetInt(kLanguageKey, English);
    PlayerPrefs::Save();
}

// Half volume gives 20 log10(0.5), about -6 dB; zero is lifted to 0.0001, which is exactly -80 dB,
// the mixer's silence here.
float Config::VolumeToDecibel(float volume, float max) {
    // NaN would slip through both clamps; treat it as silence.
    if (std::isnan(volume)) volume = 0.0f;
    // The floor keeps log10 away from zero. Raising max to at least the floor keeps the bounds in
    // order, which std::clamp requires; a max of 0 therefore yields -80 dB.
    float v = std::clamp(volume, 0.0001f, std::max(max, 0.0001f));
    float db = 20.0f * std::log10(v);
    // The upper bound matters when max is above 1: volume 2 with max 2 would be about +6 dB and is
    // held at 0.
    return std::clamp(db, -80.0f, 0.0f);
}

float Config::DecibelToVolume(float decibel) { return std::pow(10.0f, decibel / 20.0f); }

// Without a mixer the value is dropped and not remembered, so it has to be applied again once
// there is one.
void Config::SetMixerFloat(const std::string& parameter, float decibel) {
    if (engine::AudioMixer* mixer = SoundService::Get().Mixer()) mixer->SetFloat(parameter, decibel);
}

void Config::InitConfig() {
    initConfig = true;
    ISoundService& sound = SoundService::Get();
    // The sound service's maximum is used twice: it scales the fraction and caps the result. With
    // a maximum of 0.5, the default 0.8 becomes 0.4, about -8 dB, and a fraction above 1 still
    // stops at 0.5.
    SetMixerFloat("BGMVolume", VolumeToDecibel(kDefaultVolume * sound.BgmMaxVol(), sound.BgmMaxVol()));
    SetMixerFloat("SEVolume", VolumeToDecibel(kDefaultVolume * sound.SeMaxVol(), sound.SeMaxVol()));
    // Voice has no maximum of its own, so the fraction is used directly: 0.8 is about -1.9 dB.
    SetMixerFloat("VOICEVolume", VolumeToDecibel(kDefaultVolume, 1.0f));
    SetMixerFloat("ETCVolume", 0.0f);
    sound.SetSysVoiceChara(0);
    ADVManagerStatics::messageSpeed = 0.8f;
    ADVManagerStatics::messageTransparent = 1.0f;
    ADVManagerStatics::autoSpeed = 0.8f;
    ADVManagerStatics::skipSpeed = 1.0f;
    ADVManagerStatics::forceskip = false;
    PlayerFaceConfig::faceON = true;
}

// These keys name data already on players' devices; changing one makes its stored value read as
// missing.
const char* Config::SettingKey(Setting setting) {
    switch (setting) {
        case Setting::MessageTextTransparent: return "velq_message_text_transparent";
        case Setting::MessageTransparent: return "velq_message_transparent";
        case Setting::MessageSpeed: return "velq_message_speed";
        case Setting::VoiceVolume: return "velq_voice_volume";
        case Setting::BgmVolume: return "velq_bgm_volume";
        case Setting::SeVolume: return "velq_se_volume";
    }
    return "";
}

// Volumes are scaled and converted exactly as in InitConfig, so a default and a stored 0.8 sound
// the same. Message values are copied without a range check.
void Config::ApplySetting(Setting setting, float value) {
    ISoundService& sound = SoundService::Get();
    switch (setting) {
        case Setting::MessageTextTransparent: ADVManagerStatics::messageTextTransparent = value; break;
        case Setting::MessageTransparent: ADVManagerStatics::messageTransparent = value; break;
        case Setting::MessageSpeed: ADVManagerStatics::messageSpeed = value; break;
        case Setting::VoiceVolume: SetMixerFloat("VOICEVolume", VolumeToDecibel(value, 1.0f)); break;
        case Setting::BgmVolume:
            SetMixerFloat("BGMVolume", VolumeToDecibel(value * sound.BgmMaxVol(), sound.BgmMaxVol()));
            break;
        case Setting::SeVolume:
            SetMixerFloat("SEVolume", VolumeToDecibel(value * sound.SeMaxVol(), sound.SeMaxVol()));
            break;
    }
}

// The fraction is stored before any scaling, so loading can pass it through ApplySetting again
// without applying the maximum twice.
void Config::StoreSetting(Setting setting, float value) {
    ApplySetting(setting, value);
    PlayerPrefs::SetFloat(SettingKey(setting), value);
    PlayerPrefs::Save();
}

void Config::LoadConfig_VELQ() {
    constexpr Setting order[] = {Setting::MessageTextTransparent,
                                 Setting::MessageTransparent,
                                 Setting::MessageSpeed,
                                 Setting::VoiceVolume,
                                 Setting::BgmVolume,
                                 Setting::SeVolume};
    for (Setting s : order) {
        float v = PlayerPrefs::GetFloat(SettingKey(s), kNotSet);
        // Comparing floats exactly works because a missing key hands back the very constant passed
        // in. A stored 0 is a real setting and gets applied, so a muted channel stays muted; a
        // missing key leaves the current value alone.
        if (v != kNotSet) ApplySetting(s, v);
    }
}

// The world reset between tests puts these back to their start-up values.
namespace {
// The constant exists only so that KeepStatics runs during static initialisation; nothing reads
// it.
[[maybe_unused]] const bool kConfigStatics = engine::World::KeepStatics(
    "Config", Config::languageType, Config::changeParam, Config::initConfig, Config::upDateStop);
[[maybe_unused]] const bool kPlayerFaceConfigStatics =
    engine::World::KeepStatics("PlayerFaceConfig", PlayerFaceConfig::faceON);
// A new ADVManagerStatics member that should be reset has to be added to this list by hand, or its
// value carries over from one test to the next.
[[maybe_unused]] const bool kADVManagerStaticsStatics = engine::World::KeepStatics(
    "ADVManagerStatics", ADVManagerStatics::scenario, ADVManagerStatics::replayLabel, ADVManagerStatics::isNormalPlay,
    ADVManagerStatics::isStillRePlay, ADVManagerStatics::returnScene, ADVManagerStatics::initbacklog,
    ADVManagerStatics::BoolDic, ADVManagerStatics::playername, ADVManagerStatics::playerlastnames,
    ADVManagerStatics::messageSpeed, ADVManagerStatics::messageTransparent, ADVManagerStatics::messageTextTransparent,
    ADVManagerStatics::autoSpeed, ADVManagerStatics::skipSpeed, ADVManagerStatics::forceskip,
    ADVManagerStatics::isAlreadyReadTextColorChange, ADVManagerStatics::skip, ADVManagerStatics::auto_,
    ADVManagerStatics::forceauto, ADVManagerStatics::enterkey, ADVManagerStatics::select, ADVManagerStatics::textType,
    ADVManagerStatics::universal, ADVManagerStatics::_config, ADVManagerStatics::talkobjname,
    ADVManagerStatics::lipSync, ADVManagerStatics::skipToPoint, ADVManagerStatics::skipToPointLineFlag,
    ADVManagerStatics::skipToPointLine, ADVManagerStatics::skipToPointBlock, ADVManagerStatics::isAllImageDelete,
    ADVManagerStatics::Reminiscence, ADVManagerStatics::CharaList, ADVManagerStatics::loadline,
    ADVManagerStatics::_loadline, ADVManagerStatics::saveloadline, ADVManagerStatics::loadblock,
    ADVManagerStatics::_loadblock, ADVManagerStatics::scenarioRoot, ADVManagerStatics::scenarioTitle,
    ADVManagerStatics::date_month, ADVManagerStatics::date_day, ADVManagerStatics::date_time,
    ADVManagerStatics::selJumpScenario, ADVManagerStatics::selJumpLabel, ADVManagerStatics::selJumpFlag,
    ADVManagerStatics::selJump_date_month, ADVManagerStatics::selJump_date_day, ADVManagerStatics::selJump_date_time,
    ADVManagerStatics::advReturn, ADVManagerStatics::advReturnLine, ADVManagerStatics::quickloadscenario,
    ADVManagerStatics::quickloadline, ADVManagerStatics::quickloadname, ADVManagerStatics::quick_scenarioRoot,
    ADVManagerStatics::quick_scenarioTitle, ADVManagerStatics::quick_date_month, ADVManagerStatics::quick_date_day,
    ADVManagerStatics::quick_date_time, ADVManagerStatics::trustPoint_quick, ADVManagerStatics::Quick_BodyObjDic,
    ADVManagerStatics::Quick_FaceObjDic, ADVManagerStatics::ScenarioID, ADVManagerStatics::AlreadyRead,
    ADVManagerStatics::AlreadyRead_Select, ADVManagerStatics::AlreadyRead_SelectJump, ADVManagerStatics::AlreadyRead_CG,
    ADVManagerStatics::AlreadyRead_BGM, ADVManagerStatics::AlreadyRead_Movie, ADVManagerStatics::AlreadyRead_Scenario,
    ADVManagerStatics::AlreadyRead_Battle, ADVManagerStatics::trustPoint, ADVManagerStatics::backlogText,
    ADVManagerStatics::backlogName, ADVManagerStatics::backlogVoice, ADVManagerStatics::backlogLine,
    ADVManagerStatics::backlogBlock, ADVManagerStatics::backlogScenario, ADVManagerStatics::backlogSelectJumpScenario,
    ADVManagerStatics::backlogSelectJumpLabel, ADVManagerStatics::backLogSelectJumpFlag,
    ADVManagerStatics::backLogSelectJumpMonth, ADVManagerStatics::backLogSelectJumpDay,
    ADVManagerStatics::backLogSelectJumpTime, ADVManagerStatics::scenarioTitle_back,
    ADVManagerStatics::scenarioRoot_back, ADVManagerStatics::date_month_back, ADVManagerStatics::date_day_back,
    ADVManagerStatics::date_time_back, ADVManagerStatics::trustPoint_back, ADVManagerStatics::BodyObjDic,
    ADVManagerStatics::FaceObjDic, ADVManagerStatics::BodyObjCacheDic, ADVManagerStatics::FaceObjCacheDic,
    ADVManagerStatics::BodyObjAlwaysCacheDic, ADVManagerStatics::FaceObjAlwaysCacheDic);
}  // namespace
