// The data-transfer screen: notes and one button on the page, three modal
// panels (set the password, check it, show the code and the password).
#include "engine/core/SceneManager.h"
#include "game/core/SystemTextManager.h"
#include "game/core/screens/DataTransferManager.h"
#include "game/core/screens/DataTransferPaths.h"
#include "game/core/screens/ScreenScenes.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FirstSelection.h"

using namespace engine;
using namespace screens::palette;
using namespace screens::nodes;
namespace paths = screens::transfer_paths;

namespace screens {
namespace {

// A text line across its window with 60 on each side; y is its top.
ui::Node Line(std::string name, float y, float h, int size, Color color, TextAnchor align = TextAnchor::MiddleCenter) {
    // The negative width is taken off the parent's: in a 1200 wide window the line is 1200 - 120 =
    // 1080 wide, the same as the password fields.
    return Label(std::move(name), {ui::Anchor::TopWide, {0, y}, {-120, h}}, "", size, color, align);
}

constexpr const char* kMask = "********";

// Describes the widgets without any behaviour. Most labels are left empty for
// DataTransferManager::Awake to fill; the two page buttons are not among its transferTexts, so
// they get their captions here.
ui::Node Tree() {
    const auto& etc = SystemTextManager::systemTextJson.etc;
    auto text = [](const SystemTextManager::SystemLanguage& e) {
        return SystemTextManager::GetSystemTextAutoLanguageSelect(e);
    };
    const Color kPasswordBox(0.85f, 0.87f, 0.92f);
    // Positions count from the window's top left, with y negative downwards. The buttons span 200
    // to 560 and 640 to 1000, which leaves 200 free on both sides of the 1200 wide window. The
    // child names must match the last segments of the kCreate paths.
    ui::Node create =
        Modal(paths::kCreatePanel, {1200, 860},
              {Line("Lead", -30, 120, 34, kText), Line("PasswordLabel", -160, 60, 32, kDimText, TextAnchor::MiddleLeft),
               TextField("Password", At({60, -230}, {1080, 100}), true, kMask),
               Line("RetypeLabel", -360, 60, 32, kDimText, TextAnchor::MiddleLeft),
               TextField("PasswordRetype", At({60, -430}, {1080, 100}), true, kMask),
               Line("Hint", -550, 60, 28, kDimText), TextButton("OkButton", At({200, -680}, {360, 120}), "OK", kAccent),
               TextButton("CloseButton", At({640, -680}, {360, 120}), "×", kRow)});
    ui::Node confirm =
        Modal(paths::kConfirmPanel, {1200, 600},
              {Line("Lead", -40, 140, 34, kText), TextField("Password", At({60, -220}, {1080, 100}), true, kMask),
               TextButton("OkButton", At({200, -420}, {360, 120}), "OK", kAccent),
               TextButton("CloseButton", At({640, -420}, {360, 120}), "×", kRow)});
    // Both boxes are centred: 160 + 880 + 160 = 1200. The button captioned OK is still named
    // CloseButton, the name that kCreatedClose looks up.
    ui::Node created = Modal(paths::kCreatedPanel, {1200, 760},
                             {Line("Lead", -40, 100, 34, kText),
                              Box("CodeBox", At({160, -170}, {880, 150}), Color::white(),
                                  {Label("Code", {ui::Anchor::Fill}, "", 64, kDarkText, TextAnchor::MiddleCenter)}),
                              Box("PasswordBox", At({160, -350}, {880, 110}), kPasswordBox,
                                  {Label("Password", {ui::Anchor::Fill}, "", 48, kDarkText, TextAnchor::MiddleCenter)}),
                              TextButton("CopyButton", At({200, -560}, {360, 120}), "COPY", kButton),
                              TextButton("CloseButton", At({640, -560}, {360, 120}), "OK", kAccent)});
    // The panels start hidden and are switched on by the manager. This has to be set before the
    // nodes are moved into the canvas below.
    create.active = confirm.active = created.active = false;

    // The two page buttons share one row and overlap, both centred on 960 (660 + 300 and 560 +
    // 400). That works because ChecktransferCode shows just one of them.
    return ScreenCanvas(paths::kCanvas,
                        {Box("Header", At({0, 0}, {1920, 150}), kPanel),
                         Label(paths::kLead, At({120, -30}, {1680, 90}), "", 48, kText, TextAnchor::MiddleCenter),
                         Box("Notes", At({260, -210}, {1400, 420}), kPanel,
                             {Line("Text", -40, 340, 34, kDimText, TextAnchor::MiddleLeft)}),
                         TextButton(paths::kCreateCodeButton, At({660, -720}, {600, 140}), text(etc.enterThePassword),
                                    kAccent, 34, kDarkText),
                         TextButton(paths::kConfirmCodeButton, At({560, -720}, {800, 140}),
                                    text(etc.passwordSetAtCodeCreation), kAccent, 34, kDarkText),
                         std::move(create), std::move(confirm), std::move(created)});
}

// Binds a button to a handler of the screen's component.
template <class F>
void OnClick(const ui::Binder& bind, const char* path, Ref<DataTransferManager> self, F handler) {
    // A path without a button is skipped. The listener outlives this call, so it captures the
    // reference and the member pointer by value.
    if (auto* b = bind.Get<Button>(path))
        b->onClick.AddListener([self, handler] {
            // Checked at each click, because the component may be gone by then.
            if (self) (self.get()->*handler)();
        });
}

// Hides a panel from its own close button.
void CloseOnClick(const ui::Binder& bind, const char* path, Ref<GameObject> panel) {
    // Only hides the panel. Typed text stays in the fields until the matching Show method empties
    // them at the next opening.
    if (auto* b = bind.Get<Button>(path))
        b->onClick.AddListener([panel] {
            if (panel) panel->SetActive(false);
        });
}

}  // namespace

// Builds the widgets first, then creates the manager and hands it the references, and last
// connects the buttons. The binder finds widgets by path, so Tree and the path constants have to
// agree.
void BuildDataTransfer(Scene& scene) {
    const ui::Binder bind(ui::Build(Tree(), scene));
    // The manager lives on a root object of its own, so switching panels on and off does not
    // deactivate the object that runs its coroutines.
    GameObject* host = scene.CreateRoot("DataTransfer");
    auto* m = host->AddComponent<DataTransferManager>();
    Ref<DataTransferManager> self = m;

    // Position i receives texts[i] from DataTransferManager::Awake, so both lists must change
    // together. They do not follow the screen: index 2 is the create panel's password label, while
    // its lead is index 4.
    const char* labels[8] = {paths::kLead,        paths::kNotes,      paths::kCreatePasswordLabel,
                             paths::kConfirmLead, paths::kCreateLead, paths::kCreateRetypeLabel,
                             paths::kCreateHint,  paths::kCreatedLead};
    for (size_t i = 0; i < 8; ++i) m->transferTexts[i] = bind.Get<Text>(labels[i]);
    m->CreateCodeButton = bind.Get<Button>(paths::kCreateCodeButton);
    m->ConfirmCodeButton = bind.Get<Button>(paths::kConfirmCodeButton);
    m->CreateCodeCanvas = bind.Object(paths::kCreatePanel);
    m->ConfirmCodeCanvas = bind.Object(paths::kConfirmPanel);
    m->CreatedCodeCanvas = bind.Object(paths::kCreatedPanel);
    m->CreateCodeInputField = bind.Get<InputField>(paths::kCreatePassword);
    m->CreateCodeInputFieldRetype = bind.Get<InputField>(paths::kCreateRetype);
    m->ConfirmCodeInputField = bind.Get<InputField>(paths::kConfirmPassword);
    m->CreatedCodeText = bind.Get<Text>(paths::kCreatedCode);
    m->CreatedCodePassWord = bind.Get<Text>(paths::kCreatedPassword);

    OnClick(bind, paths::kCreateCodeButton, self, &DataTransferManager::ShowCreateCodeCanvas);
    OnClick(bind, paths::kConfirmCodeButton, self, &DataTransferManager::ShowConfirmCodeCanvas);
    // The OK buttons start coroutines in the manager, which decides itself whether the panel
    // closes; a rejected password must not close the create panel.
    OnClick(bind, paths::kCreateOk, self, &DataTransferManager::DecideCreateCode);
    OnClick(bind, paths::kConfirmOk, self, &DataTransferManager::DecideConfirmCode);
    OnClick(bind, paths::kCreatedCopy, self, &DataTransferManager::CodeCopyClipboard);
    // Goes through the manager instead of CloseOnClick, because closing this panel must also clear
    // the shown password and refresh the page's button.
    OnClick(bind, paths::kCreatedClose, self, &DataTransferManager::HideCreatedCode);
    // These two panels need no clean-up on closing, so hiding them is enough.
    CloseOnClick(bind, paths::kCreateClose, bind.Object(paths::kCreatePanel));
    CloseOnClick(bind, paths::kConfirmClose, bind.Object(paths::kConfirmPanel));
    // The page's button that is shown; each panel starts on its first field.
    FirstSelection::On(host, {m->CreateCodeButton.get(), m->ConfirmCodeButton.get()});
    FirstSelection::On(m->CreateCodeCanvas.get(), {m->CreateCodeInputField.get()});
    FirstSelection::On(m->ConfirmCodeCanvas.get(), {m->ConfirmCodeInputField.get()});
    // This panel has no input field, so the selection starts on the button that closes it.
    FirstSelection::On(m->CreatedCodeCanvas.get(), {bind.Get<Button>(paths::kCreatedClose)});
}

// A scene name that is already registered keeps its builder, so calling this again changes
// nothing.
void RegisterScreenScenes() {
    if (!SceneManager::IsRegistered(kConfigScene)) SceneManager::Register(kConfigScene, BuildConfigMain);
    if (!SceneManager::IsRegistered(kLanguageSelectScene))
        SceneManager::Register(kLanguageSelectScene, BuildLanguageSelect);
    if (!SceneManager::IsRegistered(kDataTransferScene)) SceneManager::Register(kDataTransferScene, BuildDataTransfer);
}

}  // namespace screens
