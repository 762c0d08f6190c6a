#pragma once
// The extension's widgets at one point of play, as a restore builds them
// again: the tap areas and move arrows of the touch layer, the pictures and
// the pickup window of the image layer (each layer in its order), the place
// list, the scene's item buttons, the mode panels and the HP bar, and an open
// tutorial guide. Nothing waits at such a point, so every tap gate is shut.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/investigation/ADVModePanel.h"
#include "game/investigation/ADVMoveButton.h"
#include "game/investigation/TutorialGuide.h"

class ADVManagerEx;

namespace investigation {

struct WidgetSnapshot {
    struct Rect {
        float x = 0, y = 0, width = -1, height = -1;
    };
    // Whom a tap area reports to: the extension, the pickup window's close
    // button, or no one (the pickup window's back).
    enum class Report { Extension, PickupClose, None };
    struct Area {
        std::string name, label;  // name without the class prefix
        Rect rect;
        Report report = Report::Extension;
    };
    struct Arrow {
        ADVMoveButton::Dir dir = ADVMoveButton::Dir::Up;
        std::string label;
        bool shown = false;  // its picture as the last open gate left it
    };
    struct Picture {
        std::string name, file, label;
        Rect rect;
        bool areaMade = false;  // its own tap area was made (and stands or went as the areas say)
    };
    struct Pickup {
        std::string file, label, labelClose;
        float x = 0, y = 0;
        bool areasMade = false;
    };
    struct Place {
        std::string name, label;
    };
    struct Panel {
        ADVModePanel::Type type = ADVModePanel::Type::Search;
    };
    struct HpBar {
        bool shown = true, blink = false;
        float nextDamage = 10;
    };
    struct Guide {
        TutorialGuide::Mode mode = TutorialGuide::Mode::GuideWithUnmaskTouchArea;
        Rect rect;
    };

    std::vector<std::variant<Area, Arrow>> touch;
    std::vector<std::variant<Picture, Pickup>> images;
    std::vector<Place> places;
    bool placesShown = false;
    bool itemListButton = false, equipButton = false;
    std::vector<std::variant<Panel, HpBar>> popup;
    std::optional<Guide> guide;

    static WidgetSnapshot Of(const ADVManagerEx& ex);
    // Every widget of the extension goes; the recorded ones come back.
    void ApplyTo(ADVManagerEx& ex) const;
};

}  // namespace investigation
