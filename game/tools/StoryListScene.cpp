// The story list's screen: a top bar with the new-story button and the
// column heads, and a scrolling list of rows below.
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/tools/CreateStoryList.h"
#include "game/tools/RecordList.h"
#include "game/tools/StaffLabels.h"
#include "game/tools/StoryListPaths.h"
#include "game/tools/ToolScenes.h"
#include "game/tools/ToolWidgets.h"

namespace tools {

namespace {

namespace ui = engine::ui;
namespace own = story_list_paths;
using namespace screens::nodes;
using namespace screens::palette;

// The heads are placed from the bar's left edge, while the list below starts at x 40. A head at x
// 60 therefore stands over what lies 20 into the list area, and moving the list or a column means
// moving the heads too. They end at 150 of the bar's 160, and the list begins at 180.
ui::Node Tree() {
    auto head = [](const char* name, float x, float w, const char* key) {
        return Label(name, At({x, -100}, {w, 50}), StaffLabel(key), 24, kDimText);
    };
    return ScreenCanvas(
        own::kCanvas,
        {{.name = "TopBar",
          .place = At({0, 0}, {1920, 160}),
          .image = ui::ImageSpec{.color = kPanel},
          .children = {Label("Heading", At({40, -10}, {800, 80}), StaffLabel("StoryListTitle"), 40, kText),
                       TextButton("New", At({1640, -15}, {240, 70}), StaffLabel("NewStory"), kAccent, 30, kDarkText),
                       head("ManagementIdHead", 60, 240, "ManagementId"), head("TitleHead", 310, 620, "Title"),
                       head("TargetCharaHead", 940, 260, "TargetChara"), head("StageHead", 1210, 120, "Stage"),
                       head("StoryNoHead", 1340, 120, "StoryNo")}},
         ScrollingRows(At({40, -180}, {1840, 880}))});
}

}  // namespace

// The screen is built before the component, since the content object has to exist to be handed
// over. The list starts with no rows from here; only the parent for them is set.
void BuildStoryList(engine::Scene& scene) {
    engine::BuildScope scope;
    const ui::Binder bind(ui::Build(Tree(), scene));
    auto* list = scene.CreateRoot(CreateStoryList::kSceneName)->AddComponent<CreateStoryList>();
    list->contentObj = bind.Object(widgets::Inside(own::kContent));
    // Tested at each press, so the new-story button does nothing once the list component is gone.
    engine::Ref<CreateStoryList> self = list;
    widgets::OnPress(bind, own::kNewButton, [self] {
        if (self) self->EditNewItemRegistrationData();
    });
}

}  // namespace tools
