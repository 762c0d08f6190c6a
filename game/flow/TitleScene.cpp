// The title "Top": the game's name over the start control, the take-over and
// contact buttons, and the take-over panel (closed until opened).
#include "game/flow/TitleScene.h"

#include "engine/core/SceneManager.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/screens/LabelFile.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/core/widgets/FocusAndCursor.h"
#include "game/core/widgets/SceneHelpers.h"
#include "game/core/widgets/Sparkle.h"
#include "game/flow/PrivacyPolicyScene.h"
#include "game/flow/PushSetup.h"
#include "game/flow/TakeOver.h"
#include "game/flow/TitlePad.h"
#include "game/flow/TitlePaths.h"

using namespace engine;
using namespace screens::palette;
using namespace screens::nodes;
namespace paths = flow::title_paths;

namespace flow {

// The pad title's builder calls this as well, so captions of both titles come from the one label
// set named by kTitleLabels.
std::string TitleLabel(const char* key) { return screens::LabelFrom(kTitleLabels, key); }

namespace {

// The child names must match the last parts of the paths in TitlePaths.h, since BuildTitle finds
// the widgets by path. ReadText and Notes start blank and are handed to TopManager.
ui::Node TransferPanel() {
    // A full-width row: the width of -120 is taken off the panel's own, so 1400 leaves 1280, or 60
    // free on each side. That lines up with the labels starting at 60 and the fields ending at 420
    // + 920 = 1340.
    auto line = [](const char* name, float y, float h, int size, Color color, TextAnchor align) {
        return Label(name, {ui::Anchor::TopWide, {0, y}, {-120, h}}, "", size, color, align);
    };
    // Positions are offsets from the panel's top left, with y negative going down. The two buttons
    // span 240 to 660 and 740 to 1160, which leaves 240 on either side, and they end at 800 + 110
    // = 910 of the 940 height.
    ui::Node panel =
        Modal(paths::kTransferPanel, {1400, 940},
              {Label("Title", {ui::Anchor::TopWide, {0, -24}, {-120, 70}}, TitleLabel("TransferTitle"), 44, kAccent,
                     TextAnchor::MiddleCenter),
               line("ReadText", -110, 330, 26, kText, TextAnchor::UpperLeft),
               line("Notes", -450, 60, 26, kDimText, TextAnchor::MiddleLeft),
               Label("IdLabel", At({60, -530}, {360, 90}), TitleLabel("TransferId"), 32, kDimText),
               TextField("IdField", At({420, -530}, {920, 90}), false, ""),
               Label("PasswordLabel", At({60, -650}, {360, 90}), TitleLabel("TransferPassword"), 32, kDimText),
               TextField("PasswordField", At({420, -650}, {920, 90}), true, ""),
               TextButton("DecideButton", At({240, -800}, {420, 110}), TitleLabel("Decide"), kAccent, 36, kDarkText),
               TextButton("CloseButton", At({740, -800}, {420, 110}), TitleLabel("Close"), kRow, 36)});
    // BuildTitle binds the widgets inside while the panel is still closed, so they are wired
    // before it is first opened.
    panel.active = false;
    return panel;
}

// Describes widgets only; components and click handlers are attached by BuildTitle once the tree
// has become objects.
ui::Node Tree() {
    // Read once per build and passed on as a finished string, so the system text has to be loaded
    // before this scene is built.
    const std::string appName =
        SystemTextManager::GetSystemTextAutoLanguageSelect(SystemTextManager::systemTextJson.etc.appName);
    const Color kGlow(0.20f, 0.26f, 0.45f);
    // Later children are drawn over earlier ones, so their order matters. Sky covers 0 to 620 from
    // the top, Dusk lies over it from 420 to 600, Horizon hides the seam from 600 to 640, and Sea
    // fills 640 to 1080. The take-over panel comes last so that it covers everything else.
    return ScreenCanvas(
        paths::kCanvas,
        {Box("Sky", At({0, 0}, {1920, 620}), kGlow),
         Box("Dusk", At({0, -420}, {1920, 180}), Color(0.36f, 0.33f, 0.52f)),
         Box("Horizon", At({0, -600}, {1920, 40}), Color(0.95f, 0.75f, 0.45f, 0.6f)),
         Box("Sea", At({0, -640}, {1920, 440}), Color(0.08f, 0.12f, 0.24f)),
         Label(paths::kLogo, At({0, -160}, {1920, 280}), appName, 120, kText, TextAnchor::MiddleCenter),
         // The sparkle rises from below the logo's end and fades.
         Box("SparkleHolder", At({1460, -330}, {80, 80}), Color::clear(),
             {{.name = "Sparkle",
               .place = {ui::Anchor::Center, {0, 0}, {36, 36}},
               .image = ui::ImageSpec{.color = Color(1.0f, 0.95f, 0.7f), .raycast = false}}}),
         TextButton(paths::kStartButton, At({560, -720}, {800, 130}), TitleLabel("Start"), Color(1, 1, 1, 0.08f), 56,
                    kAccent),
         TextButton(paths::kTransferButton, At({1320, -960}, {280, 80}), TitleLabel("Transfer"), kRow, 28),
         TextButton(paths::kContactButton, At({1620, -960}, {260, 80}), TitleLabel("Contact"), kRow, 28),
         Label(paths::kVersion, At({40, -980}, {500, 60}),
               SystemTextManager::TextReplace(TitleLabel("Version"), "[version]", {VELQMainSystem::appVersion}), 28,
               kDimText),
         TransferPanel()});
}

// Ties a button to a TopManager method. The listener holds a Ref and tests it at each click, so a
// click after the manager is gone does nothing; a path without a button is skipped.
template <class F>
void OnClick(const ui::Binder& bind, const char* path, Ref<TopManager> self, F handler) {
    if (auto* b = bind.Get<Button>(path))
        b->onClick.AddListener([self, handler] {
            if (self) (self.get()->*handler)();
        });
}

}  // namespace

// The order matters: the tree must exist before the binder can look anything up, and TopManager
// must exist before its fields and click handlers can be set.
void BuildTitle(Scene& scene) {
    GameObject* root = ui::Build(Tree(), scene);
    const ui::Binder bind(root);
    // Shown once the localised pictures are in; a pad or key player starts on Start.
    root->AddComponent<CanvasGroupAutoLoadSceneAlpha>();
    if (GameObject* sparkle = bind.Object(paths::kSparkle)) sparkle->AddComponent<kirakira01Animation>();
    PushNotification::EnsureOne();
    // The manager lives on a root object of its own, beside the canvas, so it reaches the widgets
    // only through the references set below.
    auto* top = scene.CreateRoot("TopManager")->AddComponent<TopManager>();
    Ref<TopManager> self = top;
    top->DataTransferCanvas = bind.Object(paths::kTransferPanel);
    top->inputField_id = bind.Get<InputField>(paths::kIdField);
    top->inputField_password = bind.Get<InputField>(paths::kPasswordField);
    top->notes = bind.Get<Text>(paths::kNotes);
    top->ReadText = bind.Get<Text>(paths::kReadText);
    if (auto* start = bind.Get<Button>(paths::kStartButton)) {
        // Starting needs nothing from TopManager, so this listener captures nothing and loads the
        // scene directly.
        start->onClick.AddListener([] { SceneManager::LoadSceneAsync("DownloadAssets"); });
        top->gameObject()->AddComponent<SetFocusButton>()->startfocus = start;
        // Where the keys come back to when a closed pop-up took the selection with it.
        FirstSelection::On(root, {start});
    }
    OnClick(bind, paths::kTransferButton, self, &TopManager::ShowTransferCanvas);
    OnClick(bind, paths::kContactButton, self, &TopManager::ContactButton);
    // This button and the next sit inside the take-over panel, so they can be pressed only while
    // it is open.
    OnClick(bind, paths::kDecideButton, self, &TopManager::DecideTransfer);
    OnClick(bind, paths::kCloseButton, self, &TopManager::HideTransferCanvas);
}

// Each name is checked first, so a repeated call changes nothing and a builder already registered
// under a name stays in place.
void RegisterTitleScenes() {
    if (!SceneManager::IsRegistered(TopManager::kSceneName)) SceneManager::Register(TopManager::kSceneName, BuildTitle);
    if (!SceneManager::IsRegistered(PrivacyPolicy::kSceneName))
        SceneManager::Register(PrivacyPolicy::kSceneName, BuildPrivacyPolicy);
    RegisterNameEntryScenes();
    // Adds the pad title as "Title", a separate scene from "Top" above; both stay available by
    // name. Its own check makes a repeated call harmless.
    RegisterPadTitleScene();
}

}  // namespace flow
