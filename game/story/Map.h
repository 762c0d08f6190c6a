#pragma once
// The map scene "Map": the script asks for a map and its points with
// "[mapinit" and "[mapset" lines; the player picks a point with one press
// and confirms it with a second, and the point's scenario plays next.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

class Map : public engine::MonoBehaviour {
public:
    static constexpr int kPointCount = 99;

    struct MapSelectDataItem {
        bool isOnSelectPoint = false;
        int charaIconNo = 0;
        bool isOnSupIcon = false;
        std::string nextScenario;
    };
    struct MapSelectData {
        int mapNo = 0;
        std::array<MapSelectDataItem, kPointCount> items{};
    };
    // The request the story script built; it stays until the next "[mapinit".
    static MapSelectData mapSelectData;
    // Set when a point is confirmed: the next story scene plays that point's
    // scenario, not the server record that led to the map.
    static bool placeChosen;

    struct MapDataSelectPoint {
        engine::Ref<engine::GameObject> obj;
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Image> charaIcon;
        engine::Ref<engine::GameObject> supIconObj;
    };
    struct MapDataItem {
        engine::Ref<engine::GameObject> obj;
        std::vector<MapDataSelectPoint> selectPoints;
    };
    struct MapData {
        std::vector<MapDataItem> items;
        std::vector<engine::SpritePtr> iconSprites;
    };
    MapData mapData;

    // The page shown while choosing and the page that leaves the scene; the
    // leaving page loads nextscene.
    engine::Ref<engine::GameObject> commonUI_show, commonUI_hide;
    std::string nextscene = "Main";

    std::vector<engine::Ref<engine::Button>> buttonList;
    int decideCount = 0;

    void Init();
    void Decide(const std::string& scenario);
    void ShowButton();
    void HideButton();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine ChangePage();
};

inline Map::MapSelectData Map::mapSelectData{};
inline bool Map::placeChosen = false;

namespace story {

// Registers the scene builder under "Map": two maps of five points each and
// three character icons.
void RegisterMapScene();

}  // namespace story
