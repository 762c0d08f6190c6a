/*
 * Shows what a finished event scenario brought: presents, stories now readable in the album, and a
 * line naming the cleared stage. Start saves a flag, then builds the rows from
 * VELQMainSystem::eventScenarioEnd and writes the line. Present rows must come before story rows,
 * because the story rows read the present button's state to decide which button the screen offers.
 * Leaving for the album also sets the tabs it should return to.
 */
#include "game/events/EventEndingAfter.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/data/PlayerPrefs.h"
#include "game/album/StoryAlbum.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/events/EventEndScenes.h"
#include "game/events/EventGate.h"
#include "game/events/EventRewardItemScript.h"

using VMS = VELQMainSystem;

namespace {

constexpr const char* kCharacterIcon = "p32_character_icon_";
constexpr int kIconCharacters = 6;  // icons exist for characters 1 to 6

// One kind of gain is enough. WriteClearLine uses the answer to pick which of its two text fields
// to fill.
bool Brought(const VMS::EventScenarioEnd& end) {
    return !end.clearReadScenarios.empty() || !end.clearPresentID.empty() || !end.specialPresentIDs.empty();
}

// The second ';'-separated part of a read story's thumbnail, when it has more than one.
std::optional<std::string> SecondPart(const std::string& thumbnail) {
    // "a;b;c" and "a;b" both give "b", and "a;" gives an empty string. Plain "a" gives no value,
    // which sends the caller to the character icon.
    const size_t first = thumbnail.find(';');
    if (first == std::string::npos) return std::nullopt;
    const size_t second = thumbnail.find(';', first + 1);
    return thumbnail.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

// The first name of the route character; "" (and a log line) outside the character list.
std::string CharacterName(int n) {
    const auto& list = VMS::characterGet;
    if (!list || n < 0 || n >= static_cast<int>(list->characters.size())) {
        engine::Log::Warning("ending-after: no character " + std::to_string(n) + " for a read-story row");
        return "";
    }
    return list->characters[static_cast<size_t>(n)].firstName;
}

}  // namespace

void EventEndingAfter::Start() {
    // The flag is saved at once, before any row is built, so it is kept whatever the result holds.
    engine::PlayerPrefs::SetInt(events::kEndAfterFlagKey, 1);
    engine::PlayerPrefs::Save();
    events::SetEventBanner(banner.get());
    BuildRows();
    WriteClearLine();
}

// Gives null when the template, the new row or its script is missing, so callers test the result
// before writing to it.
EventRewardItemScript* EventEndingAfter::NewRow() {
    if (!thumnailObject) return nullptr;
    engine::GameObject* row = events::AddRow(content.get(), *thumnailObject);
    return row ? row->GetComponent<EventRewardItemScript>() : nullptr;
}

// The item area starts hidden and the present button disabled; the row methods turn them on when
// they have something to show. With no result the list still gets its header and footer, and the
// area stays hidden.
void EventEndingAfter::BuildRows() {
    events::SetShown(itemSpace.get(), false);
    if (presentBoxButton) presentBoxButton->set_interactable(false);
    if (headerFooterObject) events::StartRows(content.get(), *headerFooterObject);
    if (const auto& end = VMS::eventScenarioEnd) {
        if (!end->clearPresentID.empty()) PresentRow(end->clearPresentID);
        for (const auto& special : end->specialPresentIDs) PresentRow(events::PointText(special.presentID));
        ReadStoryRows();
    } else {
        engine::Log::Warning("ending-after: no event scenario result");
    }
    if (headerFooterObject) events::EndRows(content.get(), *headerFooterObject);
}

// The row is added before the lookup is judged, so a present without details still takes up a row
// with the template's content.
void EventEndingAfter::PresentRow(const std::string& id) {
    events::SetShown(itemSpace.get(), true);
    if (presentBoxButton) presentBoxButton->set_interactable(true);
    EventRewardItemScript* row = NewRow();
    VMS::PresentList* present = VMS::GetEventPresentInfo(id);
    // The ID is tried as a present first, then as an item if nothing was found or the entry has no
    // picture.
    if (!present || present->presentImagePath.empty()) present = VMS::GetEventPresentInfoForItem(id);
    if (!row || !present || present->presentImagePath.empty()) return;
    row->SetItemIcon(engine::Files::Stem(present->presentImagePath));
    if (row->titleText) row->titleText->text = present->presentTitle;
    if (row->DescriptionText) row->DescriptionText->text = present->presentDescription;
}

// Relies on BuildRows having checked that a result exists, since it is read here without a test.
// The title and text are the same for each row, so they are fetched once before the loop.
void EventEndingAfter::ReadStoryRows() {
    const auto& reads = VMS::eventScenarioEnd->clearReadScenarios;
    if (reads.empty()) return;
    events::SetShown(itemSpace.get(), true);
    const auto& entry = SystemTextManager::systemTextJson.etc.youVanReadTheEventStoryAtAnyTimeFromTheAlbum;
    const std::string title = SystemTextManager::GetSystemTitleAutoLanguageSelect(entry);
    const std::string text = SystemTextManager::GetSystemTextAutoLanguageSelect(entry);
    const int n = VMS::GetEventCurrentCharacterNumber();
    for (const auto& read : reads) {
        // A disabled present button means no present row was made, so the story check button takes
        // its place. With a present in the result, the present button stays.
        if (presentBoxButton && !presentBoxButton->interactable()) {
            if (scenarioCheckButton) scenarioCheckButton->gameObject()->SetActive(true);
            presentBoxButton->gameObject()->SetActive(false);
        }
        EventRewardItemScript* row = NewRow();
        if (!row) continue;
        // The story's own picture wins. Without one, character 3 gets "p32_character_icon_3", and
        // a number outside 1 to 6 is logged and leaves the icon unset.
        if (const auto icon = SecondPart(read.thumbnail))
            row->SetItemIcon(*icon);
        else if (n >= 1 && n <= kIconCharacters)
            row->SetItemIcon(kCharacterIcon + std::to_string(n));
        else
            engine::Log::Warning("ending-after: no icon for character " + std::to_string(n));
        std::string line = CharacterName(n);
        if (!title.empty()) line += " " + title;
        if (row->titleText) row->titleText->text = line;
        if (row->DescriptionText) row->DescriptionText->text = text;
    }
}

// Both fields are cleared first because only one is written: the first when the scenario brought
// something, the second when it brought nothing or there is no result. If no status matches the
// story, the title is filled in as empty text.
void EventEndingAfter::WriteClearLine() {
    if (clearText) clearText->text.clear();
    if (clearText2) clearText2->text.clear();
    const auto& end = VMS::eventScenarioEnd;
    std::string stageTitle;
    if (end && VMS::eventStatus)
        for (const auto& s : VMS::eventStatus->scenarioStatus)
            if (s.eventStoryID == end->eventStoryID) stageTitle = s.currentStageTitle;
    engine::Text* target = end && Brought(*end) ? clearText.get() : clearText2.get();
    if (target) target->text = SystemTextManager::TextReplace(events::EndLabel("Cleared"), "[title]", {stageTitle});
}

void EventEndingAfter::ChangeSceneScenarioAlbum() {
    if (changeSceneAsync) changeSceneAsync->LoadSceneAsync("ScenarioAlbum");
    ScenarioAlbunManager::retTab1No = 2;
    // Album tabs count from 0 and characters from 1, so character 1 opens tab 0.
    ScenarioAlbunManager::retTab2No = VMS::GetEventCurrentCharacterNumber() - 1;
}
