/*
 * Checks how settings travel between the preference store, the static fields of the game and the
 * sound mixer. Volumes are kept as fractions and turned into decibels only on their way to the
 * mixer, so the conversion is tested first, in both directions. The language number is then mapped
 * to its suffix, code and enum value. The store tests start from a fresh store, bind a recording
 * sound service with or without a mixer, and run the Config loading calls. Much of the state is
 * static, so tests set the fields they depend on before loading.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CoreTestSupport.h"
#include "engine/audio/AudioMixer.h"
#include "engine/data/PlayerPrefs.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/Config.h"
#include "game/core/services/ISoundService.h"
#include "game/core/widgets/PlayerFaceConfig.h"

using engine::PlayerPrefs;

namespace {

struct DbCase {
    float volume;
    float max;
    float expected;
};

class DecibelTest : public ::testing::TestWithParam<DbCase> {};

TEST_P(DecibelTest, ConvertsAndClamps) {
    const DbCase& c = GetParam();
    EXPECT_NEAR(Config::VolumeToDecibel(c.volume, c.max), c.expected, 1e-3f);
}

// 0.0001 lands exactly on the floor of -80 dB, while 0.00001 would give -100 and is raised to it.
// Zero, negative and NAN input, for which the logarithm has no finite result, also end at -80.
INSTANTIATE_TEST_SUITE_P(Volumes, DecibelTest,
                         ::testing::Values(DbCase{0.0f, 1.0f, -80.0f}, DbCase{0.0001f, 1.0f, -80.0f},
                                           DbCase{0.00001f, 1.0f, -80.0f}, DbCase{0.5f, 1.0f, -6.0206f},
                                           DbCase{0.8f, 1.0f, -1.9382f}, DbCase{1.0f, 1.0f, 0.0f},
                                           // above the maximum is clamped, never a gain
                                           DbCase{2.0f, 1.0f, 0.0f}, DbCase{-3.0f, 1.0f, -80.0f},
                                           DbCase{NAN, 1.0f, -80.0f}));

// The inverse is 10^(dB / 20), so -80 dB reads back as 10^-4 = 0.0001 and not as 0. A volume of
// zero therefore does not survive the round trip exactly, while 0.5 does within the tolerance.
TEST(DecibelInverse, ReadsBackTheGain) {
    EXPECT_NEAR(Config::DecibelToVolume(-80.0f), 0.0001f, 1e-7f);
    EXPECT_NEAR(Config::DecibelToVolume(0.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(Config::DecibelToVolume(Config::VolumeToDecibel(0.5f, 1.0f)), 0.5f, 1e-5f);
}

struct LangCase {
    int type;
    Config::LangType lang;
    const char* suffix;
    const char* code;
};

class LanguageTest : public ::testing::TestWithParam<LangCase> {};

// GetLangType is checked in both forms: without an argument it goes by the static languageType,
// with one it goes by the number passed.
TEST_P(LanguageTest, SuffixCodeAndType) {
    const LangCase& c = GetParam();
    Config::languageType = c.type;
    EXPECT_EQ(Config::GetLanguage(), c.suffix);
    EXPECT_EQ(Config::GetLanguageCode(), c.code);
    EXPECT_EQ(Config::GetLangType(), c.lang);
    EXPECT_EQ(Config::GetLangType(c.type), c.lang);
}

// Numbers 0 to 10 are the known languages. Those outside, on either side, give Unknown with an
// empty suffix and code.
INSTANTIATE_TEST_SUITE_P(
    Numbers, LanguageTest,
    ::testing::Values(LangCase{0, Config::German, "_de", "de"}, LangCase{1, Config::French, "_fr", "fr"},
                      LangCase{2, Config::English, "_en", "en"}, LangCase{3, Config::Japanese, "_ja", "ja"},
                      LangCase{4, Config::Portuguese, "_pt", "pt"}, LangCase{5, Config::Spanish, "_es", "es"},
                      LangCase{6, Config::Russian, "_ru", "ru"}, LangCase{7, Config::Indonesian, "_id", "id"},
                      LangCase{8, Config::Korean, "_ko", "ko"}, LangCase{9, Config::Arabic, "_ar", "ar"},
                      LangCase{10, Config::Italian, "_it", "it"}, LangCase{11, Config::Unknown, "", ""},
                      LangCase{12, Config::Unknown, "", ""}, LangCase{-1, Config::Unknown, "", ""}));

// A mixer with the parameters the settings drive, as the sound service builds it.
engine::AudioMixer* MakeMixer() {
    engine::AudioMixer* m = engine::AudioMixer::Create("ConfigTestMixer");
    // Each group's parameter is its name plus "Volume", as in "BGMVolume". The starting value of 5
    // dB lies above the 0 dB ceiling of VolumeToDecibel, so it cannot be mistaken for a converted
    // setting.
    for (const char* name : {"BGM", "SE", "VOICE", "ETC"}) {
        auto* g = m->AddGroup(name);
        m->ExposeParameter(std::string(name) + "Volume", g);
        m->SetFloat(std::string(name) + "Volume", 5.0f);  // something the defaults must overwrite
    }
    return m;
}

float Param(engine::AudioMixer* m, const std::string& name) {
    // NAN equals nothing, so if the lookup fails and leaves v alone, the caller's comparison fails
    // as well.
    float v = NAN;
    EXPECT_TRUE(m->GetFloat(name, v)) << name;
    return v;
}

class ConfigStoreTest : public FreshStoreTest {
protected:
    static void BindMixer(engine::AudioMixer* mixer) {
        auto sound = std::make_shared<RecordingSound>();
        sound->mixer = mixer;
        SoundService::Bind(sound);
    }
};

TEST_F(ConfigStoreTest, FreshInstallDefaults) {
    engine::AudioMixer* mixer = MakeMixer();
    auto sound = std::make_shared<RecordingSound>();
    sound->mixer = mixer;
    sound->sysVoiceChara = 3;
    SoundService::Bind(sound);
    // None of these starting values equals its default, so a field that loading skips is noticed
    // below.
    ADVManagerStatics::messageSpeed = 0.1f;
    ADVManagerStatics::messageTransparent = 0.2f;
    ADVManagerStatics::autoSpeed = 0.3f;
    ADVManagerStatics::skipSpeed = 0.4f;
    ADVManagerStatics::forceskip = true;
    PlayerFaceConfig::faceON = false;

    Config::LoadConfig();
    Config::InitConfig();
    Config::LoadConfig_VELQ();

    EXPECT_EQ(Config::languageType, Config::English);
    EXPECT_TRUE(Config::initConfig);
    // The default volume of 0.8 reaches the mixer as 20 * log10(0.8) = -1.9382 dB. ETC ends at 0
    // dB, which is full volume.
    EXPECT_NEAR(Param(mixer, "BGMVolume"), -1.9382f, 1e-3f);
    EXPECT_NEAR(Param(mixer, "SEVolume"), -1.9382f, 1e-3f);
    EXPECT_NEAR(Param(mixer, "VOICEVolume"), -1.9382f, 1e-3f);
    EXPECT_FLOAT_EQ(Param(mixer, "ETCVolume"), 0.0f);
    EXPECT_FLOAT_EQ(ADVManagerStatics::messageSpeed, 0.8f);
    EXPECT_FLOAT_EQ(ADVManagerStatics::messageTransparent, 1.0f);
    EXPECT_FLOAT_EQ(ADVManagerStatics::autoSpeed, 0.8f);
    EXPECT_FLOAT_EQ(ADVManagerStatics::skipSpeed, 1.0f);
    EXPECT_FALSE(ADVManagerStatics::forceskip);
    EXPECT_TRUE(PlayerFaceConfig::faceON);
    EXPECT_EQ(sound->sysVoiceChara, 0);
    // Loading writes nothing back.
    EXPECT_FALSE(PlayerPrefs::HasKey("velq_bgm_volume"));
    EXPECT_FALSE(PlayerPrefs::HasKey("velq_message_speed"));
}

TEST_F(ConfigStoreTest, StoredVolumesReachTheMixer) {
    engine::AudioMixer* mixer = MakeMixer();
    BindMixer(mixer);
    PlayerPrefs::SetFloat("velq_bgm_volume", 0.0f);
    PlayerPrefs::SetFloat("velq_se_volume", 1.0f);
    PlayerPrefs::SetFloat("velq_voice_volume", 0.5f);
    PlayerPrefs::SetFloat("velq_message_speed", 0.25f);
    PlayerPrefs::SetFloat("velq_message_text_transparent", 0.5f);
    // InitConfig brings in defaults such as 0.8 for messageSpeed, and LoadConfig_VELQ then applies
    // what is stored, here 0.25.
    Config::InitConfig();
    Config::LoadConfig_VELQ();
    EXPECT_FLOAT_EQ(Param(mixer, "BGMVolume"), -80.0f);
    EXPECT_FLOAT_EQ(Param(mixer, "SEVolume"), 0.0f);
    EXPECT_NEAR(Param(mixer, "VOICEVolume"), -6.0206f, 1e-3f);
    EXPECT_FLOAT_EQ(ADVManagerStatics::messageSpeed, 0.25f);
    EXPECT_FLOAT_EQ(ADVManagerStatics::messageTextTransparent, 0.5f);
    EXPECT_FLOAT_EQ(ADVManagerStatics::messageTransparent, 1.0f);  // not stored: default stays
}

// -1 in the store stands for "no value", so the field keeps what it had. 0.33 is neither -1 nor
// the default 0.8, which shows that LoadConfig_VELQ does not fall back to the default by itself.
TEST_F(ConfigStoreTest, MinusOneCountsAsNotSet) {
    ADVManagerStatics::messageSpeed = 0.33f;
    PlayerPrefs::SetFloat("velq_message_speed", -1.0f);
    Config::LoadConfig_VELQ();
    EXPECT_FLOAT_EQ(ADVManagerStatics::messageSpeed, 0.33f);
}

// One StoreSetting call both saves the value and applies it at once, without a load in between. If
// decibels were saved, the next load would convert them again: -6.0206 taken as a volume is
// negative and would end at -80 dB, silence.
TEST_F(ConfigStoreTest, SliderStoresTheFractionNotTheDecibels) {
    engine::AudioMixer* mixer = MakeMixer();
    BindMixer(mixer);
    Config::StoreSetting(Config::Setting::BgmVolume, 0.5f);
    // The fallback -1 lies outside the range of fractions, so a missing key cannot pass for a
    // stored value.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("velq_bgm_volume", -1.0f), 0.5f);
    EXPECT_NEAR(Param(mixer, "BGMVolume"), -6.0206f, 1e-3f);
    Config::StoreSetting(Config::Setting::MessageTransparent, 0.7f);
    EXPECT_FLOAT_EQ(ADVManagerStatics::messageTransparent, 0.7f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("velq_message_transparent", -1.0f), 0.7f);
}

TEST_F(ConfigStoreTest, WithoutAMixerSettingsStillApplyElsewhere) {
    // With no sound service bound, storing a volume must still save it, and InitConfig must still
    // get as far as the message defaults.
    SoundService::Bind(nullptr);
    Config::StoreSetting(Config::Setting::SeVolume, 0.3f);
    Config::InitConfig();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("velq_se_volume", -1.0f), 0.3f);
    EXPECT_FLOAT_EQ(ADVManagerStatics::messageSpeed, 0.8f);
}

TEST_F(ConfigStoreTest, LanguageSurvivesARestart) {
    Config::SetLanguageType(Config::Korean);
    Reopen();
    // Overwrites the value in memory, so Korean can only come back from the store. English is also
    // the default of a fresh install, so a load that found nothing would fail here.
    Config::languageType = Config::English;
    Config::LoadConfig();
    EXPECT_EQ(Config::GetLangType(), Config::Korean);
    EXPECT_EQ(Config::GetLanguage(), "_ko");
}

}  // namespace
