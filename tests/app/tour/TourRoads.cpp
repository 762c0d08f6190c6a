#include "tests/app/tour/TourRoads.h"

#include "game/album/SelectCharacterPaths.h"
#include "game/economy/NoticeBoardPaths.h"
#include "game/economy/PresentBoxPaths.h"
#include "game/flow/NameEntryPaths.h"
#include "game/flow/PrivacyPolicyScenePaths.h"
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
