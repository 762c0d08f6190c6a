#pragma once
// The page framework of the pad-driven screens (title menu, settings, map
// select, movie room). Each page object carries a CommonUI and, as a rule,
// an AlphaMotion that fades it in (a showing page) or out (a leaving page).
// Controls switch pages with ChangeUI; a leaving page (`changescene`) whose
// fade has ended loads `nextscene`, directly or through the hub "Stopover".
//
//   auto* show = showPage->AddComponent<CommonUI>();
//   auto* hide = hidePage->AddComponent<CommonUI>();   // fades out, then leaves
//   hide->changescene = true;
//   hide->SetNextScene("MyPage");                      // through "Stopover" by default
//   show->ChangeUI(hidePage);                          // one frame later: hide replaces show
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/core/AlphaMotion.h"
#include "game/core/services/IScreenPages.h"

class CommonUI : public engine::MonoBehaviour {
public:
    // The scene this page loads when it leaves; also what the page switch
    // tests on a target page named "Hide".
    std::string nextscene = "Title";
    // A leaving page: once its fade has ended it changes scene.
    bool changescene = false;
    // The change goes through the hub scene instead of loading nextscene.
    bool stopover = true;
    // The attract movie is armed: it starts `moviestarttime` whole seconds
    // (counted in frames of this page) after the page was created.
    bool automovie = false;
    int moviestarttime = 0;
    // Pages the settings screen returns to when changes are discarded.
    std::vector<engine::Ref<engine::GameObject>> cancelUI;
    // Frames counted while the page is active; never reset.
    int time = 0;

    void SetNextScene(std::string _nextscene) { nextscene = std::move(_nextscene); }
    // Switches from this page to `nextui` one frame later.
    void ChangeUI(engine::GameObject* nextui);
    // The same switch at once.
    void ChangeUIForceNoWaiting(engine::GameObject* nextui);
    // The movie scene will play `movie`; this page leaves for "Movie".
    void PlayMovie(std::string movie);
    // The scene loaded after the movie.
    void SetMovieReturnScene(std::string scene);
    void PlaySysSE(std::string sysse);
    void PlaySysVoice(std::string sysvoice);
    void AutoMovieEnable() { automovie = true; }
    void AutoMovieDisable() { automovie = false; }
    // Plays the scenario `name`; the page's own nextscene leads into the story.
    void TestScenarioButton(std::string name);
    void InputModuleDisEnable() {}
    void VitaLoad() {}

    AlphaMotion* alphaMotion() const { return alphaMotion_.get(); }
    // True when switching to `nextui` would only reload the scene shown now.
    static bool WouldReloadShownScene(engine::GameObject* nextui);
    // What a leaving page does once its fade has ended.
    static void LeaveFor(const std::string& scene, bool throughHub);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Routine ChangeUIRoutine(engine::Ref<engine::GameObject> nextui);
    void SwitchTo(engine::GameObject* nextui);
    void StartAttractMovie();

    engine::Ref<AlphaMotion> alphaMotion_;
};

// The page switching the settings pages use, bound at start-up: a page with
// a CommonUI switches through it (one frame later), any other at once;
// leaving closes a settings scene opened over the story.
class CommonUIScreenPages : public DirectScreenPages {
public:
    void ChangeUI(engine::GameObject* from, engine::GameObject* next) override;
};
