/*
 * Picks a character who has home voice lines, draws one line and shows its picture and text while
 * its voice plays. Start and CharacterChange move characterNo and call InitVoiceDataList until it
 * succeeds; that call fills voiceDataList and random, which CharacterImageSet and PlayVoice then
 * read. With Type_B, Start skips the search and shows just the picture that charaImageFileNames
 * holds for the selected character.
 */
#include "game/ui/HomeCommentScript.h"

#include <random>

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/core/services/ISoundService.h"

namespace {

int CharacterCount() {
    const auto& get = VELQMainSystem::characterGet;
    return get ? static_cast<int>(get->characters.size()) : 0;
}

std::mt19937& Rng() {
    static std::mt19937 rng{std::random_device{}()};
    return rng;
}

}  // namespace

void HomeCommentScript::Start() {
    characterNo = VELQMainSystem::selectCharaNumber;
    if (type == Type_B) {
        CharacterImageSet();
        return;
    }
    if (InitVoiceDataList()) return;
    // The selected character has no lines, so the search runs from the first one, for at most
    // kSearchTries attempts.
    characterNo = 0;
    for (int i = 0; i < kSearchTries; ++i) {
        Wrap();
        if (InitVoiceDataList()) return;
        ++characterNo;
    }
}

void HomeCommentScript::CharacterChange(int add) {
    for (int i = 0; i < kSearchTries; ++i) {
        characterNo += add;
        Wrap();
        if (InitVoiceDataList()) return;
    }
}

void HomeCommentScript::Wrap() {
    const int count = CharacterCount();
    if (count == 0) {
        characterNo = 0;
        return;
    }
    // A step past one end lands on the other: with 5 characters, -1 becomes 4 and 5 becomes 0.
    if (characterNo < 0) characterNo = count - 1;
    if (characterNo >= count) characterNo = 0;
}

bool HomeCommentScript::InitVoiceDataList() {
    voiceDataList.clear();
    if (commentText) commentText->text.clear();
    const auto& characters = VELQMainSystem::characterGet;
    const auto& voices = VELQMainSystem::homeVoiceGet;
    if (!characters || !voices || characterNo < 0 || characterNo >= CharacterCount()) return false;
    const std::string& id = characters->characters[static_cast<size_t>(characterNo)].characterID;
    for (const auto& v : voices->voices)
        if (v.charaID == id) voiceDataList.push_back(v);
    if (voiceDataList.empty()) return false;
    // Both bounds are inclusive: three lines give 0 to 2. The draw comes before the picture and
    // voice, which use random as their index.
    random = std::uniform_int_distribution<int>(0, static_cast<int>(voiceDataList.size()) - 1)(Rng());
    CharacterImageSet();
    if (commentText) commentText->text = voiceDataList[static_cast<size_t>(random)].comment;
    PlayVoice();
    return true;
}

void HomeCommentScript::CharacterImageSet() {
    if (!characterImage) return;
    std::string name;
    if (type == Type_A) {
        if (voiceDataList.empty()) return;
        name = engine::Files::Stem(voiceDataList[static_cast<size_t>(random)].commentImage);
    } else {
        // This branch goes by the selected character, not by characterNo.
        const int n = VELQMainSystem::selectCharaNumber;
        if (charaImageFileNames.empty() || n < 0 || n >= static_cast<int>(charaImageFileNames.size())) return;
        characterImage->gameObject()->SetActive(true);
        name = charaImageFileNames[static_cast<size_t>(n)];
    }
    if (engine::SpritePtr sprite = MyAssetBundleManager::GetAssetBundleUI(name)) {
        characterImage->sprite = sprite;
        characterImage->SetNativeSize();
        characterImage->set_enabled(true);
    } else {
        // A missing picture hides the image instead of leaving the previous one on show.
        characterImage->set_enabled(false);
    }
}

void HomeCommentScript::PlayVoice() {
    if (voiceDataList.empty()) return;
    const std::string voice = engine::Files::Stem(voiceDataList[static_cast<size_t>(random)].voiceFile);
    StartCoroutine(SoundService::Get().PlayVoice(voice, "", 0));
}
