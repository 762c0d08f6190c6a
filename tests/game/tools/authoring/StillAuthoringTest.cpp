// The still screen: rows added, inserted, moved and deleted keep their
// order, numbers and labels, and a save writes them in that order.
#include "engine/core/Log.h"
#include "game/tools/StillAuthoring.h"
#include "game/tools/StillPaths.h"
#include "tests/game/tools/authoring/AuthoringTestSupport.h"

namespace {

using namespace authoring_test;
using tools::CreateStillManager;
namespace sp = tools::still_paths;

// Drives the still screen without a display and checks that its rows, their numbers and labels,
// and the saved JSON all agree. A test opens the scene, waits until the first load has finished,
// changes rows through the screen's own methods or input fields, and reads the order back as one
// string of file names. That read also compares the child objects with the screen's list, so each
// order check covers both. Saves and loads run over several frames, so a test must wait for
// isProcessing to drop before it looks at the result.
class StillAuthoringTest : public AuthoringTest {
protected:
    CreateStillManager* OpenScreen() {
        engine::SceneManager::LoadScene(CreateStillManager::kSceneName);
        // The request must have been seen as well as the flag being down: an idle flag alone could
        // also mean that the first load has not begun.
        EXPECT_TRUE(StepUntil([&] {
            auto* s = Screen();
            return s && !DevCalls("GetStillRegistrationData.php").empty() && !s->isProcessing;
        }));
        return Screen();
    }
    static CreateStillManager* Screen() {
        engine::GameObject* go = engine::GameObject::Find(CreateStillManager::kSceneName);
        return go ? go->GetComponent<CreateStillManager>() : nullptr;
    }
    // Adds n rows whose file names are "a", "b", ...
    static void AddRows(CreateStillManager* s, int n) {
        // Letters start again at 'a' on each call, and a failed ASSERT leaves only this helper,
        // not the calling test.
        for (int i = 0; i < n; ++i) {
            tools::CreateStillRegistration* row = s->AddStillRegistration();
            ASSERT_NE(row, nullptr);
            row->stillFileName->set_text(std::string(1, static_cast<char>('a' + i)));
        }
    }
    // The rows as the screen shows them: file names in child order, checked
    // against the list, the numbers and the labels.
    static std::string Rows(CreateStillManager* s) {
        std::string out;
        engine::RectTransform* content = s->Content->transform();
        // Callers read the rows straight after a change, without stepping a frame, so a deleted
        // row must have left the content by the time the delete returns.
        EXPECT_EQ(static_cast<size_t>(content->childCount()), s->stillRegistrationList.size());
        for (int i = 0; i < content->childCount(); ++i) {
            auto* row = content->GetChild(i)->gameObject()->GetComponent<tools::CreateStillRegistration>();
            EXPECT_EQ(row, s->stillRegistrationList[static_cast<size_t>(i)].get()) << i;
            // Numbers count from 0 and labels from 1: the row at index 0 has number 0 and the
            // label "スチル１".
            EXPECT_EQ(row->stillRegistrationNo, i);
            EXPECT_EQ(row->stillNoText->text, tools::StillLabel(i + 1));
            out += row->stillFileName->text();
        }
        return out;
    }
    // Moves a row through its position field: the text is set and the end-edit event fired by
    // hand, so the row's own listener does the work. The row index counts from 0, the typed
    // position from 1.
    static void MoveTo(CreateStillManager* s, int row, const std::string& typed) {
        engine::GameObject* go = s->stillRegistrationList[static_cast<size_t>(row)]->gameObject();
        auto* field = go->transform()->Find(sp::kRowPosition)->gameObject()->GetComponent<engine::InputField>();
        field->set_text(typed);
        field->onEndEdit.Invoke(typed);
    }
};

TEST(StillLabels, FullWidthPositions) {
    EXPECT_EQ(tools::StillLabel(1), "スチル１");
    EXPECT_EQ(tools::StillLabel(12), "スチル１２");
}

TEST_F(StillAuthoringTest, DeletingTheSecondOfThreeRowsRenumbersAndSavesTheOthersInOrder) {
    CreateStillManager* s = OpenScreen();
    ASSERT_NE(s, nullptr);
    AddRows(s, 3);
    EXPECT_EQ(Rows(s), "abc");
    s->stillRegistrationList[1]->DeleteThisObject();
    EXPECT_EQ(Rows(s), "ac");
    EXPECT_EQ(s->stillRegistrationList[1]->stillNoText->text, "スチル２");
    // Set on "c" after it has slid to index 1, so the saved 2 shows that values are written from
    // the row's new place.
    s->stillRegistrationList[1]->openType->set_value(2);
    s->PushStillRegistration();
    ASSERT_TRUE(StepUntil([&] { return !s->isProcessing; }));
    auto saved = Saved("still/StillRegistration_1.json");
    ASSERT_EQ(saved["data"].size(), 2u);
    // Keys are compared as a vector, so their order and their spelling are both part of the file
    // format.
    EXPECT_EQ(Keys(saved["data"][0]), (std::vector<std::string>{"stillFileName", "openType", "defaultThumnail",
                                                                "closeThumnail", "openThumnail"}));
    EXPECT_EQ(saved["data"][0]["stillFileName"], "a");
    EXPECT_EQ(saved["data"][1]["stillFileName"], "c");
    EXPECT_EQ(saved["data"][1]["openType"], 2);
    auto uploads = DevCalls("UpLoadStillRegistration.php");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].parts[0].fileName, "StillRegistration_1.json");
    EXPECT_EQ(uploads[0].parts[0].contentType, "StillRegistration/json");
}

TEST_F(StillAuthoringTest, TypedPositionsMoveARowClampedToTheEnds) {
    CreateStillManager* s = OpenScreen();
    AddRows(s, 3);
    struct Case {
        int row;
        const char* typed;
        const char* after;
    };
    // Each case starts from the order the one before it left. From "abc", row 2 typed "1" puts c
    // first, "cab"; row 2 is now b, and "0" is clamped to the first place, "bca". Likewise "9" is
    // clamped to the last place, and " 1 " is read as 1 despite its spaces.
    const Case cases[] = {{2, "1", "cab"}, {2, "0", "bca"}, {2, "-5", "abc"}, {0, "9", "bca"},
                          {0, "2", "cba"}, {1, "3", "cab"}, {1, " 1 ", "acb"}};
    for (const Case& c : cases) {
        MoveTo(s, c.row, c.typed);
        EXPECT_EQ(Rows(s), c.after) << c.row << " to " << c.typed;
    }
    // Text that is no number leaves the order alone and logs a message.
    MoveTo(s, 0, "x");
    EXPECT_EQ(Rows(s), "acb");
    EXPECT_TRUE(engine::Log::Contains("数値を入力してください"));
}

TEST_F(StillAuthoringTest, InsertedRowsTakeTheirPlaceAndAPlacePastTheEndAppends) {
    CreateStillManager* s = OpenScreen();
    AddRows(s, 2);
    // The argument is an index from 0: 1 puts x between a and b.
    s->AddStillRegistration(1)->stillFileName->set_text("x");
    EXPECT_EQ(Rows(s), "axb");
    s->AddStillRegistration(0)->stillFileName->set_text("y");
    EXPECT_EQ(Rows(s), "yaxb");
    s->AddStillRegistration(99)->stillFileName->set_text("z");
    EXPECT_EQ(Rows(s), "yaxbz");
    Press(std::string(sp::kContent) + "/" + sp::kRow + "/" + sp::kRowInsert);  // the first row's insert
    // The new row has an empty file name, so the string cannot show it; the count and the empty
    // name at index 0 do.
    EXPECT_EQ(Rows(s), "yaxbz");
    EXPECT_EQ(s->stillRegistrationList.size(), 6u);
    EXPECT_EQ(s->stillRegistrationList[0]->stillFileName->text(), "");
    Frame("still_manager");
}

TEST_F(StillAuthoringTest, LoadingAFileReplacesEveryRowAndAMissingFileShowsNone) {
    Put("still/StillRegistration_2.json",
        R"({"data":[{"stillFileName":"s1","openType":1,"defaultThumnail":"d1","closeThumnail":"c1","openThumnail":"o1"},)"
        R"({"stillFileName":"s2","openType":0,"defaultThumnail":"d2","closeThumnail":"c2","openThumnail":"o2"}]})");
    CreateStillManager* s = OpenScreen();
    AddRows(s, 3);
    // The dropdown counts from 0 and the files from 1, so value 1 asks for file 2.
    s->dropdown_RegistrationFile->set_value(1);
    s->GetStillRegistrationData();
    ASSERT_TRUE(StepUntil([&] { return !s->isProcessing; }));
    Driver().Step(1);
    EXPECT_EQ(Rows(s), "s1s2");
    EXPECT_EQ(s->stillRegistrationList[0]->openType->value(), 1);
    EXPECT_EQ(s->stillRegistrationList[0]->thumnail_open->text(), "o1");
    EXPECT_EQ(s->stillRegistrationList[1]->thumnail_default->text(), "d2");
    // The last call is taken because opening the screen already asked this script once.
    EXPECT_EQ(DevCalls("GetStillRegistrationData.php").back().Field("filename"), "StillRegistration_2.json");

    // File 3 does not exist: no rows, and a save then writes an empty list.
    s->dropdown_RegistrationFile->set_value(2);
    s->GetStillRegistrationData();
    ASSERT_TRUE(StepUntil([&] { return !s->isProcessing; }));
    Driver().Step(1);
    EXPECT_EQ(Rows(s), "");
    s->PushStillRegistration();
    ASSERT_TRUE(StepUntil([&] { return !s->isProcessing; }));
    EXPECT_EQ(Saved("still/StillRegistration_3.json"), nlohmann::ordered_json::parse(R"({"data":[]})"));
}

}  // namespace
