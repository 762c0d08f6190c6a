// The tour: the program with its real bindings against the local server's
// demo world and content pack. A fresh player goes from the language choice
// to home by taps and keys only, then takes every road of the table from
// home, once in each of three languages (English, Japanese, Korean). On each
// screen, once it has settled, no picture slot may be blank, every button must
// take a tap at its centre, every label is a system text of the language,
// nothing of the screen lies under the kept bars and no text is cut or
// wrapped inside a word; the dialogs a road names are looked at as closely.
// In each pop-up and dialog met on the way the keys stay inside it and reach
// each of its controls. A picture of each screen is saved into
// <build>/tour/<language>/.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>

#include "app/ProgramScenes.h"
#include "engine/app/World.h"
#include "engine/core/Files.h"
#include "engine/ui/Selectable.h"
#include "game/core/Config.h"
#include "game/core/MyDialog.h"
#include "game/core/screens/ConfigLanguageSelect.h"
#include "game/story/ADVManager.h"
#include "game/ui/HeaderFooterPaths.h"
#include "tests/app/tour/DemoWorldStart.h"
#include "tests/app/tour/LabelChecks.h"
#include "tests/app/tour/LayoutChecks.h"
#include "tests/app/tour/PictureChecks.h"
#include "tests/app/tour/ScreenChecks.h"
#include "tests/app/tour/TourRoads.h"
#include "tests/game/flow/FlowTestSupport.h"

#ifndef VELQ_DEMO_CONTENT
#define VELQ_DEMO_CONTENT ""
#endif

namespace {

using flow_test::ActiveName;
using flow_test::Driver;

constexpr int kSettleFrames = 20;  // a screen has laid itself out and finished its openings
constexpr int kStoryTapEvery = 12;

engine::GameObject* ActiveButtonNamed(const std::string& name) {
    engine::GameObject* found = nullptr;
    for (engine::Scene* scene : engine::SceneManager::AllScenes())
        for (engine::GameObject* root : scene->GetRootGameObjects())
            root->transform()->ForEachDescendant([&](engine::RectTransform* t) {
                engine::GameObject* go = t->gameObject();
                auto* b = go->GetComponent<engine::Button>();
                if (!found && go->name == name && go->activeInHierarchy() && b && b->IsInteractable()) found = go;
            });
    return found;
}

// The n-th active object named by the last part of path among its siblings.
engine::GameObject* NthOf(const std::string& path, int n) {
    const size_t slash = path.rfind('/');
    engine::GameObject* parent = Driver().Find(path.substr(0, slash));
    if (!parent || !parent->activeInHierarchy()) return nullptr;
    const std::string name = path.substr(slash + 1);
    for (engine::RectTransform* c : parent->transform()->children()) {
        engine::GameObject* go = c->gameObject();
        if (go->name == name && go->activeInHierarchy() && !go->IsDestroyRequested() && n-- == 0) return go;
    }
    return nullptr;
}

// A path from a scene root (with "#<n>", the n-th of that name), or a button's name.
engine::GameObject* Target(const std::string& what) {
    if (what.find('/') == std::string::npos) return ActiveButtonNamed(what);
    if (const size_t hash = what.rfind('#'); hash != std::string::npos)
        return NthOf(what.substr(0, hash), std::atoi(what.c_str() + hash + 1));
    engine::GameObject* go = Driver().Find(what);
    return go && go->activeInHierarchy() ? go : nullptr;
}

engine::KeyCode KeyOf(const std::string& name) {
    if (name == "Space") return engine::KeyCode::Space;
    if (name == "Escape") return engine::KeyCode::Escape;
    return engine::KeyCode::Return;
}

class TourTest : public flow_test::FlowTest, public ::testing::WithParamInterface<tour::Language> {
protected:
    TourTest() { startsWithRuntimeInit = true; }

    void SetUp() override {
        if (std::string(VELQ_DEMO_CONTENT).empty()) GTEST_SKIP() << "this build has no demo content pack";
        FlowTest::SetUp();
        std::string error;
        ASSERT_TRUE(tour::StartInDemoWorld(*server, VELQ_DEMO_CONTENT, folder, error)) << error;
        Startup::RuntimeInit(&app::RegisterProgramScenes);
        VELQMainSystem::apiURL = server->apiUrl();
        pictures = std::string(VELQ_BINARY_DIR) + "/tour/" + GetParam().code;
        engine::Files::RemoveAll(pictures);
        engine::Files::CreateDirectories(pictures);
    }

    static bool InputOpen() { return flow_test::InputActive() && !ChangeSceneAsync::isProcessing; }
    static bool DialogUp() {
        MyDialog* dialog = MyDialog::Instance();
        return dialog && dialog->GetShowDialog();
    }
    // A dialog that was answered still covers the screen while it fades out.
    static bool DialogOnScreen() {
        if (DialogUp()) return true;
        MyDialog* dialog = MyDialog::Instance();
        if (!dialog) return false;
        for (engine::RectTransform* panel : dialog->gameObject()->transform()->children())
            if (panel->gameObject()->activeInHierarchy()) return true;
        return false;
    }

    // The keys in the modal layer that holds inside, once per layer and label.
    void CheckKeys(const std::string& label, const engine::GameObject* inside) {
        const std::string once = label + " " + tour::PathOf(inside);
        if (std::find(keysChecked.begin(), keysChecked.end(), once) != keysChecked.end()) return;
        keysChecked.push_back(once);
        for (const std::string& fault : tour::CheckModalLayer(Driver(), inside)) faults.push_back(label + ": " + fault);
    }

    // Taps the answer of a shown dialog: YES, OK or close, whichever it has.
    void TapDialogAnswer() {
        MyDialog* dialog = MyDialog::Instance();
        for (engine::RectTransform* panel : dialog->gameObject()->transform()->children()) {
            if (!panel->gameObject()->activeSelf()) continue;
            for (const char* name : {"YesButton", "OkButton", "CloseButton"})
                if (engine::RectTransform* t = panel->Find(std::string("Window/") + name);
                    t && t->gameObject()->activeInHierarchy()) {
                    CheckKeys("dialog", t->gameObject());
                    for (const std::string& text : tour::LabelsOutsideTable(panel->gameObject(), Texts()))
                        Fault("dialog: not a system text of the language: " + text);
                    if (t->gameObject()->activeInHierarchy()) Driver().Tap(t->gameObject());
                    return;
                }
        }
    }

    // Steps until the screen is scene (with the object at shown up, when given) and has
    // settled, answering dialogs on the way.
    bool Settle(const std::string& scene, const std::string& shown = "", double seconds = 30) {
        int still = 0;
        return Driver().StepUntilWithin(
            [&] {
            if (DialogUp() && InputOpen()) TapDialogAnswer();
            const bool there = shown.empty() ? ActiveName() == scene : Target(shown) != nullptr;
            still = there && InputOpen() && !DialogOnScreen() ? still + 1 : 0;
            return still >= kSettleFrames;
            },
            seconds);
    }

    // Home opens its pop-ups (a notice to read, an offer) one after the other: the player closes each.
    bool SettleHome() {
        for (int opened = 0; opened < 8; ++opened) {
            if (!Settle("MyPage")) return false;
            engine::GameObject* close = ActiveButtonNamed("CloseButton");
            if (!close) return true;
            CheckKeys("MyPage pop-up", close);
            Driver().Tap(close);
        }
        return false;
    }

    // The picture and the checks of the screen that is up. Drawing the picture runs a frame: when another
    // scene or a dialog came in it (or the dialog looked at went), the screen had not settled yet and nothing
    // is taken from it.
    bool TryLook(const std::string& label, const std::function<engine::GameObject*()>& layerOf, bool modal,
                 bool popup = false, bool dialog = false) {
        const std::string scene = ActiveName();
        const std::string picture = pictures + "/" + std::to_string(looked + 1) + "_" + label + ".png";
        Driver().SaveFrame(picture);
        const engine::GameObject* layer = layerOf ? layerOf() : nullptr;
        if (ActiveName() != scene || (dialog ? !DialogUp() : DialogOnScreen()) || (layerOf && !layer)) {
            engine::Files::RemoveAll(picture);
            return false;
        }
        ++looked;
        for (const std::string& slot : tour::BlankPictures()) faults.push_back(label + ": blank picture " + slot);
        for (const std::string& button : tour::CoveredButtons(layer)) faults.push_back(label + ": " + button);
        for (const std::string& text : tour::LabelsOutsideTable(layer, Texts()))
            Fault(label + ": not a system text of the language: " + text);
        for (const std::string& fault : tour::LayoutFaults(layer)) faults.push_back(label + ": " + fault);
        if (modal)
            for (const std::string& button : tour::ButtonsAboveLayer(layer)) faults.push_back(label + ": " + button);
        if (modal && popup) CheckKeys(label, layer);
        seen.push_back(label);
        return true;
    }

    // A modal layer also takes every tap inside it; a layer looked at on the way only bounds the checks.
    bool Look(const std::string& label, const std::function<engine::GameObject*()>& layerOf = {}, bool modal = true,
              bool popup = false) {
        const std::string scene = ActiveName();
        for (int tries = 0; tries < 3; ++tries) {
            if (TryLook(label, layerOf, modal, popup)) return true;
            if (!Settle(scene)) break;
        }
        faults.push_back(label + ": did not hold still to be looked at; on " + ActiveName());
        return false;
    }

    // The panel of the common dialog that is up.
    static engine::GameObject* DialogPanel() {
        MyDialog* dialog = DialogUp() ? MyDialog::Instance() : nullptr;
        if (!dialog) return nullptr;
        for (engine::RectTransform* panel : dialog->gameObject()->transform()->children())
            if (panel->gameObject()->activeInHierarchy()) return panel->gameObject();
        return nullptr;
    }

    // The common dialog, once it has opened and settled, looked at as a pop-up before it is answered.
    bool LookAtDialog(const std::string& label) {
        int still = 0;
        const bool up = Driver().StepUntilWithin(
            [&] {
            still = DialogPanel() && InputOpen() ? still + 1 : 0;
            return still >= kSettleFrames;
            },
            30);
        return up && TryLook(label, &DialogPanel, true, true, true);
    }

    // A list dragged along from its centre by one entry, towards its start.
    static bool Swipe(const std::string& what) {
        const size_t bar = what.find('|');
        engine::GameObject* list = Target(what.substr(0, bar));
        if (!list || bar == std::string::npos) return false;
        const tour::Box box = tour::BoxOf(list);
        const float scale = (box.right - box.left) / list->transform()->rect().width;
        const engine::Vector2 from = engine::HeadlessDriver::CentreOf(list);
        const float by = std::stof(what.substr(bar + 1)) * scale;
        Driver().Drag(from, {from.x - by, from.y}, 12);
        return true;
    }

    // What a road's checks look below: its layer, or the object it waits for, or the whole screen.
    static engine::GameObject* LayerOf(const tour::Road& road) {
        if (!road.layer.empty()) return Driver().Find(road.layer);
        return road.shown.empty() ? nullptr : Target(road.shown);
    }

    bool Do(const tour::Act& act) {
        if (act.kind == tour::Act::Wait)
            return act.what.find('/') == std::string::npos ? Settle(act.what) : Settle("", act.what);
        if (act.kind == tour::Act::Read) return ReadStory(act.what);
        if (act.kind == tour::Act::Dialog) return LookAtDialog(act.what);
        if (act.kind == tour::Act::Swipe) return Swipe(act.what);
        if (act.kind == tour::Act::Look) {
            const size_t bar = act.what.find('|');
            if (bar == std::string::npos) {
                Look(act.what);
                return true;
            }
            // "~" before the layer: it bounds the checks but does not hold the taps inside it;
            // "!": a pop-up, whose keys are checked too.
            const bool modal = act.what.compare(bar + 1, 1, "~") != 0;
            const bool popup = act.what.compare(bar + 1, 1, "!") == 0;
            const std::string layer = act.what.substr(bar + (modal && !popup ? 1 : 2));
            if (!Target(layer)) return false;
            Look(
                act.what.substr(0, bar), [layer] { return Target(layer); }, modal, popup);
            return true;
        }
        if (act.kind == tour::Act::Pause) {
            Driver().StepSeconds(std::atof(act.what.c_str()));
            return true;
        }
        if (act.kind == tour::Act::Key) {
            Driver().PressKey(KeyOf(act.what));
            return true;
        }
        engine::GameObject* go = Target(act.what);
        if (!go) return false;
        Driver().Tap(go);
        return true;
    }

    // One step of reading: a tap on a message now and then, the first choice when asked.
    void ReadOn(int frame) {
        if (frame % kStoryTapEvery != 0) return;
        if (engine::GameObject* choice = ADVManager::select ? ActiveButtonNamed("SelectButton0") : nullptr)
            Driver().Tap(choice);
        else
            Driver().PressKey(engine::KeyCode::Return);
    }

    // Reads the story scene to its end, or until the object at until is up.
    bool ReadStory(const std::string& until = "", double seconds = 60) {
        int frame = 0;
        return Driver().StepUntilWithin(
            [&] {
            if (ActiveName() != "Main") return until.empty();
            if (!until.empty() && Target(until)) return true;
            if (InputOpen() && !DialogUp()) ReadOn(++frame);
            return false;
            },
            seconds);
    }

    // The start: each screen is looked at once it settles, then left by its control;
    // the story is read by taps, taking the first choice.
    bool PlayStartRoad(double seconds) {
        std::map<std::string, std::vector<std::string>> leave;
        for (const auto& step : tour::StartRoad()) leave[step.scene] = step.controls;
        leave["LanguageSelect"] = {GetParam().button};
        std::string current;
        int frames = 0;
        return Driver().StepUntilWithin(
            [&] {
            const std::string name = ActiveName();
            if (name != current) {
                current = name;
                frames = 0;
            }
            ++frames;
            if (!InputOpen()) return false;
            if (DialogOnScreen()) {
                if (DialogUp()) TapDialogAnswer();
                frames = 0;  // settling starts again once it has gone
                return false;
            }
            if (name == "Main") {
                ReadOn(frames);
                return false;
            }
            if (frames < kSettleFrames) return false;
            if (name == "MyPage") return true;
            if (frames == kSettleFrames && std::find(seen.begin(), seen.end(), name) == seen.end() &&
                !TryLook(name, {}, true)) {
                frames = 0;  // it moved on in the picture's frame: looked at once it settles again
                return false;
            }
            auto it = leave.find(name);
            if (it == leave.end() || frames % kSettleFrames != 0) return false;
            for (const std::string& control : it->second)
                if (engine::GameObject* go = Target(control)) {
                    Driver().Tap(go);
                    break;
                }
            return false;
            },
            seconds);
    }

    // A fault seen again (a dialog that fades out) is one fault.
    void Fault(const std::string& fault) {
        if (std::find(faults.begin(), faults.end(), fault) == faults.end()) faults.push_back(fault);
    }

    // The table's texts in the player's language, and the data the screens show. The language
    // screen asks in the language being chosen too.
    const tour::TextTable& Texts() {
        const bool choosing = ActiveName() == "LanguageSelect";
        // Taken again on each screen: the player's own data (a name just entered) changes on the way.
        const std::string language = Config::GetLanguage() + (choosing ? "+" : "") + "|" + ActiveName();
        if (!texts || textsLanguage != language) {
            textsLanguage = language;
            texts.emplace(Config::GetLanguage(), tour::DataTexts(*server));
            if (choosing) texts->AddLanguage(Config::GetLanguageSuffix(GetParam().chosen));
        }
        return *texts;
    }

    std::string pictures;
    std::optional<tour::TextTable> texts;
    std::string textsLanguage;
    int looked = 0;
    std::vector<std::string> seen, faults, keysChecked;
};

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += "\n  " + l;
    return out;
}

TEST_P(TourTest, EveryPlayerScreenIsReachedByTapsWithPicturesInItsSlotsAndButtonsFreeToTap) {
    ASSERT_TRUE(PlayStartRoad(240)) << "stuck on " << ActiveName() << Lines(seen);
    // A language without a button of its own is taken from home on: home is built again in it.
    if (GetParam().type != Config::GetLangType()) {
        Config::SetLanguageType(GetParam().type);
        Driver().Tap(Target(std::string(ui_paths::footer::kRoot) + "/" + ui_paths::footer::kMenuButton));
        ASSERT_TRUE(Settle("Menu"));
        Driver().Tap(Target(std::string(ui_paths::footer::kRoot) + "/" + ui_paths::footer::kHomeButton));
        ASSERT_TRUE(SettleHome());
    }
    ASSERT_TRUE(SettleHome());
    Look("MyPage");
    const std::string home = std::string(ui_paths::footer::kRoot) + "/" + ui_paths::footer::kHomeButton;
    for (const tour::Road& road : tour::HomeRoads()) {
        std::string stuck;
        for (const tour::Act& act : road.there)
            if (stuck.empty() && !Do(act)) stuck = " at \"" + act.what + "\"";
        if (!stuck.empty() || !Settle(road.scene, road.shown)) {
            faults.push_back(road.scene + ": not reached from home" + stuck + "; on " + ActiveName());
            Driver().SaveFrame(pictures + "/" + std::to_string(++looked) + "_" + road.scene + "_missed.png");
            if (ActiveName() == "MyPage") continue;
        } else {
            if (road.layer.empty() && road.shown.empty())
                Look(road.scene);
            else
                Look(
                    road.scene, [&road] { return LayerOf(road); }, true, !road.layer.empty());
        }
        if (engine::GameObject* go = road.shown.empty() ? Target(home) : nullptr) {
            Driver().Tap(go);
        } else {
            for (const tour::Act& act : road.back) Do(act);
        }
        ASSERT_TRUE(SettleHome()) << "no way home from " << road.scene << "; on " << ActiveName() << Lines(faults);
    }
    EXPECT_TRUE(faults.empty()) << Lines(faults);
}

INSTANTIATE_TEST_SUITE_P(Languages, TourTest, ::testing::ValuesIn(tour::TourLanguages()),
                         [](const auto& info) { return std::string(info.param.code); });

}  // namespace
