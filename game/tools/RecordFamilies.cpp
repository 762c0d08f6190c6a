/*
 * Defines the constant tables that tell the shared list and form code which server scripts, file
 * names and return scene belong to each record family. A RecordDescription points at one of them,
 * so they live for the whole program and are not copied per screen. Values are matched to
 * DevFamily's members by position, so a change of member order there must be repeated in every
 * table here. The included header declares them extern; without it these const objects would be
 * local to this source file.
 */
#include "game/tools/RecordFamilies.h"

namespace tools {

const DevFamily kEventFamily = {"GetEventRegistrationList.php",
                                "GetEventRegistrationData.php",
                                "DeleteEventRegistrationData.php",
                                "NewEventRegistrationCount.php",
                                "UpLoadEventRegistration.php",
                                "EventRegistration_",
                                "EventRegistration/json",
                                false,
                                "EventList"};
// This table gives a tenth value, which the others leave out and so leave at its default.
const DevFamily kEventRouteFamily = {"GetEventRoute_RegistrationList.php",
                                     "GetEventRoute_RegistrationData.php",
                                     "DeleteEventRoute_RegistrationData.php",
                                     "NewEventRoute_RegistrationCount.php",
                                     "UpLoadEventRoute_Registration.php",
                                     "EventRoute_Registration_",
                                     "EventRoute_Registration/json",
                                     true,
                                     "EventRoute_List",
                                     true};
// Its file prefix does not begin with the route family's "EventRoute_Registration_", so the two
// kinds of file names stay distinct although both start with "EventRoute_".
const DevFamily kRouteScenarioFamily = {"GetEventRoute_Scenario_RegistrationList.php",
                                        "GetEventRoute_Scenario_RegistrationData.php",
                                        "DeleteEventRoute_Scenario_RegistrationData.php",
                                        "NewEventRoute_Scenario_RegistrationCount.php",
                                        "UpLoadEventRoute_Scenario_Registration.php",
                                        "EventRoute_Scenario_Registration_",
                                        "EventRoute_Scenario_Registration/json",
                                        true,
                                        "EventRoute_Scenario_List"};
// The family's name occurs in all eight strings. A new family modelled on this one must change
// each of them and be declared in the header too.
const DevFamily kShopFamily = {"GetShopRegistrationList.php",
                               "GetShopRegistrationData.php",
                               "DeleteShopRegistrationData.php",
                               "NewShopRegistrationCount.php",
                               "UpLoadShopRegistration.php",
                               "ShopRegistration_",
                               "ShopRegistration/json",
                               false,
                               "ShopList"};
// Has the same shape as the shop table, with "Item" in place of "Shop" throughout.
const DevFamily kItemFamily = {"GetItemRegistrationList.php",
                               "GetItemRegistrationData.php",
                               "DeleteItemRegistrationData.php",
                               "NewItemRegistrationCount.php",
                               "UpLoadItemRegistration.php",
                               "ItemRegistration_",
                               "ItemRegistration/json",
                               false,
                               "ItemList"};
// Names a script just for reading and for uploading. The blank strings hold the places of the
// list, delete and count scripts and of the return scene, so the values between them still reach
// the right members.
const DevFamily kStillFamily = {"",
                                "GetStillRegistrationData.php",
                                "",
                                "",
                                "UpLoadStillRegistration.php",
                                "StillRegistration_",
                                "StillRegistration/json",
                                false,
                                ""};

}  // namespace tools
