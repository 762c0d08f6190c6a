/*
 * Connects scene names to the builders that fill the authoring scenes. Registration walks the
 * plain families first, then adds the comment, scenario and still scenes one by one, because these
 * do not fit the generic pair of list and form. The name list follows the same walk, so a scene
 * added to one function belongs in the other too. With the staff tools off nothing is registered,
 * yet the name list still returns its full content.
 */
#include "game/tools/AuthoringScenes.h"

#include "engine/core/SceneManager.h"
#include "game/tools/EventRoute.h"
#include "game/tools/RecordForm.h"
#include "game/tools/RecordList.h"
#include "game/tools/RouteScenario.h"
#include "game/tools/ShopEntry.h"
#include "game/tools/StaffTools.h"
#include "game/tools/StillAuthoring.h"

namespace tools {

namespace {

using Describe = const RecordDescription& (*)();

// The families whose list and form are the generic ones.
constexpr Describe kPlainForms[] = {EventDescription, EventRouteDescription, ShopDescription, ItemDescription};

}  // namespace

void RegisterAuthoringScenes() {
    if (!StaffToolsEnabled()) return;
    for (Describe describe : kPlainForms) {
        const RecordDescription& d = describe();
        // Both lambdas refer to the description object itself, not to the loop's local reference,
        // so a description must stay alive for as long as its scenes can be built.
        engine::SceneManager::Register(d.listScene, [&d](engine::Scene& s) { BuildRecordList(s, d); });
        engine::SceneManager::Register(d.formScene, [&d](engine::Scene& s) { BuildRecordForm(s, d); });
    }
    // The comment scenes are halves: a form into the shop store, a second shop list.
    const RecordDescription& comment = CommentDescription();
    engine::SceneManager::Register(comment.formScene, [&comment](engine::Scene& s) { BuildRecordForm(s, comment); });
    const RecordDescription& commentList = CommentListDescription();
    engine::SceneManager::Register(commentList.listScene,
                                   [&commentList](engine::Scene& s) { BuildRecordList(s, commentList); });
    // Scenarios use the generic list, but their form has a builder of its own.
    const RecordDescription& scenario = RouteScenarioDescription();
    engine::SceneManager::Register(scenario.listScene, [&scenario](engine::Scene& s) { BuildRecordList(s, scenario); });
    engine::SceneManager::Register(scenario.formScene, BuildRouteScenarioForm);
    engine::SceneManager::Register(CreateStillManager::kSceneName, BuildStillManager);
}

const std::vector<std::string>& AuthoringSceneNames() {
    // Filled on the first call and kept, so later calls return the same vector.
    static const std::vector<std::string> kNames = [] {
        std::vector<std::string> names;
        for (Describe describe : kPlainForms) {
            names.push_back(describe().listScene);
            names.push_back(describe().formScene);
        }
        names.push_back(CommentListDescription().listScene);
        names.push_back(CommentDescription().formScene);
        names.push_back(RouteScenarioDescription().listScene);
        names.push_back(RouteScenarioDescription().formScene);
        names.push_back(CreateStillManager::kSceneName);
        return names;
    }();
    return kNames;
}

}  // namespace tools
