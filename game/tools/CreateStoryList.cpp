/*
 * Fetches the story records from the development server and shows them as rows whose buttons edit
 * or delete. Loading fills two parallel vectors, the decoded records and their server paths, and
 * the row builder joins them by index. Editing passes the record to the story form through a
 * static before the scene changes. Deleting asks the server, clears the rows and runs the whole
 * load again, so the screen follows the server's list rather than a local guess.
 */
#include "game/tools/CreateStoryList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/services/ISceneChangeService.h"
#include "game/core/widgets/LayoutHelpers.h"
#include "game/tools/CreateStoryManager.h"
#include "game/tools/DevServerProtocol.h"
#include "game/tools/StaffLabels.h"
#include "game/tools/StoryListPaths.h"

namespace tools {

namespace {
namespace ui = engine::ui;
namespace own = story_list_paths;
using namespace screens::nodes;
using namespace screens::palette;
}  // namespace

void CreateStoryList::GetScenarioList() { StartCoroutine(ListRoutine()); }

engine::Routine CreateStoryList::ListRoutine() {
    // This routine also runs after a delete; without the clear, the reloaded records would be
    // appended to the old ones and no longer match the paths.
    storyDataList.data.clear();
    StoryDataList* list = &storyDataList;
    // Returning false for a record that does not decode makes LoadList stop there.
    auto add = [list](const std::string& reply) {
        auto data = DecodeStoryData(reply);
        if (data) list->data.push_back(std::move(*data));
        return data.has_value();
    };
    engine::RoutineOf<LoadedList> load = LoadList(kStoryFamily, {}, add);
    LoadedList loaded = co_await std::move(load);
    // A partial load shows no rows at all, even if some records were already decoded.
    if (!loaded.complete) co_return;
    paths = std::move(loaded.paths);
    BuildRows();
}

void CreateStoryList::BuildRows() {
    if (!contentObj) return;
    // LoadList adds records in path order, so record i belongs to path i. The second bound keeps
    // the index valid for both vectors.
    for (size_t i = 0; i < storyDataList.data.size() && i < paths.size(); ++i) {
        const StoryData& data = storyDataList.data[i];
        ui::Node node = storyListObjectPrefab();
        node.name = own::Row(static_cast<int>(i));
        engine::GameObject* row = ui::Build(node, contentObj->transform());
        const ui::Binder bind(row);
        auto* script = row->AddComponent<CreateStoryListObjectScript>();
        script->text_managementID = bind.Get<engine::Text>(own::kRowManagementId);
        script->text_title = bind.Get<engine::Text>(own::kRowTitle);
        script->text_targetChara = bind.Get<engine::Text>(own::kRowTargetChara);
        script->text_stage = bind.Get<engine::Text>(own::kRowStage);
        script->text_storyNo = bind.Get<engine::Text>(own::kRowStoryNo);
        script->button_hensyu = bind.Get<engine::Button>(own::kRowEdit);
        script->button_delete = bind.Get<engine::Button>(own::kRowDelete);
        if (script->text_managementID) script->text_managementID->text = data.management_id.value_or("");
        if (script->text_title) script->text_title->text = data.title.value_or("");
        if (script->text_targetChara) script->text_targetChara->text = data.targetChara.value_or("");
        if (script->text_stage) script->text_stage->text = std::to_string(data.stage);
        if (script->text_storyNo) script->text_storyNo->text = std::to_string(data.storyNo);
        // The listeners hold a checked reference and test it on each click. They also copy the
        // record and path, because a reload clears or replaces the vectors these come from.
        engine::Ref<CreateStoryList> self = this;
        if (script->button_hensyu)
            script->button_hensyu->onClick.AddListener([self, data] {
                if (self) self->EditScenarioData(data);
            });
        const std::string path = paths[i];
        if (script->button_delete)
            script->button_delete->onClick.AddListener([self, path] {
                if (self) self->DeleteScenarioData(path);
            });
    }
}

void CreateStoryList::EditScenarioData(const StoryData& data) {
    // Must be set before the scene change, since the form reads it in its Start.
    CreateStoryManager::static_data = data;
    SceneChangeService::Get().LoadScene(CreateStoryManager::kSceneName);
}

void CreateStoryList::EditNewItemRegistrationData() {
    // No record is handed over, so the form's InitStoryManager has nothing to fill in.
    SceneChangeService::Get().LoadScene(CreateStoryManager::kSceneName);
}

void CreateStoryList::DeleteScenarioData(const std::string& filename) { StartCoroutine(DeleteRoutine(filename)); }

// The name is taken by value so that it lives in the coroutine while the server call is pending.
engine::Routine CreateStoryList::DeleteRoutine(std::string filename) {
    engine::Log::Info(filename);
    engine::RoutineOf<DevReply> remove = DeleteCall(kStoryFamily, {}, filename);
    DevReply reply = co_await std::move(remove);
    engine::Log::Info(reply.text());
    // The rows go whatever the server answered; if the delete failed, the record simply comes back
    // with the reload.
    if (contentObj)
        for (engine::GameObject* child : GetAllChildren::GetAll(contentObj.get())) engine::Destroy(child);
    // Leaves a frame between removing the old rows and starting the load that builds new ones
    // under the same parent.
    co_await engine::NextFrame{};
    GetScenarioList();
}

// The node names here are the ones BuildRows binds by, so both must use the same constants.
// Columns are placed by hand: the id cell spans 20 to 260, the title starts at 270, and the delete
// button ends at 1640 + 180 = 1820, inside the 1840 row.
ui::Node CreateStoryList::storyListObjectPrefab() {
    auto cell = [](const char* name, float x, float w) { return Label(name, At({x, 0}, {w, 80}), "", 28, kText); };
    return {.name = "storyListObject",
            .place = At({0, 0}, {1840, 80}),
            .image = ui::ImageSpec{.color = kRow},
            .parts = {ui::LayoutElementPart{.preferredHeight = 80}},
            .children = {cell(own::kRowManagementId, 20, 240), cell(own::kRowTitle, 270, 620),
                         cell(own::kRowTargetChara, 900, 260), cell(own::kRowStage, 1170, 120),
                         cell(own::kRowStoryNo, 1300, 120),
                         TextButton(own::kRowEdit, At({1440, -10}, {180, 60}), StaffLabel("Edit"), kButton, 26),
                         TextButton(own::kRowDelete, At({1640, -10}, {180, 60}), StaffLabel("Delete"),
                                    engine::Color(0.7f, 0.3f, 0.3f), 26)}};
}

}  // namespace tools
