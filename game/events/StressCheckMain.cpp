/*
 * Drives the stress-check question screen on top of a QuestionnaireWalk, which owns the position
 * and the answers. Start creates the walk, the button methods change it, ShowQuestion writes the
 * texts, and Update copies progress and the current choice to the widgets. When the walk runs out,
 * Next posts its JSON body and opens the result scene.
 */
#include "game/events/StressCheckMain.h"

#include "engine/core/Log.h"
#include "engine/data/PlayerPrefs.h"
#include "game/core/Config.h"
#include "game/core/MyWebRequest.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/widgets/Gauges.h"
#include "game/flow/ChangeSceneAsync.h"

void StressCheckMain::Start() {
    const auto& start = VELQMainSystem::checkStart;
    if (!start) engine::Log::Error("StressCheckMain: no questions were fetched");
    // Without fetched questions the walk gets a default record, so later calls still have a walk
    // to work on. The resume count falls back to 1 when no preference is stored.
    walk_ = std::make_unique<events::QuestionnaireWalk>(start ? *start : ServerRecords::CheckStart{},
                                                        Config::GetLanguageCode(),
                                                        engine::PlayerPrefs::GetInt("velq_resume_count", 1));
    ShowQuestion();
}

void StressCheckMain::Update() {
    // The walk exists only after Start has run.
    if (!walk_) return;
    const float progress = walk_->Progress();
    if (gaugeMaskScript) gaugeMaskScript->value = progress;
    if (gaugeMaskScript_arrow) gaugeMaskScript_arrow->value = progress;
    const int answer = walk_->CurrentAnswer();
    // Answers count from 1 and images from 0, so answer 3 lights image 2. Once the walk is
    // finished the images keep their last state, because the current answer then reads 0 and would
    // switch them all off.
    for (size_t p = 0; p < selectImageObjects.size(); ++p)
        if (selectImageObjects[p] && !walk_->Finished())
            selectImageObjects[p]->SetActive(answer == static_cast<int>(p) + 1);
}

void StressCheckMain::ShowQuestion() {
    const ServerRecords::CheckStartQuestion* q = walk_ ? walk_->Current() : nullptr;
    if (!q) return;  // past the last group nothing changes
    if (questionText) questionText->text = walk_->QuestionText();
    for (size_t p = 0; p < answerButtons.size(); ++p) {
        const bool shown = p < q->selections.size();
        // Buttons beyond this question's selections are hidden, and shown again when a later
        // question has more. With four buttons and two selections, the last two disappear.
        if (answerButtons[p]) answerButtons[p]->gameObject()->SetActive(shown);
        if (!shown) continue;
        // Both text lists are checked on their own because they may be shorter than the button
        // list.
        if (p < answerTexts.size() && answerTexts[p]) answerTexts[p]->text = q->selections[p].title;
        if (p < answerTexts_Select.size() && answerTexts_Select[p])
            answerTexts_Select[p]->text = q->selections[p].title;
    }
}

void StressCheckMain::Answer(int no) {
    if (walk_) walk_->Answer(no);
}

void StressCheckMain::Next() {
    if (!walk_ || busy_) return;
    // After a failed finish the walk is already past the end: send again.
    if (walk_->Finished() || !walk_->Next()) {
        // Reached on leaving the last question and on each retry. The Finished test comes first in
        // the condition, so a retry does not try to move the walk again.
        StartCoroutine(FinishRoutine());
        return;
    }
    ShowQuestion();
}

void StressCheckMain::Back() {
    // A finished walk cannot be stepped back, so after a failed post the only way on is to send
    // again.
    if (!walk_ || busy_ || walk_->Finished()) return;
    walk_->Back();
    ShowQuestion();
}

engine::Routine StressCheckMain::FinishRoutine() {
    // Blocks Next and Back while the post is running, so the finish call is not sent twice.
    busy_ = true;
    MyWebRequest::SetInputActive(false);
    engine::Routine post = MyWebRequest::Post("user/check/finish", MyWebRequest::OK_RETRY, std::nullopt, true,
                                              std::nullopt, walk_->Body());
    const bool ok = co_await std::move(post);
    busy_ = false;
    // Input is restored when the post fails, and also when there is no scene changer, since the
    // player then stays on this screen.
    if (ok && changeSceneAsync)
        changeSceneAsync->LoadSceneAsync("StressCheckResult");
    else
        MyWebRequest::SetInputActive(true);
}
