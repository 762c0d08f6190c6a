#include "game/story/StoryScene.h"

#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Shaders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/core/VELQMainSystem.h"
#include "game/story/ADVManager.h"

namespace story {

namespace {

using engine::UiBuild::AddImage;
using engine::UiBuild::AddText;
using engine::UiBuild::Rect;

engine::GameObject* RootCanvas(engine::Scene& scene, const std::string& name, int order) {
    auto* root = scene.CreateRoot(name);
    engine::UiBuild::AddScaledCanvas(root, {kStoryWidth, kStoryHeight}, 0.5f, order);
    return root;
}

constexpr const char* kChoiceTemplates[] = {"Prefab/ADV/Select0", "Prefab/ADV/Select1"};

void Build(engine::Scene& scene) {
    // The shared input-event object comes from start-up; a story scene
    // opened on its own makes it.
    if (!VELQMainSystem::eventSystemObj) {
        auto* es = engine::GameObject::Create("EventSystem");
        es->AddComponent<engine::EventSystem>();
        engine::DontDestroyOnLoad(es);
        VELQMainSystem::eventSystemObj = es;
    }

    auto* root = RootCanvas(scene, "Canvas", 0);
    root->AddComponent<engine::CanvasGroup>();

    auto* stageLayer = Rect(root, "CameraLayer", {0, 0}, {kStoryWidth, kStoryHeight});
    auto* uiTransition = Rect(stageLayer, "_UITransition", {0, 0}, {kStoryWidth, kStoryHeight});
    // The stage display draws here; until it exists the layer shows the
    // last background word as a plain colour.
    AddImage(Rect(uiTransition, "bgimage", {0, 0}, {kStoryWidth, kStoryHeight}), engine::Color(0.05f, 0.05f, 0.08f, 1),
             false);

    auto* tap = Rect(root, "TapButton", {0, 0}, {kStoryWidth, kStoryHeight});
    AddImage(tap, engine::Color(0, 0, 0, 0));
    auto* tapEvent = tap->AddComponent<ButtonTapEvent>();

    auto* window = Rect(root, "MessageWindow", {0, -300}, {1700, 300});
    auto* windowGroup = window->AddComponent<engine::CanvasGroup>();
    windowGroup->alpha = 0;
    windowGroup->blocksRaycasts = false;
    // The panel carries the player's window transparency; the window's own
    // group is the show and hide fade.
    auto* panel = Rect(window, "Panel", {0, 0}, {1700, 300});
    auto* panelGroup = panel->AddComponent<engine::CanvasGroup>();
    panelGroup->blocksRaycasts = false;
    AddImage(panel, engine::Color(0.95f, 0.95f, 1.0f, 0.85f), false);
    auto* nameplate = Rect(panel, "NamePlate", {-600, 170}, {400, 70});
    AddImage(nameplate, engine::Color(0.2f, 0.35f, 0.55f, 1), false);
    auto* name = AddText(Rect(nameplate, "Name", {0, 0}, {380, 60}), 36, engine::Color(1, 1, 1, 1),
                         engine::TextAnchor::MiddleCenter);
    auto* textObj = Rect(panel, "MainText", {0, -10}, {1560, 240});
    auto* text = textObj->AddComponent<MessageText>();
    text->fontSize = ADVManager::DEFAULT_MESSAGE_TEXT_FONTSIZE;
    text->lineSpacing = ADVManager::DEFAULT_MESSAGE_TEXT_LINESPACING + 0.4f;
    text->color = ToEngineColor(*ParseHtmlColor(ADVManager::DEFAULT_MESSAGE_TEXT_COLOR));
    text->raycastTarget = false;
    auto* outline = textObj->AddComponent<engine::Outline>();
    outline->effectColor = ToEngineColor(*ParseHtmlColor(ADVManager::DEFAULT_MESSAGE_TEXT_OUTLINE_COLOR));
    outline->set_enabled(false);
    auto* waitMark = Rect(panel, "MessageWait", {780, -110}, {40, 40});
    AddImage(waitMark, engine::Color(0.2f, 0.35f, 0.55f, 1), false);
    waitMark->SetActive(false);
    auto* windowScript = window->AddComponent<MessageWindow>();
    windowScript->showendposx = 0;
    windowScript->showendposy = -380;
    windowScript->hideendposx = 0;
    windowScript->hideendposy = -600;

    auto* center = Rect(root, "ExtraText", {0, 0}, {1600, 600});
    auto* centerGroup = center->AddComponent<engine::CanvasGroup>();
    centerGroup->alpha = 0;
    centerGroup->blocksRaycasts = false;
    auto* centerText = AddText(center, 48, engine::Color(1, 1, 1, 1), engine::TextAnchor::MiddleCenter);

    auto* indicator = Rect(root, "AutoSkip", {1000, 480}, {160, 60});
    AddImage(indicator, engine::Color(1, 1, 1, 0), false);
    auto* indicatorGroup = indicator->AddComponent<engine::CanvasGroup>();
    indicatorGroup->alpha = 0;
    indicatorGroup->blocksRaycasts = false;
    auto* autoskip = indicator->AddComponent<AutoSkip>();

    auto* date = Rect(root, "DateCutIn", {0, 200}, {600, 200});
    for (auto [part, x] : {std::pair{DateCutInPicture::Part::Month, -200.0f}, {DateCutInPicture::Part::DayTens, -40.0f},
                           {DateCutInPicture::Part::DayUnits, 40.0f}, {DateCutInPicture::Part::Times, 200.0f}}) {
        auto* img = Rect(date, "DatePart", {x, 0}, {80, 120});
        AddImage(img, engine::Color(1, 1, 1, 1), false);
        auto* pic = img->AddComponent<DateCutInPicture>();
        pic->part = part;
        for (int n = 0; n < 32; ++n) pic->sprites.push_back("date_" + std::to_string(n));
    }
    date->SetActive(false);

    // Choices sit above the story canvas and take taps first.
    auto* depth1 = RootCanvas(scene, "Canvas_depth1", 1);
    auto* select = Rect(depth1, "Select", {0, 0}, {kStoryWidth, kStoryHeight});
    select->AddComponent<engine::CanvasGroup>();

    auto camera = std::make_shared<StoryCamera>();
    auto mainRT = engine::RenderTexture::Create(kStoryWidth / 4, kStoryHeight / 4);
    camera->targetTexture = mainRT;
    auto* transObj = Rect(root, "Transition", {0, 0}, {kStoryWidth, kStoryHeight});
    auto* trans = transObj->AddComponent<Transition>();
    trans->_MainCamera = camera;
    trans->_MainRT = mainRT;
    trans->_PrevRT = engine::RenderTexture::Create(kStoryWidth / 4, kStoryHeight / 4);
    trans->material = engine::Shaders::MakeRuleTransitionMaterial();
    trans->AlphaTransition = engine::Shaders::MakeAlphaOverlayMaterial();
    auto* alphaTrans = Rect(root, "AlphaTransition", {0, 0}, {kStoryWidth, kStoryHeight});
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
    for (const char* path : kChoiceTemplates) adv->_selectprefab.push_back(engine::Resources::LoadTemplate(path));
}

}  // namespace

void RegisterStoryScene() {
    engine::Resources::RegisterTemplate(kChoiceTemplates[0], [](engine::RectTransform* p) { return BuildChoicePanel(p, 2); });
    engine::Resources::RegisterTemplate(kChoiceTemplates[1], [](engine::RectTransform* p) { return BuildChoicePanel(p, 3); });
    engine::SceneManager::Register("Main", Build);
}

ADVManager* FindStoryController() {
    auto* go = engine::GameObject::Find("ADVManager");
    return go ? go->GetComponent<ADVManager>() : nullptr;
}

}  // namespace story
