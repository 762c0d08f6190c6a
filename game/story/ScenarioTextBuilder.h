#pragma once
// Server scenario records (main story, side story, event story) assembled
// into one script in the story language: the route text, the choice lines
// and [select], one labelled branch per choice that jumps to the merge label
// "*gouryu", and the text after the choice. Also fills the pending finish
// record that the hub scene sends when the story is over.
//
// The scenario data fields are scripts written with the authoring tools and
// pass through as they are; the choice labels are plain text spliced into a
// tag attribute and are neutralised so that they stay text (ChoiceLabel).
#include <string>
#include <string_view>

#include "game/core/VELQMainSystem.h"

namespace story {

struct ScenarioText {
    std::string text;
    // The story has a first choice: skipping the whole scenario is not
    // allowed (cleared for a main scenario that was read before).
    bool isSelectExist = false;
    // A prologue that was read before: its name-entry tag is ignored. Only
    // ever turns the controller's flag on.
    bool skipNameEdit = false;
};

class ScenarioTextBuilder {
public:
    // The fixed labels of the assembled text.
    static constexpr const char* kMergeLabel = "*gouryu";
    static constexpr int kChoiceCount = 3;
    // "*select01_01" .. "*select01_03" for choice 1 .. 3.
    static std::string ChoiceTarget(int choice);

    // Script text and flags; reads the story status for the read test, writes
    // nothing.
    static ScenarioText FromScenarioStart(const VELQMainSystem::ScenarioStart& sd);
    static ScenarioText FromSideStoryStart(const VELQMainSystem::SideStoryStart& sd);
    static ScenarioText FromEventScenarioStart(const VELQMainSystem::EventScenarioStart& sd);

    // The pending finish records: a new main or event record replaces the
    // old one (choice without value); the side-story record keeps its object
    // and takes the ID.
    static void FillFinishRecord(const VELQMainSystem::ScenarioStart& sd);
    static void FillFinishRecord(const VELQMainSystem::SideStoryStart& sd);
    static void FillFinishRecord(const VELQMainSystem::EventScenarioStart& sd);

    // Both of the above: what the story controller calls when it takes its
    // script from a server record.
    static ScenarioText Convert(const VELQMainSystem::ScenarioStart& sd);
    static ScenarioText Convert(const VELQMainSystem::SideStoryStart& sd);
    static ScenarioText Convert(const VELQMainSystem::EventScenarioStart& sd);

    // A pressed choice button `no` (0-based): choice no + 1 goes to the event
    // record while an event story plays, to the main record otherwise. The
    // server knows three choices; any other position records nothing.
    static void RecordChoice(int no);

    // A choice label as the text= attribute of [seladd holds it: it can
    // neither end the tag, add one, start another line nor supply an
    // attribute, and the choice button shows it unchanged (WriteChoiceLabel).
    static std::string ChoiceLabel(std::string_view label);
};

}  // namespace story
