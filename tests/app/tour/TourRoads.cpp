#include "tests/app/tour/TourRoads.h"

#include "game/album/ExtraPaths.h"
#include "game/album/SelectCharacterPaths.h"
#include "game/economy/GachaPaths.h"
#include "game/economy/NoticeBoardPaths.h"
#include "game/economy/PresentBoxPaths.h"
#include "game/economy/RefillPanelPaths.h"
#include "game/economy/TradePaths.h"
#include "game/events/EventEndRoutePaths.h"
#include "game/events/EventGatePaths.h"
#include "game/events/EventMainPaths.h"
#include "game/events/MiniGamePaths.h"
#include "game/events/StressCheckPaths.h"
#include "game/flow/NameEntryPaths.h"
#include "game/flow/PrivacyPolicyScenePaths.h"
#include "game/investigation/ADVPaths.h"
#include "game/ui/HeaderFooterPaths.h"
#include "game/ui/MenuPaths.h"
#include "game/ui/MyPagePaths.h"
#include "game/ui/PointUpNoticePaths.h"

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
// A pop-up over the screen: its keys stay inside it and reach each of its controls.
Act LookAtPopup(const std::string& label, const std::string& layer) { return {Act::Look, label + "|!" + layer}; }
// The scene's tap layer: its checks stay within it, the buttons of the screen lie over it.
Act LookWithin(const std::string& label, const std::string& layer) { return {Act::Look, label + "|~" + layer}; }
Act Pause(std::string seconds) { return {Act::Pause, std::move(seconds)}; }
// The whole screen, on the way to the road's own.
Act LookOnTheWay(std::string label) { return {Act::Look, std::move(label)}; }
Act LookAtDialog(std::string label) { return {Act::Dialog, std::move(label)}; }
// The list dragged along by one entry of the given width, as a finger moves it on.
Act SwipeOn(const std::string& list, int entryWidth) { return {Act::Swipe, list + "|" + std::to_string(entryWidth)}; }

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
        // The first story was read on the way to the stress check; the second starts with the investigation.
        {Tap(mp::InScene(mp::kStoryButton)), Wait("Story"), Tap("StartButton"), Wait("Main")},
        {ReadTo(Adv(p::kGuide) + "/TutorialGuide")},
        TapWhenUp(Adv(p::kGuide) + "/TutorialGuide"),
        {Pause("2.5"), Wait(touch + "ADVTouchArea_desk"), LookWithin("InvestigationSearch", Adv(p::kTouchLayer))},
        {Tap(touch + "ADVTouchArea_desk"), Wait(touch + "ADVTouchArea_ADVPickupImageImage"),
         LookAt("InvestigationPickup", touch + "ADVTouchArea_ADVPickupImageImage"),
         Tap(touch + "ADVTouchArea_ADVPickupImageImage")},
        {Wait(Adv(p::kPopup) + "/PopupItemGet"), LookAtPopup("InvestigationItem", Adv(p::kPopup) + "/PopupItemGet"),
         Tap(Adv(p::kPopup) + "/PopupItemGet")},
        {ReadTo(Icon(p::kEquipWindow, 1, 1)), Wait(Icon(p::kEquipWindow, 1, 1)), Tap(Icon(p::kEquipWindow, 1, 0)),
         Tap(Icon(p::kEquipWindow, 1, 1)), LookAtPopup("InvestigationCraft", Adv(p::kEquipWindow)),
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
            LookAtPopup("InvestigationItems", Adv(p::kItemListWindow)),
            Tap(Window(p::kItemListWindow, p::kWindowAttack)),
            Wait(Window(p::kItemListWindow, p::kWindowClose)),
            Tap(Window(p::kItemListWindow, p::kWindowClose)),
            kRead};
}

namespace gate = events::gate_paths;
namespace mg = events::minigame_paths;

std::string Gate(const char* path) { return In(gate::kCanvas, path); }

const std::string kExtrasBack = In(extra_paths::kCanvas, extra_paths::kBack);
// From home's menu to the extras, then into one of its rooms.
std::vector<Act> ToExtrasRoom(const char* button) {
    return {Tap(mp::InScene(mp::MenuButton("Extra"))), Wait("Extra"),
            Tap(In(extra_paths::kCanvas, (std::string(extra_paths::kMenu) + button).c_str()))};
}
const std::string kHubNext = events::main_paths::kNextButton;
// The notice of points gained, over the screen and the kept bars: closed before going on.
const std::string kNoticeClose = In(pointup_paths::kRoot, pointup_paths::kClose);
const std::string kOneGem =
    std::string(economy::refill_paths::kRoot) + "/" + economy::refill_paths::kPointButtons + "/Gems1";

namespace sc = events::stresscheck_paths;
namespace trade = economy::trade_paths;
std::string StressTop(const std::string& path) { return In(sc::kTopCanvas, path.c_str()); }
// The trade's notice: of the rows without a banner, the one after the notice of a limited time. And the picture
// in its text.
const std::string kTradeNotice =
    In(economy::notice_paths::kCanvas, (std::string(economy::notice_paths::kListContent) + "/Banner_News_S#1").c_str());
const std::string kNoticePicture =
    In(economy::notice_paths::kCanvas, (std::string(economy::notice_paths::kDetailContent) + "/InfoImage#0").c_str());

// From home to the event hub by the footer's pop-up, then the given steps.
std::vector<Act> FromHub(std::vector<Act> then) {
    std::vector<Act> acts = {Tap(Footer(ui_paths::footer::kEventButton)), Wait(Footer(ui_paths::footer::kEventTapGo)),
                             Tap(Footer(ui_paths::footer::kEventTapGo)), Wait("EventMain")};
    acts.insert(acts.end(), then.begin(), then.end());
    return acts;
}

// From home to a page of the footer's menu.
std::vector<Act> FromMenu(const char* entry) {
    return {Tap(Footer(ui_paths::footer::kMenuButton)), Wait("Menu"), Tap(In(::ui::menu_paths::kCanvas, entry))};
}

}  // namespace

const std::vector<Language>& TourLanguages() {
    static const std::vector<Language> languages = {
        {"en", "Button_English", 2, 2}, {"ja", "Button_English", 2, 3}, {"ko", "Button_Korean", 8, 8}};
    return languages;
}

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
        {"MyDate", {Tap(mp::InScene(mp::MenuButton("MyDate")))}, {}},
        {"Menu", {Tap(Footer(ui_paths::footer::kMenuButton))}, {}},
        {"Config_Main", FromMenu(::ui::menu_paths::kConfig), {}},
        {"Help", FromMenu(::ui::menu_paths::kHelp), {}},
        // The gacha's prizes first, a panel over its screen under the kept bars.
        {"Gacha",
         {Tap(Footer(ui_paths::footer::kGachaButton)), Wait("Gacha"), Tap(economy::gacha_paths::kPrizeList),
          Wait(economy::gacha_paths::kItemListClose), LookWithin("GachaPrizes", economy::gacha_paths::kItemList),
          Tap(economy::gacha_paths::kItemListClose)},
         {}},
        // The extras rooms, from home's menu: each room goes back to the extras, the extras home.
        {"Extra", {Tap(mp::InScene(mp::MenuButton("Extra")))}, {Tap(kExtrasBack)}},
        {"MusicRoom", ToExtrasRoom("MusicButton"), {Tap(extra_paths::kRoomBack), Wait("Extra"), Tap(kExtrasBack)}},
        {"MovieRoom", ToExtrasRoom("MovieButton"), {Tap(extra_paths::kRoomBack), Wait("Extra"), Tap(kExtrasBack)}},
        // A draw (its price asked and answered): the presentation shows the prizes over the drawn list.
        {"GachaGet",
         {Tap(Footer(ui_paths::footer::kGachaButton)), Wait("Gacha"), Tap(economy::gacha_paths::kOneDraw)},
         {Tap(In(economy::gacha_paths::kGetCanvas, economy::gacha_paths::kGetOk)), Wait("Gacha"),
          Tap(Footer(ui_paths::footer::kHomeButton))},
         In(economy::gacha_paths::kGetCanvas, economy::gacha_paths::kGetOk),
         economy::gacha_paths::kGetCanvas},
        {"Event", {Tap(Footer(ui_paths::footer::kEventButton))}, {}},
        {"FREE", {Tap(Footer(ui_paths::footer::kFreeButton))}, {}},
        // Home by the footer from a screen that put it on the back stack: the header's back button shows, beside
        // home's own buttons.
        {"MyPage",
         {Tap(Footer(ui_paths::footer::kEventButton)), Wait("Event"), Tap(Footer(ui_paths::footer::kHomeButton)),
          Wait("MyPage")},
         {},
         std::string(ui_paths::header::kRoot) + "/" + ui_paths::header::kBackButton},
        // The demo event: joined from the list (its price asked and answered), then its route.
        {"EventRoute",
         {Tap(Footer(ui_paths::footer::kEventButton)), Wait("Event"), Tap("JoinButton"), Wait("Main"), kRead},
         {}},
        // Joined, the event button asks to go on with it; the route chosen, its main screen opens.
        {"EventMain",
         {Tap(Footer(ui_paths::footer::kEventButton)), Wait(Footer(ui_paths::footer::kEventTapGo)),
          Tap(Footer(ui_paths::footer::kEventTapGo)), Wait("EventRoute"), Tap("DecideButton")},
         {}},
        // The event's help opens from the hub's own button only.
        {"EventFAQ", FromHub({Tap(events::main_paths::kFAQ)}), {}},
        // The event button's pop-up over home: its shade covers the home layers too.
        {"EventTapPOP",
         {Tap(Footer(ui_paths::footer::kEventButton))},
         {Tap(Footer(ui_paths::footer::kEventTapClose))},
         Footer(ui_paths::footer::kEventTapPOP)},
        // The route read on: its first scenario is free, its second needs mission points.
        {"EventMission", FromHub({Tap(kHubNext), Wait("Main"), kRead, Wait("EventMain"), Tap(kHubNext)}), {}},
        {"MiniGame", FromHub({Tap(kHubNext), Wait("EventMission"), Tap(Gate(gate::kCheck))}), {}},
        {"SkipPOP",
         FromHub({Tap(kHubNext), Wait("EventMission"), Tap(Gate(gate::kCheck)), Wait("MiniGame"),
                  Tap(In(mg::kCanvas, mg::kSkipButton))}),
         {Tap(In(mg::kSkipCanvas, mg::kSkipClose)), Tap(Footer(ui_paths::footer::kHomeButton))},
         In(mg::kSkipCanvas, mg::kSkipPOP)},
        // A place game earns the points the gate asks for; its result lies over the game.
        {"MiniGameResult",
         FromHub({Tap(kHubNext), Wait("EventMission"), Tap(Gate(gate::kCheck)), Wait("MiniGame"),
                  Tap(In(mg::kCanvas, "Places/Place1"))}),
         {Tap(In(mg::kResultCanvas, mg::kResultBack)), Wait("MiniGame"), Tap(Footer(ui_paths::footer::kHomeButton))},
         In(mg::kResultCanvas, mg::kPopupS),
         mg::kResultCanvas},
        // Played through the mission gate, the third scenario asks for affection.
        {"EventAffection",
         FromHub({Tap(kHubNext), Wait("EventMission"), Tap(Gate(gate::kClear)), Wait("Main"), kRead, Wait("EventMain"),
                  Tap(kHubNext)}),
         {}},
        // The affection the gate asks for is bought with gems (the notice of the new points is
        // closed, and the panel with it); the story over, the route branches to its endings.
        {"EventEndRoute",
         FromHub({Tap(kHubNext), Wait("EventAffection"), Tap(Gate(gate::kReplenish)), Wait(kOneGem), Tap(kOneGem),
                  Wait(kNoticeClose), Tap(kNoticeClose), Wait(Gate(gate::kClear)), Tap(Gate(gate::kClear)),
                  Wait("Main"), kRead}),
         {}},
        {"EventEndingAfter",
         FromHub({Tap(kHubNext), Wait("EventEndRoute"),
                  Tap(In(events::endroute_paths::kCanvas, events::endroute_paths::kDecideNormal)), Wait("Main"),
                  kRead}),
         {}},
        // The character's first story offers hearts for a stress check; home shows the offer, which leads there.
        // Without results yet, the history tells what it keeps. A category chosen, the start asks once for
        // consent to the handling of the answers; agreed, the questions open.
        {"StressCheckMain",
         {Tap(mp::InScene(mp::kStoryButton)), Wait("Story"), Tap("StartButton"), Wait("Main"), kRead,
          Wait(kNoticeClose), Tap(kNoticeClose), Wait(Footer(ui_paths::footer::kHomeButton)),
          Tap(Footer(ui_paths::footer::kHomeButton)), Wait(mp::InOffer(mp::kHeartOfferGo)),
          Tap(mp::InOffer(mp::kHeartOfferGo)), Wait(sc::kTopScene), LookOnTheWay(sc::kTopScene),
          Tap(StressTop(sc::kHistoryButton)), LookAtDialog("StressCheckHistory"), Wait(sc::kTopScene),
          Tap(StressTop(std::string(sc::kCategories) + "/Category0")), Tap(StressTop(sc::kStart)),
          LookAtDialog("StressCheckConsent")},
         {}},
        // The notice of the trade's opening leads there by its picture. The free keepsake, one along the list, is
        // traded (asked and answered) and its card shown; the screen is looked at with it traded.
        {trade::kTradeScene,
         {Tap(In(economy::notice_paths::kCanvas, economy::notice_paths::kButton)), Wait(kTradeNotice),
          Tap(kTradeNotice), Wait(kNoticePicture), Tap(kNoticePicture), Wait(trade::kTradeScene),
          SwipeOn(trade::kList, static_cast<int>(trade::kThumbWidth)), Wait(trade::kTradeScene), Tap(trade::kTrade),
          LookAtDialog("TradeConfirm"), Wait(trade::kPopupClose), LookAtPopup("TradeResult", trade::kPopup),
          Tap(trade::kPopupClose)},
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
