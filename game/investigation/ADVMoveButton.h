#pragma once
// A move arrow at a screen edge: shown while a wait for a tap runs, reports
// its label once while the gate is open.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/investigation/ADVWidgets.h"

class ADVMoveButton : public engine::MonoBehaviour {
public:
    using OnClickSelection = investigation::OnClickSelection;
    enum class Dir : int { Up = 0, Down = 1, Left = 2, Right = 3 };
    static constexpr const char* NAME_PREFIX = "ADVMoveButton_";
    static constexpr const char* kTemplate = "ADVMoveButton";
    static inline bool IsEnable = false;

    float margin = 5;
    std::string labelName;
    OnClickSelection onClickSelection;
    Dir dir = Dir::Up;
    bool isEnableLocal = false;

    static const char* DirName(Dir dir);
    static ADVMoveButton* Create(engine::GameObject* parent, Dir dir, const std::string& labelName,
                                 OnClickSelection callback);
    // Every arrow under parent, or the one of that direction in any letter case.
    static void Delete(engine::GameObject* parent, const std::optional<std::string>& name);
    // Up for a word that names no direction.
    static Dir GetDir(const std::string& name);
    static std::string GetObjectName(const std::string& name) { return NAME_PREFIX + name; }

    void Initialized(engine::GameObject* parent, Dir dir, const std::string& label, OnClickSelection callback);
    void UpdateImage();
    void OnClick();

protected:
    void Update() override;
};
