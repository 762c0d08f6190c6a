#include "tests/app/tour/TourRoads.h"

#include "game/album/SelectCharacterPaths.h"
#include "game/economy/NoticeBoardPaths.h"
#include "game/economy/PresentBoxPaths.h"
#include "game/flow/NameEntryPaths.h"
#include "game/flow/PrivacyPolicyScenePaths.h"
#include "game/investigation/ADVPaths.h"
#include "game/ui/HeaderFooterPaths.h"
#include "game/ui/MyPagePaths.h"

namespace tour {

namespace {

namespace mp = ui_paths::mypage;

std::string Footer(const char* path) { return std::string(ui_paths::footer::kRoot) + "/" + path; }
std::string In(const char* canvas, const char* path) { return std::string(canvas) + "/" + path; }

Act Tap(std::string what) { return {Act::Tap, std::move(what)}; }
Act Wait(std::string scene) { return {Act::Wait, std::move(scene)}; }
const Act kRead{Act::Read, ""};
Act ReadTo(std::string path) { return {Act::Read, std::move(path)}; }
Act LookAt(const std::string& label, const std::string& layer) { return {Act::Look, label + "|" + layer}; }
Act Pause(std::string seconds) { return {Act::Pause, std::move(seconds)}; }

// The investigation of Minato's second story, by the taps its script waits for.
std::string Adv(const std::string& path) { return std::string(adv_paths::kCanvas) + "/" + path; }
std::string Window(const char* window, const std::string& path) { return Adv(std::string(window) + "/" + path); }
std::string Icon(const char* window, int list, int n) {
    return Window(window, std::string(adv_paths::kListPrefix) + std::to_string(list) + "/" + adv_paths::kListIcons +
                              "/ADVItemListIcon#" + std::to_string(n));
}
std::vector<Act> TapWhenUp(const std::string& path) { return {Wait(path), Tap(path)}; }

std::vector<Act> InvestigationThere() {
    namespace p = adv_paths;
    const std::string touch = Adv(p::kTouchLayer) + "/";
    const std::string choice = Adv(p::kSelect) + "/ADVChoiceWithChara";
    std::vector<std::vector<Act>> steps = {
        // The first story read, the second one starts with the investigation.
        {Tap(mp::InScene(mp::kStoryButton)), Wait("Story"), Tap("StartButton"), Wait("Main"), kRead},
        // Back on the story screen, the gain of the choice is shown first.
        {Wait("Story"), Tap("CloseButton"), Wait("Story"), Tap("StartButton"), Wait("Main")},
        {ReadTo(Adv(p::kGuide) + "/TutorialGuide")},
        TapWhenUp(Adv(p::kGuide) + "/TutorialGuide"),
        {Pause("2.5"), Wait(touch + "ADVTouchArea_desk"), LookAt("InvestigationSearch", Adv(p::kTouchLayer))},
        {Tap(touch + "ADVTouchArea_desk"), Wait(touch + "ADVTouchArea_ADVPickupImageImage"),
         LookAt("InvestigationPickup", touch + "ADVTouchArea_ADVPickupImageImage"),
         Tap(touch + "ADVTouchArea_ADVPickupImageImage")},
        {Wait(Adv(p::kPopup) + "/PopupItemGet"), LookAt("InvestigationItem", Adv(p::kPopup) + "/PopupItemGet"),
         Tap(Adv(p::kPopup) + "/PopupItemGet")},
        {ReadTo(Icon(p::kEquipWindow, 1, 1)), Wait(Icon(p::kEquipWindow, 1, 1)), Tap(Icon(p::kEquipWindow, 1, 0)),
         Tap(Icon(p::kEquipWindow, 1, 1)), LookAt("InvestigationCraft", Adv(p::kEquipWindow)),
         Tap(Window(p::kEquipWindow, "Panel/List1/" + std::string(p::kCraftDo)))},
        TapWhenUp(Adv(p::kPopup) + "/PopupItemGet"),
        {Wait(Icon(p::kEquipWindow, 0, 0)), Tap(Icon(p::kEquipWindow, 0, 0)),
         Tap(Window(p::kEquipWindow, "Panel/List0/" + std::string(p::kEquipDo)))},
        {Wait(choice), Pause("2.5")},
    };
    std::vector<Act> acts;
    for (auto& step : steps) acts.insert(acts.end(), step.begin(), step.end());
    return acts;
}

std::vector<Act> InvestigationBack() {
    namespace p = adv_paths;
    const std::string choice = Adv(p::kSelect) + "/ADVChoiceWithChara";
    return {Tap(choice + "/" + p::kChoiceShowItem),
            Wait(Window(p::kItemListWindow, "Panel/Tab1")),
            Tap(Window(p::kItemListWindow, "Panel/Tab1")),
            Tap(Icon(p::kItemListWindow, 1, 0)),
            LookAt("InvestigationItems", Adv(p::kItemListWindow)),
            Tap(Window(p::kItemListWindow, p::kWindowAttack)),
            Wait(Window(p::kItemListWindow, p::kWindowClose)),
            Tap(Window(p::kItemListWindow, p::kWindowClose)),
            kRead};
}

}  // namespace

const std::vector<LeaveBy>& StartRoad() {
    static const std::vector<LeaveBy> road = {
        {"LanguageSelect", {"Button_English"}},
        {"PrivacyPolicy", {flow::consent_paths::kPrologueButton, "TopButton"}},
        {"ChangeName", {flow::name_paths::kEnter}},
        {"Top", {"StartButton"}},
        {"SelectCharacter", {"Season1st", select_paths::CharaButton(1)}},
        // The prologue's hub has no footer and reads on; a character's leads home.
        {"Story", {Footer(ui_paths::footer::kHomeButton), "StartButton"}},
        {"LoginBonus", {"BackButton"}},
    };
    return road;
}

const std::vector<Road>& HomeRoads() {
    static const std::vector<Road> roads = {
        {"Story", {Tap(mp::InScene(mp::kStoryButton))}, {}},
        {"SelectCharacter", {Tap(mp::InScene(mp::MenuButton("SelectCharacter")))}, {}},
        {"ScenarioAlbum", {Tap(mp::InScene(mp::MenuButton("ScenarioAlbum")))}, {}},
        {"ImageAlbum", {Tap(mp::InScene(mp::MenuButton("ImageAlbum")))}, {}},
        {"VoiceAlbum", {Tap(mp::InScene(mp::MenuButton("VoiceAlbum")))}, {}},
        {"Menu", {Tap(Footer(ui_paths::footer::kMenuButton))}, {}},
        {"Gacha", {Tap(Footer(ui_paths::footer::kGachaButton))}, {}},
        {"Event", {Tap(Footer(ui_paths::footer::kEventButton))}, {}},
        {"FREE", {Tap(Footer(ui_paths::footer::kFreeButton))}, {}},
        // The demo event: joined from the list (its price asked and answered), then its route.
        {"EventRoute",
         {Tap(Footer(ui_paths::footer::kEventButton)), Wait("Event"), Tap("JoinButton"), Wait("Main"), kRead},
         {}},
        // Joined, the event button asks to go on with it; the route chosen, its main screen opens.
        {"EventMain",
         {Tap(Footer(ui_paths::footer::kEventButton)), Wait(Footer(ui_paths::footer::kEventTapGo)),
          Tap(Footer(ui_paths::footer::kEventTapGo)), Wait("EventRoute"), Tap("DecideButton")},
         {}},
        // Minato's stories read on to the investigation; the question put to the character is the screen.
        {"Main", InvestigationThere(), InvestigationBack(), Adv(adv_paths::kSelect) + "/ADVChoiceWithChara"},
        {"Info",
         {Tap(In(economy::notice_paths::kCanvas, economy::notice_paths::kButton))},
         {Tap(In(economy::notice_paths::kCanvas, economy::notice_paths::kListClose))},
         In(economy::notice_paths::kCanvas, economy::notice_paths::kList)},
        {"Mail",
         {Tap(In(economy::present_paths::kCanvas, economy::present_paths::kButton))},
         {Tap(In(economy::present_paths::kCanvas, economy::present_paths::kClose))},
         In(economy::present_paths::kCanvas, economy::present_paths::kBox)},
    };
    return roads;
}

}  // namespace tour
