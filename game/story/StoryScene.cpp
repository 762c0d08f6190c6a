#include "game/story/StoryScene.h"

#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Shaders.h"
#include "game/story/ADVManager.h"

namespace story {

namespace {

engine::GameObject* Child(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                          engine::Vector2 size) {
    auto* go = engine::GameObject::Create(name, parent->transform());
    go->transform()->anchoredPosition = pos;
    go->transform()->sizeDelta = size;
    return go;
}

void Build(engine::Scene& scene) {
    auto* root = scene.CreateRoot("Canvas");
    root->transform()->sizeDelta = {kStoryWidth, kStoryHeight};
    root->AddComponent<GroupAlpha>();

    auto* stageLayer = Child(root, "CameraLayer", {0, 0}, {kStoryWidth, kStoryHeight});
    auto* uiTransition = Child(stageLayer, "_UITransition", {0, 0}, {kStoryWidth, kStoryHeight});

    auto* tap = Child(root, "TapButton", {0, 0}, {kStoryWidth, kStoryHeight});
    auto* tapEvent = tap->AddComponent<ButtonTapEvent>();

    auto* window = Child(root, "MessageWindow", {0, -300}, {1700, 300});
    auto* windowGroup = window->AddComponent<GroupAlpha>();
    windowGroup->alpha = 0;
    // The panel carries the player's window transparency; the window's own
    // group is the show and hide fade.
    auto* panel = Child(window, "Panel", {0, 0}, {1700, 300});
    auto* panelGroup = panel->AddComponent<GroupAlpha>();
    auto* nameplate = Child(panel, "NamePlate", {-600, 170}, {400, 70});
    auto* name = Child(nameplate, "Name", {0, 0}, {380, 60})->AddComponent<TextLabel>();
    name->fontSize = 36;
    auto* text = Child(panel, "MainText", {0, -10}, {1560, 240})->AddComponent<TextLabel>();
    auto* waitMark = Child(panel, "MessageWait", {780, -110}, {40, 40});
    waitMark->SetActive(false);
    auto* windowScript = window->AddComponent<MessageWindow>();
    windowScript->showendposx = 0;
    windowScript->showendposy = -380;
    windowScript->hideendposx = 0;
    windowScript->hideendposy = -600;

    auto* center = Child(root, "ExtraText", {0, 0}, {1600, 600});
    auto* centerGroup = center->AddComponent<GroupAlpha>();
    centerGroup->alpha = 0;
    auto* centerText = center->AddComponent<TextLabel>();
    centerText->fontSize = 48;

    auto* indicator = Child(root, "AutoSkip", {1000, 480}, {160, 60});
    indicator->AddComponent<ImageLabel>()->color.a = 0;
    indicator->AddComponent<GroupAlpha>()->alpha = 0;
    auto* autoskip = indicator->AddComponent<AutoSkip>();

    auto* select = Child(root, "Select", {0, 0}, {kStoryWidth, kStoryHeight});
    select->AddComponent<GroupAlpha>();

    auto* date = Child(root, "DateCutIn", {0, 200}, {600, 200});
    for (auto [part, x] : {std::pair{DateCutInPicture::Part::Month, -200.0f}, {DateCutInPicture::Part::DayTens, -40.0f},
                           {DateCutInPicture::Part::DayUnits, 40.0f}, {DateCutInPicture::Part::Times, 200.0f}}) {
        auto* img = Child(date, "DatePart", {x, 0}, {80, 120});
        img->AddComponent<ImageLabel>();
        auto* pic = img->AddComponent<DateCutInPicture>();
        pic->part = part;
        for (int n = 0; n < 32; ++n) pic->sprites.push_back("date_" + std::to_string(n));
    }
    date->SetActive(false);

    auto camera = std::make_shared<StoryCamera>();
    auto mainRT = engine::RenderTexture::Create(kStoryWidth / 4, kStoryHeight / 4);
    camera->targetTexture = mainRT;
    auto* transObj = Child(root, "Transition", {0, 0}, {kStoryWidth, kStoryHeight});
    auto* trans = transObj->AddComponent<Transition>();
    trans->_MainCamera = camera;
    trans->_MainRT = mainRT;
    trans->_PrevRT = engine::RenderTexture::Create(kStoryWidth / 4, kStoryHeight / 4);
    trans->material = engine::Shaders::MakeRuleTransitionMaterial();
    trans->AlphaTransition = engine::Shaders::MakeAlphaOverlayMaterial();
    auto* alphaTrans = Child(root, "AlphaTransition", {0, 0}, {kStoryWidth, kStoryHeight});
    transObj->SetActive(false);
    alphaTrans->SetActive(false);

    auto* controllerObj = scene.CreateRoot("ADVManager");
    auto* adv = controllerObj->AddComponent<ADVManager>();
    adv->messagescript = windowScript;
    adv->messageCanvasGroup = panelGroup;
    adv->maintext = text;
    adv->charaname = name;
    adv->extratext = centerText;
    adv->extraTextCanvasGroup = centerGroup;
    adv->nameplate = nameplate;
    adv->messagewait = waitMark;
    adv->autoskipscript = autoskip;
    adv->_canvasobj = root;
    adv->_selectobj = select;
    adv->tapButton = tap;
    adv->transitionObj = transObj;
    adv->transition = trans;
    adv->alphaTransition = alphaTrans;
    adv->DateCutIn = date;
    adv->CameraLayer = stageLayer;
    adv->_UITransition = uiTransition;
    tapEvent->advManager = adv;
}

}  // namespace

void RegisterStoryScene() { engine::SceneManager::Register("Main", Build); }

ADVManager* FindStoryController() {
    auto* go = engine::GameObject::Find("ADVManager");
    return go ? go->GetComponent<ADVManager>() : nullptr;
}

}  // namespace story
