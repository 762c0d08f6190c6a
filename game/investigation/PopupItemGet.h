#pragma once
// The pop-up of an obtained item: its picture, its name, a fixed
// explanation and a blinking hint to tap; a tap reports and closes it.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/assets/SpriteAtlasManager.h"

class PopupItemGet : public engine::MonoBehaviour {
public:
    static constexpr const char* kTemplate = "PopupItemGet";

    engine::Ref<SpriteAtlasManager> imageItem;
    engine::Ref<engine::Text> textItemName;
    engine::Ref<engine::Text> textDescription;
    engine::Ref<engine::Text> textTapScreen;
    float blinkSpeed = 10;  // radians per frame
    float radius = 0;
    engine::Color color = engine::Color::white();
    std::function<void()> callback;

    static PopupItemGet* Popup(engine::GameObject* parent, const std::string& name, const std::string& image,
                               std::function<void()> callback);
    void Initialized(const std::string& name, const std::string& image, std::function<void()> callback);
    void SetImageFileName(const std::string& filename);
    void OnClick();

    // Stand-ins that no caller uses.
    static std::string GetItemFileName(int itemId);
    static std::string GetItemName(int itemId);

protected:
    void Start() override;
    void Update() override;

private:
    bool closed_ = false;
};
