// Story authoring: the preview script, the form's save and load against the
// development scripts, and the preview in the story scene coming back to
// the form as it was.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/app/HeadlessDriver.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/Config.h"
#include "game/story/ScriptText.h"
#include "game/tools/CreateStoryList.h"
#include "game/tools/CreateStoryManager.h"
#include "game/tools/StoryListPaths.h"
#include "game/tools/StoryManagerPaths.h"
#include "tests/game/tools/ToolsTestSupport.h"

namespace {

using namespace tools_test;
using tools::BuildPreviewScript;
using tools::CreateStoryManager;
using tools::StoryPreviewForm;
namespace form_paths = tools::story_form_paths;
using S = ADVManagerStatics;

// A choice enters the script only when its block's flag is on and its follow-up text is filled.
// Here A and C have captions but no text, so B alone remains and keeps its place number: its label
// is select01_02, not select01_01. Block 2 has three complete choices, yet its flag is false, so
// none of them appear.
TEST(StoryPreviewScript, OnlyFilledChoicesOfABlockWithChoicesEnterTheScript) {
    StoryPreviewForm form;
    // The initialiser order is the block's text, the flag that turns choices on, then three pairs
    // of follow-up text and button caption.
    form.block1 = {"one\n", true, {{{"", "A"}, {"after two\n", "B"}, {"", "C"}}}};
    form.block2 = {"two\n", false, {{{"x\n", "X"}, {"y\n", "Y"}, {"z\n", "Z"}}}};
    form.gouryu = "end\n";
    EXPECT_EQ(BuildPreviewScript(form),
              "*honbun01|\none\n"
              "\n[seladd text=\"B\" target=*select01_02]\n"
              "[select]\n"
              "*select01_02|\n\nafter two\n\n[next target=*honbun02]\n"
              "*honbun02|\ntwo\n"
              "*gouryu|\nend\n");
}

// Mirrors the case above with the flag on block 2, so a builder that read block 1's choices for
// both would fail. A choice of block 2 jumps on to gouryu, as block 1's jumps to honbun02, and the
// gouryu label is written even when its text is empty because that jump needs a target.
TEST(StoryPreviewScript, BlockTwoReadsItsOwnChoices) {
    StoryPreviewForm form;
    form.block1 = {"one\n", false, {{{"b1c1\n", "A"}, {"b1c2\n", "B"}, {"", ""}}}};
    form.block2 = {"two\n", true, {{{"", ""}, {"b2c2\n", "Q"}, {"", ""}}}};
    const std::string text = BuildPreviewScript(form);
    EXPECT_EQ(text,
              "*honbun01|\none\n*honbun02|\ntwo\n"
              "\n[seladd text=\"Q\" target=*select02_02]\n[select]\n"
              "*select02_02|\n\nb2c2\n\n[next target=*gouryu]\n"
              "*gouryu|\n");
    EXPECT_EQ(text.find("b1c2"), std::string::npos);
}

// A raw bracket or line break in a caption would end the seladd tag early. The tag must therefore
// stay on one line with its single closing bracket at the end, and ChoiceLabelOf must turn the
// written form back into the exact caption.
TEST(StoryPreviewScript, ACaptionWithQuotesBracketsAndLineBreaksReachesItsButtonWhole) {
    for (const std::string caption : {"Say \"yes\"", "[route_select] now", "two\nlines", "a target=*x] b"}) {
        StoryPreviewForm form;
        form.block1 = {"one\n", true, {{{"after\n", caption}, {"", ""}, {"", ""}}}};
        const std::string text = BuildPreviewScript(form);
        const auto start = text.find("[seladd");
        ASSERT_NE(start, std::string::npos) << caption;
        // The cut is made at the first line break after the tag starts, so a caption that leaked a
        // line break leaves a piece without the closing bracket and fails the next check.
        const std::string line = text.substr(start, text.find('\n', start) - start);
        EXPECT_EQ(line.back(), ']') << line;
        EXPECT_EQ(line.find(']'), line.size() - 1) << line;
        EXPECT_EQ(story::ChoiceLabelOf(line), caption) << line;
    }
}

// The leading 1 is fixed, and the display form joins on only the parts that are filled. It keeps
// typed text as it is, so "abc" stays "abc", while ManagementCode takes numbers and writes a zero
// as 0.
TEST(StoryPreviewScript, ManagementCodes) {
    EXPECT_EQ(tools::ManagementCodeDisplay("", ""), "1");
    EXPECT_EQ(tools::ManagementCodeDisplay("2", ""), "1_2");
    EXPECT_EQ(tools::ManagementCodeDisplay("2", "5"), "1_2_5");
    EXPECT_EQ(tools::ManagementCodeDisplay("abc", "3"), "1_abc_3");
    EXPECT_EQ(tools::ManagementCode(0, 3), "1_0_3");
}

// The key order is part of the saved format, so the test compares the dumped text and not a parsed
// object, which would not show the order.
TEST(StoryRecordFile, KeysInFieldOrderWithUnsetTextsAsNull) {
    tools::StoryData data;
    data.id = "5";
    data.title = "T";
    const std::string text = tools::StoryDataJson(data).dump();
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. An unset text is written as null, but an unset number such as ticket is written
    // as 0.
    EXPECT_EQ(text.rfind(R"({"id":"5","management_id":null,"title":"T","targetChara":null,"ticket":0,)", 0), 0u)
        << text;
    EXPECT_TRUE(text.ends_with(R"("gouryu":null,"selectData01":null,"selectData02":null})")) << text;
    // Valid JSON is not enough: an array at the top level gives no record.
    EXPECT_FALSE(tools::DecodeStoryData("[1]"));
    EXPECT_EQ(tools::DecodeStoryData(text)->title, "T");
}

class StoryAuthoringTest : public ToolsTest {
protected:
    // Loads the form scene and returns once its record selector is filled. The pointer belongs to
    // this load of the scene, so a test that leaves the scene has to call FindForm again.
    CreateStoryManager* OpenForm() {
        engine::SceneManager::LoadScene("StoryManager");
        CreateStoryManager* form = FindForm();
        EXPECT_NE(form, nullptr);
        EXPECT_TRUE(StepUntil([&] {
            // Both halves matter: the list request must have reached the server, and the selector
            // must hold at least one option, which is the case even for an empty store.
            return !DevCalls("GetScenarioList.php").empty() && form->dropdown && !form->dropdown->options.empty();
        }));
        Driver().Step(3);
        return form;
    }
    static CreateStoryManager* FindForm() {
        engine::GameObject* go = engine::GameObject::Find(CreateStoryManager::kSceneName);
        return go ? go->GetComponent<CreateStoryManager>() : nullptr;
    }
    // Looks through FindAny, so fields inside a hidden choice group can be read and typed into as
    // well.
    static engine::InputField* Field(const std::string& name) {
        engine::GameObject* go = FindAny(form_paths::Field(name));
        return go ? go->GetComponent<engine::InputField>() : nullptr;
    }
    // A failed assertion here leaves only this helper; the calling test runs on.
    static void Type(const std::string& name, const std::string& text) {
        engine::InputField* f = Field(name);
        ASSERT_NE(f, nullptr) << name;
        f->set_text(text);
    }
    // A missing field gives a text that names it, so the comparison in the test fails with a
    // readable message and no null pointer is followed.
    static std::string TextOf(const std::string& name) {
        engine::InputField* f = Field(name);
        return f ? f->text() : "<missing " + name + ">";
    }
    // Taps through the story until it hands back to the form.
    bool PlayToTheEnd() {
        // Counts polls of the condition, not taps: one tap is queued on every tenth poll.
        int frame = 0;
        return StepUntil(
            [&] {
            // Checked before the tap, so no further tap is queued once the form is back.
            if (ActiveName() == "StoryManager") return true;
            if (++frame % 10 == 0) engine::HeadlessDriver::QueueTap({960, 540});
            return false;
            },
            30);
    }
};

// Follows a draft that was never saved through the whole round trip: PreView stores the form and
// the script in static state, the story scene plays it, and the new form scene fills itself from
// that state.
TEST_F(StoryAuthoringTest, PreviewPlaysTheFormInTheStoryAndComesBackWithTheFormAsItWas) {
    StoreRecord("ScenarioDataRegistration_1.json", R"({"id":"1","title":"Saved"})");
    CreateStoryManager* form = OpenForm();
    // The empty first option plus the one stored record.
    ASSERT_EQ(form->dropdown->options.size(), 2u);
    Type("title", "Draft");
    Type("stage", "2");
    Type("storyNo", "5");
    Type("honbun01", "First block.\n");
    Type("honbun02", "Second block.\n");
    Type("gouryu", "Together again.\n");
    // Block 1's choice selector is left at 0 while this choice is filled in, so the way back must
    // also restore texts that the script leaves out.
    Type("honbun01Select02_SelectText", "Go left");
    Type("honbun01Select02", "You went left.\n");
    Type("honbun01Select02_Trust", "3");
    form->dropdown_ticket->set_value(2);
    form->dropdown_honbun02Select->set_value(1);
    Driver().Step(5);  // the scrolling fields' rebuild
    form->PreView();
    // These values are read with no frame stepped in between, so PreView has to set them before it
    // returns.
    EXPECT_EQ(S::BoolDic["StoryManager"], true);
    EXPECT_EQ(S::BoolDic["ScriptWork"], false);
    EXPECT_EQ(S::BoolDic["isNormalPlay()"], false);
    // With the selector on the empty option there is no record name to use, so the preview runs
    // under this fixed name and number.
    EXPECT_EQ(S::scenario, "Tmp_Scenario");
    EXPECT_EQ(S::ScenarioID["Tmp_Scenario"], 9999);
    EXPECT_EQ(CreateStoryManager::scenarioText, story::StorySources::authoringText);
    EXPECT_NE(story::StorySources::authoringText.find("*honbun01|\nFirst block.\n"), std::string::npos);
    // The story scene has to be seen first. PlayToTheEnd returns as soon as the form scene is
    // active, so calling it before the change would end it at once with nothing played.
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Main"; }));
    ASSERT_TRUE(PlayToTheEnd());

    // The earlier pointer belonged to the scene that the preview replaced.
    form = FindForm();
    ASSERT_NE(form, nullptr);
    // PreView raised this flag and the returning form lowers it, so the fields are read only after
    // that.
    ASSERT_TRUE(StepUntil([] { return !S::BoolDic["StoryManager"]; }));
    Driver().Step(3);
    EXPECT_EQ(TextOf("title"), "Draft");
    EXPECT_EQ(TextOf("stage"), "2");
    EXPECT_EQ(TextOf("honbun01"), "First block.\n");
    EXPECT_EQ(TextOf("gouryu"), "Together again.\n");
    EXPECT_EQ(TextOf("honbun01Select02_SelectText"), "Go left");
    EXPECT_EQ(TextOf("honbun01Select02"), "You went left.\n");
    EXPECT_EQ(TextOf("honbun01Select02_Trust"), "3");
    EXPECT_EQ(form->dropdown_ticket->value(), 2);
    EXPECT_EQ(form->dropdown_honbun01Select->value(), 0);
    EXPECT_EQ(form->dropdown_honbun02Select->value(), 1);
    EXPECT_EQ(form->dropdown->value(), 0);
    // The record number is no part of the backup: a save asks for a new one.
    EXPECT_EQ(form->text_id->text, "");
    EXPECT_EQ(form->text_Managementid->text, "1_2_5");
}

TEST_F(StoryAuthoringTest, APreviewOfASavedRecordComesBackOnTheSameSelectorIndex) {
    StoreRecord("ScenarioDataRegistration_1.json", R"({"id":"1","title":"One"})");
    StoreRecord("ScenarioDataRegistration_2.json", R"({"id":"2","title":"Two","honbun01":"Saved text.\n"})");
    CreateStoryManager* form = OpenForm();
    // Option 0 is the empty one, so the second record sits at index 2.
    form->dropdown->set_value(2);
    // The record arrives through a request. Editing before it has landed would let the stored
    // title overwrite the edit.
    ASSERT_TRUE(StepUntil([] { return TextOf("title") == "Two"; }));
    Type("title", "Edited");
    form->PreView();
    // The scenario name keeps its .json ending, while the key in ScenarioID drops it. The number
    // there counts records from 0, so selector index 2 becomes 1.
    EXPECT_EQ(S::scenario, "ScenarioDataRegistration_2.json");
    EXPECT_EQ(S::ScenarioID["ScenarioDataRegistration_2"], 1);
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Main"; }));
    ASSERT_TRUE(PlayToTheEnd());
    form = FindForm();
    // Setting the selector back must not leave the stored record in the form: the title expected
    // below is the edit, not "Two".
    ASSERT_TRUE(StepUntil([&] { return form->dropdown->value() == 2 && !S::BoolDic["StoryManager"]; }));
    Driver().Step(3);
    EXPECT_EQ(TextOf("title"), "Edited");
}

TEST_F(StoryAuthoringTest, AnEmptyStoreGivesTheSingleEmptyOptionAndNoScenarioNumbers) {
    // A leftover entry is planted because the map is static and outlives a scene; opening the form
    // has to clear it even when the list comes back empty.
    S::ScenarioID["left over"] = 3;
    CreateStoryManager* form = OpenForm();
    ASSERT_EQ(form->dropdown->options.size(), 1u);
    EXPECT_EQ(form->dropdown->options[0].text, "");
    EXPECT_TRUE(S::ScenarioID.empty());
    EXPECT_TRUE(DevCalls("GetScenarioData.php").empty());
}

TEST_F(StoryAuthoringTest, TheImageTestShowsTheServersPictureAndSendsItBack) {
    CreateStoryManager* form = OpenForm();
    form->PushImageData();  // no picture yet: nothing is sent
    EXPECT_FALSE(form->isProcessing);
    // Four by two pixels with four channels each, 32 bytes in all.
    std::vector<uint8_t> rgba(4 * 2 * 4, 200);
    auto png = engine::ImageCodec::EncodePng(4, 2, rgba);
    ASSERT_TRUE(png);
    // The form asks for this file name itself, as the request checked below shows.
    ASSERT_TRUE(engine::Files::WriteBytes(store + "/images/test.png", *png));
    form->TestGetImage();
    ASSERT_TRUE(StepUntil([&] { return !form->isProcessing; }));
    ASSERT_TRUE(form->tex);
    EXPECT_EQ(form->tex->width(), 4);
    ASSERT_TRUE(form->image && form->image->sprite);
    EXPECT_EQ(DevCalls("GetImageData.php")[0].Field("filename"), "test.png");
    form->PushImageData();
    ASSERT_TRUE(StepUntil([&] { return !form->isProcessing; }));
    auto uploads = DevCalls("UpLoadPNG.php");
    // Exactly one upload also proves that the push made before any picture was loaded sent
    // nothing.
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].parts[0].fileName, "test.png");
    EXPECT_EQ(uploads[0].parts[0].contentType, "image/png");
}

TEST_F(StoryAuthoringTest, TwoPreviewsOfTheSameFormBuildTheSameText) {
    CreateStoryManager* form = OpenForm();
    Type("honbun01", "Only text.\n");
    form->dropdown_honbun01Select->set_value(1);
    Type("honbun01Select01", "c1\n");
    form->PreView();
    // A copy is needed, since the second preview writes to the same static text. If PreView
    // appended to it and did not rebuild it, the two would differ.
    const std::string first = CreateStoryManager::scenarioText;
    form->PreView();
    EXPECT_EQ(CreateStoryManager::scenarioText, first);
}

// The code on screen shows what was typed, but the saved record holds parsed numbers. A stage of
// "abc" therefore reads 1_abc_3 in the form and is stored as stage 0 with the code 1_0_3.
TEST_F(StoryAuthoringTest, ASaveParsesNumbersAndUploadsUnderANewNumber) {
    CreateStoryManager* form = OpenForm();
    Type("title", "Numbers");
    Type("stage", "abc");
    Type("storyNo", "3");
    Driver().Step(1);
    EXPECT_EQ(form->text_Managementid->text, "1_abc_3");
    form->PushStoryText();
    form->PushStoryText();  // busy: ignored
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "StoryList"; }));
    // One request for a number and one upload show that the second push did nothing.
    EXPECT_EQ(DevCalls("NewScenarioDataRegistrationCount.php").size(), 1u);
    ASSERT_EQ(DevCalls("upload.php").size(), 1u);
    // The store was empty, so the first number handed out is 1.
    auto saved = engine::Files::ReadText(store + "/story/ScenarioDataRegistration_1.json");
    ASSERT_TRUE(saved);
    auto j = nlohmann::json::parse(*saved);
    EXPECT_EQ(j["id"], "1");
    EXPECT_EQ(j["stage"], 0);
    EXPECT_EQ(j["storyNo"], 3);
    EXPECT_EQ(j["management_id"], "1_0_3");
    EXPECT_EQ(j["title"], "Numbers");
    // A text field left untouched is saved as null, not as an empty string.
    EXPECT_TRUE(j["targetChara"].is_null());
}

TEST_F(StoryAuthoringTest, ChoosingASavedRecordFillsTheFormButKeepsTheIdDisplay) {
    StoreRecord("ScenarioDataRegistration_4.json", R"({"id":"4","title":"Four","stage":7,"honbun02Select":1})");
    CreateStoryManager* form = OpenForm();
    form->dropdown->set_value(1);
    ASSERT_TRUE(StepUntil([] { return TextOf("title") == "Four"; }));
    EXPECT_EQ(TextOf("stage"), "7");
    EXPECT_EQ(form->dropdown_honbun02Select->value(), 1);
    // Choosing from the selector leaves the id display empty, unlike arriving from the list's edit
    // button, which shows the id.
    EXPECT_EQ(form->text_id->text, "");
    // Block 2's choices show, block 1's stay hidden.
    EXPECT_TRUE(FindAny(form_paths::ChoiceGroup(2, 1))->activeSelf());
    EXPECT_FALSE(FindAny(form_paths::ChoiceGroup(1, 1))->activeSelf());
}

// The staff read the list's captions in their own language, as players read their screens.
TEST_F(StoryAuthoringTest, TheListsCaptionsReadInTheStaffsLanguage) {
    // The edit and delete buttons belong to a row, so one record is needed for them to exist.
    StoreRecord("ScenarioDataRegistration_1.json", R"({"id":"1","title":"First","stage":1,"storyNo":1})");
    namespace list = tools::story_list_paths;
    struct Case {
        int language;
        const char *newStory, *edit, *remove;
    } cases[] = {{Config::German, "Neue Geschichte", "Bearbeiten", "Löschen"},
                 {Config::Korean, "신규 작성", "편집", "삭제"},
                 {Config::Italian, "Nuova storia", "Modifica", "Elimina"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Set before the scene loads, so that the captions are made in this language.
        Config::SetLanguageType(c.language);
        engine::SceneManager::LoadScene("StoryList");
        const std::string row = std::string(list::kContent) + "/" + list::Row(0) + "/";
        ASSERT_TRUE(StepUntil([&] { return engine::GameObject::Find(row + list::kRowEdit) != nullptr; }));
        auto caption = [](const std::string& button) {
            return engine::GameObject::Find(button + "/Text")->GetComponent<engine::Text>()->text;
        };
        EXPECT_EQ(caption(list::kNewButton), c.newStory);
        EXPECT_EQ(caption(row + list::kRowEdit), c.edit);
        EXPECT_EQ(caption(row + list::kRowDelete), c.remove);
    }
}

TEST_F(StoryAuthoringTest, TheListShowsEveryRecordAndHandsOneToTheForm) {
    StoreRecord("ScenarioDataRegistration_1.json",
                R"({"id":"1","management_id":"1_1_1","title":"First","targetChara":"mio","stage":1,"storyNo":1})");
    StoreRecord("ScenarioDataRegistration_2.json", R"({"id":"2","title":"Second","stage":1,"storyNo":2})");
    engine::SceneManager::LoadScene("StoryList");
    namespace list = tools::story_list_paths;
    // Looks the row up afresh on each call and gives null when it is absent. Rows are numbered by
    // position, so a row's number can point to another record after a deletion.
    auto row = [](int i, const char* part) {
        engine::GameObject* go =
            engine::GameObject::Find(std::string(list::kContent) + "/" + list::Row(i) + "/" + part);
        return go;
    };
    // Waiting for the last row means that the first is there too.
    ASSERT_TRUE(StepUntil([&] { return row(1, list::kRowTitle) != nullptr; }));
    EXPECT_EQ(row(0, list::kRowTitle)->GetComponent<engine::Text>()->text, "First");
    EXPECT_EQ(row(0, list::kRowTargetChara)->GetComponent<engine::Text>()->text, "mio");
    EXPECT_EQ(row(1, list::kRowStoryNo)->GetComponent<engine::Text>()->text, "2");

    row(0, list::kRowDelete)->GetComponent<engine::Button>()->Press();
    // Row 1 must be gone and row 0 present, since the remaining record moves up from index 1 to 0.
    ASSERT_TRUE(StepUntil([&] { return row(0, list::kRowTitle) && row(1, list::kRowTitle) == nullptr; }));
    EXPECT_EQ(row(0, list::kRowTitle)->GetComponent<engine::Text>()->text, "Second");
    EXPECT_FALSE(engine::Files::Exists(store + "/story/ScenarioDataRegistration_1.json"));

    // Row 0 now stands for record 2, which is why the form shows id 2.
    row(0, list::kRowEdit)->GetComponent<engine::Button>()->Press();
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "StoryManager"; }));
    Driver().Step(2);
    CreateStoryManager* form = FindForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->text_id->text, "2");
    EXPECT_EQ(TextOf("title"), "Second");
    // The record handed over is used once: the form empties the static slot, so a later opening
    // does not pick it up again.
    EXPECT_FALSE(CreateStoryManager::static_data);
}

}  // namespace
