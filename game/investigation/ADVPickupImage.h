#pragma once
// The pickup window: one picture shown close up on the image layer, with tap
// areas on the touch layer for the picture and the close button.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "game/assets/SpriteAtlasManager.h"
#include "game/investigation/ADVWidgets.h"

class ADVPickupImage : public engine::MonoBehaviour {
public:
    using OnClickSelection = investigation::OnClickSelection;
    static constexpr const char* NAME_PREFIX = "ADVPickupImage";
    static constexpr const char* kTemplate = "ADVPickupImage";
    static inline bool IsEnable = false;

    engine::Ref<SpriteAtlasManager> imagePickup;
    engine::Ref<engine::GameObject> buttonClose;
    std::string fileName, labelName, labelCloseName, objName;
    OnClickSelection onClickSelection;
    engine::Ref<engine::RectTransform> rectTransformImage;
    bool isImageSet = false;
    engine::Ref<engine::GameObject> parentTouchArea;

    static ADVPickupImage* Create(engine::GameObject* parent, engine::GameObject* parentTouch, float x, float y,
                                  const std::string& filename, const std::string& labelName,
                                  const std::string& labelCloseName, OnClickSelection callback);
    // The window, everything after it on the image layer and every tap area.
    static void Delete(engine::GameObject* parent, engine::GameObject* parentTouch);
    static std::string GetObjectName(const std::string& name) { return NAME_PREFIX + name; }
    // Where a key or pad player starts on the touch layer: the pickup
    // window's picture, then its close button, then the first tap area.
    static void OfferSelection(engine::GameObject* touchLayer);

    void Initialized(const std::string& fileName, const std::string& name, const std::string& labelName,
                     const std::string& labelCloseName, engine::GameObject* parent, OnClickSelection callback);
    void UpdateObject(bool isDebug);
    void OnClickClose(const std::string& label);

protected:
    void Start() override;
    void Update() override;
};
