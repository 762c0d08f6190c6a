// The still screen: the file selector with load, save and add in the top
// bar, and the rows of the chosen file below.
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/tools/AuthoringLabels.h"
#include "game/tools/AuthoringScenes.h"
#include "game/tools/RecordList.h"
#include "game/tools/StillAuthoring.h"
#include "game/tools/StillPaths.h"
#include "game/tools/ToolWidgets.h"

namespace tools {

namespace {

namespace ui = engine::ui;
namespace own = still_paths;
using namespace screens::nodes;
using namespace screens::palette;
using widgets::NameOf;
using widgets::SmallField;

constexpr int kFiles = 10;
constexpr int kOpenTypes = 3;

// The entry at index i shows the label, a space and i + first, so what a selector shows and the
// index it reports differ when first is not 0. Ten entries from 1 end in 1 to 10, with index 0
// standing for file 1; three entries from 0 end in 0 to 2.
std::vector<std::string> Numbered(const char* key, int count, int first) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(AuthoringLabel(key) + " " + std::to_string(i + first));
    return out;
}

// The node names here have to nest into the same paths that still_paths lists, because
// BuildStillManager finds the selector, the buttons and the content object again by path. Renaming
// "TopBar" here alone would break those lookups. The three buttons are 200 wide and start 216
// apart, at 760, 976 and 1192, which leaves gaps of 16.
ui::Node Tree() {
    auto button = [](const char* path, float x, const char* label) {
        return TextButton(NameOf(path), At({x, -10}, {200, 60}), AuthoringLabel(label), kButton, 26);
    };
    return ScreenCanvas(
        own::kCanvas,
        {{.name = "TopBar",
          .place = At({0, 0}, {1920, 90}),
          .image = ui::ImageSpec{.color = kPanel},
          .children = {Label("Heading", At({20, -10}, {400, 60}), AuthoringLabel("StillTitle"), 34, kText),
                       widgets::Selector(NameOf(own::kFileSelector), At({440, -15}, {300, 50})),
                       button(own::kLoadButton, 760, "Load"), button(own::kSaveButton, 976, "Save"),
                       button(own::kAddButton, 1192, "AddStill")}},
         ScrollingRows(At({40, -110}, {1840, 950}))});
}

}  // namespace

// Builds the description of one row and nothing live. The label starts out empty and the selector
// without options, so both must be filled in for each row made. The parts run left to right with
// gaps of 10 from the file name on: it ends at 170 + 360 = 530 and the selector starts at 540.
// Widening one part means moving those after it; the last ends at 1830 of 1840.
ui::Node CreateStillManager::stillRegistration_prefab() {
    auto field = [](const char* name, float x, float w, const char* hint) {
        return SmallField(name, At({x, -13}, {w, 54}), AuthoringLabel(hint), 24);
    };
    // The row height of 80 stands in the place, in the preferred height and in the label's size,
    // and the other parts are centred on it (13 + 54 + 13), so a new height has to be carried
    // through all of them.
    return {.name = own::kRow,
            .place = At({0, 0}, {1840, 80}),
            .image = ui::ImageSpec{.color = kRow},
            .parts = {ui::LayoutElementPart{.preferredHeight = 80}},
            .children = {
                Label(own::kRowLabel, At({16, 0}, {150, 80}), "", 28, kText),
                field(own::kRowFileName, 170, 360, "StillFileName"),
                widgets::Selector(own::kRowOpenType, At({540, -13}, {200, 54})),
                field(own::kRowDefault, 750, 250, "DefaultThumnail"), field(own::kRowClose, 1010, 250, "CloseThumnail"),
                field(own::kRowOpen, 1270, 250, "OpenThumnail"), field(own::kRowPosition, 1530, 90, "Position"),
                TextButton(own::kRowInsert, At({1630, -13}, {95, 54}), AuthoringLabel("Insert"), kButton, 22),
                TextButton(own::kRowDelete, At({1735, -13}, {95, 54}), AuthoringLabel("Delete"),
                           engine::Color(0.7f, 0.3f, 0.3f), 22)}};
}

void BuildStillManager(engine::Scene& scene) {
    engine::BuildScope scope;
    const ui::Binder bind(ui::Build(Tree(), scene));
    auto* still = scene.CreateRoot(CreateStillManager::kSceneName)->AddComponent<CreateStillManager>();
    still->Content = bind.Object(widgets::Inside(own::kContent));
    still->dropdown_RegistrationFile =
        widgets::WireSelector(bind.Object(widgets::Inside(own::kFileSelector)), Numbered("File", kFiles, 1));
    // The button callbacks hold this reference and test it on each press, so a press after the
    // component is gone does nothing.
    engine::Ref<CreateStillManager> self = still;
    auto call = [self](auto fn) {
        return [self, fn] {
            if (self) fn(*self);
        };
    };
    widgets::OnPress(bind, own::kLoadButton, call([](CreateStillManager& s) { s.GetStillRegistrationData(); }));
    widgets::OnPress(bind, own::kSaveButton, call([](CreateStillManager& s) { s.PushStillRegistration(); }));
    widgets::OnPress(bind, own::kAddButton, call([](CreateStillManager& s) { s.AddStillRegistration(); }));
}

// The row's open-type selector gets its options when the row is made.
std::vector<std::string> StillOpenTypes() { return Numbered("OpenType", kOpenTypes, 0); }

}  // namespace tools
