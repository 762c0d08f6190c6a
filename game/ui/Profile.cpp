/*
 * Writes the player's data and the story progress of each character into the profile texts, once,
 * when the component awakes. Awake joins three records of VELQMainSystem, the characters, the
 * stories and the progress rows, and CharaText turns the joined rows into one text per character.
 */
#include "game/ui/Profile.h"

#include "game/core/SystemTextManager.h"
#include "game/ui/HomeLabels.h"

namespace {

std::string Number(const std::optional<int>& v) { return v ? std::to_string(*v) : std::string(); }

std::string Label(const SystemTextManager::SystemLanguage& entry) {
    return SystemTextManager::GetSystemTextAutoLanguageSelect(entry);
}

}  // namespace

// Reads row.myData without a test, so each row must have one; Awake only adds rows that do. No
// rows give an empty text.
std::string MyDataManager::CharaText(const std::vector<Data>& rows) {
    const auto& etc = SystemTextManager::systemTextJson.etc;
    std::string out;
    for (const Data& row : rows) {
        // Every story after the first gets the same separator and mark.
        if (!out.empty()) out += "\n" + std::string(38, '-') + "\n2nd ";
        out += Label(etc.mydataScenario) + "：" + row.myData->scenario + "\n" + Label(etc.mydataTrust) + "：" +
               Number(row.myData->trust) + "\n" + Label(etc.mydataAffection) + "：" + Number(row.myData->affection);
    }
    return out;
}

void MyDataManager::Awake() {
    // Without a user status the name and number keep what they had, and only the birthday gets its
    // unset label.
    if (const auto& status = VELQMainSystem::userStatus) {
        if (userNameText) userNameText->text = status->lastName + " " + status->firstName;
        if (idText) idText->text = status->userID ? std::to_string(*status->userID) : std::string();
        if (birthDayText)
            birthDayText->text = status->birthday.empty() ? home::HomeLabel("BirthdayUnset") : status->birthday;
    } else if (birthDayText) {
        birthDayText->text = home::HomeLabel("BirthdayUnset");
    }
    const auto& characters = VELQMainSystem::characterGet;
    const auto& stories = VELQMainSystem::storyStatus;
    if (!characters || !stories) return;
    // Starts at 1 because position 0 is no character; the character at position 1 goes to text 0.
    for (size_t i = 1; i < characters->characters.size(); ++i) {
        const auto& chara = characters->characters[i];
        std::vector<Data> rows;
        for (const auto& story : stories->scenarioData) {
            const VELQMainSystem::MyData* row = VELQMainSystem::GetMyDataByStoryId(story.storyID);
            // A story counts only if its progress row names this character and the character lists
            // the story as well.
            if (row && row->charaID == chara.characterID && chara.ContainStoryId(story.storyID))
                rows.push_back({&story, row});
        }
        // A character without progress, or one beyond the last text, is passed over.
        if (!rows.empty() && i - 1 < charaTexts.size() && charaTexts[i - 1]) charaTexts[i - 1]->text = CharaText(rows);
    }
}
