#pragma once
// The story album: what the player can read again, by category and
// character tab, navigated in levels (stages, a stage's scenarios, an
// event's stages, an event stage's scenarios); rows start a replay or show
// a tip. Other screens open it on a chosen tab through retTab1No/retTab2No.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/records/EventRecords.h"
#include "game/core/records/StoryRecords.h"
#include "game/flow/ChangeSceneAsync.h"

class TabManager;

class ScenarioAlbunManager : public engine::MonoBehaviour {
public:
    using Stage = ServerRecords::Stage;
    using StageScenario = ServerRecords::StageScenario;
    using SideStoryData = ServerRecords::SideStoryData;
    using EventStageScenario = ServerRecords::EventReadGetEventStageScenario;

    enum FuncType : int {
        SetEventStage = 0,
        SetEventScenarioList = 1,
        EventStoryScenarioStart = 2,
        SideStoryScenarioStart = 3,
        SetScenarioList = 4,
        ScenarioStart = 5,
    };

    // One entry of a level: what its row shows and does.
    struct ScenarioAlbumButton {
        FuncType funcType = SetEventStage;
        std::string eventID;
        std::string eventScenarioID;
        std::optional<Stage> stage;
        std::optional<StageScenario> stageScenario;
        std::vector<EventStageScenario> eventStageScenarios;
        std::vector<SideStoryData> sideStoryDataList;
        std::optional<SideStoryData> sideStoryData;
        std::function<void()> clickedEvent;
        std::string text;
        bool interactable = true;
        bool isReaded = true;
    };
    using ButtonPtr = std::shared_ptr<ScenarioAlbumButton>;

    struct ScenarioAlbumHierarchy {
        std::vector<ButtonPtr> buttonList;
        float verticalNormalizedPosition = 1;  // where the level stood when left
    };

    struct UnReadCheck {
        engine::Ref<engine::GameObject> obj;
        bool isReaded = false;
        bool isTarget = false;
    };

    // Scene settings.
    bool prologueType_Digest = true;
    bool debug = false;
    engine::Ref<TabManager> TAB1, TAB2;
    engine::Ref<engine::ScrollRect> scenarioScrollRect;
    engine::Ref<engine::GameObject> scenarioContent;
    std::string scenario_frame_prefab;  // the row template
    engine::Ref<engine::Button> returnStageButton;
    engine::Ref<engine::GameObject> returnHierarchyButton;
    engine::Ref<ChangeSceneAsync> changeSceneAsync;
    engine::Ref<engine::GameObject> POPUP_SelectRoute;
    engine::Ref<engine::Button> happyRouteButton, normalRouteButton;
    engine::Ref<engine::GameObject> unReadButton;
    engine::Ref<engine::Text> noHaveText;

    // Run-time state.
    bool isUnReadOnly = false;
    int tab1No = 0, tab2No = 0;
    std::vector<UnReadCheck> unReadCheckList;
    std::optional<Stage> stage_tmp;
    std::vector<ScenarioAlbumHierarchy> hierarchyList_tmp;

    // Kept across scenes.
    static inline int retTab1No = 0, retTab2No = 0;
    static inline std::optional<Stage> stage_static;
    static inline std::vector<ScenarioAlbumHierarchy> hierarchyList_static;
    static inline float verticalNormalizedPosition_stages = 1;
    static inline float verticalNormalizedPosition_scenarios = 1;
    static inline ButtonPtr scenarioAlbumButton_ret;

    void InitScenarioList();
    engine::Routine CreateHierarchy();
    void ReturnHierarchy();
    void PushUnRead();
    void ChangeActiveForUnReaded();
    void CheckUnReadButton();
    void TabIconUpdate();
    void SelectRouteDecide(int route);
    void ShowPOPUP_SelectRoute();
    void Test();

    // The starts of a replay (AlbumReplay.cpp).
    engine::Routine ScenarioStartRoutine(StageScenario scenario);
    engine::Routine SideStoryScenarioStartRoutine(SideStoryData sideStoryData, ButtonPtr scenarioAlbumButton);
    engine::Routine EventStoryScenarioStartRoutine(std::string eventID, std::string scenarioID);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    using Level = ScenarioAlbumHierarchy;

    // Level 0 of each category, and the rows of each kind.
    void AddMainRows(Level& level);
    void AddSideRows(Level& level, const std::string& category, bool honourAll);
    void AddEventCategoryRows(Level& level);
    void AddTipRows();
    void SetStage(const std::vector<Stage>& stages, const std::string& storyID, Level& level);
    void AddSideStoryRow(const SideStoryData& data, Level& level);
    void InitEventList(Level& level, const std::vector<SideStoryData>& kept);
    void CreateEventStage(const std::string& eventID, const std::vector<ServerRecords::EventReadGetEventStage>& stages,
                          Level& level);
    engine::Routine SetScenarioListRoutine(Stage stage, bool isReturned);
    engine::Routine SetEventStageRoutine(std::string eventID, std::vector<SideStoryData> kept);
    engine::Routine SetEventScenarioListRoutine(std::string eventID, std::vector<EventStageScenario> scenarios);
    // Appends a scenario-type level and, a frame later, applies its scroll.
    engine::Routine EnterScenarioLevel(Level level);
    bool IsMatchTabAndStory(int tabNo, const std::string& characterId) const;

    // A new row from the template: its object, button and label.
    struct Row {
        engine::GameObject* obj = nullptr;
        engine::Button* button = nullptr;
        engine::Text* text = nullptr;
        engine::GameObject* mark = nullptr;
    };
    Row NewRow(const std::string& label);
    // The action first, then the sound.
    void Bind(const Row& row, std::function<void()> action, const char* sound);
    // A row that does what its entry says, usable as the entry is.
    void BindEntry(const Row& row, const ButtonPtr& entry, const char* sound);
    static ButtonPtr Entry(FuncType type, std::string text, bool interactable);
    void ClearRows();
    void RefreshLayout();
    float ScrollPosition() const;
    void ScrollTo(float position);
    void ApplyScenarioScroll();
    void StoreScroll();
    std::string TabCharacter() const;
    bool AllCharacterTab() const;
    void RowAction(const ButtonPtr& entry);
    void SaveReturnState();
    void LoadStory();
};

namespace album {
void RegisterScenarioAlbumScene();
}  // namespace album
