#pragma once
// The language screen: the first screen after installation (where the
// choice also registers the device) and, later, the menu's language change,
// which may be refused while the current story lacks the language and which
// then goes through the content download of the new language.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

class ConfigLanguageSelect : public engine::MonoBehaviour {
public:
    // Set once every step of the first registration has succeeded, so that a
    // registration cut off half-way is finished on the next choice instead of
    // being skipped because a token exists.
    static constexpr const char* kRegistrationCompleteKey = "velq_registration_complete";
    // The names the registration saves until the player enters their own.
    static constexpr const char* kPlaceholderName = "dummy";

    engine::Ref<engine::Text> buttonText_de, buttonText_fr, buttonText_en, buttonText_pt, buttonText_es, buttonText_ru,
        buttonText_id, buttonText_ko;
    engine::Ref<engine::GameObject> initialActivationHeaderObj;

    // Bound to each language button with its number.
    void SetLanguageType(int type);
    engine::Routine SetLanguageTypeCoroutine(int type);

    // The name of language `type` written in the language of suffix `lang`.
    static std::string GetLangageText(int type, const std::string& lang);
    static std::string GetLangageText(int type);
    static std::string GetCurrentLanguageText();
    static std::string GetReplaceLanguageTag(const std::string& src, const std::string& languageText);
    static std::string GetReplaceLanguageTag(const std::string& src);

    bool busy() const { return busy_; }

protected:
    void Awake() override;

private:
    // Register (unless a token exists), status, placeholder names; true when
    // the account is complete.
    engine::Routine Register(std::string langCode);
    bool busy_ = false;
};
