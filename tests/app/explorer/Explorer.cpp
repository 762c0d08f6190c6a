#include "tests/app/explorer/Explorer.h"

#include <algorithm>
#include <cctype>

#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ModalLayer.h"
#include "game/core/MyDialog.h"
#include "game/core/VELQMainSystem.h"
#include "game/flow/ChangeSceneAsync.h"
#include "game/flow/Stopover.h"
#include "game/story/ADVManager.h"
#include "game/story/StoryPaths.h"
#include "game/ui/HeaderFooterPaths.h"
#include "testing/driver/TestDriver.h"
#include "tests/app/tour/ScreenChecks.h"
#include "tests/app/tour/TourRoads.h"
#include "tests/game/core/DialogAnswers.h"

namespace explorer {

namespace {

using engine::GameObject;

constexpr int kStoryTapEvery = 12;
constexpr int kStoryFrames = 6000;  // the longest story, skipped where it may be
constexpr int kReopens = 16;  // known pop-ups tried again in a run
constexpr int kReopenedControls = 2;  // of each: a choice and its confirmation
constexpr int kPictureTaps = 6;  // pages of a picture tapped
constexpr int kLeadAnswers = 4;  // questions the last step of a run's road from home asks
constexpr int kLeadRetries = 4;  // steps of a run's road from home taken again after a notice
constexpr int kRevealed = 8;  // controls a press shows on the same place (a side menu's) tried next
constexpr double kSettleSeconds = 60;  // of real time: only a stuck server call gets near it

engine::HeadlessDriver& Driver() { return velq::testing::TestDriver(); }

std::string ActiveName() {
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    return s ? s->name() : "";
}
int ActiveHandle() {
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    return s ? s->handle() : 0;
}

bool InputOpen() {
    auto& input = VELQMainSystem::eventSystemObj;
    return input && input->activeSelf() && !ChangeSceneAsync::isProcessing;
}

GameObject* DialogPanel() {
    MyDialog* dialog = MyDialog::Instance();
    return dialog ? dialog_test::ShownPanel(dialog->gameObject()) : nullptr;
}

// The control at path when a player could tap it now.
GameObject* Tappable(const std::string& path) {
    GameObject* go = Resolve(path);
    if (!go) return nullptr;
    const auto controls = TappableControls(go);
    return std::find(controls.begin(), controls.end(), go) != controls.end() ? go : nullptr;
}

// The first control a player can tap with this name.
GameObject* TappableNamed(const std::string& name) {
    for (GameObject* go : TappableControls(nullptr))
        if (go->name == name) return go;
    return nullptr;
}

// The scenes a story passes through on its own: read on, not explored.
bool InStory(const std::string& scene) { return scene == "Main" || scene == "Map" || scene == "Movie"; }

bool Begins(const std::string& path, const std::vector<std::string>& beginnings) {
    for (const std::string& b : beginnings)
        if (path.rfind(b, 0) == 0) return true;
    return false;
}

bool NameHas(const std::string& name, const char* part) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find(part) != std::string::npos;
}

// The control of a pop-up that closes it.
GameObject* CloserIn(const GameObject* layer) {
    for (GameObject* go : TappableControls(layer))
        if (NameHas(go->name, "close") || NameHas(go->name, "back") || NameHas(go->name, "cancel") ||
            NameHas(go->name, "return") || go->name == "NoButton")
            return go;
    return nullptr;
}

// The answer that goes on (as a player on the road answers), or the one that stays.
void AnswerDialog(bool goOn) {
    GameObject* panel = DialogPanel();
    if (!panel) return;
    const std::vector<const char*> order = goOn ? std::vector<const char*>{"YesButton", "OkButton", "CloseButton"}
                                                : std::vector<const char*>{"NoButton", "CloseButton", "OkButton"};
    for (const char* name : order)
        if (engine::Button* b = dialog_test::ButtonOf(panel, name); b && b->gameObject()->activeInHierarchy()) {
            Driver().Tap(b->gameObject());
            return;
        }
}

// The start's own way on from a screen (the title's start, the login bonus's back).
GameObject* StartControlOn(const std::string& scene) {
    for (const tour::LeaveBy& step : tour::StartRoad()) {
        if (step.scene != scene) continue;
        for (const std::string& control : step.controls)
            if (GameObject* go = control.find('/') == std::string::npos ? TappableNamed(control) : Tappable(control))
                return go;
    }
    return nullptr;
}

// The control beside a picture that shows its next page ("NextButton" by the banner's view).
std::string NextPageControl(const std::string& picture) {
    const GameObject* go = Resolve(picture);
    const engine::RectTransform* t = go ? go->transform()->parent() : nullptr;
    for (int up = 0; t && up < 2; ++up, t = t->parent())
        for (GameObject* control : TappableControls(t->gameObject()))
            if (NameHas(control->name, "next")) return PathOf(control);
    return "";
}

std::string FileName(const std::string& text) {
    std::string out;
    for (char c : text) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return out;
}

}  // namespace

std::string TextOf(const Road& road) {
    std::string out;
    for (const Press& p : road) out += (out.empty() ? "" : " -> ") + p.Text();
    return out.empty() ? "(home)" : out;
}

Where Explorer::Here() { return WhereNow(); }

bool Explorer::ReadStoryStep(int frame) {
    if (DialogPanel()) {
        AnswerDialog(true);  // the notice that this story's skip must wait
        return true;
    }
    if (!InputOpen()) return false;
    const std::string skip = std::string(story::paths::kCanvas) + "/" + story::paths::kSkipButton;
    if (skippedIn_ != ActiveHandle() && !start_.readsAll) {
        if (GameObject* go = Tappable(skip)) {
            skippedIn_ = ActiveHandle();
            Driver().Tap(go);
            return true;
        }
    }
    if (frame % kStoryTapEvery != 0) return false;
    if (GameObject* choice = ADVManager::select ? TappableNamed("SelectButton0") : nullptr)
        Driver().Tap(choice);
    else
        Driver().PressKey(engine::KeyCode::Return);
    return true;
}

bool Explorer::Settle() {
    int frames = 0, storyFrames = 0, still = 0, onScene = 0;
    std::string last, scene;
    Driver().StepUntilWithin(
        [&] {
        const std::string now = ActiveName();
        onScene = now == scene ? onScene + 1 : 0;
        scene = now;
        if (onScene == 30) Picture(now);  // a scene the road only passes through
        if (InStory(now) && !Holding()) {
            still = 0;
            ReadStoryStep(++storyFrames);
            return storyFrames > kStoryFrames;
        }
        if (++frames > budget_.framesPerPress) return true;
        if (!InputOpen()) {
            still = 0;
            return false;
        }
        const std::string key = Here().Key();
        still = key == last ? still + 1 : 0;
        last = key;
        // A screen with nothing to press (a download, a hand-over) goes on by itself: it is waited out.
        if (still == budget_.stillFrames && NothingToTap()) still = 0;
        return still >= budget_.stillFrames;
        },
        kSettleSeconds);
    return still >= budget_.stillFrames;
}

void Explorer::SceneLoaded(const std::string& scene) { scenes_.emplace(scene, Reached{from_, road_}); }

bool Explorer::Holding() { return holding_ && ActiveName() == "Main"; }

bool Explorer::InShare(const GameObject* go, bool onHome) const {
    const std::string path = PathOf(go);
    const std::string home = std::string(ui_paths::footer::kRoot) + "/" + ui_paths::footer::kHomeButton;
    // The footer's ways elsewhere belong to the run whose share they are; home and the header's back to all.
    const bool elsewhere = IsKept(go) && path.rfind(std::string(ui_paths::footer::kRoot) + "/", 0) == 0 && path != home;
    if (!onHome && !elsewhere) return true;
    if (Begins(path, start_.outside)) return false;
    return start_.within.empty() || Begins(path, start_.within);
}

void Explorer::Picture(const std::string& label) {
    if (!pictured_.insert(label).second) return;
    Driver().SaveFrame(pictures_ + "/" + std::to_string(pictured_.size()) + "_" + FileName(label) + ".png");
}

void Explorer::Record() {
    const Where where = Here();
    for (const std::string& text : PlaceholderTexts())
        faults_.push_back(where.scene + " shows the stand-in text (" + text + "), reached by " + TextOf(road_));
    if (!placeRoads_.emplace(where.Key(), Reached{from_, road_}).second) {
        if (Reopened(where)) return;
        // What the player did may close an old road (an event once joined opens by another way): the
        // latest road that is no longer is the one taken from now on.
        auto it = queued_.find(where.Key());
        if (it == queued_.end()) return;
        if (lost_.erase(where.Key())) {
            // Its old road was lost before it was tried: tried again by this one.
            it->second = queue_.size();
            queue_.push_back({{where.scene, where.popup, nullptr}, road_});
        } else if (road_.size() <= queue_[it->second].road.size()) {
            queue_[it->second].road = road_;
        }
        return;
    }
    Picture(where.Key());
    // A pop-up opened for the first time: keys and taps must stay within it.
    // The modal layer may sit below the object found over the screen (a shade inside its canvas): that one is checked.
    const engine::ModalLayer* top = engine::ModalLayer::Top();
    const bool topWithin = top && where.layer && top->gameObject()->transform()->IsChildOf(where.layer->transform());
    if (where.layer)
        for (const std::string& fault : tour::CheckModalLayer(Driver(), topWithin ? nullptr : where.layer))
            faults_.push_back(where.Key() + ": " + fault + ", reached by " + TextOf(road_));
    if ((InStory(where.scene) && !Holding()) || static_cast<int>(road_.size()) > budget_.depth) return;
    Place place{where, road_};
    place.where.layer = nullptr;  // found again each time the place is
    queued_[where.Key()] = queue_.size();
    queue_.push_back(place);
    // A pop-up may open only once (a first question, an offer), and what its answer opens may not open
    // again (an event once joined): their controls are tried while they are up.
    // So may a story held open (its road leads there only while a ticket lasts).
    if (!replaying_ &&
        (!where.popup.empty() || from_.find(" > ") != std::string::npos || InStory(where.scene) || start_.fromPrologue))
        Explore(queue_.size() - 1);
}

bool Explorer::Reopened(const Where& where) {
    if (where.popup.empty() || replaying_ || road_.empty() || reopens_ >= kReopens) return false;
    const Reached& first = placeRoads_.at(where.Key());
    // Opened from the same place by another control, or on a road a reopened pop-up leads on.
    if (from_ == where.Key()) return false;  // it was up before the press
    const bool sibling = first.from == from_ && !first.road.empty() && first.road.back().what != road_.back().what;
    if (!sibling && reopening_ == 0) return false;
    ++reopens_;
    ++reopening_;
    notes_.push_back(where.Key() + ": opened again by " + TextOf(road_) + "; its leading controls tried");
    queue_.push_back({{where.scene, where.popup, nullptr}, road_, kReopenedControls});
    Explore(queue_.size() - 1);
    --reopening_;
    return true;
}

bool Explorer::Do(const Press& press) {
    ++presses_;
    if (press.kind == Press::Key) {
        Driver().PressKey(press.what == "Escape" ? engine::KeyCode::Escape : engine::KeyCode::Return);
        return true;
    }
    if (press.shows && !Tappable(press.what))
        if (GameObject* opener = Resolve(press.turn)) {
            Driver().Tap(opener);
            // It slides in for longer than a settle waits: a tap before it stands is not taken.
            for (int wait = 0; wait < 3; ++wait) Settle();
        }
    for (int turn = 0; !press.shows && turn < press.turns; ++turn) {
        GameObject* next = Resolve(press.turn);
        if (!next) return false;
        Driver().Tap(next);
        // The page slides in for about as long as a settle waits; a tap before it is still is not taken.
        Settle();
        Settle();
    }
    GameObject* go = Resolve(press.what);
    // A bare name (a lead's step) is the first control of that name that is up.
    if (!go && press.what.find('/') == std::string::npos) go = TappableNamed(press.what);
    if (!go) return false;
    Driver().Tap(go);
    return true;
}

bool Explorer::StepBack(const Place& place) {
    const Where where = Here();
    if (where.popup == "MyDialog") {
        AnswerDialog(false);
    } else if (where.scene == place.where.scene && where.layer) {
        if (GameObject* close = CloserIn(where.layer))
            Driver().Tap(close);
        else
            Driver().PressKey(engine::KeyCode::Escape);
    } else if (GameObject* back =
                   where.scene != place.where.scene && !where.layer
                       ? Tappable(std::string(ui_paths::header::kRoot) + "/" + ui_paths::header::kBackButton)
                       : nullptr) {
        Driver().Tap(back);
    } else if (GameObject* close = where.scene != place.where.scene && !where.layer ? CloserIn(nullptr) : nullptr) {
        // A screen over the place without the header (the settings over a story) closes by its own return.
        Driver().Tap(close);
    } else {
        return false;
    }
    Settle();
    return true;
}

bool Explorer::GoHome(int tries, bool recover) {
    if (tries == 0) tries = budget_.homeSteps;
    const std::string home = std::string(ui_paths::footer::kRoot) + "/" + ui_paths::footer::kHomeButton;
    const std::string back = std::string(ui_paths::header::kRoot) + "/" + ui_paths::header::kBackButton;
    for (int step = 0; step < tries; ++step) {
        const Where where = Here();
        if (where.scene == "MyPage" && where.popup.empty()) return true;
        if (starting_ && Holding()) return true;
        GameObject* go = nullptr;
        // On the start the road's own controls and answers lead on; later a question is declined.
        if (where.popup == "MyDialog")
            AnswerDialog(starting_);
        else if ((starting_ && (go = StartControlOn(where.scene))) || (where.layer && (go = CloserIn(where.layer))) ||
                 (!where.layer && ((go = Tappable(home)) || (go = Tappable(back)))) ||
                 (go = StartControlOn(where.scene)))
            Driver().Tap(go);
        else
            Driver().PressKey(engine::KeyCode::Escape);
        Settle();
    }
    if (!recover) return false;
    // No player's way home from here: the program's own way, noted, so the run goes on.
    ++recoveries_;
    notes_.push_back("no way home from " + Here().Key() + " (reached by " + TextOf(road_) + "); went home directly");
    Stopover::nextScene = "MyPage";
    engine::SceneManager::LoadSceneAsync(Stopover::kSceneName);
    Settle();
    const Where where = Here();
    return where.scene == "MyPage" && where.popup.empty();
}

bool Explorer::GoTo(const Place& place) {
    const std::string key = place.where.Key();
    for (int tries = 0; tries < 3 && Here().Key() != key; ++tries)
        if (!StepBack(place)) break;
    if (Here().Key() == key) return true;
    if (!GoHome()) return false;
    const Road road = road_;
    const std::string from = from_;
    for (size_t i = 0; i < place.road.size(); ++i) {
        road_.assign(place.road.begin(), place.road.begin() + static_cast<long>(i) + 1);
        holding_ = HoldsOn(road_);
        // A question asked only the first time is not asked again: its answer is passed over.
        if (!Do(place.road[i])) continue;
        Settle();
        // What a road passes on its way (a pop-up that is up now that the player's state changed) is noted.
        replaying_ = true;
        from_ = i == 0 ? "home" : "replay";
        Record();
        replaying_ = false;
    }
    road_ = road;
    from_ = from;
    holding_ = HoldsOn(road_);
    // A notice that now opens with the screen (what was done since changed it) stands over it: it is closed.
    for (int tries = 0;
         tries < 2 && place.where.popup.empty() && Here().scene == place.where.scene && !Here().popup.empty(); ++tries)
        if (!StepBack(place)) break;
    return Here().Key() == key;
}

std::vector<Press> Explorer::PressesOn() {
    std::vector<Press> out;
    const Where here = Here();
    const bool onHome = here.scene == "MyPage" && here.popup.empty();
    for (GameObject* go : TappableControls(here.layer)) {
        const std::string path = PathOf(go);
        if (!SkipReason(path).empty() || !InShare(go, onHome) || Begins(path, start_.leaves)) continue;
        // The kept bars are the same on every screen: their controls are tried where they first show.
        if (!here.layer && IsKept(go) && !keptTried_.insert(path).second) continue;
        out.push_back({Press::Tap, path});
    }
    // The bars' plain ways in come before a screen's shortcuts (a banner opens its list on one pick): what a
    // shortcut commits to for the run (an event joined) is then chosen on the plain screen.
    // Elsewhere a screen's own controls come first: a place met once (what an offer opened) is tried itself.
    if (onHome)
        std::stable_partition(out.begin(), out.end(), [](const Press& p) { return IsKept(Resolve(p.what)); });
    else
        std::stable_partition(out.begin(), out.end(), [](const Press& p) { return !IsKept(Resolve(p.what)); });
    // The ways back home come last.
    const std::string home = std::string(ui_paths::footer::kRoot) + "/" + ui_paths::footer::kHomeButton;
    const std::string back = std::string(ui_paths::header::kRoot) + "/" + ui_paths::header::kBackButton;
    std::stable_partition(out.begin(), out.end(), [&](const Press& p) { return p.what != home && p.what != back; });
    // In a story held open a question's road does not come back (its ticket is spent): it is answered on first.
    if (here.popup == "MyDialog" && (holding_ || start_.answersOn))
        std::stable_partition(out.begin(), out.end(), [](const Press& p) {
            return p.what.ends_with("/YesButton") || p.what.ends_with("/OkButton");
        });
    // Return presses the selected control: not when that one is left alone.
    engine::EventSystem* input = engine::EventSystem::current.get();
    GameObject* selected = input ? input->currentSelectedGameObject() : nullptr;
    if (!selected || (SkipReason(PathOf(selected)).empty() && InShare(selected, onHome)))
        out.push_back({Press::Key, "Return"});
    out.push_back({Press::Key, "Escape"});
    return out;
}

void Explorer::Explore(size_t index) {
    // A pop-up is tried while it is up, the first time: not again when the queue comes to it.
    if (!explored_.insert(index).second) return;
    const Place place = queue_[index];
    if (!GoTo(place)) {
        notes_.push_back(place.where.Key() + ": its road no longer leads there (" + TextOf(place.road) + ")");
        lost_.insert(place.where.Key());
        return;
    }
    road_ = place.road;
    std::vector<Press> presses = PressesOn();
    std::set<std::string> retried;
    std::set<std::string> offered;
    for (const Press& p : presses) offered.insert(p.what);
    int made = 0, revealed = 0;
    for (size_t i = 0; i < presses.size(); ++i) {
        const Press press = presses[i];
        if (presses_ >= budget_.presses) return;
        const int limit = place.limit                 ? place.limit
                          : place.where.popup.empty() ? budget_.pressesPerPlace
                                                      : budget_.pressesPerPopup;
        if (made++ >= limit) {
            if (place.limit) return;
            notes_.push_back(place.where.Key() + ": " + std::to_string(presses.size() - i) + " controls left untried");
            return;
        }
        if (!GoTo(place)) {
            notes_.push_back(place.where.Key() + ": lost on the way back before " + press.Text());
            return;
        }
        from_ = place.where.Key();
        road_ = place.road;
        road_.push_back(press);
        // The first story opened from a story hub is held where it waits, when this run holds one.
        const bool tryHold = start_.holdStory && heldRoad_.empty() && place.where.scene == "Story";
        holding_ = tryHold || HoldsOn(road_);
        // Found while the picture is up.
        const std::string nextPage =
            press.kind == Press::Tap && IsPicture(Resolve(press.what)) ? NextPageControl(press.what) : "";
        if (!Do(press)) continue;
        if (!Settle()) notes_.push_back(from_ + ": did not settle after " + press.Text() + "; on " + Here().Key());
        trail_.push_back(from_ + ": " + press.Text() + " => " + Here().Key());
        if (tryHold && ActiveName() == "Main") heldRoad_ = road_;
        holding_ = HoldsOn(road_);
        if (engine::Application::quitRequested() && !quitAsked_) {
            quitAsked_ = true;
            notes_.push_back(from_ + ": " + press.Text() + " asked the program to quit");
        }
        const size_t known = queue_.size();
        Record();
        // A notice shown once (a first visit's, a new day's) stood in the way: the control is pressed again next.
        if (press.kind == Press::Tap && queue_.size() > known && !queue_[known].where.popup.empty() &&
            !queue_[known].limit && retried.insert(press.what).second)
            presses.insert(presses.begin() + static_cast<long>(i) + 1, press);
        // A picture that changes (a banner) leads elsewhere on its other pages: turned by the arrow beside it.
        else if (!nextPage.empty() && press.turns + 1 < kPictureTaps)
            presses.insert(presses.begin() + static_cast<long>(i) + 1,
                           Press{Press::Tap, press.what, nextPage, press.turns + 1});
        // The press showed more controls on the same place (a side menu slid in): they are tried next, from
        // the last (a menu's way out, to the title) to the first (the screens it opens over the place).
        else if (press.kind == Press::Tap && Here().Key() == place.where.Key()) {
            road_ = place.road;
            for (const Press& more : PressesOn())
                if (more.kind == Press::Tap && revealed < kRevealed && offered.insert(more.what).second) {
                    presses.insert(presses.begin() + static_cast<long>(i) + 1,
                                   Press{Press::Tap, more.what, press.what, 1, true});
                    ++revealed;
                }
        }
    }
}

bool Explorer::HoldsOn(const Road& road) const {
    if (start_.fromPrologue) return true;
    if (heldRoad_.empty() || road.size() < heldRoad_.size()) return false;
    for (size_t i = 0; i < heldRoad_.size(); ++i)
        if (road[i].what != heldRoad_[i].what || road[i].kind != heldRoad_[i].kind) return false;
    return true;
}

bool Explorer::Lead() {
    const Road& lead = start_.lead;
    int retries = 0;
    for (size_t i = 0; i < lead.size(); ++i) {
        road_.assign(lead.begin(), lead.begin() + static_cast<long>(i) + 1);
        const std::string before = Here().Key();
        const bool done = Do(lead[i]);
        if (done) Settle();
        // A step the screen was not ready for, or a notice stood before, changed nothing: the notice is
        // closed and the step taken again.
        if (done && Here().Key() == before && retries < kLeadRetries) {
            trail_.push_back("lead: " + lead[i].Text() + " changed nothing on " + before);
            const Where where = Here();
            if (GameObject* close = where.layer ? CloserIn(where.layer) : nullptr) {
                Driver().Tap(close);
                Settle();
            }
            ++retries;
            --i;
            continue;
        }
        // The road's last step goes on through the questions it asks, as the player taking it wants.
        for (int asked = 0; done && i + 1 == lead.size() && asked < kLeadAnswers && Here().popup == "MyDialog";
             ++asked) {
            AnswerDialog(true);
            Settle();
        }
        trail_.push_back("lead: " + lead[i].Text() + (done ? " => " : " not up on ") + Here().Key());
        if (done) continue;
        // A notice shown once stood in the way of the step before (or took it): it is closed and that
        // step taken again.
        const Where where = Here();
        if (i == 0 || retries == kLeadRetries) {
            faults_.push_back("the start's road: " + lead[i].Text() + " is not up on " + where.Key());
            return false;
        }
        if (GameObject* close = where.layer ? CloserIn(where.layer) : nullptr) Driver().Tap(close);
        Settle();
        ++retries;
        i -= 2;
    }
    road_.clear();
    // What the road leaves over home (a notice, an offer) is the run's to try.
    return Here().scene == "MyPage" || GoHome();
}

bool Explorer::Run() {
    from_ = "start";
    holding_ = start_.fromPrologue;
    Settle();
    starting_ = true;
    const bool home = GoHome(40, false);  // the whole start
    starting_ = false;
    if (start_.fromPrologue) {
        // The prologue held where it first waits is the one place: everything is tried from it, once.
        if (!Holding()) return false;
        road_.clear();
        Record();
        return true;
    }
    if (!home) return false;
    road_.clear();
    from_ = "home";
    if (!Lead()) return false;
    Record();
    // A later round finds what was earned since (points for a gate, a story read for an offer).
    for (int round = 0; round < start_.rounds; ++round) {
        if (round) {
            explored_.clear();
            keptTried_.clear();
        }
        for (size_t i = 0; i < queue_.size() && presses_ < budget_.presses; ++i) Explore(i);
    }
    if (presses_ >= budget_.presses)
        notes_.push_back("the press budget (" + std::to_string(budget_.presses) + ") ran out with " +
                         std::to_string(queue_.size()) + " places known");
    if (recoveries_) notes_.push_back(std::to_string(recoveries_) + " times home directly");
    return true;
}

}  // namespace explorer
