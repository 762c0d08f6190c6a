// The route-scenario form's screen: the generic form of the scenario record
// with the record selector, the management code and the preview buttons in
// its top bar.
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/tools/AuthoringLabels.h"
#include "game/tools/AuthoringScenes.h"
#include "game/tools/RouteScenario.h"
#include "game/tools/RouteScenarioPaths.h"
#include "game/tools/ToolWidgets.h"

namespace tools {

namespace {
namespace ui = engine::ui;
namespace own = route_scenario_paths;
using namespace screens::nodes;
using namespace screens::palette;
using widgets::NameOf;
}  // namespace

// Hands the top-bar nodes to BuildRecordForm, which builds them with the generic form and returns
// the root through its last argument. Only then can the binder find the bar's controls, so the
// manager is created and wired after the form exists.
void BuildRouteScenarioForm(engine::Scene& scene) {
    std::vector<ui::Node> bar = {
        Label(NameOf(own::kManagementId), At({700, -10}, {200, 60}), "", 28, kAccent),
        widgets::Selector(NameOf(own::kRecordSelector), At({910, -15}, {450, 50})),
        TextButton(NameOf(own::kPreviewButton), At({1380, -10}, {200, 60}), AuthoringLabel("Preview"), kButton, 26),
        TextButton(NameOf(own::kPreviewHonbun01Button), At({1596, -10}, {300, 60}), AuthoringLabel("PreviewThis"),
                   kButton, 26)};
    engine::GameObject* root = nullptr;
    RecordForm* form = BuildRecordForm(scene, RouteScenarioDescription(), std::move(bar), &root);
    engine::BuildScope scope;
    const ui::Binder bind(root);
    auto* manager = form->gameObject()->AddComponent<CreateEventRoot_Scenario_Manager>();
    manager->form = form;
    manager->text_Managementid = bind.Get<engine::Text>(widgets::Inside(own::kManagementId));
    manager->dropdown = widgets::WireSelector(bind.Object(widgets::Inside(own::kRecordSelector)), {});
    engine::Ref<CreateEventRoot_Scenario_Manager> self = manager;
    // Queued on the form instead of called here, because StartSteps reads the form's selectors and
    // may restore its fields.
    form->afterStart.push_back([self] {
        if (self) self->StartSteps();
    });
    if (manager->dropdown)
        manager->dropdown->onValueChanged.AddListener([self](int) {
            // The new index is ignored, as GetScenarioData reads the selected caption itself.
            if (self) self->GetScenarioData();
        });
    // Both selectors share one handler, since HonbunSelectCheck goes through both blocks anyway; a
    // selector the form lacks is skipped.
    for (const char* n : {"honbun01Select", "honbun02Select"})
        if (auto it = form->dropdowns.find(n); it != form->dropdowns.end() && it->second)
            it->second->onValueChanged.AddListener([self](int) {
                if (self) self->HonbunSelectCheck();
            });
    widgets::OnPress(bind, own::kPreviewButton, [self] {
        if (self) self->PreView();
    });
    widgets::OnPress(bind, own::kPreviewHonbun01Button, [self] {
        // The argument is a control name, not a text: PreView reads that field at the moment of
        // the press.
        if (self) self->PreView("honbun01");
    });
}

}  // namespace tools
