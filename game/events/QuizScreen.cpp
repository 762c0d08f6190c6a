/*
 * Fills the quiz from the fetched question and posts the chosen answer. Stamina, game type and
 * scene change follow only once the post succeeds.
 */
#include "game/events/QuizScreen.h"

#include "game/core/MyWebRequest.h"
#include "game/core/VELQMainSystem.h"
#include "game/events/MiniGamePlayForm.h"
#include "game/events/MiniGameResult.h"
#include "game/flow/ChangeSceneAsync.h"

using VMS = VELQMainSystem;

void MiniGameQuiz::Start() {
    const auto& get = VMS::miniGameGet;
    if (question) question->text = get ? get->question : "";
    engine::Text* labels[] = {selection01.get(), selection02.get(), selection03.get()};
    // Labels without a matching selection are cleared, as all are when no question was fetched.
    for (size_t i = 0; i < 3; ++i)
        if (labels[i]) labels[i]->text = get && i < get->selections.size() ? get->selections[i].selection : "";
}

void MiniGameQuiz::Answer(int no) {
    if (!busy_) StartCoroutine(AnswerRoutine(no));
}

engine::Routine MiniGameQuiz::AnswerRoutine(int no) {
    const auto& get = VMS::miniGameGet;
    // The start screen asked for stamina before the question was fetched;
    // the answer itself is not gated, and the gauge stops at 0.
    if (!get) co_return;
    // Set before the first suspension, so a second press during the request starts no second post.
    busy_ = true;
    MyWebRequest::SetInputActive(false);
    engine::WWWForm form;
    form.AddField("selection", no);
    form.AddField("minigameID", get->minigameID);
    events::AddMiniGameStoryFields(form);
    engine::Routine post = MyWebRequest::Post("user/minigame/play", MyWebRequest::YESNO, form);
    const bool ok = co_await std::move(post);
    busy_ = false;
    if (!ok) {
        // Input comes back only on failure, so the player can answer again; on success it stays
        // off here while the result scene loads.
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    VMS::MiniGameGaugeDec(kCost);
    MiniGameResult::lastType = MiniGameManager::Type_A;
    if (changeSceneAsync) changeSceneAsync->LoadSceneAsync("MiniGameResult");
}
