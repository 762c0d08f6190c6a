// The prototype client's scenes: the start scene that makes the holder, the
// home page with the test user and the gacha page with its draw buttons.
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/tools/DevToolScenes.h"
#include "game/tools/ProtoPages.h"
#include "game/tools/ProtoPaths.h"
#include "game/tools/ToolWidgets.h"

namespace tools {

namespace {

namespace ui = engine::ui;
namespace own = proto_paths;
using namespace screens::nodes;
using namespace screens::palette;
using widgets::NameOf;

ui::Node Heading(const char* key) { return Label("Heading", At({60, -40}, {1800, 80}), DevLabel(key), 44, kAccent); }

}  // namespace

// The start scene needs no button: once running, WebTest::Update sees this scene active and moves
// on to the title scene.
void BuildWebTest(engine::Scene& scene) {
    engine::BuildScope scope;
    ui::Build(ScreenCanvas(own::kStartCanvas, {Heading("ProtoStart")}), scene);
    engine::GameObject* holder = scene.CreateRoot(own::kHolder);
    // The client goes on the same object as WebTest, whose Start finds it with GetComponent.
    holder->AddComponent<JsonRequestController>();
    holder->AddComponent<WebTest>();
}

// Both user labels are built empty, and MypageController::Update writes them every frame from
// WebTest's static values.
void BuildProtoTitle(engine::Scene& scene) {
    engine::BuildScope scope;
    const ui::Binder bind(ui::Build(
        ScreenCanvas(own::kTitleCanvas,
                     {Heading("ProtoHome"), Label(NameOf(own::kUserId), At({60, -180}, {1200, 70}), "", 38, kText),
                      Label(NameOf(own::kUserName), At({60, -270}, {1200, 70}), "", 38, kText),
                      TextButton(NameOf(own::kGachaSceneButton), At({60, -400}, {440, 90}), DevLabel("ProtoGacha"))}),
        scene));
    auto* page = scene.CreateRoot("MypageController")->AddComponent<MypageController>();
    page->textUserId = bind.Get<engine::Text>(widgets::Inside(own::kUserId));
    page->textUserName = bind.Get<engine::Text>(widgets::Inside(own::kUserName));
    engine::Ref<MypageController> self = page;
    // The handler holds a Ref and tests it before the call, where a raw page pointer could dangle.
    widgets::OnPress(bind, own::kGachaSceneButton, [self] {
        if (self) self->OnClickGachaSceneButton();
    });
}

void BuildProtoGacha(engine::Scene& scene) {
    engine::BuildScope scope;
    std::vector<ui::Node> nodes = {Heading("ProtoGacha"), Label(NameOf(own::kResult), At({60, -300}, {1800, 400}), "",
                                                                40, kText, engine::TextAnchor::UpperLeft)};
    // Buttons are 440 wide and step by 480, leaving 40 between them: Draw1 stands at 60 and Draw10
    // at 540.
    float x = 60;
    for (int times : own::kDrawCounts) {
        nodes.push_back(TextButton(NameOf(own::DrawButton(times).c_str()), At({x, -160}, {440, 90}),
                                   DevLabel("Draw") + " " + std::to_string(times)));
        x += 480;
    }
    // The nodes are moved into the canvas here, so every button has to be in the list before this
    // line.
    const ui::Binder bind(ui::Build(ScreenCanvas(own::kGachaCanvas, std::move(nodes)), scene));
    auto* page = scene.CreateRoot("GachapageController")->AddComponent<GachapageController>();
    page->textGachaResult = bind.Get<engine::Text>(widgets::Inside(own::kResult));
    // CardText marks ranges with colour tags, which would appear as plain characters without rich
    // text.
    if (page->textGachaResult) page->textGachaResult->supportRichText = true;
    engine::Ref<GachapageController> self = page;
    // The same counts that named the buttons above now look them up, so a count added to
    // kDrawCounts gets both its button and its handler.
    for (int times : own::kDrawCounts)
        widgets::OnPress(bind, own::DrawButton(times), [self, times] {
            if (self) self->DoGacha(times);
        });
}

}  // namespace tools
