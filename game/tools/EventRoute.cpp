/*
 * Describes events and their routes as data: fields, list columns, row buttons and the scenes to
 * move between. A row button stores the row's path in the static of the next list and then loads
 * that list's scene. The route description reads the stored event path back in its folders
 * function, which names the event the routes belong to. The record to edit travels separately,
 * through the static that handOver points to.
 */
#include "game/tools/EventRoute.h"

#include "engine/app/World.h"
#include "game/core/services/ISceneChangeService.h"
#include "game/tools/RecordFamilies.h"
#include "game/tools/RouteScenario.h"

namespace tools {

namespace {
using K = FieldKind;
}  // namespace

// Built on the first call and shared by reference afterwards. Events are the top level, so no
// folders function is set here.
const RecordDescription& EventDescription() {
    static const RecordDescription d{
        .canvas = "Event",
        .family = &kEventFamily,
        .listScene = CreateEventList::kSceneName,
        .formScene = CreateEventManager::kSceneName,
        .listTitle = "EventListTitle",
        .newLabel = "NewEvent",
        .rowPrefix = "eventListObject_",
        .fields = {{"id", K::Kept},
                   {"management_id", K::Text, "ManagementId"},
                   {"eventName", K::Text, "EventName"},
                   // The route list an event was loaded with goes back unchanged.
                   {"eventRoot_RegistrationDataList", K::Kept}},
        .columns = {{"management_id", "text_managementID", "ManagementId", 300},
                    {"eventName", "text_name", "EventName", 700}},
        .rowActions = {{"button_route", "Routes",
                        [](const std::string& path) {
        // Set before the scene changes, because the folders function of EventRouteDescription
        // takes the event from here.
        CreateEventRoot_List::static_dirname = path;
        SceneChangeService::Get().LoadScene(CreateEventRoot_List::kSceneName);
                        }}},
        .handOver = &CreateEventManager::static_data,
        .countControl = true,
        };
    return d;
}

// The middle level: listBackScene leads up to the event list, and the row button leads down to the
// scenarios of one route.
const RecordDescription& EventRouteDescription() {
    static const RecordDescription d{
        .canvas = "EventRoute",
        .family = &kEventRouteFamily,
        .listScene = CreateEventRoot_List::kSceneName,
        .formScene = CreateEventRoot_Manager::kSceneName,
        .listTitle = "EventRouteListTitle",
        .newLabel = "NewRoute",
        .rowPrefix = "eventroot_ListObject_",
        .fields = {{"id", K::Kept},
                   {"management_id", K::Text, "ManagementId"},
                   {"type", K::Selector, "RouteType", {"RouteType0", "RouteType1", "RouteType2"}},
                   {"titleName", K::Text, "TitleName"},
                   {"root01_needPoint", K::Number, "Root01NeedPoint"},
                   {"root02_needPoint", K::Number, "Root02NeedPoint"},
                   {"root03_needPoint", K::Number, "Root03NeedPoint"},
                   {"root01_rootid", K::Text, "Root01RootId"},
                   {"root02_rootid", K::Text, "Root02RootId"},
                   {"root03_rootid", K::Text, "Root03RootId"},
                   {"clear_Result", K::Text, "ClearResult"},
                   // The scenarios are files of their own; the nested list stays as it came.
                   {"eventRoot_Scenario_List", K::Kept, "", {}, {{"data", nlohmann::ordered_json::array()}}}},
        .columns = {{"management_id", "text_managementID", "ManagementId", 300},
                    {"type", "text_type", "RouteType", 160},
                    {"titleName", "text_name", "TitleName", 600}},
        .rowActions = {{"button_scenario", "Scenarios",
                        [](const std::string& path) {
        CreateEventRoot_Scenario_List::static_dirname = path;
        SceneChangeService::Get().LoadScene(CreateEventRoot_Scenario_List::kSceneName);
                        }}},
        .folders = []() -> std::optional<FolderFields> {
            // With no event chosen there is no folder to name, so the result is nullopt rather
            // than a dirname field with an empty value.
            if (CreateEventRoot_List::static_dirname.empty()) return std::nullopt;
            // Only the last part is sent: a stored path "data/events/12.json" gives the dirname
            // "12.json".
            return FolderFields{{"dirname", FileNamePart(CreateEventRoot_List::static_dirname)}};
        },
        .handOver = &CreateEventRoot_Manager::static_data,
        .listBackScene = CreateEventList::kSceneName,
        };
    return d;
}

}  // namespace tools

// The world reset between tests puts these back to their start-up values.
namespace {
// Exists for the call made during static initialisation; the value itself is not read. The statics
// are inline variables defined earlier in this translation unit, through EventRoute.h, and so are
// initialised before they are passed here.
[[maybe_unused]] const bool kEventRouteStatics = engine::World::KeepStatics(
    "EventRoute", tools::CreateEventManager::static_data, tools::CreateEventRoot_Manager::static_data,
    tools::CreateEventRoot_List::static_dirname);
}  // namespace
