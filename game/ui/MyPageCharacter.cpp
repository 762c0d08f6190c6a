/*
 * Keeps one bust-up in step with a character number by comparing the wanted number with shownNo
 * after each frame's updates. Only a change runs Show, which removes the old bust, looks up the
 * new look in the JSON content and hangs the result in the stage.
 */
#include "game/ui/MyPageCharacter.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/core/VELQMainSystem.h"
#include "game/stage/ADVCharacterImage.h"

namespace {

constexpr float kHeadRoom = 16;  // between the stage's top and the top of the bust

}  // namespace

std::optional<MyPageCharacter::Look> MyPageCharacter::LookOf(const std::string& characterID) {
    auto text = engine::Resources::LoadText(kLooksPath);
    if (!text) {
        engine::Log::Error("home: the character looks " + std::string(kLooksPath) + " are missing");
        return std::nullopt;
    }
    // With exceptions off, broken JSON gives a discarded value, which is no object and so ends in
    // the same "no bust-up" result as an unknown id.
    const nlohmann::json looks = nlohmann::json::parse(*text, nullptr, false);
    if (!looks.is_object() || !looks.contains(characterID) || !looks[characterID].is_object()) {
        engine::Log::Info("home: no bust-up for character \"" + characterID + "\"");
        return std::nullopt;
    }
    const auto& l = looks[characterID];
    // A missing or non-text field becomes an empty string; the look itself still counts as found.
    auto field = [&](const char* key) {
        return l.contains(key) && l[key].is_string() ? l[key].get<std::string>() : "";
    };
    return Look{field("name"), field("dress"), field("type"), field("face")};
}

void MyPageCharacter::LateUpdate() {
    // After the line's own start, which picks the character.
    const int wanted = comment ? comment->characterNo : characterNo;
    if (wanted != shownNo) Show(wanted);
}

void MyPageCharacter::Show(int characterNo) {
    // Stored before anything can fail, so a character without a look is tried once and not read
    // and logged again every frame.
    shownNo = characterNo;
    if (body) engine::Destroy(body.get());
    body = nullptr;
    const VELQMainSystem::CharacterData* chara = VELQMainSystem::GetCharacterData(characterNo);
    if (!chara) return;
    const auto look = LookOf(chara->characterID);
    if (!look) return;
    engine::GameObject* made =
        stage::ADVCharacterImage::Create(gameObject(), look->name, look->dress, look->face, look->type);
    if (!made) return;
    engine::RectTransform* t = made->transform();
    // Hung from the stage's top, so the face shows and the stage's edges cut the rest.
    t->anchorMin = t->anchorMax = {0.5f, 1.0f};
    t->pivot = {0.5f, 1.0f};
    t->anchoredPosition = {0, -kHeadRoom};
    t->localScale = {scale, scale, 1};
    body = made;
}
