// Event authoring down to the route scenarios: the lists hand the chosen
// event and route on as folder fields, and each form saves every field of
// the edited record in file order.
#include "game/tools/EventRoute.h"
#include "game/tools/RecordFamilies.h"
#include "game/tools/RouteScenario.h"
#include "tests/game/tools/authoring/AuthoringTestSupport.h"

namespace {

using namespace authoring_test;
using tools::CreateEventManager;
using tools::CreateEventRoot_List;
using tools::CreateEventRoot_Manager;
using tools::CreateEventRoot_Scenario_List;
using tools::CreateEventRoot_Scenario_Manager;

constexpr const char* kEventFile = "EventRegistration_1.json";
constexpr const char* kRouteFile = "EventRoute_Registration_3.json";
// The upper record's whole file name, extension included, serves as a folder name. Routes of event
// 1 lie in event_route/EventRegistration_1.json/, and scenarios one level deeper, under the
// route's file name as well.
const std::string kRouteFolder = std::string("event_route/") + kEventFile;
const std::string kScenarioFolder = std::string("event_route_scenario/") + kEventFile + "/" + kRouteFile;

// The keys of each record file, as the record's fields are listed.
const std::vector<std::string> kEventKeys = {"id", "management_id", "eventName", "eventRoot_RegistrationDataList"};
// Compared as a vector, so the order counts as much as the names. The route that PutChain stores
// has only seven of these keys; a save must write all twelve.
const std::vector<std::string> kRouteKeys = {"id",
                                             "management_id",
                                             "type",
                                             "titleName",
                                             "root01_needPoint",
                                             "root02_needPoint",
                                             "root03_needPoint",
                                             "root01_rootid",
                                             "root02_rootid",
                                             "root03_rootid",
                                             "clear_Result",
                                             "eventRoot_Scenario_List"};
// Also compared in order. Several of these, such as selectData01 and needPoint, are saved even
// when the form gives no value for them.
const std::vector<std::string> kScenarioKeys = {"id",
                                                "management_id",
                                                "title",
                                                "targetChara",
                                                "ticket",
                                                "stage",
                                                "storyNo",
                                                "arasuzi01",
                                                "honbun01",
                                                "arasuzi02",
                                                "honbun02",
                                                "honbun01Select",
                                                "honbun01Select01",
                                                "honbun01Select01_SelectText",
                                                "honbun01Select01_Trust",
                                                "honbun01Select02",
                                                "honbun01Select02_SelectText",
                                                "honbun01Select02_Trust",
                                                "honbun01Select03",
                                                "honbun01Select03_SelectText",
                                                "honbun01Select03_Trust",
                                                "honbun02Select",
                                                "honbun02Select01",
                                                "honbun02Select01_SelectText",
                                                "honbun02Select01_Trust",
                                                "honbun02Select02",
                                                "honbun02Select02_SelectText",
                                                "honbun02Select02_Trust",
                                                "honbun02Select03",
                                                "honbun02Select03_SelectText",
                                                "honbun02Select03_Trust",
                                                "gouryu",
                                                "needPoint",
                                                "selectData01",
                                                "selectData02"};

// Holds one event, one route and one scenario that belong together, plus the two static folder
// names that the lists would otherwise set when a row's button is pressed.
class EventChainTest : public AuthoringTest {
protected:
    // The levels are tied together by folder names alone; the nested data lists stay empty. Some
    // fields are left out on purpose of the checks: the route has no root01_needPoint and the
    // scenario no stage, so the tests can see what an absent number turns into.
    void PutChain() {
        Put(std::string("event/") + kEventFile,
            R"({"id":"1","management_id":"ev1","eventName":"Spring","eventRoot_RegistrationDataList":{"data":[]}})");
        Put(kRouteFolder + "/" + kRouteFile,
            R"({"id":"3","management_id":"r3","type":2,"titleName":"Route A","root02_needPoint":7,)"
            R"("clear_Result":"cleared","eventRoot_Scenario_List":{"data":[]}})");
        Put(kScenarioFolder + "/EventRoute_Scenario_Registration_5.json",
            R"({"id":"5","management_id":"1_0_4","title":"Scene","targetChara":null,"storyNo":4,)"
            R"("needPoint":30,"selectData01":[{"selectText":"s","trust":1,"text":"t"}]})");
    }
    // Stands in for pressing through the lists. The values are longer paths, yet requests carry
    // just the last part: "store/event/EventRegistration_1.json" is sent as dirname
    // "EventRegistration_1.json". The scenario list's value supplies the route's file name in the
    // same way.
    void ChooseRoute() {
        CreateEventRoot_List::static_dirname = "store/event/" + std::string(kEventFile);
        CreateEventRoot_Scenario_List::static_dirname = "store/" + kRouteFolder + "/" + kRouteFile;
    }
};

// Walks down from event to route to scenario form by pressing row buttons, then back up again. No
// static folder is set by hand here, so each request's folder fields prove that the list above
// handed its choice on.
TEST_F(EventChainTest, TheListsHandTheChosenEventAndRouteOnAsFolderFields) {
    PutChain();
    // Waiting for the row's text, not just for the scene, covers the time the list and record
    // replies take.
    ASSERT_TRUE(Open("EventList", [] { return Text(Row("Event", "eventListObject_", 0, "text_name")) == "Spring"; }));
    EXPECT_EQ(Text(Row("Event", "eventListObject_", 0, "text_managementID")), "ev1");
    Press(Row("Event", "eventListObject_", 0, "button_route"));
    ASSERT_TRUE(InScene("EventRoute_List"));
    ASSERT_TRUE(
        StepUntil([] { return Text(Row("EventRoute", "eventroot_ListObject_", 0, "text_name")) == "Route A"; }));
    EXPECT_EQ(Text(Row("EventRoute", "eventroot_ListObject_", 0, "text_type")), "2");
    // The route family lists by post with the event's file name.
    auto lists = DevCalls("GetEventRoute_RegistrationList.php");
    // Exactly one list request: a screen that loaded twice would show the same rows and pass the
    // text checks above.
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].method, "POST");
    EXPECT_EQ(lists[0].Field("dirname"), kEventFile);
    auto records = DevCalls("GetEventRoute_RegistrationData.php");
    ASSERT_EQ(records.size(), 1u);
    // FieldNames is compared as a vector, so this also fails if a field is added or the two are
    // swapped.
    EXPECT_EQ(records[0].FieldNames(), (std::vector<std::string>{"dirname", "filename"}));
    EXPECT_EQ(records[0].Field("filename"), kRouteFile);

    Press(Row("EventRoute", "eventroot_ListObject_", 0, "button_scenario"));
    ASSERT_TRUE(InScene("EventRoute_Scenario_List"));
    ASSERT_TRUE(
        StepUntil([] { return Text(Row("EventRouteScenario", "storyListObject_", 0, "text_title")) == "Scene"; }));
    // targetChara is null in the stored record and shows as empty text, while stage is absent
    // altogether and shows as the number 0.
    EXPECT_EQ(Text(Row("EventRouteScenario", "storyListObject_", 0, "text_targetChara")), "");
    EXPECT_EQ(Text(Row("EventRouteScenario", "storyListObject_", 0, "text_stage")), "0");
    EXPECT_EQ(Text(Row("EventRouteScenario", "storyListObject_", 0, "text_storyNo")), "4");
    auto scenarioRecords = DevCalls("GetEventRoute_Scenario_RegistrationData.php");
    ASSERT_EQ(scenarioRecords.size(), 1u);
    // A scenario needs two folders, so the single dirname of the route level becomes dirname1 for
    // the event and dirname2 for the route.
    EXPECT_EQ(scenarioRecords[0].FieldNames(), (std::vector<std::string>{"dirname1", "dirname2", "filename"}));
    EXPECT_EQ(scenarioRecords[0].Field("dirname1"), kEventFile);
    EXPECT_EQ(scenarioRecords[0].Field("dirname2"), kRouteFile);

    Press(Row("EventRouteScenario", "storyListObject_", 0, rp::kRowEdit));
    ASSERT_TRUE(InScene("EventRoute_Scenario_Manager"));
    Driver().Step(2);
    EXPECT_EQ(Text(rp::FormId("EventRouteScenario")), "5");
    EXPECT_EQ(Input(rp::Field("EventRouteScenario", "title"))->text(), "Scene");
    EXPECT_EQ(Input(rp::Field("EventRouteScenario", "needPoint"))->text(), "");  // never filled
    // The list hands the record over through static_data and the form empties it on taking it. If
    // it stayed set, the next form opened for a new scenario would start as an edit of this one.
    EXPECT_FALSE(CreateEventRoot_Scenario_Manager::static_data);

    // Back up the chain.
    Press(rp::FormBack("EventRouteScenario"));
    ASSERT_TRUE(InScene("EventRoute_Scenario_List"));
    // One frame for the list that has just become active before its back button is pressed.
    Driver().Step(1);
    Press(rp::ListBack("EventRouteScenario"));
    ASSERT_TRUE(InScene("EventRoute_List"));
    Driver().Step(1);
    Press(rp::ListBack("EventRoute"));
    ASSERT_TRUE(InScene("EventList"));
}

// Nothing is put into static_dirname here. Without a folder the screens could not say where a
// record belongs, so neither the list nor a save may reach the server.
TEST_F(EventChainTest, WithNoEventChosenTheRouteScreensSendNothing) {
    ASSERT_TRUE(Open("EventRoute_List", [] { return true; }));
    // There is no event to wait for when nothing should happen, so ten frames are given for a
    // wrong request to show itself.
    Driver().Step(10);
    EXPECT_TRUE(DevCalls("GetEventRoute_RegistrationList.php").empty());
    ASSERT_TRUE(Open("EventRoute_Scenario_Manager", [] { return true; }));
    tools::RecordForm* form = Form("EventRoute_Scenario_Manager");
    ASSERT_NE(form, nullptr);
    form->Push();
    Driver().Step(10);
    // Push must release the form even when it gives up early. The flag blocks further pushes while
    // it is set, so one left on would lock the form for good.
    EXPECT_FALSE(form->isProcessing);
    EXPECT_TRUE(DevCalls("NewEventRoute_Scenario_RegistrationCount.php").empty());
    // Both halves of a save are checked: asking for a number and sending the record.
    EXPECT_TRUE(DevCalls("UpLoadEventRoute_Scenario_Registration.php").empty());
}

TEST_F(EventChainTest, AnEditedEventKeepsItsNumberAndItsRouteList) {
    // Setting static_data before the scene opens has the same effect as pressing edit on a list
    // row. The nested route with id 9 is there to be recognised after the save.
    CreateEventManager::static_data = nlohmann::ordered_json::parse(
        R"({"id":"4","management_id":"ev4","eventName":"Old","eventRoot_RegistrationDataList":{"data":[{"id":"9"}]}})");
    ASSERT_TRUE(Open("EventManager", [] { return Form("EventManager") != nullptr; }));
    Driver().Step(2);
    EXPECT_EQ(Text(rp::FormId("Event")), "4");
    Input(rp::Field("Event", "eventName"))->set_text("New name");
    Press(rp::FormSave("Event"));
    ASSERT_TRUE(InScene("EventList"));
    // The record already has number 4, so the server must not be asked for a new one; a fresh
    // number would save a second event and leave the old one in place.
    EXPECT_TRUE(DevCalls("NewEventRegistrationCount.php").empty());
    auto saved = Saved("event/EventRegistration_4.json");
    EXPECT_EQ(Keys(saved), kEventKeys);
    EXPECT_EQ(saved["eventName"], "New name");
    EXPECT_EQ(saved["management_id"], "ev4");
    // Nothing in this test types into the route list, so it can only have come through from
    // static_data. Losing it on a save would cut the event off from its routes.
    EXPECT_EQ(saved["eventRoot_RegistrationDataList"]["data"][0]["id"], "9");
    auto uploads = DevCalls("UpLoadEventRegistration.php");
    ASSERT_EQ(uploads.size(), 1u);
    // An event sends no folder fields, so its record file is the first part.
    EXPECT_EQ(uploads[0].parts[0].fileName, "EventRegistration_4.json");
    EXPECT_EQ(uploads[0].parts[0].contentType, "EventRegistration/json");
}

// Covers the two ways to a number. A save without one asks the server during the save; the count
// control fills one in beforehand, and the save then uses it as it is.
TEST_F(EventChainTest, ANewEventIsNumberedByTheServerOrByTheListsLength) {
    ASSERT_TRUE(Open("EventManager", [] { return Form("EventManager") != nullptr; }));
    Input(rp::Field("Event", "management_id"))->set_text("fresh");
    Press(rp::FormSave("Event"));
    ASSERT_TRUE(InScene("EventList"));
    // This log is not cleared between the two halves of the test, so the same total of one further
    // down means that the second save made no request of its own.
    EXPECT_EQ(DevCalls("NewEventRegistrationCount.php").size(), 1u);
    auto saved = Saved("event/EventRegistration_1.json");
    EXPECT_EQ(Keys(saved), kEventKeys);
    EXPECT_EQ(saved["id"], "1");
    // A text field that was left alone is saved as an empty string, but the nested list, which has
    // no earlier value to keep, is saved as null. The key is still written in both cases.
    EXPECT_TRUE(saved["eventName"] == "");
    EXPECT_TRUE(saved["eventRoot_RegistrationDataList"].is_null());

    // The count control: two paths give number 3, saved without asking.
    Put("event/EventRegistration_2.json", R"({"id":"2"})");
    ASSERT_TRUE(Open("EventManager", [] { return Form("EventManager") != nullptr; }));
    Press(rp::FormCount("Event"));
    // The number arrives with a reply, so the test waits for it to show. With files 1 and 2
    // stored, the list's length of 2 plus one gives 3.
    ASSERT_TRUE(StepUntil([] { return Text(rp::FormId("Event")) == "3"; }));
    Press(rp::FormSave("Event"));
    ASSERT_TRUE(InScene("EventList"));
    // Still the single request from the first save.
    EXPECT_EQ(DevCalls("NewEventRegistrationCount.php").size(), 1u);
    EXPECT_EQ(Saved("event/EventRegistration_3.json")["id"], "3");
}

// The stored route lacks some keys and the save must add them, keep what was not touched and write
// back to the same file in the event's folder, not to a new one.
TEST_F(EventChainTest, ARouteSaveWritesEveryFieldOfTheEditedRouteIntoTheEventsFolder) {
    PutChain();
    ChooseRoute();
    // The stored file itself is handed over, so values that come out unchanged can be checked
    // against what PutChain wrote.
    CreateEventRoot_Manager::static_data =
        nlohmann::ordered_json::parse(*engine::Files::ReadText(store + "/" + kRouteFolder + "/" + kRouteFile));
    ASSERT_TRUE(Open("EventRoute_Manager", [] { return Form("EventRoute_Manager") != nullptr; }));
    Driver().Step(2);
    EXPECT_EQ(Input(rp::Field("EventRoute", "titleName"))->text(), "Route A");
    Input(rp::Field("EventRoute", "management_id"))->set_text("r3b");
    // Not a whole number, so it is saved as 0 and the save still goes ahead; bad input in a number
    // field does not stop it.
    Input(rp::Field("EventRoute", "root01_needPoint"))->set_text("x1");
    Press(rp::FormSave("EventRoute"));
    ASSERT_TRUE(InScene("EventRoute_List"));
    auto saved = Saved(kRouteFolder + "/" + kRouteFile);
    EXPECT_EQ(Keys(saved), kRouteKeys);
    EXPECT_EQ(saved["management_id"], "r3b");
    EXPECT_EQ(saved["titleName"], "Route A");
    // type stays a JSON number, although the list shows it as the text "2".
    EXPECT_EQ(saved["type"], 2);
    EXPECT_EQ(saved["root01_needPoint"], 0);
    // A value of 7 from the edited record, shown in the form and read back from its text, must
    // survive next to the neighbour that fell to 0.
    EXPECT_EQ(saved["root02_needPoint"], 7);
    EXPECT_EQ(saved["clear_Result"], "cleared");
    EXPECT_EQ(saved["eventRoot_Scenario_List"], nlohmann::ordered_json::parse(R"({"data":[]})"));
    auto uploads = DevCalls("UpLoadEventRoute_Registration.php");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].Field("dirname"), kEventFile);
    // The two parts are the dirname field and the record file. The file name sent here decides
    // under which name the store keeps the route.
    ASSERT_EQ(uploads[0].parts.size(), 2u);
    EXPECT_EQ(uploads[0].parts[1].fileName, kRouteFile);
    EXPECT_EQ(uploads[0].parts[1].contentType, "EventRoute_Registration/json");
}

// The record handed over is sparse: no management_id, stage or storyNo. The save has to build the
// identifier from the typed fields, keep targetChara and selectData01, and write the remaining
// keys with their empty values.
TEST_F(EventChainTest, AScenarioSaveKeepsWhatTheFormDoesNotShowAndCarriesBothFolders) {
    PutChain();
    ChooseRoute();
    CreateEventRoot_Scenario_Manager::static_data =
        nlohmann::ordered_json::parse(R"({"id":"5","title":"Scene","targetChara":"mio","needPoint":30,)"
                                      R"("selectData01":[{"selectText":"s","trust":1,"text":"t"}]})");
    // The form asks for the route's scenario list when it opens. Waiting for that request and then
    // stepping lets the reply settle before typing begins.
    ASSERT_TRUE(Open("EventRoute_Scenario_Manager",
                     [&] { return !DevCalls("GetEventRoute_Scenario_RegistrationList.php").empty(); }));
    Driver().Step(3);
    Input(rp::Field("EventRouteScenario", "stage"))->set_text("abc");
    Input(rp::Field("EventRouteScenario", "storyNo"))->set_text("3");
    // Spaces around the number and a leading plus are accepted, so this is saved as 5.
    Input(rp::Field("EventRouteScenario", "honbun01Select02_Trust"))->set_text(" +5 ");
    Input(rp::Field("EventRouteScenario", "needPoint"))->set_text("40");
    Driver().Step(1);
    // The label joins the raw texts of stage and storyNo, so it shows "abc" as typed. The saved
    // identifier uses the numbers instead: "abc" reads as 0 and "3" as 3, which gives 1_0_3. The
    // two therefore differ whenever a field does not hold a plain number.
    EXPECT_EQ(Text("EventRouteScenarioFormCanvas/Form/TopBar/text_Managementid"), "1_abc_3");
    Press(rp::FormSave("EventRouteScenario"));
    ASSERT_TRUE(InScene("EventRoute_Scenario_List"));
    auto saved = Saved(kScenarioFolder + "/EventRoute_Scenario_Registration_5.json");
    EXPECT_EQ(Keys(saved), kScenarioKeys);
    EXPECT_EQ(saved["management_id"], "1_0_3");
    EXPECT_EQ(saved["stage"], 0);
    EXPECT_EQ(saved["storyNo"], 3);
    EXPECT_EQ(saved["honbun01Select02_Trust"], 5);
    EXPECT_EQ(saved["needPoint"], 0);  // neither read from the form nor kept
    EXPECT_EQ(saved["targetChara"], "mio");
    // The choice data comes back complete, including the nested text, because it is carried over
    // from the edited record.
    EXPECT_EQ(saved["selectData01"][0]["text"], "t");
    // Absent from the record handed over, so it is written as null and not left out.
    EXPECT_TRUE(saved["selectData02"].is_null());
    auto uploads = DevCalls("UpLoadEventRoute_Scenario_Registration.php");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].Field("dirname1"), kEventFile);
    EXPECT_EQ(uploads[0].Field("dirname2"), kRouteFile);
    // One part for each of the two folder names and one for the record file.
    ASSERT_EQ(uploads[0].parts.size(), 3u);
    EXPECT_EQ(uploads[0].parts[2].fileName, "EventRoute_Scenario_Registration_5.json");
    EXPECT_EQ(uploads[0].parts[2].contentType, "EventRoute_Scenario_Registration/json");
}

// Deletes the first of two routes and expects the second to move up, with the rows numbered again
// from zero and the file gone from the store.
TEST_F(EventChainTest, ADeleteListsTheRemainingRoutesFromRowZero) {
    PutChain();
    Put(kRouteFolder + "/EventRoute_Registration_4.json", R"({"id":"4","titleName":"Route B"})");
    // A bare file name here, where ChooseRoute sets a longer path; both lead to the same folder,
    // since just the last part is used.
    CreateEventRoot_List::static_dirname = kEventFile;
    const std::string first = Row("EventRoute", "eventroot_ListObject_", 0, "text_name");
    const std::string second = Row("EventRoute", "eventroot_ListObject_", 1, "text_name");
    // Row 1 must exist before the delete. Otherwise its absence afterwards would prove nothing, as
    // it might simply not have loaded yet.
    ASSERT_TRUE(Open("EventRoute_List", [&] { return FindAny(second) != nullptr; }));
    Press(Row("EventRoute", "eventroot_ListObject_", 0, rp::kRowDelete));
    // Both conditions are needed: row 0 could already show Route B while an outdated row 1 is
    // still there, and a press on that row would act on a route listed twice.
    ASSERT_TRUE(StepUntil([&] { return Text(first) == "Route B" && FindAny(second) == nullptr; }));
    EXPECT_FALSE(engine::Files::Exists(store + "/" + kRouteFolder + "/" + kRouteFile));
    auto deletes = DevCalls("DeleteEventRoute_RegistrationData.php");
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0].FieldNames(), (std::vector<std::string>{"dirname", "filename"}));
}

// The parts of each upload in the order sent, as names ("file" for the record).
std::vector<std::string> UploadOrder(const tools::DevFamily& family, const tools::FolderFields& folders) {
    // The number "5" and the empty record are only fillers; the order of the parts depends on the
    // family and its folders.
    const engine::WWWForm form = tools::UploadForm(family, folders, "5", "{}");
    std::vector<std::string> names;
    // Each entry holds a kind and an index into one of two separate lists, so neither list alone
    // gives the overall order. For a route the entries lead to binaryParts()[0], the file, and
    // then to fields()[0], the dirname.
    for (const auto& entry : form.order())
        names.push_back(entry.binary ? form.binaryParts()[entry.index].name : form.fields()[entry.index].name);
    return names;
}

// The order differs by family, so it is fixed here for each one. A shared routine that treated all
// families alike would pass the field checks above but fail here.
TEST(UploadOrder, TheRouteSendsItsFileFirstAndTheScenarioItsFoldersFirst) {
    EXPECT_EQ(UploadOrder(tools::kEventRouteFamily, {{"dirname", "ev.json"}}),
              (std::vector<std::string>{"file", "dirname"}));
    EXPECT_EQ(UploadOrder(tools::kRouteScenarioFamily, {{"dirname1", "ev.json"}, {"dirname2", "r.json"}}),
              (std::vector<std::string>{"dirname1", "dirname2", "file"}));
    EXPECT_EQ(UploadOrder(tools::kEventFamily, {}), (std::vector<std::string>{"file"}));
}

}  // namespace
