/*
 * Shows the scenes of one character, eighteen at a time, and starts the replay of an unlocked one.
 * Awake reads one list per character, and FillPage puts the slice chosen by charaPage and
 * scenarioPage on the buttons. Both ways of paging change those two numbers and then call FillPage
 * again, which also renews what each button does. A replay is handed to the story scene through
 * static fields, which outlive the change of scene.
 */
#include "game/album/SceneReplayRoom.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/album/SceneReplayRoomPaths.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/services/ISoundService.h"
#include "game/flow/Stopover.h"

namespace {

// An empty line counts as blank. The character is taken as unsigned because isspace is undefined
// for negative values, which bytes of non-ASCII text can have.
bool Blank(const std::string& line) {
    return std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// "bt01".."bt18" to 0..17, -1 for any other name.
int GridIndex(const engine::GameObject* obj) {
    if (!obj) return -1;
    for (int i = 0; i < SceneReplayRoom::kButtons; ++i)
        if (obj->name == replay_paths::ButtonName(i)) return i;
    return -1;
}

}  // namespace

std::vector<std::string> SceneReplayRoom::ReadEntries(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    // The test includes the end of the text, so an empty last line is also visited; it is then
    // dropped as blank. For "a\nb" the starts are 0 and 2, and the next one, 4, ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Lists with Windows line ends would otherwise keep a carriage return in their last field,
        // and that key would not match its mark.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank comes first, so line[0] is read only when the line has a character. A ";" after a
        // leading space does not make a comment.
        if (!Blank(line) && line[0] != ';') out.push_back(line);
        start = end + 1;
    }
    return out;
}

// Splits at each comma, without trimming or quoting. "a,,b" gives "a", "" and "b", and even an
// empty entry gives one field, so fields[0] exists for any result.
std::vector<std::string> SceneReplayRoom::Fields(const std::string& entry) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t comma = entry.find(',', start);
        out.push_back(entry.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return out;
        start = comma + 1;
    }
}

// Field 2 is also the label that FillPage passes on, so a scene's own label is its first key. With
// fewer than three fields the loop does not run and the answer is true, which is why FillPage
// checks the count first.
bool SceneReplayRoom::Unlocked(const std::vector<std::string>& fields) {
    const auto& marks = ADVManagerStatics::AlreadyRead_Scenario;
    for (size_t i = 2; i < fields.size() && !fields[i].empty(); ++i) {
        auto it = marks.find(fields[i]);
        if (it == marks.end() || it->second != 1) return false;
    }
    return true;
}

// Runs once and needs replaylistpath filled beforehand.
void SceneReplayRoom::Awake() {
    for (const std::string& path : replaylistpath) {
        auto text = engine::Resources::LoadText(path);
        if (!text) engine::Log::Warning("SceneReplayRoom: no replay list \"" + path + "\"");
        // A list that cannot be read still adds an empty one, so the later lists keep the index of
        // their character page.
        filenameList.push_back(text ? ReadEntries(*text) : std::vector<std::string>{});
    }
    FillPage();
}

const std::vector<std::string>& SceneReplayRoom::GetFileList() const {
    // A static empty list gives the reference something lasting to point to when the page is out
    // of range.
    static const std::vector<std::string> none;
    return charaPage >= 0 && charaPage < static_cast<int>(filenameList.size()) ? filenameList[charaPage] : none;
}

void SceneReplayRoom::FillPage() {
    const std::vector<std::string>& entries = GetFileList();
    engine::Ref<SceneReplayRoom> self = this;
    for (int i = 0; i < kButtons && i < static_cast<int>(buttons.size()); ++i) {
        engine::Button* button = buttons[i].get();
        engine::Text* caption = i < static_cast<int>(buttonTexts.size()) ? buttonTexts[i].get() : nullptr;
        if (!button) continue;
        // On page 2, button 3 shows entry 18 * 2 + 3 = 39.
        const size_t at = static_cast<size_t>(kButtons * scenarioPage + i);
        // Without this, the listeners of the page shown before would still run and start the wrong
        // scene. It clears listeners added elsewhere too, so clicks on these buttons belong in
        // this method.
        button->onClick.RemoveAllListeners();
        // Entries with fewer than three fields cannot be replayed: shown as locked.
        std::vector<std::string> fields = at < entries.size() ? Fields(entries[at]) : std::vector<std::string>{};
        if (at >= entries.size()) {
            button->set_interactable(false);
            if (caption) caption->text.clear();
            continue;
        }
        // Locked entries stay usable, so they can be selected and answer with the error sound.
        // Only places past the end of the list are turned off.
        button->set_interactable(true);
        if (fields.size() >= 3 && Unlocked(fields)) {
            if (caption) caption->text = fields[1];
            button->onClick.AddListener([self, file = fields[0], label = fields[2]] {
                if (self) self->ReplayStart(file, label);
            });
        } else {
            if (caption) caption->text = replay_paths::kLockedCaption;
            button->onClick.AddListener([self] {
                if (self) self->PlaySysSE("sysse_error");
            });
        }
    }
    // The last page's number, counted from 0: 18 entries give 17 / 18 = 0, and 19 give 1.
    scenarioPageMax = entries.empty() ? 0 : static_cast<int>(entries.size() - 1) / kButtons;
    if (pageL) pageL->SetActive(scenarioPage > 0);
    if (pageR) pageR->SetActive(scenarioPage < scenarioPageMax);
}

void SceneReplayRoom::Update() {
    using engine::Input;
    if (Input::GetButtonDown("Left Shoulder") || Input::GetKeyDown(engine::KeyCode::R)) {
        PlaySysSE("sysse_select");
        AddCharaPage(-1);
    } else if (Input::GetButtonDown("Right Shoulder") || Input::GetKeyDown(engine::KeyCode::T)) {
        PlaySysSE("sysse_select");
        AddCharaPage(1);
    }
}

// Steps to another character and wraps at both ends: with six pages, 5 + 1 becomes 0 and 0 - 1
// becomes 5. The wrap jumps to the far end, so it suits steps of one.
void SceneReplayRoom::AddCharaPage(int add) {
    const int count = static_cast<int>(charaPageObject.size());
    if (count == 0) return;
    const int old = charaPage;
    charaPage += add;
    if (charaPage < 0) charaPage = count - 1;
    if (charaPage >= count) charaPage = 0;
    // The new character's list may be shorter, so it opens on its first page.
    scenarioPage = 0;
    FillPage();
    if (old >= 0 && old < count && charaPageObject[old]) charaPageObject[old]->SetActive(false);
    if (charaPageObject[charaPage]) charaPageObject[charaPage]->SetActive(true);
}

void SceneReplayRoom::AddScenarioPage(int add) { TurnPage(scenarioPage + add, add); }

void SceneReplayRoom::SetScenarioPage(int no) { TurnPage(no, no); }

// page is taken as it is, so callers must keep it in range. sign only decides how the pad's
// selection moves.
void SceneReplayRoom::TurnPage(int page, int sign) {
    PlaySysSE("sysse_select");
    scenarioPage = page;
    // The pad keeps its row: from the right column onto the next page's left
    // column, from the left column back onto the previous page's right one.
    engine::EventSystem* events = engine::EventSystem::current.get();
    const int at = GridIndex(events ? events->currentSelectedGameObject() : nullptr);
    int target = -1;
    // Going on from bt12, index 11, selects index 2, bt03, in the same row. Going back from there
    // returns to index 11.
    if (sign > 0 && at >= 9) target = at - 9;
    if (sign < 0 && at >= 0 && at < 9) target = at + 9;
    // A target is found only when something in the grid was selected, so events cannot be null
    // here.
    if (target >= 0 && target < static_cast<int>(buttons.size()) && buttons[target])
        events->SetSelectedGameObject(buttons[target]->gameObject());
    FillPage();
}

// The script, the label and the play mode are set before the load begins, because the story scene
// is reached by way of the stopover scene and gets no arguments.
void SceneReplayRoom::ReplayStart(const std::string& filename, const std::string& label) {
    PlaySysSE("sysse_ok");
    ADVManagerStatics::scenario = filename;
    ADVManagerStatics::replayLabel = label;
    ADVManagerStatics::isNormalPlay = false;
    ADVManagerStatics::initbacklog = true;
    Stopover::nextScene = "Main";
    Stopover::nowloading = true;
    engine::SceneManager::LoadSceneAsync(Stopover::kSceneName);
}

void SceneReplayRoom::PlaySysSE(const std::string& filename) { SoundService::Get().PlaySysSEStart(filename); }
