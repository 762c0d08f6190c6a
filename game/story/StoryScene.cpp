#include "game/story/StoryScene.h"

#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Shaders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/VELQMainSystem.h"
#include "game/story/ADVManager.h"

namespace story {

namespace {

engine::GameObject* Child(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                          engine::Vector2 size) {
    return MakeRect(parent, name, pos, size);
}

engine::Image* Panel(engine::GameObject* go, engine::Color color) {
    auto* image = go->AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = false;
    return image;
}

engine::GameObject* RootCanvas(engine::Scene& scene, const std::string& name, int order) {
    auto* root = scene.CreateRoot(name);
    root->AddComponent<engine::Canvas>()->sortingOrder = order;
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {kStoryWidth, kStoryHeight};
    scaler->matchWidthOrHeight = 0.5f;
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

    auto* stageLayer = Child(root, "CameraLayer", {0, 0}, {kStoryWidth, kStoryHeight});
    auto* uiTransition = Child(stageLayer, "_UITransition", {0, 0}, {kStoryWidth, kStoryHeight});
    // The stage display draws here; until it exists the layer shows the
    // last background word as a plain colour.
    Panel(Child(uiTransition, "bgimage", {0, 0}, {kStoryWidth, kStoryHeight}), engine::Color(0.05f, 0.05f, 0.08f, 1));

    auto* tap = Child(root, "TapButton", {0, 0}, {kStoryWidth, kStoryHeight});
    tap->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0);
    auto* tapEvent = tap->AddComponent<ButtonTapEvent>();

    auto* window = Child(root, "MessageWindow", {0, -300}, {1700, 300});
    auto* windowGroup = window->AddComponent<engine::CanvasGroup>();
    windowGroup->alpha = 0;
    windowGroup->blocksRaycasts = false;
    // The panel carries the player's window transparency; the window's own
    // group is the show and hide fade.
    auto* panel = Child(window, "Panel", {0, 0}, {1700, 300});
    auto* panelGroup = panel->AddComponent<engine::CanvasGroup>();
    panelGroup->blocksRaycasts = false;
    Panel(panel, engine::Color(0.95f, 0.95f, 1.0f, 0.85f));
    auto* nameplate = Child(panel, "NamePlate", {-600, 170}, {400, 70});
    Panel(nameplate, engine::Color(0.2f, 0.35f, 0.55f, 1));
    auto* name = Child(nameplate, "Name", {0, 0}, {380, 60})->AddComponent<engine::Text>();
    name->fontSize = 36;
    name->color = engine::Color(1, 1, 1, 1);
    name->alignment = engine::TextAnchor::MiddleCenter;
    name->raycastTarget = false;
    auto* textObj = Child(panel, "MainText", {0, -10}, {1560, 240});
    auto* text = textObj->AddComponent<MessageText>();
    text->fontSize = ADVManager::DEFAULT_MESSAGE_TEXT_FONTSIZE;
    text->lineSpacing = ADVManager::DEFAULT_MESSAGE_TEXT_LINESPACING + 0.4f;
    text->color = ToEngineColor(*ParseHtmlColor(ADVManager::DEFAULT_MESSAGE_TEXT_COLOR));
    text->raycastTarget = false;
    auto* outline = textObj->AddComponent<engine::Outline>();
    outline->effectColor = ToEngineColor(*ParseHtmlColor(ADVManager::DEFAULT_MESSAGE_TEXT_OUTLINE_COLOR));
    outline->set_enabled(false);
    auto* waitMark = Child(panel, "MessageWait", {780, -110}, {40, 40});
    Panel(waitMark, engine::Color(0.2f, 0.35f, 0.55f, 1));
    waitMark->SetActive(false);
    auto* windowScript = window->AddComponent<MessageWindow>();
    windowScript->showendposx = 0;
    windowScript->showendposy = -380;
    windowScript->hideendposx = 0;
    windowScript->hideendposy = -600;

    auto* center = Child(root, "ExtraText", {0, 0}, {1600, 600});
    auto* centerGroup = center->AddComponent<engine::CanvasGroup>();
    centerGroup->alpha = 0;
    centerGroup->blocksRaycasts = false;
    auto* centerText = center->AddComponent<engine::Text>();
    centerText->fontSize = 48;
    centerText->color = engine::Color(1, 1, 1, 1);
    centerText->alignment = engine::TextAnchor::MiddleCenter;
    centerText->raycastTarget = false;

    auto* indicator = Child(root, "AutoSkip", {1000, 480}, {160, 60});
    Panel(indicator, engine::Color(1, 1, 1, 0));
    auto* indicatorGroup = indicator->AddComponent<engine::CanvasGroup>();
    indicatorGroup->alpha = 0;
    indicatorGroup->blocksRaycasts = false;
    auto* autoskip = indicator->AddComponent<AutoSkip>();

    auto* date = Child(root, "DateCutIn", {0, 200}, {600, 200});
    for (auto [part, x] : {std::pair{DateCutInPicture::Part::Month, -200.0f}, {DateCutInPicture::Part::DayTens, -40.0f},
                           {DateCutInPicture::Part::DayUnits, 40.0f}, {DateCutInPicture::Part::Times, 200.0f}}) {
        auto* img = Child(date, "DatePart", {x, 0}, {80, 120});
        Panel(img, engine::Color(1, 1, 1, 1));
        auto* pic = img->AddComponent<DateCutInPicture>();
        pic->part = part;
        for (int n = 0; n < 32; ++n) pic->sprites.push_back("date_" + std::to_string(n));
    }
    date->SetActive(false);

    // Choices sit above the story canvas and take taps first.
    auto* depth1 = RootCanvas(scene, "Canvas_depth1", 1);
    auto* select = Child(depth1, "Select", {0, 0}, {kStoryWidth, kStoryHeight});
    select->AddComponent<engine::CanvasGroup>();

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
    for (const char* path : kChoiceTemplates) adv->_selectprefab.push_back(engine::Resources::LoadTemplate(path));
}

}  // namespace

engine::GameObject* MakeRect(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                             engine::Vector2 size) {
    auto* go = engine::GameObject::Create(name, parent->transform());
    go->transform()->anchoredPosition = pos;
    go->transform()->sizeDelta = size;
    return go;
}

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
