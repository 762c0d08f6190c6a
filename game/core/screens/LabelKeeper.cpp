/*
 * Remembers each text with its group and key, and sets them again once the language number differs
 * from the one last shown.
 */
#include "game/core/screens/LabelKeeper.h"

#include "game/core/Config.h"
#include "game/core/screens/LabelFile.h"

namespace screens {

void LabelKeeper::Add(engine::Text* text, std::string group, std::string key) {
    if (!text) return;
    text->text = LabelFrom(group, key);
    // The strings are moved only now, after LabelFrom has used them.
    captions_.push_back({text, std::move(group), std::move(key)});
    shownLanguage_ = Config::languageType;
}

void LabelKeeper::Apply() {
    shownLanguage_ = Config::languageType;
    // Texts whose reference is no longer set are skipped.
    for (const Caption& c : captions_)
        if (c.text) c.text->text = LabelFrom(c.group, c.key);
}

void LabelKeeper::Update() {
    if (Config::languageType != shownLanguage_) Apply();
}

}  // namespace screens
