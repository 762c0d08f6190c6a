#pragma once
// The scene replay room: per character page a built-in list of scenes; an
// entry whose unlock keys the story engine has all marked replays its
// script from its label, and the story comes back here at its replay end.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class SceneReplayRoom : public engine::MonoBehaviour {
public:
    static constexpr int kButtons = 18;

    std::vector<std::string> replaylistpath;  // one per character page
    std::vector<engine::Ref<engine::GameObject>> charaPageObject;
    std::vector<engine::Ref<engine::Button>> buttons;
    std::vector<engine::Ref<engine::Text>> buttonTexts;
    engine::Ref<engine::GameObject> pageL, pageR;
    int charaPage = 0;
    int scenarioPage = 0;

    std::vector<std::vector<std::string>> filenameList;
    int scenarioPageMax = 0;

    void AddCharaPage(int add);
    void AddScenarioPage(int add);
    void SetScenarioPage(int no);
    int GetScenarioPage() const { return scenarioPage; }
    int GetScenarioPageMax() const { return scenarioPageMax; }
    const std::vector<std::string>& GetFileList() const;
    void ReplayStart(const std::string& filename, const std::string& label);
    void PlaySysSE(const std::string& filename);

    // The entries of a list text: blank lines and lines starting with ";"
    // are skipped, the others kept exactly as written.
    static std::vector<std::string> ReadEntries(const std::string& text);
    static std::vector<std::string> Fields(const std::string& entry);
    // Every key from field 2 up to the first empty field is marked 1.
    static bool Unlocked(const std::vector<std::string>& fields);

protected:
    void Awake() override;
    void Update() override;

private:
    void FillPage();
    void TurnPage(int page, int sign);
};

namespace album {
void RegisterSceneReplayRoomScene();
}  // namespace album
