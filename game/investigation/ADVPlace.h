#pragma once
// Place moves: the control that opens the place list, the list that slides
// in from the side, and one button per place. Place buttons have no tap
// gate: a place can be chosen whenever the list is open.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/investigation/ADVWidgets.h"

class ADVPlaceButton : public engine::MonoBehaviour {
public:
    using OnClickPlaceButton = investigation::OnClickSelection;
    static constexpr const char* NAME_PREFIX = "ADVPlaceButton_";
    static constexpr const char* kTemplate = "ADVPlaceButton";
    // The label of the place the story is at ("" until the first choice).
    static inline std::string currentPlace;

    engine::Ref<engine::Image> imageCurrent;
    engine::Ref<engine::Text> textButton;
    OnClickPlaceButton callback;
    std::string label;

    static ADVPlaceButton* Create(engine::GameObject* parent, const std::string& name, const std::string& label,
                                  OnClickPlaceButton callback);
    static void SetCurrentPlace(const std::string& name) { currentPlace = name; }

    void Initialize(const std::string& name, const std::string& label, OnClickPlaceButton callback);
    bool IsCurrent() const { return currentPlace == label; }
    void SetCurrent(bool isCurrent);
    void OnClick();

protected:
    void Update() override;
};

class ADVSelectPlace : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> panelBG;
    engine::Ref<engine::RectTransform> rectTransformBase;
    engine::Ref<engine::GameObject> parentContent;
    float moveX = -350;
    float intervalOpen = 0.5f;
    int tickCount = 30;
    ADVPlaceButton::OnClickPlaceButton callback;

    // Rebuilds the buttons; lists of different lengths are refused (logged).
    void Initialize(const std::vector<std::string>& listName, const std::vector<std::string>& listLabel,
                    ADVPlaceButton::OnClickPlaceButton callback);
    void ResetPlace();
    void OpenWindow();
    void CloseWindow();
    void OnClick(const std::string& label);
    engine::Routine MoveWindow(bool isOpen);

private:
    // While open, the list holds a key or pad player's selection on its
    // first place; closing gives it back.
    void HoldSelection(bool hold);
};

class ADVMoveSelect : public engine::MonoBehaviour {
public:
    engine::Ref<ADVSelectPlace> advSelectPlace;

    void Initialize(const std::vector<std::string>& listName, const std::vector<std::string>& listLabel,
                    ADVPlaceButton::OnClickPlaceButton callback);
    void Show(bool isShow) { gameObject()->SetActive(isShow); }
    void Hide() { Show(false); }
    bool IsVisible() const { return gameObject()->activeSelf(); }
    // The control's own button.
    void OnClick();
};
