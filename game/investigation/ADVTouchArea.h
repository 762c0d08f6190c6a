#pragma once
// An invisible tap area over the stage that reports its label once while
// the tap gate is open.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/investigation/ADVWidgets.h"

class ADVTouchArea : public engine::MonoBehaviour {
public:
    using OnClickSelection = investigation::OnClickSelection;
    static constexpr const char* NAME_PREFIX = "ADVTouchArea_";
    static constexpr const char* kTemplate = "ADVTouchArea";
    // The class-wide tap gate.
    static inline bool IsEnable = false;

    std::string labelName;
    OnClickSelection onClickSelection;

    static ADVTouchArea* Create(engine::GameObject* parent, float x, float y, float width, float height,
                                const std::string& name, const std::string& labelName, OnClickSelection callback);
    // Every tap area under parent, or the one of that exact name.
    static void Delete(engine::GameObject* parent, const std::optional<std::string>& name);
    static void UpdateObject(engine::GameObject* parent);
    static std::string GetObjectName(const std::string& name) { return NAME_PREFIX + name; }

    void Initialized(const std::string& label, OnClickSelection callback);
    void UpdateObject(bool isDebug);
    void OnClick();
};
