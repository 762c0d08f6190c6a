#pragma once
// Process-wide settings: the interface language, the flags that coordinate
// the settings screen, and how stored settings reach the places they act on
// (the story engine's mirror, the face window, the sound service's mixer).
#include <string>

class Config {
public:
    enum LangType : int {
        German = 0,
        French = 1,
        English = 2,
        Japanese = 3,
        Portuguese = 4,
        Spanish = 5,
        Russian = 6,
        Indonesian = 7,
        Korean = 8,
        Arabic = 9,
        Italian = 10,
        Unknown = 11,
    };

    static inline int languageType = English;
    static inline bool changeParam = false;
    static inline bool initConfig = false;
    static inline bool upDateStop = false;

    // "_de" ... "_it" for the current language, "" outside 0..10.
    static std::string GetLanguage();
    // The suffix of a language number ("" outside 0..10).
    static std::string GetLanguageSuffix(int type);
    // The "lang" form field: the suffix without its underscore.
    static std::string GetLanguageCode();
    static LangType GetLangType(int type);
    static LangType GetLangType();

    static void SetLanguageType(int type);
    static void LoadConfig();
    static void InitConfig();
    static void LoadConfig_VELQ();

    // dB(v, max): v clamped to [0.0001, max], 20 log10, clamped to [-80, 0].
    static float VolumeToDecibel(float volume, float max);
    static float DecibelToVolume(float decibel);

    // The settings that the sliders store (the fraction, never the dB).
    enum class Setting { MessageTextTransparent, MessageTransparent, MessageSpeed, VoiceVolume, BgmVolume, SeVolume };
    static const char* SettingKey(Setting setting);
    // What a slider does on every change: apply, store, save.
    static void StoreSetting(Setting setting, float value);
    // Applies without storing.
    static void ApplySetting(Setting setting, float value);

    // Writes a dB parameter of the sound service's mixer (SoundService).
    static void SetMixerFloat(const std::string& parameter, float decibel);
};
