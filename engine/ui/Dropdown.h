#pragma once
// A button that opens a list of options; choosing one sets its value and
// caption.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler, public ICancelHandler {
public:
    struct OptionData {
        std::string text;
        SpritePtr image;
    };

    std::vector<OptionData> options;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    Event<int> onValueChanged;
    // Look of the list built by Show.
    float itemHeight = 60;
    // A longer list shows this much of itself and scrolls (0: all of it).
    float maxListHeight = 0;
    Color listColor{0.95f, 0.95f, 0.95f, 1};
    Color itemTextColor{0.1f, 0.1f, 0.1f, 1};
    Color checkColor{0.3f, 0.5f, 0.9f, 1};

    int value() const { return value_; }
    void set_value(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& more);
    void ClearOptions();
    // Puts the chosen option's text (and image) into the caption.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    // The open list, with one child "Item i: text" per option (null when closed).
    GameObject* list() const { return list_.get(); }

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
    void OnCancel(BaseEventData& e) override;

protected:
    void Start() override { RefreshShownValue(); }
    void OnDisable() override;

private:
    friend class DropdownItem;
    void Set(int v, bool notify);
    void Choose(int index);
    int value_ = 0;
    Ref<GameObject> list_, blocker_;
};

// One row of an open dropdown list.
class DropdownItem : public Button, public ICancelHandler {
public:
    Ref<Dropdown> owner;
    void OnCancel(BaseEventData&) override {
        if (Dropdown* d = owner.get()) d->Hide();
    }
};

}  // namespace engine
