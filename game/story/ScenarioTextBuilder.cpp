/*
 * Turns a server story record into one script text plus flags, and prepares the record that
 * reports how the story ended. The record types are reduced to one set of borrowed fields, so a
 * single assembler writes the route text, the choice lines, the branches and the merge label for
 * them. The finish records are shared static state: Convert fills the one for its story, and a
 * later button press adds the choice to it. A main or event record filled after that press would
 * replace the object and lose the choice.
 */
#include "game/story/ScenarioTextBuilder.h"

#include "game/story/ScriptText.h"

#include <array>
#include <memory>
#include <optional>

namespace story {

namespace {

// The strings are borrowed from the server record, so a value of this type is only good while that
// record lives; here it is built as a temporary for one Assemble call.
struct ChoiceFields {
    const std::string& item;
    const std::string& data;
    std::optional<int> points;
};

struct RecordFields {
    const std::optional<int>& routeChoice;
    const std::string& route1;
    const std::string& route2;
    std::array<ChoiceFields, ScenarioTextBuilder::kChoiceCount> choices;
    const std::string& after;
    // Only the main story shows its points to the interpreter.
    bool withPoints;
};

ScenarioText Assemble(const RecordFields& r) {
    ScenarioText out;
    std::string& text = out.text;
    // Route 2 is taken only for the value 2; a missing value or any other number gives route 1.
    text = r.routeChoice == 2 ? r.route2 : r.route1;
    text += "\n";

    for (int i = 0; i < ScenarioTextBuilder::kChoiceCount; ++i) {
        const ChoiceFields& c = r.choices[i];
        // A choice without a label gets no button, but the others keep their numbers: with choice
        // 2 empty, choice 3 still targets "*select01_03".
        if (c.item.empty()) continue;
        text += "\n[seladd text=\"";
        text += ScenarioTextBuilder::ChoiceLabel(c.item);
        text += "\" target=";
        text += ScenarioTextBuilder::ChoiceTarget(i + 1);
        if (r.withPoints) {
            text += " trustadd=";
            // Missing points leave the attribute in place with an empty value.
            if (c.points) text += std::to_string(*c.points);
        }
        text += "]\n";
    }
    // The first choice alone decides whether [select] is written and the flag is set.
    if (!r.choices[0].item.empty()) {
        out.isSelectExist = true;
        text += "[select]\n\n";
    }

    for (int i = 0; i < ScenarioTextBuilder::kChoiceCount; ++i) {
        const ChoiceFields& c = r.choices[i];
        // A labelled choice without branch text still gets its label, so that
        // pressing it goes on to the merge instead of searching to the end of
        // the script and skipping the text after the choice.
        if (c.data.empty() && c.item.empty()) continue;
        text += ScenarioTextBuilder::ChoiceTarget(i + 1);
        text += "|\n\n";
        text += c.data;
        // Each branch ends with its own jump, otherwise choice 1 would run on into the text of
        // choice 2.
        text += "\n\n[next target=";
        text += ScenarioTextBuilder::kMergeLabel;
        text += "]\n\n";
    }

    text += "\n";
    // The merge label is written even without choices; the route text then simply runs on through
    // it.
    text += ScenarioTextBuilder::kMergeLabel;
    text += "|\n\n";
    text += r.after;
    text += "\n";
    return out;
}

// Side and event stories: the same fields, no points shown.
template <class Record>
ScenarioText AssembleWithoutPoints(const Record& sd) {
    return Assemble({sd.routeChoice,
                     sd.route1ScenarioData,
                     sd.route2ScenarioData,
                     {{{sd.choice1Item, sd.choice1ScenarioData, std::nullopt},
                       {sd.choice2Item, sd.choice2ScenarioData, std::nullopt},
                       {sd.choice3Item, sd.choice3ScenarioData, std::nullopt}}},
                     sd.afterChoiceScenarioData,
                     false});
}

}  // namespace

std::string ScenarioTextBuilder::ChoiceTarget(int choice) { return "*select01_0" + std::to_string(choice); }

std::string ScenarioTextBuilder::ChoiceLabel(std::string_view label) { return WriteChoiceLabel(label); }

ScenarioText ScenarioTextBuilder::FromScenarioStart(const VELQMainSystem::ScenarioStart& sd) {
    ScenarioText out = Assemble({sd.routeChoice,
                                 sd.route1ScenarioData,
                                 sd.route2ScenarioData,
                                 {{{sd.choice1Item, sd.choice1ScenarioData, sd.choice1GetStoryPoint},
                                   {sd.choice2Item, sd.choice2ScenarioData, sd.choice2GetStoryPoint},
                                   {sd.choice3Item, sd.choice3ScenarioData, sd.choice3GetStoryPoint}}},
                                 sd.afterChoiceScenarioData,
                                 true});
    const bool read = VELQMainSystem::CheckScenarioReaded(sd);
    // Only the flag is cleared for a story read before; the [select] line stays in the text, so
    // the choice is still offered.
    if (out.isSelectExist && read) out.isSelectExist = false;
    if (sd.storyID.find("prologue_") != std::string::npos && read) out.skipNameEdit = true;
    return out;
}

ScenarioText ScenarioTextBuilder::FromSideStoryStart(const VELQMainSystem::SideStoryStart& sd) {
    return AssembleWithoutPoints(sd);
}

ScenarioText ScenarioTextBuilder::FromEventScenarioStart(const VELQMainSystem::EventScenarioStart& sd) {
    // The event record carries points too, but they are not shown.
    return AssembleWithoutPoints(sd);
}

void ScenarioTextBuilder::FillFinishRecord(const VELQMainSystem::ScenarioStart& sd) {
    auto post = std::make_shared<VELQMainSystem::ScenarioFinish_Post>();
    post->scenarioID = sd.scenarioID;
    post->route = sd.routeChoice;
    VELQMainSystem::scenarioFinish_Post = std::move(post);
}

void ScenarioTextBuilder::FillFinishRecord(const VELQMainSystem::SideStoryStart& sd) {
    // An existing object is reused, so whatever else it holds is kept and only the ID changes.
    if (!VELQMainSystem::sideStoryFinish_Post)
        VELQMainSystem::sideStoryFinish_Post = std::make_shared<VELQMainSystem::SideStoryFinish_Post>();
    VELQMainSystem::sideStoryFinish_Post->sideStoryID = sd.sideStoryID;
}

void ScenarioTextBuilder::FillFinishRecord(const VELQMainSystem::EventScenarioStart& sd) {
    auto post = std::make_shared<VELQMainSystem::EventScenarioEnd_Post>();
    post->scenarioID = sd.eventScenarioID;
    post->route = sd.routeChoice;
    VELQMainSystem::eventScenarioEnd_Post = std::move(post);
}

ScenarioText ScenarioTextBuilder::Convert(const VELQMainSystem::ScenarioStart& sd) {
    ScenarioText out = FromScenarioStart(sd);
    FillFinishRecord(sd);
    return out;
}

ScenarioText ScenarioTextBuilder::Convert(const VELQMainSystem::SideStoryStart& sd) {
    ScenarioText out = FromSideStoryStart(sd);
    FillFinishRecord(sd);
    return out;
}

ScenarioText ScenarioTextBuilder::Convert(const VELQMainSystem::EventScenarioStart& sd) {
    ScenarioText out = FromEventScenarioStart(sd);
    FillFinishRecord(sd);
    return out;
}

void ScenarioTextBuilder::RecordChoice(int no) {
    // Positions 0, 1 and 2 are stored as 1, 2 and 3.
    if (no < 0 || no >= kChoiceCount) return;
    // A reference to the slot itself, so that a record created below is stored there and not in a
    // local copy.
    auto& post = VELQMainSystem::isEventStoryPlay ? VELQMainSystem::eventScenarioEnd_Post
                                                  : VELQMainSystem::scenarioFinish_Post;
    if (!post) post = std::make_shared<VELQMainSystem::ScenarioFinish_Post>();
    post->choice = no + 1;
}

}  // namespace story
