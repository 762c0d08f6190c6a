/*
 * Walks the questions of four groups in order and records one answer for each. The position is a
 * group index plus an index within the group, and SkipEmpty moves it on until it rests on a real
 * question or past the last group. Every move ends in Show, which writes the default answer into
 * the post record that Body later turns into JSON.
 */
#include "game/events/QuestionnaireWalk.h"

#include <nlohmann/json.hpp>

namespace events {

QuestionnaireWalk::QuestionnaireWalk(const ServerRecords::CheckStart& start, std::string lang, int resumeCount)
    : groups_{start.questionA, start.questionB, start.questionC, start.questionD} {
    post_.lang = std::move(lang);
    post_.resumeCount = resumeCount;
    for (int g = 0; g < kGroups; ++g) {
        // Gives each group one answer slot per question, all 0, so the answer lists line up with
        // the questions by index.
        AnswersOf(g).assign(groups_[g].size(), 0);
        questionNum += static_cast<int>(groups_[g].size());
    }
    // Must come before Show: the first group may be empty, and Show would then index past its end.
    SkipEmpty();
    Show();
}

const std::vector<ServerRecords::CheckStartQuestion>& QuestionnaireWalk::Group(int g) const { return groups_[g]; }

std::vector<int>& QuestionnaireWalk::AnswersOf(int g) {
    switch (g) {
        case 0: return post_.answerA;
        case 1: return post_.answerB;
        case 2: return post_.answerC;
        default: return post_.answerD;
    }
}

void QuestionnaireWalk::SkipEmpty() {
    // Loops because several groups in a row can be empty. With sizes 2, 0, 3, stepping past index
    // 1 of group 0 lands on index 0 of group 2.
    while (index_category < kGroups && index >= static_cast<int>(Group(index_category).size())) {
        ++index_category;
        index = 0;
    }
}

void QuestionnaireWalk::Show() {
    // A question on display has its first selection chosen by default. This also applies on a
    // return through Back, so an earlier choice there is set to 1 again.
    if (!Finished()) AnswersOf(index_category)[index] = 1;
}

const ServerRecords::CheckStartQuestion* QuestionnaireWalk::Current() const {
    return Finished() ? nullptr : &Group(index_category)[index];
}

int QuestionnaireWalk::CurrentAnswer() const {
    if (Finished()) return 0;
    // The cast only reuses the non-const lookup; nothing is written through it.
    return const_cast<QuestionnaireWalk*>(this)->AnswersOf(index_category)[index];
}

void QuestionnaireWalk::Answer(int no) {
    const auto* q = Current();
    // Out-of-range numbers leave the stored answer as it was. For three selections, no may be 0 to
    // 2 and is stored as 1 to 3.
    if (!q || no < 0 || no >= static_cast<int>(q->selections.size())) return;
    AnswersOf(index_category)[index] = no + 1;
}

bool QuestionnaireWalk::Next() {
    if (Finished()) return false;
    ++questionCount;
    ++index;
    SkipEmpty();
    Show();
    return !Finished();
}

void QuestionnaireWalk::Back() {
    if (Finished()) return;
    if (index > 0) {
        --index;
    } else {
        // Steps back over empty groups to the last question of the nearest filled one.
        int g = index_category - 1;
        while (g >= 0 && Group(g).empty()) --g;
        if (g < 0) {  // the first question of the walk stays
            Show();
            return;
        }
        index_category = g;
        index = static_cast<int>(Group(g).size()) - 1;
    }
    if (questionCount > 0) --questionCount;
    Show();
}

std::string QuestionnaireWalk::QuestionText() const {
    const auto* q = Current();
    if (!q) return {};
    std::string text = q->question + "\n";
    if (!q->itemDescription.empty()) text += q->itemDescription + "\n";
    return text + q->item;
}

float QuestionnaireWalk::Progress() const {
    // Counts questions already passed, not the one on display: the fourth of twelve shows 3 / 12 =
    // 0.25. The test avoids dividing by zero when there are no questions.
    return questionNum > 0 ? static_cast<float>(questionCount) / static_cast<float>(questionNum) : 0.0f;
}

std::string QuestionnaireWalk::Body() const { return CheckFinishBody(post_); }

std::string CheckFinishBody(const ServerRecords::CheckFinish_Post& post) {
    // The record's own writer sorts keys; the server reads them in this order.
    nlohmann::ordered_json j;
    j["lang"] = post.lang;
    j["answerA"] = post.answerA;
    j["answerB"] = post.answerB;
    j["answerC"] = post.answerC;
    j["answerD"] = post.answerD;
    j["resumeCount"] = post.resumeCount;
    return j.dump();
}

}  // namespace events
