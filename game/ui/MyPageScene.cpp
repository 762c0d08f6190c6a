/*
 * Builds the home screen in two steps: node trees describe the main canvas and a separate one for
 * the heart offer, then Build finds the widgets by path and adds components and click handlers.
 * Node names must match the paths in ui_paths::mypage, since a handler whose button is not found
 * is dropped silently. Handlers keep Refs and test them at click time, so a click after a
 * component is gone does nothing. One ChangeSceneAsync serves the menu buttons, the banners and
 * the offer.
 */
#include "game/ui/MyPageScene.h"

#include <array>

#include "engine/core/SceneManager.h"
#include "engine/ui/Selectable.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/CommonComponents.h"
#include "game/core/widgets/FocusAndCursor.h"
#include "game/core/widgets/PictureSlot.h"
#include "game/flow/ChangeSceneAsync.h"
#include "game/ui/HomeBannerManager.h"
#include "game/ui/HomeCommentScript.h"
#include "game/ui/HomeLabels.h"
#include "game/ui/HomePopupChain.h"
#include "game/ui/MyPageCharacter.h"
#include "game/ui/MyPageManager.h"
#include "game/ui/MyPagePaths.h"
#include "game/ui/Share.h"

using namespace engine;
using namespace screens::palette;
using namespace screens::nodes;
namespace mp = ui_paths::mypage;

namespace home {

namespace {

constexpr Color kWall{0.20f, 0.24f, 0.36f};
constexpr Color kWindow{0.55f, 0.72f, 0.88f};
constexpr Color kBalloon{0.98f, 0.97f, 0.94f};
constexpr Color kBannerFace{0.95f, 0.93f, 1.0f};
constexpr float kBustUpScale = 0.86f;
// The window's top lies at 150 + 60 = 210 and the balloon's at 716, which leaves 506. Moving
// either one changes this height.
constexpr float kStageHeight = 506;  // from the window's top to the comment balloon

// The scene name does double duty: it names the button's node and is the scene the button loads.
struct MenuEntry {
    const char* scene;
    const char* label;
};
constexpr const char* kExtras = "Extra";
// The number of entries sets the width of the small buttons in Menu.
constexpr std::array<MenuEntry, 6> kMenu = {{{"SelectCharacter", "SelectCharacter"},
                                             {"ScenarioAlbum", "ScenarioAlbum"},
                                             {"ImageAlbum", "ImageAlbum"},
                                             {"VoiceAlbum", "VoiceAlbum"},
                                             {"MyDate", "MyDate"},
                                             {kExtras, "Extras"}}};

// A strip: the picture inside a clipping view, with arrows when it pages.
ui::Node Strip(const char* name, ui::Place place, Vector2 view, bool arrows) {
    // The picture sits one level below the clipping view, so a sliding picture is cut at the
    // view's edges and not at the strip's. The nesting gives the path "Banner/View/Image".
    ui::Node strip = Box(name, place, kPanel,
                         {{.name = "View",
                           .place = {ui::Anchor::Center, {0, 0}, view},
                           .parts = {ui::MaskPart{.rectangle = true}},
                           .children = {{.name = "Image",
                                         .place = {ui::Anchor::Center, {0, 0}, view},
                                         .image = ui::ImageSpec{.color = kBannerFace}}}}});
    if (arrows) {
        // Centres the 100 high arrows: a strip 300 high gives y -100. In the 860 wide banner they
        // span 8 to 64 and 796 to 852, clear of the 720 wide view between 70 and 790.
        const float y = -(place.size.y - 100) / 2;
        strip.children.push_back(TextButton("PrevButton", At({8, y}, {56, 100}), "◀", kRow, 34));
        strip.children.push_back(TextButton("NextButton", At({place.size.x - 64, y}, {56, 100}), "▶", kRow, 34));
    }
    return strip;
}

ui::Node Menu() {
    ui::Node menu{.name = "Menu",
                  .place = At({1000, -606}, {860, 210}),
                  .children = {TextButton("StoryButton", At({0, 0}, {860, 100}), HomeLabel("StoryStart"), kAccent, 44,
                                          kDarkText)}};
    // The row of small buttons shares the story button's width.
    constexpr float kGap = 12;
    // Six buttons with five gaps of 12 leave 800 of the 860, so each is about 133 wide. The width
    // follows the size of kMenu, but long labels get tighter with every entry added.
    constexpr float kW = (860 - kGap * static_cast<float>(kMenu.size() - 1)) / static_cast<float>(kMenu.size());
    for (size_t i = 0; i < kMenu.size(); ++i)
        menu.children.push_back(TextButton(std::string(kMenu[i].scene) + "Button",
                                           At({static_cast<float>(i) * (kW + kGap), -110}, {kW, 100}),
                                           HomeLabel(kMenu[i].label), kButton, 26));
    return menu;
}

// Title and body start empty; StressCheckRecoveryText fills them when the pop-up is shown.
ui::Node HeartOffer() {
    ui::Node pop =
        Modal("StressCheckRecoveryPOP", {1100, 640},
              {Label("Title", At({40, -30}, {1020, 80}), "", 44, kAccent, TextAnchor::MiddleCenter),
               Label("Main", At({80, -130}, {940, 260}), "", 30, kText, TextAnchor::UpperLeft),
               TextButton("GoButton", At({160, -510}, {360, 100}), HomeLabel("HeartOfferGo"), kAccent, 36, kDarkText),
               TextButton("CloseButton", At({580, -510}, {360, 100}), HomeLabel("Close"), kButton, 36)});
    // Built hidden, so the offer stays out of sight until it is switched on.
    pop.active = false;
    return pop;
}

// Places are relative to the parent. The window is at y -60 inside a wall at -150, while the
// character stage is a child of the canvas and needs -210 to cover the same area.
ui::Node Tree() {
    return ScreenCanvas(
        mp::kCanvas, {Box("Wall", At({0, -150}, {1920, 780}), kWall,
                          {Box("Window", At({160, -60}, {640, kStageHeight}), kWindow),
                           TextButton("ShareButton", At({820, -20}, {160, 80}), HomeLabel("Share"), kButton, 30)}),
                      // The bust stands in the window and is cut by its edges, above the comment balloon.
                      {.name = "CharacterStage",
                       .place = At({160, -210}, {640, kStageHeight}),
                       .parts = {ui::MaskPart{.rectangle = true}},
                       .children = {{.name = "CharacterImage",
                                     .place = {ui::Anchor::Bottom, {0, 0}, {600, 760}},
                                     .image = ui::ImageSpec{.raycast = false}}}},
                      TextButton("PrevCharaButton", At({30, -420}, {90, 150}), "◀", kRow, 40),
                      TextButton("NextCharaButton", At({900, -420}, {90, 150}), "▶", kRow, 40),
                      Box("CommentBalloon", At({130, -716}, {780, 196}), kBalloon,
                          {Label("CommentText", At({28, -18}, {600, 160}), "", 30, kDarkText, TextAnchor::MiddleLeft),
                           TextButton("VoiceButton", At({648, -52}, {112, 92}), HomeLabel("Voice"), kButton, 26)}),
                      Strip("Banner", At({1000, -170}, {860, 300}), {720, 270}, true),
                      Strip("LinkBanner", At({1000, -482}, {860, 110}), {720, 90}, false),
                      Menu()});
}

// Takes any callable and adds it beside the listeners already there, so one button can have
// several.
void OnClick(const ui::Binder& bind, const std::string& path, std::function<void()> fn) {
    if (auto* b = bind.Get<engine::Button>(path)) b->onClick.AddListener(std::move(fn));
}

// Sets up a paging picture on the image object itself. The result is null when the image is not in
// the tree, so callers must test it before use.
ScrollSpriteChange* Carousel(const ui::Binder& bind, const char* image, ChangeSceneAsync* change) {
    GameObject* go = bind.Object(image);
    if (!go) return nullptr;
    auto* carousel = go->AddComponent<ScrollSpriteChange>();
    carousel->targetImage = go->GetComponent<Image>();
    carousel->isBanner = true;
    carousel->changeSceneAsync = change;
    carousel->autoChange = true;
    return carousel;
}

constexpr int kOfferSortingOrder = 80;  // above the kept bars, below the common dialog

// A canvas of its own lets the offer have its own sorting order, which a node inside the main
// canvas would share with the rest of the screen.
ui::Node OfferCanvas() {
    return {.name = mp::kHeartOfferCanvas,
            .parts = {ui::CanvasPart{
                .reference = {1920, 1080}, .matchWidthOrHeight = 1, .sortingOrder = kOfferSortingOrder}},
            .children = {HeartOffer()}};
}

void Build(Scene& scene) {
    const ui::Binder bind(ui::Build(Tree(), scene));
    // Each binder knows only its own canvas: the heart offer's paths have to go through offerBind,
    // all others through bind.
    const ui::Binder offerBind(ui::Build(OfferCanvas(), scene));
    MarkPictureSlots(bind, {mp::kBannerImage, mp::kLinkBannerImage, mp::kCharacterImage});
    GameObject* host = scene.CreateRoot(mp::kManager);
    Ref<ChangeSceneAsync> change = host->AddComponent<ChangeSceneAsync>();
    // The manager passes this object to the pop-up chain in its Start, so it has to be set here,
    // while the scene is being built.
    host->AddComponent<MyPageManager>()->StressCheckRecoveryPOP = offerBind.Object(mp::kHeartOffer);

    GameObject* stage = bind.Object(mp::kCharacterStage);
    Ref<HomeCommentScript> comment = stage->AddComponent<HomeCommentScript>();
    comment->characterImage = bind.Get<Image>(mp::kCharacterImage);
    // Shown once the line's own picture is found.
    if (comment->characterImage) comment->characterImage->set_enabled(false);
    comment->commentText = bind.Get<Text>(mp::kComment);
    auto* bust = stage->AddComponent<MyPageCharacter>();
    // With the voice line set, the bust follows its character number and ignores its own. The
    // arrows below therefore only need to tell the voice line.
    bust->comment = comment;
    bust->scale = kBustUpScale;
    OnClick(bind, mp::kPrevChara, [comment] {
        if (comment) comment->CharacterChange(-1);
    });
    OnClick(bind, mp::kNextChara, [comment] {
        if (comment) comment->CharacterChange(1);
    });
    OnClick(bind, mp::kVoiceButton, [comment] {
        if (comment) comment->PlayVoice();
    });

    auto* banners = host->AddComponent<BannerManager>();
    banners->banner = bind.Object(mp::kBanner);
    banners->linkBanner = bind.Object(mp::kLinkBanner);
    Ref<ScrollSpriteChange> main = Carousel(bind, mp::kBannerImage, change.get());
    // Only the large banner slides and gets its own page interval; the link banner keeps the
    // component's defaults for both.
    if (main) {
        main->slideAnimation = true;
        main->autoChangeFrame = 240;
    }
    banners->scrollSpriteChange_Banner = main;
    banners->scrollSpriteChange_LinkBanner = Carousel(bind, mp::kLinkBannerImage, change.get());
    // The arrows page the large banner alone, -1 back and 1 forward; the link strip is built
    // without arrows.
    OnClick(bind, mp::kBannerPrev, [main] {
        if (main) main->SpriteChangeButton(-1);
    });
    OnClick(bind, mp::kBannerNext, [main] {
        if (main) main->SpriteChangeButton(1);
    });

    Ref<TwitterAction> share = host->AddComponent<TwitterAction>();
    OnClick(bind, mp::kShareButton, [share] {
        if (share) share->TweetActionScreenShot();
    });

    // A pad player starts on the story button; every screen button sounds its decide.
    host->AddComponent<SetFocusButton>()->startfocus = bind.Get<engine::Button>(mp::kStoryButton);
    Ref<CommonPlayAudio> audio = host->AddComponent<CommonPlayAudio>();
    // Makes a click handler for a target scene: the decide sound first, then the load. The target
    // is copied into the handler, so it stays valid after Build returns.
    auto open = [change, audio](std::string target) {
        return [change, audio, target] {
            if (audio) audio->PlaySysSE_OK();
            if (change) change->LoadSceneAsync(target);
        };
    };
    OnClick(bind, mp::kStoryButton, open("Story"));
    // A scene "MyDate" is bound to "Menu/MyDateButton", the name Menu gave the node. A new row in
    // kMenu therefore gets its button and its handler together.
    for (const MenuEntry& e : kMenu) OnClick(bind, mp::MenuButton(e.scene), open(e.scene));
    // The extras menu's way back leads home.
    OnClick(bind, mp::MenuButton(kExtras), [change] {
        if (change) change->SetReturnScene();
    });

    GameObject* offer = offerBind.Object(mp::kHeartOffer);
    if (offer) {
        // The component goes on the hidden pop-up itself, because its OnEnable has to run each
        // time the offer is shown. Both text Refs are set before that first happens.
        auto* texts = offer->AddComponent<StressCheckRecoveryText>();
        texts->titleText = offerBind.Get<Text>(mp::kHeartOfferTitle);
        texts->mainText = offerBind.Get<Text>(mp::kHeartOfferMain);
    }
    Ref<GameObject> offerRef = offer;
    // Closing only hides the offer, so the same object can be shown again.
    OnClick(offerBind, mp::kHeartOfferClose, [offerRef] {
        if (offerRef) offerRef->SetActive(false);
    });
    // The offer leads to the check it offers hearts for.
    OnClick(offerBind, mp::kHeartOfferGo, [offerRef, go = open("StressCheckTop")] {
        // The offer is hidden before the scene change starts, so it does not stay over the screen
        // during the load.
        if (offerRef) offerRef->SetActive(false);
        go();
    });
}

}  // namespace

void RegisterMyPageScene() {
    // The review pop-up is made from a template, not from this scene's trees, and the chain
    // started on home can open it. Its template is therefore registered together with the scene.
    ReView::RegisterTemplate();
    SceneManager::Register(mp::kSceneName, &Build);
}

}  // namespace home
