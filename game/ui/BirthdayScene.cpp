/*
 * Builds the birthday screen and connects it to BirthdayMenu. Build first makes the node tree,
 * then finds the objects by path, adds the drop-down components and hands them to the menu. These
 * fields must be set before the menu's Start runs, since Start fills the drop-downs through them.
 * Registration only stores Build under the scene's name.
 */
#include "engine/core/SceneManager.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/WidgetTree.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/ui/Birthday.h"
#include "game/ui/BirthdayPaths.h"

using namespace engine;
using namespace screens::palette;
using namespace screens::nodes;
namespace bp = ui_paths::birthday;

namespace {

constexpr Vector2 kDropSize{360, 110};

// The inner "Label" starts empty and shows the current option later; AttachDropdown looks it up by
// this name.
ui::Node Drop(const char* name, float x) {
    return Box(name, At({x, -200}, kDropSize), kText,
               {Label("Label", At({20, 0}, {320, 110}), "", 44, kDarkText, TextAnchor::MiddleCenter)});
}

// The tree holds only a box for each drop-down, and the component is added here. A missing box
// gives null, which BirthdayMenu checks for.
Dropdown* AttachDropdown(const ui::Binder& bind, const char* path) {
    GameObject* go = bind.Object(path);
    if (!go) return nullptr;
    auto* d = go->AddComponent<Dropdown>();
    d->captionText = bind.Get<Text>(std::string(path) + "/Label");
    return d;
}

void Build(Scene& scene) {
    ui::Node root = ScreenCanvas(
        bp::kRoot,
        {Box("Panel", {ui::Anchor::Center, {0, 0}, {1300, 700}}, kPanel,
             {Label("Title", At({0, -40}, {1300, 100}), birthday::Label("Title"), 52, kText, TextAnchor::MiddleCenter),
              Drop("DropdownYear", 120), Drop("DropdownMonth", 470), Drop("DropdownDay", 820),
              TextButton("DecideButton", At({450, -480}, {400, 120}), birthday::Label("Decide"), kAccent, 44)})});
    GameObject* built = ui::Build(root, scene);
    // Paths are looked up from the canvas, which is why those in BirthdayPaths.h leave out its
    // name.
    ui::Binder bind(built);
    auto* menu = built->AddComponent<BirthdayMenu>();
    menu->dropDownYear = AttachDropdown(bind, bp::kYear);
    menu->dropDownMonth = AttachDropdown(bind, bp::kMonth);
    menu->dropDownDay = AttachDropdown(bind, bp::kDay);
    menu->DecideButton = bind.Get<Button>(bp::kDecide);
    if (menu->DecideButton)
        menu->DecideButton->onClick.AddListener([m = Ref<BirthdayMenu>(menu)] {
            // The reference is tested at the press, so a button that outlives the menu does
            // nothing.
            if (m) m->Regist();
        });
    // Takes the year drop-down and the decide button, in that order, as the candidates for the
    // first selection.
    FirstSelection::On(built, {menu->dropDownYear.get(), menu->DecideButton.get()});
}

}  // namespace

void RegisterBirthdayScene() { SceneManager::Register(bp::kSceneName, &Build); }
