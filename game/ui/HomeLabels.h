#pragma once
// Captions of the home screen, the kept header and footer and the home
// pop-ups that have no system texts ("Json/HomeLabels", per language suffix).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace home {

constexpr const char* kHomeLabels = "Json/HomeLabels";

std::string HomeLabel(const std::string& key);

}  // namespace home

// Keeps the captions of an object that outlives a language change (the kept
// bars) in the player's language: written again whenever the language differs
// from the one they show.
class HomeCaptions : public engine::MonoBehaviour {
public:
    void Add(engine::Text* text, std::string key);
    void Apply();

protected:
    void Update() override;

private:
    struct Caption {
        engine::Ref<engine::Text> text;
        std::string key;
    };
    std::vector<Caption> captions_;
    int shownLanguage_ = -1;
};
