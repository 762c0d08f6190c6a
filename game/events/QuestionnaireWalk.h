#pragma once
// The walk through the four question groups of a stress check: one question
// at a time, one answer per question (the chosen selection counted from 1,
// 0 = never shown), and the answers as the JSON body of the finish call.
// Kept apart from the scene so the order and the body are checked alone.
#include <array>
#include <string>
#include <vector>

#include "game/core/records/MiniGameRecords.h"

namespace events {

class QuestionnaireWalk {
public:
    static constexpr int kGroups = 4;

    QuestionnaireWalk(const ServerRecords::CheckStart& start, std::string lang, int resumeCount);

    // Answer of the current question = no + 1 (no counted from 0).
    void Answer(int no);
    // One question on; false once past the last group (time to finish).
    bool Next();
    void Back();

    bool Finished() const { return index_category >= kGroups; }
    const ServerRecords::CheckStartQuestion* Current() const;
    int CurrentAnswer() const;
    // question + "\n" [+ itemDescription + "\n"] + item.
    std::string QuestionText() const;
    float Progress() const;

    const ServerRecords::CheckFinish_Post& Answers() const { return post_; }
    // The finish body with its fields in wire order.
    std::string Body() const;

    int index_category = 0;
    int index = 0;
    int questionCount = 0;
    int questionNum = 0;

private:
    const std::vector<ServerRecords::CheckStartQuestion>& Group(int g) const;
    std::vector<int>& AnswersOf(int g);
    void SkipEmpty();
    void Show();

    std::array<std::vector<ServerRecords::CheckStartQuestion>, kGroups> groups_;
    ServerRecords::CheckFinish_Post post_;
};

// The finish body: {"lang":…,"answerA":[…],…,"resumeCount":n}, in this order.
std::string CheckFinishBody(const ServerRecords::CheckFinish_Post& post);

}  // namespace events
