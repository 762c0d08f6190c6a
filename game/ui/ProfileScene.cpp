/*
 * Builds the profile screen when its scene is loaded: it creates the widget tree, binds the texts
 * to MyDataManager and connects the share button to a ShareController on a separate root object.
 * The canvas is switched on last, so that the data is written into texts that are already bound.
 */
#include "engine/core/SceneManager.h"
#include "engine/ui/WidgetTree.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/ui/HomeLabels.h"
#include "game/ui/Profile.h"
#include "game/ui/ProfilePaths.h"
#include "game/ui/Share.h"
#include "game/ui/SizeFitText.h"

using namespace engine;
using namespace screens::palette;
using namespace screens::nodes;
namespace pp = ui_paths::profile;

namespace {

ui::Node Tree() {
    std::vector<ui::Node> panel = {Label("UserName", At({80, -60}, {900, 80}), "", 48, kText),
                                   Label("UserID", At({1000, -60}, {700, 80}), "", 40, kDimText),
                                   Label("Birthday", At({80, -150}, {900, 70}), "", 40, kText)};
    // The boxes are 430 apart and 400 wide: they start at 60, 490, 920 and 1350, and the last ends
    // at 1750 inside the panel of 1820. A larger count would need a new layout.
    for (int k = 0; k < pp::kCharaTexts; ++k)
        panel.push_back(Box("Chara" + std::to_string(k), At({60.0f + 430.0f * static_cast<float>(k), -260}, {400, 560}),
                            kRow, {Label("Text", At({16, -16}, {368, 528}), "", 25, kText, TextAnchor::UpperLeft)}));
    panel.push_back(TextButton("ShareButton", At({1560, -40}, {220, 90}), home::HomeLabel("Share"), kButton, 34));
    return ScreenCanvas(pp::kRoot, {Box("Panel", {ui::Anchor::Center, {0, -40}, {1820, 860}}, kPanel, panel)});
}

// Does nothing if the path has no button; the click is dropped if its target is gone by then.
template <class T>
void OnClick(const ui::Binder& bind, const char* path, Ref<T> self, void (T::*fn)()) {
    if (auto* b = bind.Get<Button>(path))
        b->onClick.AddListener([self, fn] {
            if (self) (self.get()->*fn)();
        });
}

void Build(Scene& scene) {
    GameObject* root = ui::Build(Tree(), scene);
    ui::Binder bind(root);
    // Kept inactive while it is wired, because MyDataManager fills its texts in Awake and would
    // find none bound yet.
    root->SetActive(false);
    auto* data = root->AddComponent<MyDataManager>();
    data->userNameText = bind.Get<Text>(pp::kName);
    data->idText = bind.Get<Text>(pp::kId);
    data->birthDayText = bind.Get<Text>(pp::kBirthday);
    for (int k = 0; k < pp::kCharaTexts; ++k) {
        // Added in order, even when a text is not found, so that element k stays the text of box
        // k.
        data->charaTexts.push_back(bind.Get<Text>(pp::CharaText(k)));
        if (GameObject* text = bind.Object(pp::CharaText(k))) text->AddComponent<TextAdjustSizeScript>();
    }
    // The button shares a picture of the screen; the share present waits for
    // the client's report of a share with a text.
    GameObject* share = scene.CreateRoot(pp::kShare);
    share->AddComponent<TwitterAction>();
    Ref<ShareController> controller = share->AddComponent<ShareController>();
    OnClick(bind, pp::kShareButton, controller, &ShareController::Share);
    FirstSelection::On(root, {bind.Get<Button>(pp::kShareButton)});
    root->SetActive(true);
}

}  // namespace

// The scene name "MyDate" is also the one the header's page table looks for.
void RegisterProfileScene() { SceneManager::Register(pp::kSceneName, &Build); }
