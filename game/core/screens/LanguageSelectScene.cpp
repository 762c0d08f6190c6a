// The language screen: a welcome header on the first start, then the eight
// offered languages as a 4 x 2 grid of buttons named in the current language.
#include "engine/core/SceneManager.h"
#include "game/core/SystemTextManager.h"
#include "game/core/screens/ConfigLanguageSelect.h"
#include "game/core/screens/ScreenScenes.h"
#include "game/core/screens/ScreenWidgets.h"

using namespace engine;
using namespace screens::palette;

namespace screens {

void BuildLanguageSelect(Scene& scene) {
    RectTransform* root = MakeScreenCanvas(scene, "LanguageSelectCanvas");
    const auto& etc = SystemTextManager::systemTextJson.etc;

    Image* header = Box(root, "InitialHeader", {0, 0}, {1920, 200}, kPanel);
    LabelAt(header->transform(), "AppName", {0, -30}, {1920, 140},
            SystemTextManager::GetSystemTextAutoLanguageSelect(etc.appName), 72, kAccent, TextAnchor::MiddleCenter);
    LabelAt(root, "Guide", {160, -230}, {1600, 110},
            SystemTextManager::GetSystemTextAutoLanguageSelect(
                etc.youCanChangeTheLanguageOfTheGameEvenIfYouChangeTheLanguageAllTheDataIsRetained),
            36, kDimText, TextAnchor::MiddleCenter);

    GameObject* host = scene.CreateRoot("LanguageSelect");
    auto* screen = host->AddComponent<ConfigLanguageSelect>();
    screen->initialActivationHeaderObj = header->gameObject();

    struct Entry {
        const char* name;
        int type;
        Ref<Text> ConfigLanguageSelect::*label;
    };
    const Entry entries[] = {
        {"German", 0, &ConfigLanguageSelect::buttonText_de},     {"French", 1, &ConfigLanguageSelect::buttonText_fr},
        {"English", 2, &ConfigLanguageSelect::buttonText_en},    {"Portuguese", 4, &ConfigLanguageSelect::buttonText_pt},
        {"Spanish", 5, &ConfigLanguageSelect::buttonText_es},    {"Russian", 6, &ConfigLanguageSelect::buttonText_ru},
        {"Indonesian", 7, &ConfigLanguageSelect::buttonText_id}, {"Korean", 8, &ConfigLanguageSelect::buttonText_ko},
    };
    constexpr float kW = 380, kH = 150, kGapX = 40, kGapY = 50;
    constexpr float kLeft = (1920 - 4 * kW - 3 * kGapX) / 2;
    Ref<ConfigLanguageSelect> self = screen;
    for (int i = 0; i < 8; ++i) {
        const Entry& e = entries[i];
        const float x = kLeft + static_cast<float>(i % 4) * (kW + kGapX);
        const float y = -420 - static_cast<float>(i / 4) * (kH + kGapY);
        Button* b = MakeButton(root, std::string("Button_") + e.name, {x, y}, {kW, kH}, "", kButton, 40);
        screen->*e.label = b->transform()->Find("Text")->gameObject()->GetComponent<Text>();
        const int type = e.type;
        b->onClick.AddListener([self, type] {
            if (self) self->SetLanguageType(type);
        });
    }
}

}  // namespace screens
