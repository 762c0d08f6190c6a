#pragma once
// The panel that marks the search or reasoning mode, and the banner shown
// when a mode starts (its template fades it out by itself).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

class ADVModePanel : public engine::MonoBehaviour {
public:
    enum class Type : int { Search = 0, Detective = 1 };
    static constexpr const char* kTemplate = "ADVModePanel";

    engine::Ref<engine::Image> imageFooter;
    engine::Ref<engine::Text> textMode;
    engine::Color colorSearch{0, 1, 0, 1};
    engine::Color colorDetective{1, 0, 0, 1};
    Type type = Type::Search;

    static const char* TypeName(Type type) { return type == Type::Detective ? "Detective" : "Search"; }
    // withBanner false: the panel alone, as a restore puts back a mode begun before.
    static ADVModePanel* Create(engine::GameObject* parent, Type type, bool withBanner = true);
    static void DeletePanel(engine::GameObject* parent, Type type);
    static std::string GetObjectName(Type type) { return std::string("ADVModePanel") + TypeName(type); }

    void SetMode(Type type);
    void ShowModeStart(engine::GameObject* parent);
};

class ADVModeStart : public engine::MonoBehaviour {
public:
    static constexpr const char* kTemplate = "ADVModeStart";
    engine::Ref<engine::Text> textMessage;

    static ADVModeStart* Create(engine::GameObject* parent, const std::string& message);
};
