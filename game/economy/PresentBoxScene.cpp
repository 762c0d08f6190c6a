// The present box "Mail": the present button with its mark and the box's
// pop-up with the two tabs, the rows, receive all and its progress. The
// canvas has no background of its own, so the box can lie over a screen.
#include "engine/core/Resources.h"
#include "game/assets/SpriteAtlasManager.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/economy/NoticeLabels.h"
#include "game/economy/NoticePresentScenes.h"
#include "game/economy/PresentBox.h"
#include "game/economy/PresentBoxList.h"
#include "game/economy/PresentBoxPaths.h"

using namespace engine;
using namespace screens::palette;
using namespace screens::nodes;
namespace paths = economy::present_paths;
namespace ui = engine::ui;

namespace economy {

namespace {

// The scroll view is made 40 wider than this, 1420, and its content is 40 narrower than the view,
// which brings the rows back to 1380.
constexpr float kRowWidth = 1380;
constexpr int kSortingOrder = 72;  // over the screen below, under the common dialog

// The names given here must match the path constants, because BuildMail looks the widgets up by
// path and a renamed one would leave its field empty. History, NoUnreceived and Progress start
// without text; MailManager fills the first two in Awake and the third during receive all.
ui::Node BoxPopup() {
    ui::Node pop = Modal(
        paths::kBox, {1500, 960},
        {Label("Title", At({0, -20}, {1500, 70}), NoticeCaption("PresentTitle"), 44, kAccent, TextAnchor::MiddleCenter),
         overlay::UnreadMark("Mark", At({1040, -30}, {52, 52})),
         overlay::Tab("UnreceivedTab", 40, NoticeCaption("TabUnreceived")),
         overlay::Tab("ReceivedTab", 400, NoticeCaption("TabReceived")),
         Label("History", At({780, -110}, {680, 80}), "", 28, kDimText, TextAnchor::MiddleRight),
         overlay::ScrollList("Scroll", At({40, -210}, {kRowWidth + 40, 600}), 14, false),
         Label("NoUnreceived", At({40, -440}, {kRowWidth + 40, 80}), "", 32, kDimText, TextAnchor::MiddleCenter),
         Label("Progress", At({40, -830}, {640, 90}), "", 30, kText, TextAnchor::MiddleLeft),
         TextButton("ReceiveAll", At({700, -830}, {380, 90}), NoticeCaption("ReceiveAll"), kAccent, 34, kDarkText),
         TextButton("CloseButton", At({1110, -830}, {350, 90}), NoticeCaption("Close"), kButton, 34)});
    // Gives the pop-up the group whose alpha hides it while the list is laid out; without one,
    // SetAlpha has nothing to act on.
    pop.group = ui::GroupSpec{};
    return pop;
}

ui::Node Tree() {
    // Right of the kept header's back button, which home shows while the back stack holds a screen.
    return overlay::Canvas(paths::kCanvas, kSortingOrder, paths::kButton, 490, NoticeCaption("PresentButton"),
                           {BoxPopup()});
}

// Builds a row for either tab. The two differ in name and in the receive button; a received row
// leaves that field empty, and FillRow stops there after setting the texts and icon.
GameObject* Row(RectTransform* parent, bool unreceived) {
    ui::Node row = Box(unreceived ? "Mail_Item_S" : "Mail_Item_S_Recieved", At({0, 0}, {kRowWidth, 130}), kRow,
                       {{.name = paths::kRowIcon, .place = At({20, -15}, {100, 100}), .image = ui::ImageSpec{}},
                        Label(paths::kRowDescription, At({150, -12}, {820, 64}), "", 34, kText),
                        Label(paths::kRowDate, At({150, -76}, {820, 44}), "", 26, kDimText)});
    if (unreceived)
        row.children.push_back(TextButton(paths::kRowReceive, At({kRowWidth - 300, -25}, {270, 80}),
                                          NoticeCaption("Receive"), kAccent, 32, kDarkText));
    // The same 130 as the row's own height, so the list reserves as much room as the row takes up.
    row.parts.push_back(ui::LayoutElementPart{.preferredHeight = 130});
    GameObject* go = ui::Build(row, parent);
    ui::Binder bind(go);
    auto* item = go->AddComponent<MailItemScript>();
    item->titleText = bind.Get<Text>(paths::kRowDate);
    item->DescriptionText = bind.Get<Text>(paths::kRowDescription);
    item->itemIconObject = bind.Object(paths::kRowIcon);
    if (item->itemIconObject) {
        // The icon fills its square whatever the picture's own size.
        item->itemIconObject->AddComponent<SpriteAtlasManager>()->setNativeSize = false;
        if (auto* image = item->itemIconObject->GetComponent<Image>()) image->preserveAspect = true;
    }
    if (unreceived) item->recieveButton = bind.Get<Button>(paths::kRowReceive);
    return go;
}

// Builds the widgets first, then a manager whose fields are bound to them by path. The manager
// sits on a root object of its own, where OpenPresentBox finds it by name, and it stays active
// while the pop-up is hidden, so its Update and coroutines go on.
void BuildMail(Scene& scene) {
    const ui::Binder bind(ui::Build(Tree(), scene));
    GameObject* host = scene.CreateRoot(paths::kManager);
    BuildScope scope;
    auto* m = host->AddComponent<MailManager>();
    Ref<MailManager> self = m;
    // This is the pop-up, not the whole canvas: hiding it leaves the opening button in view, and
    // only its being open raises the layer.
    m->mailCanvas = bind.Object(paths::kBox);
    overlay::AddRaiseWhileOpen(bind, {m->mailCanvas.get()});
    m->mailScrollRect = bind.Get<ScrollRect>(paths::kScroll);
    m->mailContent = bind.Object(paths::kContent);
    m->mail_item_S_prefab = Resources::LoadTemplate(paths::kRowUnreceived);
    m->surprisedmark = bind.Object(paths::kButtonMark);
    m->popupSurprisedmark = bind.Object(paths::kBoxMark);
    m->unAcquiredOnImageObj = bind.Object(paths::kUnreceivedOn);
    m->acquiredOnImageObj = bind.Object(paths::kReceivedOn);
    m->receiveAll = bind.Get<Button>(paths::kReceiveAll);
    m->historyText = bind.Get<Text>(paths::kHistory);
    m->noUnreceivedText = bind.Get<Text>(paths::kNoUnreceived);
    m->progressText = bind.Get<Text>(paths::kProgress);
    // The handlers hold a Ref and test it, so a tap that comes after the manager is destroyed does
    // nothing.
    overlay::OnClick(bind, paths::kButton, [self] {
        if (self) self->ShowMail();
    });
    overlay::OnClick(bind, paths::kUnreceivedTab, [self] {
        if (self) self->ChangeStatus(kPresentUnreceived);
    });
    overlay::OnClick(bind, paths::kReceivedTab, [self] {
        if (self) self->ChangeStatus(kPresentReceived);
    });
    overlay::OnClick(bind, paths::kReceiveAll, [self] {
        if (self) self->ReceiveAll();
    });
    // Closing only hides the pop-up. The rows stay until the next opening rebuilds them, and a
    // receive all under way is not stopped.
    overlay::OnClick(bind, paths::kClose, [self] {
        if (self && self->mailCanvas) self->mailCanvas->SetActive(false);
    });
    // A layer over the screen, which keeps the selection; the open box takes it.
    FirstSelection::On(m->mailCanvas.get(), {m->mailCanvas.get()});
}

}  // namespace

void RegisterPresentBoxScene() {
    // Both templates have to be registered before the scene is built: BuildMail loads the first by
    // its path, and MailManager::Awake the second. The second path is also written out in
    // MailManager::kReceivedTemplate, so the two must be changed together.
    Resources::RegisterTemplate(paths::kRowUnreceived, [](RectTransform* p) { return Row(p, true); });
    Resources::RegisterTemplate(paths::kRowReceived, [](RectTransform* p) { return Row(p, false); });
    SceneManager::Register(paths::kScene, &BuildMail);
}

}  // namespace economy
