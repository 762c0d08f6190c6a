// The route-scenario form's preview: it sets only its own flag, the story
// scene plays the form's script and hands back to the form, which comes
// back as it was.
#include "engine/app/HeadlessDriver.h"
#include "game/core/ADVManagerStatics.h"
#include "game/tools/EventRoute.h"
#include "game/tools/RouteScenario.h"
#include "game/tools/RouteScenarioPaths.h"
#include "tests/game/tools/authoring/AuthoringTestSupport.h"

namespace {

using namespace authoring_test;
using tools::CreateEventRoot_Scenario_Manager;
using S = ADVManagerStatics;
namespace own = tools::route_scenario_paths;

// The scene and the object that carries its manager component have the same name, so this one
// constant serves both for loading and for lookup.
constexpr const char* kScene = "EventRoute_Scenario_Manager";
constexpr const char* kCanvas = "EventRouteScenario";

// Opens the form with a chosen event and route, and can play the story scene through without
// knowing the script. PreView leaves the scene, so a manager pointer taken before it must not be
// used afterwards; Manager() looks up the new one.
class RouteScenarioPreviewTest : public AuthoringTest {
protected:
    void SetUp() override {
        AuthoringTest::SetUp();
        tools::CreateEventRoot_List::static_dirname = "store/event/EventRegistration_1.json";
        // The middle folder "x" does not appear in folder_: just the last part of each static path
        // counts towards the store folder.
        tools::CreateEventRoot_Scenario_List::static_dirname = "store/event_route/x/EventRoute_Registration_2.json";
        folder_ = "event_route_scenario/EventRegistration_1.json/EventRoute_Registration_2.json/";
    }
    // The drop-down has one empty option before the saved scenarios, so the caller passes their
    // number plus one: 1 for none, 2 for one, 3 for two. Waiting for that size means the list
    // reply has been worked in.
    CreateEventRoot_Scenario_Manager* OpenForm(size_t options) {
        engine::SceneManager::LoadScene(kScene);
        EXPECT_TRUE(StepUntil([&] {
            auto* m = Manager();
            return m && m->dropdown && m->dropdown->options.size() == options;
        }));
        Driver().Step(3);
        return Manager();
    }
    static CreateEventRoot_Scenario_Manager* Manager() {
        engine::GameObject* go = engine::GameObject::Find(kScene);
        return go ? go->GetComponent<CreateEventRoot_Scenario_Manager>() : nullptr;
    }
    static void Type(const std::string& control, const std::string& text) {
        engine::InputField* f = Input(rp::Field(kCanvas, control));
        ASSERT_NE(f, nullptr) << control;
        f->set_text(text);
    }
    static std::string Typed(const std::string& control) {
        engine::InputField* f = Input(rp::Field(kCanvas, control));
        return f ? f->text() : "<missing " + control + ">";
    }
    // Advances the story until the form's scene is active again. The scene check comes first, so
    // no tap lands on the form once it is back, and acting on every tenth call leaves the story
    // frames to react in between.
    bool PlayToTheEnd() {
        int frame = 0;
        return StepUntil(
            [&] {
            if (ActiveName() == kScene) return true;
            if (++frame % 10 != 0) return false;
            // A choice takes its first option; anything else a tap.
            engine::GameObject* choice = engine::GameObject::Find("SelectButton0");
            auto* button = choice ? choice->GetComponent<engine::Button>() : nullptr;
            // The button may exist while hidden; pressing it then would do nothing useful for the
            // story, so a hidden one counts as a tap.
            if (button && choice->activeInHierarchy())
                button->Press();
            else
                engine::HeadlessDriver::QueueTap({960, 540});
            return false;
            },
            30);
    }
    std::string folder_;
};

TEST_F(RouteScenarioPreviewTest, APreviewSetsOnlyItsFlagAndComesBackWithTheFormAsItWas) {
    Put(folder_ + "EventRoute_Scenario_Registration_1.json", R"({"id":"1","title":"Saved"})");
    // Set by hand so that the later checks for false show that the preview leaves this flag alone.
    S::BoolDic["StoryManager"] = false;
    CreateEventRoot_Scenario_Manager* m = OpenForm(2);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(S::ScenarioID.size(), 1u);
    // The key is the file name without its extension and the value its place in the list, counted
    // from 0.
    EXPECT_EQ(S::ScenarioID["EventRoute_Scenario_Registration_1"], 0);
    Type("title", "Draft");
    Type("stage", "2");
    Type("storyNo", "5");
    Type("needPoint", "40");
    Type("honbun01", "First passage.\n");
    Type("honbun02", "Second passage.\n");
    Type("gouryu", "Closing.\n");
    m->form->SetSelector("honbun01Select", 1);
    Type("honbun01Select02_SelectText", "Go left");
    Type("honbun01Select02", "You went left.\n");
    Type("honbun01Select02_Trust", "3");
    m->form->SetSelector("ticket", 2);
    Driver().Step(5);  // the scrolling fields' rebuild
    // Called directly, and checked before any frame is stepped, so the following lines see the
    // state that PreView itself leaves for the story scene.
    m->PreView();

    EXPECT_EQ(S::BoolDic["EventRoot_Scenario_Manager"], true);
    EXPECT_EQ(S::BoolDic["StoryManager"], false);
    EXPECT_EQ(S::BoolDic["ScriptWork"], false);
    EXPECT_EQ(S::BoolDic["isNormalPlay()"], false);
    // With the empty option selected there is no saved file to name, so the draft plays under a
    // temporary name with its own number, apart from the list's indices.
    EXPECT_EQ(S::scenario, "Tmp_Scenario");
    EXPECT_EQ(S::ScenarioID["Tmp_Scenario"], 9999);
    // The route form passes its script through its own variable, routeScenarioText, and must not
    // fill the one next to it.
    EXPECT_TRUE(story::StorySources::authoringText.empty());
    const std::string& script = story::StorySources::routeScenarioText;
    // Finding the text at position 0 means the script starts with it; the label line comes before
    // the passage.
    EXPECT_EQ(script.rfind("*honbun01|\nFirst passage.\n", 0), 0u) << script;
    // Block 1 and choice 2 give the target select01_02, the same digits as in the field name
    // honbun01Select02.
    EXPECT_NE(script.find("[seladd text=\"Go left\" target=*select01_02]"), std::string::npos) << script;
    EXPECT_NE(script.find("*gouryu|\nClosing.\n"), std::string::npos) << script;

    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Main"; }));
    ASSERT_TRUE(PlayToTheEnd());
    // The flag falls once the form has taken its backup back. Reading the fields as soon as the
    // scene is active could still find them empty.
    ASSERT_TRUE(StepUntil([] { return !S::BoolDic["EventRoot_Scenario_Manager"]; }));
    Driver().Step(3);
    // The scene was loaded again, so the earlier pointer belongs to an object that is gone.
    m = Manager();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Typed("title"), "Draft");
    EXPECT_EQ(Typed("stage"), "2");
    EXPECT_EQ(Typed("honbun01"), "First passage.\n");
    EXPECT_EQ(Typed("gouryu"), "Closing.\n");
    EXPECT_EQ(Typed("needPoint"), "");  // not part of the backup
    EXPECT_EQ(Typed("honbun01Select02_SelectText"), "Go left");
    EXPECT_EQ(Typed("honbun01Select02"), "You went left.\n");
    EXPECT_EQ(Typed("honbun01Select02_Trust"), "3");
    EXPECT_EQ(m->form->SelectorValue("ticket"), 2);
    EXPECT_EQ(m->form->SelectorValue("honbun01Select"), 1);
    EXPECT_EQ(m->form->SelectorValue("honbun02Select"), 0);
    EXPECT_EQ(m->dropdown->value(), 0);
    EXPECT_EQ(Text(rp::FormId(kCanvas)), "");
    // Built again from the restored stage 2 and storyNo 5, so the label follows the fields after
    // the return.
    EXPECT_EQ(Text(own::kManagementId), "1_2_5");
    EXPECT_EQ(S::BoolDic["StoryManager"], false);
    // Block 1's choices show, block 2's stay hidden.
    EXPECT_TRUE(FindAny(rp::FieldBox(kCanvas, "honbun01Select01"))->activeSelf());
    // Selector value 1 for block 1 shows its choices and value 0 for block 2 hides them, so
    // visibility was worked out again from the restored selectors.
    EXPECT_FALSE(FindAny(rp::FieldBox(kCanvas, "honbun02Select01"))->activeSelf());
}

TEST_F(RouteScenarioPreviewTest, APreviewOfASavedScenarioComesBackOnTheSameSelectorIndex) {
    Put(folder_ + "EventRoute_Scenario_Registration_1.json", R"({"id":"1","title":"One"})");
    Put(folder_ + "EventRoute_Scenario_Registration_2.json", R"({"id":"2","title":"Two","honbun01":"Saved.\n"})");
    CreateEventRoot_Scenario_Manager* m = OpenForm(3);
    // Option 0 is the empty one, so 2 is the second saved scenario. The same record has index 1 in
    // ScenarioID, which does not count the empty option.
    m->dropdown->set_value(2);
    ASSERT_TRUE(StepUntil([] { return Typed("title") == "Two"; }));
    auto records = DevCalls("GetEventRoute_Scenario_RegistrationData.php");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].FieldNames(), (std::vector<std::string>{"dirname1", "dirname2", "filename"}));
    EXPECT_EQ(records[0].Field("filename"), "EventRoute_Scenario_Registration_2.json");
    EXPECT_EQ(Text(rp::FormId(kCanvas)), "");  // the number shown stays
    Type("title", "Edited");
    m->PreView();
    // The scenario name keeps its .json extension while the ScenarioID key drops it; code that
    // looks one up by the other has to strip it.
    EXPECT_EQ(S::scenario, "EventRoute_Scenario_Registration_2.json");
    EXPECT_EQ(S::ScenarioID["EventRoute_Scenario_Registration_2"], 1);
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Main"; }));
    ASSERT_TRUE(PlayToTheEnd());
    // Restoring the selection could load the stored record again, so the test waits for both the
    // index and the cleared flag before it looks at the title.
    ASSERT_TRUE(StepUntil([&] {
        auto* back = Manager();
        return back && back->dropdown->value() == 2 && !S::BoolDic["EventRoot_Scenario_Manager"];
    }));
    Driver().Step(3);
    // The draft must win over the stored title "Two", even though that record is selected again.
    EXPECT_EQ(Typed("title"), "Edited");
}

TEST_F(RouteScenarioPreviewTest, ARouteWithoutScenariosGivesTheSingleEmptyOption) {
    // An entry from an earlier route, planted to show that opening the form clears the table even
    // if no scenario takes its place.
    S::ScenarioID["left over"] = 3;
    CreateEventRoot_Scenario_Manager* m = OpenForm(1);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->dropdown->options[0].text, "");
    EXPECT_TRUE(S::ScenarioID.empty());
    // The empty option names no file, so selecting it must not ask for a record.
    EXPECT_TRUE(DevCalls("GetEventRoute_Scenario_RegistrationData.php").empty());
}

}  // namespace
