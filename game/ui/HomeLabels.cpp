#include "game/ui/HomeLabels.h"

#include "game/core/Config.h"
#include "game/core/screens/LabelFile.h"

namespace home {

std::string HomeLabel(const std::string& key) { return screens::LabelFrom(kHomeLabels, key); }

}  // namespace home

void HomeCaptions::Add(engine::Text* text, std::string key) {
    if (!text) return;
    text->text = home::HomeLabel(key);
    captions_.push_back({text, std::move(key)});
}

void HomeCaptions::Apply() {
    shownLanguage_ = Config::languageType;
    for (const Caption& c : captions_)
        if (c.text) c.text->text = home::HomeLabel(c.key);
}

void HomeCaptions::Update() {
    if (Config::languageType != shownLanguage_) Apply();
}
