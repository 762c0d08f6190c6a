/*
 * Renames the header as scenes change. Two scene events lead to Show, which first chooses between
 * the status block of the home screen and the page-name block, then walks a static table that maps
 * scene names to page objects and descriptions. Setting a description also fits its font size,
 * resizes its text and rewinds the scroll counter countf. Update then moves that counter a little
 * on each frame and turns it into a scroll position.
 */
#include "game/ui/PageNameManager.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "game/core/SystemTextManager.h"

namespace {

using Etc = SystemTextManager::SystemTextItem_ETC;
using Lang = SystemTextManager::SystemLanguage;
using Manager = HeaderPagenameManager;

// Key takes the text from the row's key, Empty clears the description, and Unchanged leaves the
// text, its size and its scroll position as they are.
enum class Description { Key, Empty, Unchanged };

// One page of the header: the scene names that lead to it, the object to show and what becomes of
// the description.
struct Row {
    std::initializer_list<const char*> scenes;
    // A pointer to member, so that one static table serves whichever header instance walks it.
    engine::Ref<engine::GameObject> Manager::*object;
    Description kind;
    // Read only for a row of kind Key, which therefore must have one; the other kinds leave it
    // null.
    const Lang Etc::*key;
    // With Type_A, the page takes the place of the status block and shows pagenameOnlyUI instead
    // of pageNameUI.
    bool alone;
};

constexpr Description K = Description::Key, E = Description::Empty, U = Description::Unchanged;

// In this order; a scene matches at most one row. Unchanged: a page laid over the screen keeps its description.
const std::array<Row, 29>& Rows() {
    // The size must equal the number of rows: a slot left over would hold a null object pointer,
    // which CheckPageNameShow dereferences. Each row also needs an object of its own, since a
    // later row that shared one would switch it off again.
    static const std::array<Row, 29> rows = {{
        {{"ChangeName"}, &Manager::changename, K, &Etc::pleaseChooseTheNameYouWantToCallInTheStory, false},
        {{"CharacterIntroduction"}, &Manager::characterintro, K, &Etc::itIsAnExplanationOfCharactersThatAppear, false},
        {{"CHAT"}, &Manager::chat, E, nullptr, false},
        {{"DateTransfer"}, &Manager::datetransfer, K, &Etc::youCanTakeOverGameDataToANewTerminal, true},
        {{"Event"}, &Manager::eventlist, K, &Etc::youCanEnjoyAnExtraStoryWhichIsDifferentFromTheMainOne, false},
        {{"FREE"}, &Manager::free, K, &Etc::getItemsByWatchingAds, false},
        {{"Gacha"}, &Manager::gacha, K, &Etc::listOfRootBoxWhichYouCanGetOnlyTheStories, false},
        {{"Help"}, &Manager::help, K, &Etc::tapToReadTheDetailedDescriptionOfEachFunction, true},
        {{"ImageAlbum"}, &Manager::imagealbum, K, &Etc::youCanLookBackAtTheImageAcquiredWithHAPPYRouteAtAnyTime, false},
        {{"Menu"}, &Manager::menu, K, &Etc::itIsAMenuListTapToPage, false},
        {{"MyDate"}, &Manager::mydate, K, &Etc::itIsProgressOfTheCurrentGame, true},
        {{"MiniGame", "MiniGameMain"},
         &Manager::mindcheck,
         K,
         &Etc::letsPlayAMiniGameUsingTheStaminaAndIncreaseTrust,
         false},
        {{"Recommended"}, &Manager::recommended, E, nullptr, false},
        {{"ScenarioAlbum"},
         &Manager::scenarioalbum,
         K,
         &Etc::youCanReadBackTheStoryYouHaveFinishedReadingAsManyTimesAsYouLike,
         false},
        {{"SelectCharacter"}, &Manager::selectchara, K, &Etc::youCanChangeTheStoryYouEantToProceed, false},
        {{"Story", "StorySelectRoute", "StoryMission", "StoryMissionAffection", "StorySelectEnd"},
         &Manager::story,
         K,
         &Etc::pleaseReadThroughTheStoryAStoryTicketIsNecessaryToProceed,
         false},
        {{"LanguageSelect"},
         &Manager::languageselect,
         K,
         &Etc::youCanChangeTheLanguageOfTheGameEvenIfYouChangeTheLanguageAllTheDataIsRetained,
         false},
        {{"BirthDayRegist"}, &Manager::birthday, U, nullptr, false},
        {{"Item"}, &Manager::itembox, E, nullptr, false},
        {{"StressCheckTop"}, &Manager::checklist, E, nullptr, false},
        {{"StressCheckMain"}, &Manager::stresscheck, E, nullptr, false},
        {{"StressCheckResult"}, &Manager::checkresult, E, nullptr, false},
        {{"Trade"}, &Manager::trade, E, nullptr, false},
        {{"VoiceAlbum"}, &Manager::voicealbum, E, nullptr, false},
        {{"FAQ"}, &Manager::faq, K, &Etc::tapToReadTheDetailedDescriptionOfEachFunction, true},
        {{"OsusumeGame"}, &Manager::osusume, K, &Etc::listOfRecommendFreeGames, false},
        {{"EventFAQ"}, &Manager::eventfaq, K, &Etc::tapToReadTheDetailedDescriptionOfEachFunction, true},
        {{"EventEndRoute"}, &Manager::eventendselect, K, &Etc::letsChooseWhichEndingToProceed, false},
        {{"Tech"}, &Manager::tech, E, nullptr, false},
    }};
    return rows;
}

// Whole names are compared, case included: "Event" matches neither "EventFAQ" nor "EVENT".
bool Matches(const Row& row, const std::string& name) {
    return std::any_of(row.scenes.begin(), row.scenes.end(), [&](const char* s) { return name == s; });
}

// An object that was not bound is skipped, so a header may lack some of them.
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace

// Kept by hand next to Rows(): a new page needs its field in both, and the compiler does not
// notice when one is left out here.
const std::vector<HeaderPagenameManager::Slot>& HeaderPagenameManager::Slots() {
    static const std::vector<Slot> slots = {
        {"changename", &Manager::changename},
        {"characterintro", &Manager::characterintro},
        {"chat", &Manager::chat},
        {"datetransfer", &Manager::datetransfer},
        {"eventlist", &Manager::eventlist},
        {"free", &Manager::free},
        {"gacha", &Manager::gacha},
        {"help", &Manager::help},
        {"imagealbum", &Manager::imagealbum},
        {"menu", &Manager::menu},
        {"mydate", &Manager::mydate},
        {"mindcheck", &Manager::mindcheck},
        {"recommended", &Manager::recommended},
        {"scenarioalbum", &Manager::scenarioalbum},
        {"selectchara", &Manager::selectchara},
        {"story", &Manager::story},
        {"languageselect", &Manager::languageselect},
        {"birthday", &Manager::birthday},
        {"itembox", &Manager::itembox},
        {"checklist", &Manager::checklist},
        {"stresscheck", &Manager::stresscheck},
        {"checkresult", &Manager::checkresult},
        {"trade", &Manager::trade},
        {"voicealbum", &Manager::voicealbum},
        {"faq", &Manager::faq},
        {"osusume", &Manager::osusume},
        {"eventfaq", &Manager::eventfaq},
        {"eventendselect", &Manager::eventendselect},
        {"tech", &Manager::tech},
    };
    return slots;
}

void HeaderPagenameManager::Awake() {
    // Kept with the header for the whole run; the first name comes with the next load.
    loads_.Listen(engine::SceneManager::sceneLoaded,
                  [this](engine::Scene* scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
    // A change of the active scene can come without a Single load, which OnSceneLoaded would not
    // report.
    activeChanges_.Listen(
        engine::SceneManager::activeSceneChanged,
        [this](engine::Scene* previous, engine::Scene* next) { OnActiveSceneChanged(previous, next); });
}

// Both listeners hold a bare this, so neither event may reach them once the component is gone.
void HeaderPagenameManager::OnDestroy() {
    loads_.Stop();
    activeChanges_.Stop();
}

void HeaderPagenameManager::OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode) {
    // A scene laid over the current one does not rename the page.
    if (scene && mode == engine::LoadSceneMode::Single) Show(scene->name());
}

// The scene that was left plays no part; without a next scene the header stays as it is.
void HeaderPagenameManager::OnActiveSceneChanged(engine::Scene*, engine::Scene* next) {
    if (next) Show(next->name());
}

// The order matters: the first check sets the blocks to their plain state and the second may
// override it for a page that stands alone. On the home screen the second is skipped, so the page
// objects and the description keep their last state there.
void HeaderPagenameManager::Show(const std::string& name) {
    if (CheckPageNameUIShow(name)) CheckPageNameShow(name);
}

// Returns true for each name but "MyPage". Only that one restores the status block here; for other
// pages CheckPageNameShow does it.
bool HeaderPagenameManager::CheckPageNameUIShow(const std::string& targetName) {
    const bool pageName = targetName != "MyPage";
    if (!pageName) {
        SetActive(statusUI, true);
        SetActive(pagenameOnlyUI, false);
    }
    SetActive(pageNameUI, pageName);
    return pageName;
}

// Expects CheckPageNameUIShow to have run for the same name, because it only ever switches
// pageNameUI off.
void HeaderPagenameManager::CheckPageNameShow(const std::string& targetName) {
    if (statusUI) {
        // Undoes what a page standing alone may have left behind, before the rows are walked.
        statusUI->SetActive(true);
        SetActive(pagenameOnlyUI, false);
    }
    const auto& etc = SystemTextManager::systemTextJson.etc;
    // A screen with no description of its own shows none, not the last screen's; only a page laid
    // over its screen (the birthday entry) keeps that one.
    bool known = false;
    // The walk goes on after a match, because the objects of the later rows must still be switched
    // off.
    for (const Row& row : Rows()) {
        const bool match = Matches(row, targetName);
        known = known || match;
        SetActive(this->*row.object, match);
        if (!match) continue;
        if (row.kind == Description::Key)
            SetPageDescription(SystemTextManager::GetSystemTextAutoLanguageSelect(etc.*row.key));
        if (row.kind == Description::Empty) SetPageDescription("");
        // For example "Help" on a Type_A header hides the status and the normal page name and
        // shows pagenameOnlyUI; on Type_B it is shown like other pages.
        if (row.alone && type == Type_A && statusUI) {
            statusUI->SetActive(false);
            SetActive(pageNameUI, false);
            SetActive(pagenameOnlyUI, true);
        }
    }
    // The birthday entry has a row and so counts as known, which keeps the description of the
    // screen beneath it.
    if (!known) SetPageDescription("");
}

// Measured at the current font size, so the result changes while FitDescription shrinks the text.
float HeaderPagenameManager::DescriptionWidth() const {
    return pageDescription ? pageDescription->preferredWidth() : 0;
}

// A description wider than its view is shown smaller rather than cut at a side; only one still too wide
// at the smallest size runs.
void HeaderPagenameManager::FitDescription() {
    // Zero means not yet read. The size is taken once, before the first shrink, and restored for
    // each new text; otherwise one long description would leave all later ones small.
    if (descriptionSize_ == 0) descriptionSize_ = pageDescription->fontSize;
    pageDescription->fontSize = descriptionSize_;
    const engine::RectTransform* view = pageDescription->gameObject()->transform()->parent();
    const float room = view ? view->rect().width : 0;
    // The width is measured again after each step. If it went in proportion to the size, a text
    // 660 wide at size 30 in a view of 600 would stop at 27, with a width of 594. With no view, or
    // one of no width yet, the size is left alone.
    while (room > 0 && pageDescription->fontSize > kDescriptionMinSize && DescriptionWidth() > room)
        --pageDescription->fontSize;
}

// The steps build on each other: the text is set before it is fitted, and the width is read only
// after fitting, since the resize and the scroll pace both depend on it.
void HeaderPagenameManager::SetPageDescription(const std::string& text) {
    if (!pageDescription) return;
    pageDescription->text = text;
    FitDescription();
    const float width = DescriptionWidth();
    engine::RectTransform* rect = pageDescription->gameObject()->transform();
    rect->sizeDelta = {width, rect->sizeDelta.y};
    if (contentSizeFitter) contentSizeFitter->SetLayoutVertical();
    if (scrollRect) scrollRect->set_horizontalNormalizedPosition(0);
    // A negative start makes the rest: at width 500 a frame adds 5 / 500 = 0.01, so the counter
    // starts at -1.2 and needs 120 frames to reach 0. The rest lasts 120 frames at any width,
    // because start and step scale alike.
    countf = width > 0 ? -(kScrollStep / width) * kRestFrames : 0;
}

void HeaderPagenameManager::Update() {
    const float width = DescriptionWidth();
    // An empty description has nothing to move (and no step to take).
    if (width <= 0 || !scrollRect) return;
    // The counter runs through three phases: below 0 the text rests at its start, from 0 to 1 the
    // counter is the scroll position, and above 1 the text is held at its end.
    countf += kScrollStep / width;
    if (countf < 0)
        scrollRect->set_horizontalNormalizedPosition(0);
    else if (countf > 1)
        scrollRect->set_horizontalNormalizedPosition(1);
    else if (countf < 1)
        scrollRect->set_horizontalNormalizedPosition(countf);
    // The hold lasts as long as the pass itself, about 100 frames at width 500; then the text
    // jumps back and rests again.
    if (countf > 2) {
        countf = -(kScrollStep / width) * kRestFrames;
        scrollRect->set_horizontalNormalizedPosition(0);
    }
}
