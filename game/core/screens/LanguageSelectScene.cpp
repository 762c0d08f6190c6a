// The language screen: a welcome header on the first start, then the eight
// offered languages as a 4 x 2 grid of buttons named in the current language.
#include "engine/core/SceneManager.h"
#include "game/core/SystemTextManager.h"
#include "game/core/screens/ConfigLanguageSelect.h"
#include "game/core/screens/LanguageSelectPaths.h"
#include "game/core/screens/ScreenScenes.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FocusAndCursor.h"
#include "game/core/widgets/SceneHelpers.h"

using namespace engine;
using namespace screens::palette;
using namespace screens::nodes;
namespace paths = screens::language_paths;

namespace screens {
namespace {

// One language button: the English name that ends its widget name, the number passed to
// SetLanguageType, and the component's member that receives the caption text.
struct Entry {
    const char* name;
    int type;
    Ref<Text> ConfigLanguageSelect::*label;
};
// The order is the grid order, and the type is not the index: Portuguese stands at index 3 but has
// type 4. No button has type 3.
const Entry kEntries[] = {
    {"German", 0, &ConfigLanguageSelect::buttonText_de},     {"French", 1, &ConfigLanguageSelect::buttonText_fr},
    {"English", 2, &ConfigLanguageSelect::buttonText_en},    {"Portuguese", 4, &ConfigLanguageSelect::buttonText_pt},
    {"Spanish", 5, &ConfigLanguageSelect::buttonText_es},    {"Russian", 6, &ConfigLanguageSelect::buttonText_ru},
    {"Indonesian", 7, &ConfigLanguageSelect::buttonText_id}, {"Korean", 8, &ConfigLanguageSelect::buttonText_ko},
};

// The button captions are left empty here; BuildLanguageSelect hands their texts to the component.
ui::Node Tree() {
    const auto& etc = SystemTextManager::systemTextJson.etc;
    auto text = [](const SystemTextManager::SystemLanguage& e) {
        return SystemTextManager::GetSystemTextAutoLanguageSelect(e);
    };
    std::vector<ui::Node> children = {
        Box(paths::kInitialHeader, At({0, 0}, {1920, 200}), kPanel,
            {Label("AppName", At({0, -30}, {1920, 140}), text(etc.appName), 72, kAccent, TextAnchor::MiddleCenter)}),
        Label(paths::kGuide, At({160, -230}, {1600, 110}),
              text(etc.youCanChangeTheLanguageOfTheGameEvenIfYouChangeTheLanguageAllTheDataIsRetained), 36, kDimText,
              TextAnchor::MiddleCenter),
    };
    constexpr float kW = 380, kH = 150, kGapX = 40, kGapY = 50;
    // Centres the four columns: (1920 - 1520 - 120) / 2 = 140.
    constexpr float kLeft = (1920 - 4 * kW - 3 * kGapX) / 2;
    // The count must agree with kEntries, and a ninth entry would start a third row.
    for (int i = 0; i < 8; ++i) {
        // Fills row by row: Russian, index 5, has column 1 and row 1, so x = 140 + 420 = 560 and y
        // = -420 - 200 = -620.
        const float x = kLeft + static_cast<float>(i % 4) * (kW + kGapX);
        const float y = -420 - static_cast<float>(i / 4) * (kH + kGapY);
        children.push_back(TextButton(paths::Button(kEntries[i].name), At({x, y}, {kW, kH}), "", kButton, 40));
    }
    return ScreenCanvas(paths::kCanvas, std::move(children));
}

}  // namespace

// Builds the widgets, then gives the component its header and caption texts and connects each
// button to its language number.
void BuildLanguageSelect(Scene& scene) {
    const ui::Binder bind(ui::Build(Tree(), scene));
    GameObject* host = scene.CreateRoot("LanguageSelect");
    auto* screen = host->AddComponent<ConfigLanguageSelect>();
    screen->initialActivationHeaderObj = bind.Object(paths::kInitialHeader);
    Ref<ConfigLanguageSelect> self = screen;
    // A pad or key player starts on the first language and hears each move.
    host->AddComponent<SetFocusButton>()->startfocus = bind.Get<engine::Button>(paths::Button(kEntries[0].name));
    for (const Entry& e : kEntries) {
        const std::string button = paths::Button(e.name);
        // Writes through the entry's member pointer, so one loop fills eight different members.
        screen->*e.label = bind.Get<Text>(ui::Join(button, paths::kButtonCaption));
        const int type = e.type;
        if (auto* b = bind.Get<engine::Button>(button)) {
            // The number is captured by value, and the component is checked at the click in case
            // it is gone.
            b->onClick.AddListener([self, type] {
                if (self) self->SetLanguageType(type);
            });
            b->gameObject()->AddComponent<OnMovePlaySysSEButtonEvent>();
        }
    }
}

}  // namespace screens
