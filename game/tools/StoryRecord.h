#pragma once
// The story record of the authoring tool (one JSON file on the development
// server) and the script text its preview plays.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tools {

struct SelectData {
    std::optional<std::string> selectText;
    int trust = 0;
    std::optional<std::string> text;
};

// Text fields never set stay null in the written record.
struct StoryData {
    std::optional<std::string> id;
    std::optional<std::string> management_id;
    std::optional<std::string> title;
    std::optional<std::string> targetChara;
    int ticket = 0;
    int stage = 0;
    int storyNo = 0;
    std::optional<std::string> arasuzi01;
    std::optional<std::string> honbun01;
    std::optional<std::string> arasuzi02;
    std::optional<std::string> honbun02;
    int honbun01Select = 0;
    std::optional<std::string> honbun01Select01;
    std::optional<std::string> honbun01Select01_SelectText;
    int honbun01Select01_Trust = 0;
    std::optional<std::string> honbun01Select02;
    std::optional<std::string> honbun01Select02_SelectText;
    int honbun01Select02_Trust = 0;
    std::optional<std::string> honbun01Select03;
    std::optional<std::string> honbun01Select03_SelectText;
    int honbun01Select03_Trust = 0;
    int honbun02Select = 0;
    std::optional<std::string> honbun02Select01;
    std::optional<std::string> honbun02Select01_SelectText;
    int honbun02Select01_Trust = 0;
    std::optional<std::string> honbun02Select02;
    std::optional<std::string> honbun02Select02_SelectText;
    int honbun02Select02_Trust = 0;
    std::optional<std::string> honbun02Select03;
    std::optional<std::string> honbun02Select03_SelectText;
    int honbun02Select03_Trust = 0;
    std::optional<std::string> gouryu;
    std::optional<std::vector<SelectData>> selectData01;
    std::optional<std::vector<SelectData>> selectData02;
};

// The record as its file holds it: keys in field order.
nlohmann::ordered_json StoryDataJson(const StoryData& data);
// A record reply; nullopt when it is not a JSON object of this shape.
std::optional<StoryData> DecodeStoryData(const std::string& text);

// What the preview reads of the form, texts as typed.
struct StoryChoice {
    std::string text;  // played after the choice
    std::string caption;
};
struct StoryBlock {
    std::string text;
    bool endsInChoices = false;  // its choice selector shows index 1
    std::array<StoryChoice, 3> choices;
};
struct StoryPreviewForm {
    StoryBlock block1, block2;
    std::string gouryu;
};

// "*honbun01|" ... "*gouryu|": the two blocks with their choices and the
// joining text, as the story engine plays it.
std::string BuildPreviewScript(const StoryPreviewForm& form);

// The code shown while typing: "1", then "_" + stage and "_" + story number
// for the fields that are not empty.
std::string ManagementCodeDisplay(const std::string& stageText, const std::string& storyNoText);
// The code saved: "1_" + stage + "_" + story number, parsed numbers.
std::string ManagementCode(int stage, int storyNo);

}  // namespace tools
