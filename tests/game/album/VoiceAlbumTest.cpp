// The voice album against the local server: the rows of each character's
// tab, the new marks, the listen report sent once per line, the condition of
// a line not owned, a failed report, and the screen pictured.
#include "engine/core/Files.h"
#include "game/album/VoiceAlbum.h"
#include "game/album/VoiceAlbumPaths.h"
#include "game/flow/ServerCall.h"
#include "tests/game/album/RoomsTestSupport.h"

namespace {

using engine::HeadlessDriver;
using flow_test::ActiveName;
using flow_test::Driver;
using nlohmann::json;
namespace vp = voice_paths;

// Builds one line of the server's voice list. The condition text comes from the character id, so
// ch01 gives "Read the story of ch01", the words the dialog of a line not owned must show. The
// sound name comes from the line's id: v01 gives vo_v01.ogg.
json Voice(const char* id, const char* chara, const char* description, bool have, bool listened) {
    return {{"voiceID", id},
            {"charaID", chara},
            {"category", "1"},
            {"conditonScenairoID", ""},
            {"conditonText", std::string("Read the story of ") + chara},
            {"description", description},
            {"text", ""},
            {"comment", ""},
            {"commentImage", ""},
            {"voiceFile", std::string("vo_") + id + ".ogg"},
            {"have", have},
            {"listened", listened}};
}

// SetUp runs this routine to its end before a test opens the album, so the characters that the
// tabs stand for are already held by then.
engine::Routine FetchCharacters() { co_await flow::Call("character/get", MyWebRequest::OK_RETRY); }

class VoiceAlbumTest : public rooms_test::RoomsTest {
protected:
    void SetUp() override {
        RoomsTest::SetUp();
        server->WithModel([](velq::testing::Model& m) {
            // Four lines for the four cases: v01 owned and unheard, v02 owned and heard, v03
            // unheard but not owned, v04 owned and unheard under the second character. Tabs 0 and
            // 1 therefore both start with a new mark.
            m.data["albumVoiceGet"] = {{"voices", json::array({Voice("v01", "ch01", "Good morning", true, false),
                                                               Voice("v02", "ch01", "See you tomorrow", true, true),
                                                               Voice("v03", "ch01", "A secret", false, false),
                                                               Voice("v04", "ch02", "Over here!", true, false)})}};
        });
        // v03 gets no sound, as a line not owned is not played.
        for (const char* v : {"vo_v01", "vo_v02", "vo_v04"})
            ASSERT_TRUE(engine::Files::WriteBytes(folder + "/" + v + ".wav", assets_test::Wav(4000)));
        engine::Coroutine c = engine::RoutineScheduler::Start(FetchCharacters(), nullptr);
        ASSERT_TRUE(StepUntil([c] { return c.IsDone(); }));
    }

    // False when the scene change fails or another scene ends up active. The two frames after the
    // change let the rows be built before a test reads or presses them.
    bool Open() {
        if (!Change(vp::kScene) || ActiveName() != vp::kScene) return false;
        Driver().Step(2);
        return true;
    }
    static std::string At(const std::string& path) { return std::string(vp::kCanvas) + "/" + path; }
    static engine::GameObject* Content() { return HeadlessDriver::Find(At(vp::kContent)); }
    // The rows on show, as "<template> <caption> <new mark>".
    static std::vector<std::string> Rows() {
        std::vector<std::string> out;
        for (int i = 0; i < Content()->transform()->childCount(); ++i) {
            engine::GameObject* row = Content()->transform()->GetChild(i)->gameObject();
            // A destroyed row stays a child until the engine removes it, so the old tab's rows are
            // passed over here.
            if (row->IsDestroyRequested()) continue;
            const auto* text = row->transform()->Find(vp::kRowText)->gameObject()->GetComponent<engine::Text>();
            const bool mark = row->transform()->Find(vp::kRowIcon)->gameObject()->activeSelf();
            out.push_back(row->name + " " + text->text + (mark ? " new" : ""));
        }
        return out;
    }
    static bool TabMark(int k) { return HeadlessDriver::Find(At(vp::Tab(k) + "/Icon"))->activeSelf(); }
    // Counts the raw children, without passing over rows about to be destroyed as Rows() does. The
    // index matches Rows() only once the old rows are gone.
    static void PressRow(int i) {
        engine::GameObject* row = Content()->transform()->GetChild(i)->gameObject();
        row->transform()->Find(vp::kRowButton)->gameObject()->GetComponent<engine::Button>()->Press();
    }
    // The two frames let the old rows go and the new ones come before the next look at the list.
    void Tab(int k) {
        HeadlessDriver::Get<engine::Button>(At(vp::Tab(k)))->Press();
        Driver().Step(2);
    }
    // Keeps only the starts of the first voice source, in order. Effects such as sysse_ok come
    // from other sources and don't show up here.
    std::vector<std::string> VoicesPlayed() const {
        std::vector<std::string> out;
        for (const auto& e : engine::AudioRecorder::Events())
            if (e.sourceId == am->voiceArray[0]->GetInstanceID() && e.kind == engine::AudioEventRecord::Kind::Play)
                out.push_back(e.clip);
        return out;
    }
    // Waits until input is open again and no dialog is up. With nothing started yet this is true
    // at once, so a test that expects a dialog has to wait for the dialog first.
    bool Settle() {
        return StepUntil([] { return flow_test::InputActive() && !MyDialog::Instance()->GetShowDialog(); }, 10);
    }
};

TEST_F(VoiceAlbumTest, EachTabListsItsCharactersLinesWithTheNewMarks) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(server->CallsTo("user/albumvoice/get").size(), 1u);
    // v03 is unheard too, yet its row has the other template and no mark: the mark needs a line
    // that is both owned and unheard.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"VoiceFrame Good morning new", "VoiceFrame See you tomorrow",
                                                "VoiceFrameUnhave A secret"}));
    EXPECT_TRUE(TabMark(0));
    // Set by v04 before the second tab was ever opened.
    EXPECT_TRUE(TabMark(1));
    for (int k = 2; k < vp::kTabs; ++k) EXPECT_FALSE(TabMark(k)) << k;
    auto* notice = HeadlessDriver::Get<engine::Text>(At(vp::kCommingSoon));
    EXPECT_EQ(notice->text, "");

    Tab(1);
    EXPECT_EQ(Rows(), std::vector<std::string>{"VoiceFrame Over here! new"});
    Tab(2);  // no third character: an empty list
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(notice->text, "");
    // Tab 4 between the two shows that the notice is taken away again and that tab 5 sets it anew,
    // instead of keeping what tab 3 left.
    for (int k : {3, 5}) {
        Tab(k);
        EXPECT_EQ(notice->text, "Please wait for the main story to be released") << k;
        Tab(4);
        EXPECT_EQ(notice->text, "");
    }
    EXPECT_TRUE(flow_test::InputActive());
}

TEST_F(VoiceAlbumTest, TheFirstPlayOfAnOwnedLineIsReportedOnceAndClearsItsMarks) {
    ASSERT_TRUE(Open());
    // Drops the calls made while opening, so the counts below hold only what the presses caused.
    server->ClearCalls();
    PressRow(0);
    // The voice starts only after the report has come back, so the call is waited out first and a
    // few frames are then left for the sound.
    ASSERT_TRUE(Settle());
    Driver().Step(3);
    auto calls = server->CallsTo("user/albumvoice/listen");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Field("voiceID"), "v01");
    EXPECT_EQ(calls[0].rawPath, "//user/albumvoice/listen") << "the path's own slash after the base's";
    EXPECT_EQ(calls[0].Field("lang"), "en");
    EXPECT_EQ(VoicesPlayed(), std::vector<std::string>{"vo_v01"});
    EXPECT_EQ(Rows()[0], "VoiceFrame Good morning");
    // v03 on the same tab is still unheard, but a line not owned does not hold the tab's mark up.
    EXPECT_FALSE(TabMark(0));  // its only unheard line
    EXPECT_TRUE(TabMark(1));

    PressRow(0);  // again: played, not reported
    Driver().Step(5);
    PressRow(1);  // heard before the screen opened: not reported either
    Driver().Step(5);
    Driver().Step(3);
    // The count runs from ClearCalls, so one call stands for all three presses.
    EXPECT_EQ(server->CallsTo("user/albumvoice/listen").size(), 1u);
    EXPECT_EQ(VoicesPlayed(), (std::vector<std::string>{"vo_v01", "vo_v01", "vo_v02"}));

    // The server kept the mark: the album opened again shows the line heard.
    ASSERT_TRUE(Change("Origin"));
    ASSERT_TRUE(Open());
    EXPECT_EQ(Rows()[0], "VoiceFrame Good morning");
}

TEST_F(VoiceAlbumTest, ALineNotOwnedShowsItsConditionWithoutACallOrItsVoice) {
    ASSERT_TRUE(Open());
    server->ClearCalls();
    // The lists of voices and effects checked below must hold only what the press on v03 caused.
    engine::AudioRecorder::Clear();
    PressRow(2);
    // The dialog has to be seen before Settle, which would otherwise return before it came up.
    ASSERT_TRUE(StepUntil([] { return MyDialog::Instance()->GetShowDialog(); }, 5));
    ASSERT_TRUE(Settle());  // closed by its single button
    EXPECT_EQ(seenDialogs, std::vector<std::string>{"Read the story of ch01"});
    EXPECT_EQ(SystemEffects(), std::vector<std::string>{"sysse_ok"});
    EXPECT_TRUE(server->CallsTo("user/albumvoice/listen").empty());
    EXPECT_TRUE(VoicesPlayed().empty());
}

TEST_F(VoiceAlbumTest, AFailedReportPlaysNothingAndLeavesTheLineUnheard) {
    ASSERT_TRUE(Open());
    // The fault stays in force, so the report can't succeed by a later try.
    server->FailAlways(velq::testing::Fault::Http500(), "user/albumvoice/listen");
    answers = {false};  // do not retry
    PressRow(0);
    ASSERT_TRUE(StepUntil([this] { return !seenDialogs.empty(); }, 10));
    ASSERT_TRUE(Settle());
    Driver().Step(3);
    // The report goes before the voice: when it fails, the line is not played at all.
    EXPECT_TRUE(VoicesPlayed().empty());
    EXPECT_EQ(Rows()[0], "VoiceFrame Good morning new");
    EXPECT_TRUE(TabMark(0));
    // The held data must stay unheard as well as the row on show, or the mark would be lost when
    // the rows are next built.
    EXPECT_FALSE(VELQMainSystem::albumVoiceGet->voices[0].listened);
    EXPECT_TRUE(flow_test::InputActive());
}

// Pictures of the album in Japanese and English (build/screens/album/<lang>_VoiceAlbum.png).
TEST_F(VoiceAlbumTest, TheAlbumIsPicturedInJapaneseAndEnglish) {
    const std::string out = std::string(VELQ_BINARY_DIR) + "/screens/album";
    engine::Files::CreateDirectories(out);
    for (int lang : {Config::Japanese, Config::English}) {
        Config::SetLanguageType(lang);
        // Leaving for another scene makes the album build itself again, now with the language just
        // set.
        ASSERT_TRUE(Change("Origin"));
        ASSERT_TRUE(Open());
        EXPECT_TRUE(Driver().SaveFrame(out + "/" + (lang == Config::Japanese ? "ja" : "en") + "_VoiceAlbum.png"));
    }
}

}  // namespace
