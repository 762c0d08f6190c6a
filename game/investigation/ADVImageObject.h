#pragma once
// A picture the script places on the image layer; with a label it gets a
// tap area of its own size on the touch layer once its sprite has a size.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/investigation/ADVWidgets.h"

class ADVImageObject : public engine::MonoBehaviour {
public:
    using OnClickSelection = investigation::OnClickSelection;
    static constexpr const char* NAME_PREFIX = "ADVImageObject_";
    static constexpr const char* kTemplate = "ADVImageObject";
    // The picture's own tap gate; nothing opens it.
    static inline bool IsEnable = false;

    std::string fileName, labelName, objName;
    OnClickSelection onClickSelection;
    engine::Ref<engine::GameObject> parentTouchArea;
    bool isImageSet = false;

    static ADVImageObject* Create(engine::GameObject* parent, engine::GameObject* parentTouch, float x, float y,
                                  float width, float height, const std::string& filename, const std::string& name,
                                  const std::string& labelName, OnClickSelection callback);
    // Every picture under parent (name none) or the one of that name, with its tap areas.
    static void Delete(engine::GameObject* parent, engine::GameObject* parentTouch,
                       const std::optional<std::string>& name);
    static void UpdateObject(engine::GameObject* parent);
    static std::string GetObjectName(const std::string& name) { return NAME_PREFIX + name; }

    void Initialized(const std::string& fileName, const std::string& name, const std::string& labelName,
                     engine::GameObject* parent, OnClickSelection callback);
    void UpdateObject(bool isDebug);
    void OnClick();

protected:
    void Update() override;
};
