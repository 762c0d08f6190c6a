// The notice board "Info": its opening button with the unread mark, the
// list panel with the two category tabs, and the detail panel. The canvas
// has no background of its own, so the board can lie over the home screen.
#include "engine/core/Resources.h"
#include "engine/ui/Layout.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/economy/NoticeBoard.h"
#include "game/economy/NoticeBoardPaths.h"
#include "game/economy/NoticeLabels.h"
#include "game/economy/NoticePresentScenes.h"
#include "game/flow/ChangeSceneAsync.h"

using namespace engine;
using namespace screens::palette;
using namespace screens::nodes;
namespace paths = economy::notice_paths;
namespace ui = engine::ui;

namespace economy {

namespace {

constexpr float kListWidth = 1420, kDetailWidth = 1380;
constexpr int kSortingOrder = 70;  // over the screen below, under the common dialog

ui::Node Tab(const char* name, float x, const std::string& caption) {
    ui::Node tab = overlay::Tab(name, x, caption);
    tab.children.push_back(overlay::UnreadMark("Mark", At({306, 10}, {44, 44})));
    return tab;
}

ui::Node ListPanel() {
    ui::Node pop = Modal(
        paths::kList, {1500, 940},
        {Label("Title", At({0, -20}, {1500, 70}), NoticeCaption("NoticeTitle"), 44, kAccent, TextAnchor::MiddleCenter),
         Tab("UpdateTab", 40, NoticeCaption("TabUpdate")), Tab("BugTab", 400, NoticeCaption("TabBug")),
         overlay::ScrollList("Scroll", At({40, -210}, {kListWidth, 600}), 14, false),
         TextButton("CloseButton", At({575, -830}, {350, 90}), NoticeCaption("Close"), kButton, 34)});
    pop.group = ui::GroupSpec{};
    return pop;
}

ui::Node DetailPanel() {
    ui::Node toggle{
        .name = "DontDisplay",
        .place = At({40, -860}, {700, 70}),
        .image = ui::ImageSpec{.color = kPanel},
        .parts = {ui::TogglePart{.checkmark = "Box/Checkmark"}},
        .children = {Box("Box", At({0, -5}, {60, 60}), kText, {Box("Checkmark", At({10, -10}, {40, 40}), kAccent)}),
                     Label("Label", At({80, 0}, {620, 70}), "", 30, kText)}};
    ui::Node pop =
        Modal(paths::kDetail, {1500, 980},
              {Label("Title", At({40, -20}, {1420, 80}), "", 42, kAccent, TextAnchor::MiddleCenter),
               overlay::ScrollList("Scroll", At({40, -110}, {kDetailWidth + 40, 720}), 10, true), std::move(toggle),
               TextButton("CloseButton", At({1110, -860}, {350, 90}), NoticeCaption("Close"), kButton, 34)});
    pop.group = ui::GroupSpec{};
    return pop;
}

ui::Node Tree() {
    // Right of the kept header's back button, which home shows while the back stack holds a screen.
    return overlay::Canvas(paths::kCanvas, kSortingOrder, paths::kButton, 200, NoticeCaption("NoticeButton"),
                           {ListPanel(), DetailPanel()});
}

GameObject* Row(RectTransform* parent, bool banner) {
    const float height = banner ? 180 : 120, textX = banner ? 420 : 30;
    ui::Node row =
        TextButton(banner ? "Banner_News_M" : "Banner_News_S", At({0, 0}, {kListWidth - 40, height}), "", kRow);
    row.children = {Label(paths::kRowTitle, At({textX, -14}, {kListWidth - textX - 120, 60}), "", 34, kText),
                    Label(paths::kRowMain, At({textX, -80}, {kListWidth - textX - 120, 44}), "", 26, kDimText),
                    overlay::UnreadMark(paths::kRowMark, At({kListWidth - 110, -20}, {52, 52}))};
    if (banner)
        row.children.push_back(
            {.name = paths::kRowBanner, .place = At({20, -15}, {380, 150}), .image = ui::ImageSpec{.raycast = false}});
    row.parts.push_back(ui::LayoutElementPart{.preferredHeight = height});
    return ui::Build(row, parent);
}

GameObject* TextBlock(RectTransform* parent) {
    ui::Node block = Label("InfoText", At({0, 0}, {kDetailWidth, 40}), "", 32, kText, TextAnchor::UpperLeft);
    return ui::Build(block, parent);
}

GameObject* PictureBlock(RectTransform* parent) {
    return ui::Build({.name = "InfoImage",
                      .place = At({0, 0}, {kDetailWidth, 200}),
                      .image = ui::ImageSpec{},
                      .parts = {ui::ButtonPart{}}},
                     parent);
}

void BuildInfo(Scene& scene) {
    const ui::Binder bind(ui::Build(Tree(), scene));
    GameObject* host = scene.CreateRoot(paths::kManager);
    BuildScope scope;
    auto* m = host->AddComponent<InfoManager>();
    Ref<InfoManager> self = m;
    m->changeSceneAsync = host->AddComponent<ChangeSceneAsync>();
    m->commonPlayAudio = host->AddComponent<CommonPlayAudio>();
    m->newsCanvas = bind.Object(paths::kList);
    m->newsScrollRect = bind.Get<ScrollRect>(paths::kListScroll);
    m->newsContent = bind.Object(paths::kListContent);
    m->banner_news_M_prefab = Resources::LoadTemplate(paths::kRowWithBanner);
    m->banner_news_S_prefab = Resources::LoadTemplate(paths::kRowPlain);
    m->infoSurprisedmark = bind.Object(paths::kButtonMark);
    m->upDateSurprisedmark = bind.Object(paths::kUpdateMark);
    m->bugSurprisedmark = bind.Object(paths::kBugMark);
    m->upDateOnImageObj = bind.Object(paths::kUpdateOn);
    m->bugOnImageObj = bind.Object(paths::kBugOn);
    m->newsViewCanvas = bind.Object(paths::kDetail);
    overlay::AddRaiseWhileOpen(bind, {m->newsCanvas.get(), m->newsViewCanvas.get()});
    m->newsViewScrollRect = bind.Get<ScrollRect>(paths::kDetailScroll);
    m->newsViewContent = bind.Object(paths::kDetailContent);
    if (m->newsViewContent)
        if (auto* layout = m->newsViewContent->GetComponent<VerticalLayoutGroup>())
            layout->childAlignment = TextAnchor::UpperCenter;
    m->popUpTitleText = bind.Get<Text>(paths::kDetailTitle);
    m->popUpText = Resources::LoadTemplate(paths::kTextBlock);
    m->popUpImageObj = Resources::LoadTemplate(paths::kPictureBlock);
    m->dontDisplay = bind.Get<Toggle>(paths::kDontDisplay);
    // Left of the close button lies the toggle, nearer than the notice's pictures above it;
    // the toggle finds its neighbours, the pictures among them, by itself.
    if (auto* close = bind.Get<engine::Button>(paths::kDetailClose); close && m->dontDisplay)
        close->navigation = {.mode = engine::Navigation::Mode::Explicit, .selectOnLeft = m->dontDisplay.get()};
    m->dontDisplayText = bind.Get<Text>(paths::kDontDisplayLabel);
    // The screen a board lies on decides: only off the title screen are forced notices checked.
    Scene* active = SceneManager::GetActiveScene();
    m->isForceViewChecking = !active || active->name() != "Top";
    overlay::OnClick(bind, paths::kButton, [self] {
        if (self) self->ShowInfo();
    });
    overlay::OnClick(bind, paths::kUpdateTab, [self] {
        if (self) self->ChangeCategoryUpdate();
    });
    overlay::OnClick(bind, paths::kBugTab, [self] {
        if (self) self->ChangeCategoryBug();
    });
    overlay::OnClick(bind, paths::kDetailClose, [self] {
        if (self) self->ForceNewsViewClose();
    });
    overlay::OnClick(bind, paths::kListClose, [self] {
        if (!self) return;
        if (self->newsCanvas) self->newsCanvas->SetActive(false);
        self->CheckSurprisedmark();
    });
    // A layer over the screen, which keeps the selection; each window takes it while open.
    FirstSelection::On(m->newsCanvas.get(), {m->newsCanvas.get()});
    FirstSelection::On(m->newsViewCanvas.get(), {bind.Get<Button>(paths::kDetailClose)});
}

}  // namespace

void RegisterNoticeBoardScene() {
    Resources::RegisterTemplate(paths::kRowWithBanner, [](RectTransform* p) { return Row(p, true); });
    Resources::RegisterTemplate(paths::kRowPlain, [](RectTransform* p) { return Row(p, false); });
    Resources::RegisterTemplate(paths::kTextBlock, &TextBlock);
    Resources::RegisterTemplate(paths::kPictureBlock, &PictureBlock);
    SceneManager::Register(paths::kScene, &BuildInfo);
}

}  // namespace economy
