/*
 * Asks for the first or second season in a modal dialog and reports the answer through a callback.
 * Build makes the widgets from the registered template, stores them in the component and connects
 * the three buttons. The user of the dialog calls Initialize to set the callback and to allow or
 * refuse the second season. Start then fills in the texts, and DoCallback passes on the choice and
 * closes the dialog.
 */
#include "game/album/SeasonSelect.h"

#include "engine/core/Resources.h"
#include "game/album/SelectCharacterPaths.h"
#include "game/core/SystemTextManager.h"
#include "game/core/screens/ConfigLanguageSelect.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FocusAndCursor.h"

// Only the second season can be turned off; the first stays open to choose. A second call replaces
// the earlier callback, and an empty one is allowed.
void SelectSeasonDialog::Initialize(bool isEnable2nd, OnCallback action) {
    if (buttonSeason2nd) buttonSeason2nd->set_interactable(isEnable2nd);
    callback = std::move(action);
}

// The callback runs before Close, so the dialog has not yet been told to go while the caller
// handles the choice. Without a callback the dialog simply closes.
void SelectSeasonDialog::DoCallback(int select) {
    if (callback) callback(select);
    Close();
}

void SelectSeasonDialog::Close() {
    // parent is the root made in Build, above the canvas that holds this component. Destroying the
    // root takes the whole dialog with it and leaves no empty holder behind.
    if (parent) engine::Destroy(parent.get());
}

// The tree is made with empty captions, and the texts come in here, in the language in use at that
// time.
void SelectSeasonDialog::Start() {
    const auto& etc = SystemTextManager::systemTextJson.etc;
    // The title and the message are two parts of the same entry. The message also has its language
    // tags replaced before it is shown.
    SystemTextManager::SetTitle(textTitle.get(), etc.DialogSelectSeason);
    if (textMessage)
        textMessage->text = ConfigLanguageSelect::GetReplaceLanguageTag(
            SystemTextManager::GetSystemTextAutoLanguageSelect(etc.DialogSelectSeason));
    SystemTextManager::SetText(textSeason1st.get(), etc.ButtonSeason1st);
    SystemTextManager::SetText(textSeason2nd.get(), etc.ButtonSeason2nd);
}

namespace {

namespace eui = engine::ui;
namespace paths = select_paths;
using namespace screens::palette;
using namespace screens::nodes;
using engine::TextAnchor;

// The canvas lies under a plain root that fills its parent. Its sorting order of 30 puts it in
// front of canvases with a lower order.
eui::Node Tree() {
    eui::Node canvas{
        .name = paths::kSeasonCanvas,
        .parts = {eui::CanvasPart{.reference = {1920, 1080}, .matchWidthOrHeight = 1, .sortingOrder = 30}},
        .children = {Modal("Shade", {1100, 620},
                           {Label("Title", At({40, -30}, {1020, 80}), "", 48, kAccent, TextAnchor::MiddleCenter),
                            Label("Message", At({60, -120}, {980, 160}), "", 34, kText, TextAnchor::MiddleCenter),
                            TextButton("Season1st", At({90, -320}, {430, 130}), "", kAccent, 44, kDarkText),
                            TextButton("Season2nd", At({580, -320}, {430, 130}), "", kAccent, 44, kDarkText),
                            TextButton("CloseButton", At({400, -490}, {300, 90}), "\u00d7", kButton, 48)})}};
    return {.name = "SelectSeasonDialog", .place = {eui::Anchor::Fill}, .children = {canvas}};
}

// Makes one dialog under the given parent. The component goes on the canvas, not on the root, so
// it needs the root stored in its parent field for closing.
engine::GameObject* Build(engine::RectTransform* parent) {
    engine::GameObject* root = eui::Build(Tree(), parent);
    const eui::Binder bind(root);
    auto* dialog = bind.Object(paths::kSeasonCanvas)->AddComponent<SelectSeasonDialog>();
    dialog->parent = root;
    dialog->textTitle = bind.Get<engine::Text>(paths::kSeasonTitle);
    dialog->textMessage = bind.Get<engine::Text>(paths::kSeasonMessage);
    // A button's caption is its child named Text, so the path is the button's own with that name
    // added.
    dialog->textSeason1st = bind.Get<engine::Text>(std::string(paths::kSeason1st) + "/Text");
    dialog->textSeason2nd = bind.Get<engine::Text>(std::string(paths::kSeason2nd) + "/Text");
    dialog->buttonSeason2nd = bind.Get<engine::Button>(paths::kSeason2nd);
    engine::Ref<SelectSeasonDialog> self = dialog;
    // Connects one button to one method of the dialog. The helper itself may capture by reference
    // because it is used only inside Build, but the listener stays on the button, so it keeps its
    // own copies of the Ref and the method pointer.
    auto on = [&](const char* path, void (SelectSeasonDialog::*op)()) {
        if (auto* b = bind.Get<engine::Button>(path))
            b->onClick.AddListener([self, op] {
                if (self) (self.get()->*op)();
            });
    };
    // Each button leads to a method of its own, so the listeners need no season number.
    on(paths::kSeason1st, &SelectSeasonDialog::OnClickSeason1st);
    on(paths::kSeason2nd, &SelectSeasonDialog::OnClickSeason2nd);
    on(paths::kSeasonClose, &SelectSeasonDialog::OnClickClose);
    // The dialog takes the pad and keys on its first season.
    dialog->gameObject()->AddComponent<SetFocusButton>()->startfocus = bind.Get<engine::Button>(paths::kSeason1st);
    // The root is returned, not the canvas, so whoever makes the dialog has to look below it for
    // the component.
    return root;
}

}  // namespace

namespace album {

// Stores the builder under the template's name, so this must run before the dialog is first asked
// for.
void RegisterSeasonDialogTemplate() { engine::Resources::RegisterTemplate(paths::kSeasonTemplate, Build); }

}  // namespace album
