// The privacy-policy display of SystemTextManager: works once, when created.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/SystemTextManager.h"

namespace {

// Height follows the text; the width stays as laid out.
void FitHeight(engine::Text* text) { text->rectTransform()->sizeDelta.y = text->preferredHeight(); }

}  // namespace

void SystemTextManager::ShowPrivacyPolicy() {
    engine::Text* first = targetText.get();
    if (!first) {
        engine::Log::Error("SystemTextManager: the privacy-policy display has no text element");
        return;
    }
    auto [head, tail] = SplitPrivacyPolicy(GetSystemTextAutoLanguageSelect(systemTextJson.help.privacyPolicy));
    first->text = std::move(head);
    FitHeight(first);
    engine::Text* second = targetText2.get();
    if (!second) {
        if (!tail.empty()) engine::Log::Error("SystemTextManager: the privacy policy needs a second text element");
        return;
    }
    const bool split = !tail.empty();
    second->text = std::move(tail);
    second->gameObject()->SetActive(split);
    FitHeight(second);
}
