#pragma once
// The localised user-visible texts, one table for the whole run, looked up by
// section and entry in the current interface language. An instance is the
// privacy-policy display (SystemTextDisplay.cpp); the rest is static.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/core/SystemTextSections.h"

class SystemTextManager : public engine::MonoBehaviour {
public:
    using SystemText = systemtext::SystemText;
    using SystemLanguage = systemtext::SystemLanguage;
    using SystemTextJson = systemtext::SystemTextJson;
    using SystemTextItem_Help = systemtext::SystemTextItem_Help;
    using SystemTextItem_FAQ = systemtext::SystemTextItem_FAQ;
    using SystemTextItem_EventFAQ = systemtext::SystemTextItem_EventFAQ;
    using SystemTextItem_ETC = systemtext::SystemTextItem_ETC;
    using SystemTextItem_ADV = systemtext::SystemTextItem_ADV;

    static inline SystemTextJson systemTextJson;

    // Reads "Json/SystemText" from the built-in resources. False (and a
    // logged error) when it is missing or unreadable; the table then stays
    // as it was.
    static bool InitSystemText();
    // Maps a JSON text onto a table; false on malformed text.
    static bool ParseSystemText(const std::string& jsonText, SystemTextJson& out);

    // A caption of our screens ("labels" section), or null when the table lacks it.
    static const SystemLanguage* Label(const std::string& group, const std::string& key);

    static std::string GetSystemTextAutoLanguageSelect(const SystemLanguage& entry);
    static std::string GetSystemTitleAutoLanguageSelect(const SystemLanguage& entry);
    static std::string GetSystemTextLanguageSelect(const SystemLanguage& entry, const std::string& lang);
    static std::string GetSystemTitleLanguageSelect(const SystemLanguage& entry, const std::string& lang);

    // Sets a text element (anything with a `text` string) when it is present.
    template <class TextElement>
    static void SetText(TextElement* element, const SystemLanguage& entry) {
        if (element) element->text = GetSystemTextAutoLanguageSelect(entry);
    }
    template <class TextElement>
    static void SetTitle(TextElement* element, const SystemLanguage& entry) {
        if (element) element->text = GetSystemTitleAutoLanguageSelect(entry);
    }

    // Successive occurrences of target take successive values.
    static std::string TextReplace(std::string text, const std::string& target,
                                   const std::vector<std::string>& strArray);

    // The count's plural class in the language of suffix, as a person writes
    // it there: "zero", "one", "two", "few", "many" or "other".
    static std::string PluralClass(const std::string& suffix, long long n);
    // The first target becomes n; a choice of words right after it,
    // "{one:day|other:days}", becomes the word of n's class in the current
    // language ("other" when the class has none).
    static std::string CountReplace(std::string text, const std::string& target, long long n);

    // The member a suffix picks: the ten listed suffixes pick their own,
    // anything else Japanese. An absent member falls back to English, then
    // Japanese.
    static const SystemText* Pick(const SystemLanguage& entry, const std::string& suffix);

    // The privacy policy is shown in two text elements when it reaches this
    // many characters: the split is at the last line break within them.
    static constexpr size_t kPrivacyPolicySplit = 14000;
    // First and second part; the second is empty when no split is needed.
    static std::pair<std::string, std::string> SplitPrivacyPolicy(const std::string& text);

    // The display component's two text elements, set by its builder.
    engine::Ref<engine::Text> targetText, targetText2;
    // Shows help.privacyPolicy over the two elements, each as tall as its text.
    void ShowPrivacyPolicy();

protected:
    void Awake() override { ShowPrivacyPolicy(); }
};
