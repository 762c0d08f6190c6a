// The resource synchronisation screen: the three transfer texts (shown only
// while a transfer runs), the sync button and the two file-choice buttons.
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/tools/DevToolScenes.h"
#include "game/tools/ResourceSync.h"
#include "game/tools/ResourceSyncPaths.h"
#include "game/tools/ToolWidgets.h"

namespace tools {

namespace {

namespace ui = engine::ui;
namespace own = resource_sync_paths;
using namespace screens::nodes;
using namespace screens::palette;
using widgets::NameOf;

// Describes the screen as a node tree without creating anything; BuildResourcesUpLoad builds it
// and looks the nodes up again by the same path constants. The panel is 360 high and its last text
// starts at -240 with a height of 70, ending at -310, so it still fits inside.
ui::Node Tree() {
    auto text = [](const char* path, float y, int size) {
        ui::Node n = Label(NameOf(path), At({40, y}, {1200, 70}), "", size, kText);
        // Each transfer text starts hidden and empty, since no transfer is running when the screen
        // opens.
        n.active = false;
        return n;
    };
    return ScreenCanvas(
        own::kCanvas, {Label("Heading", At({60, -40}, {1800, 80}), DevLabel("SyncTitle"), 44, kAccent),
                       Box("Transfer", At({60, -160}, {1300, 360}), kPanel,
                           {text(own::kFileName, -30, 34), text(own::kProgress, -130, 48), text(own::kNum, -240, 34)}),
                       TextButton(NameOf(own::kSyncButton), At({1420, -160}, {440, 90}), DevLabel("Sync")),
                       TextButton(NameOf(own::kFolderButton), At({1420, -290}, {440, 90}), DevLabel("ChooseFolder")),
                       TextButton(NameOf(own::kFileButton), At({1420, -420}, {440, 90}), DevLabel("ChooseFile"))});
}

}  // namespace

void BuildResourcesUpLoad(engine::Scene& scene) {
    engine::BuildScope scope;
    const ui::Binder bind(ui::Build(Tree(), scene));
    // The component sits on its own root object, outside the canvas, so its three text pointers
    // have to be bound by hand below.
    auto* sync = scene.CreateRoot(ResourcesUpLoad::kSceneName)->AddComponent<ResourcesUpLoad>();
    sync->filenametext = bind.Get<engine::Text>(widgets::Inside(own::kFileName));
    sync->progress = bind.Get<engine::Text>(widgets::Inside(own::kProgress));
    sync->num = bind.Get<engine::Text>(widgets::Inside(own::kNum));
    // The handlers capture this Ref and test it before each use, instead of holding the raw
    // pointer.
    engine::Ref<ResourcesUpLoad> self = sync;
    widgets::OnPress(bind, own::kSyncButton, [self] {
        // A press while isProcessing is set does nothing, which keeps a second sync from starting
        // over the same texts and folder.
        if (self && !self->isProcessing) self->Test();
    });
    widgets::OnPress(bind, own::kFolderButton, [self] {
        if (self) self->Folder_Browser_Dialog();
    });
    widgets::OnPress(bind, own::kFileButton, [self] {
        if (self) self->Open_File_Dialog();
    });
}

}  // namespace tools
