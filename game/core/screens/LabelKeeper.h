#pragma once
// Keeps the captions of an object that outlives its scene (the kept bars,
// the common dialog) in the player's language: each text is relabelled from
// its group and key when the language changes.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace screens {

class LabelKeeper : public engine::MonoBehaviour {
public:
    // Sets text to the caption now and after every language change.
    void Add(engine::Text* text, std::string group, std::string key);
    void Apply();

protected:
    void Update() override;

private:
    struct Caption {
        engine::Ref<engine::Text> text;
        std::string group, key;
    };
    std::vector<Caption> captions_;
    int shownLanguage_ = -1;
};

}  // namespace screens
