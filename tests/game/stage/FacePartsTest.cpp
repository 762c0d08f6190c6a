// Face parts: the face number, the frame display, blinking and lip sync.
#include <algorithm>
#include <memory>

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/gfx/Texture.h"
#include "game/assets/AudioManager.h"
#include "game/assets/FileManager.h"
#include "game/stage/FaceParts.h"
#include "game/stage/FaceRig.h"
#include "tests/game/stage/StageFixture.h"

using namespace stage;

namespace {

// Puts the sprite straight into the name cache, so a part that looks the name up finds it there. A
// second call with the same name replaces the cached entry, while frames already held by a part
// keep the old sprite.
engine::SpritePtr NamedSprite(const std::string& name) {
    auto tex = std::make_shared<engine::Texture>(4, 4, engine::Color::white());
    engine::SpritePtr s = engine::Sprite::Create(tex);
    s->name = name;
    FileManager::spriteDic[name] = s;
    return s;
}

// A voice channel whose state and position the test sets.
class ScriptedVoice : public SilentSound {
public:
    // Both fields are plain inputs: the voice neither advances nor stops by itself, so a test
    // moves the time by hand before each step. The time is in seconds, and the lip data is read at
    // 60 values a second.
    bool playing = false;
    float time = 0;
    bool GetVoiceisPlay(int channel) override { return channel == 0 && playing; }
    float GetVoiceTime(int channel) override { return channel == 0 ? time : 0.0f; }
};

}  // namespace

// Fixture with one face, "chara3", whose eye and mouth show sprites named by face and frame. A
// test writes a number into a part, steps the driver and reads back the sprite name, so "f1_2"
// means face 1 at frame 2.
class FacePartsTest : public StageTest {
protected:
    std::shared_ptr<ScriptedVoice> voice = std::make_shared<ScriptedVoice>();
    engine::GameObject* root = nullptr;
    ChangeFace* face = nullptr;
    MoveEye* eye = nullptr;
    MoveMouse* mouth = nullptr;

    // The voice, the random source and the talk state are static and outlive a test, so they are
    // set here before the face is built and before any frame runs.
    void SetUp() override {
        StageTest::SetUp();
        SoundService::Bind(voice);
        FaceRandom::SetSource([] { return 0.5; });  // no blink unless a test asks
        ADVManagerStatics::talkobjname.clear();
        ADVManagerStatics::lipSync = true;
        AudioManager::voicename.clear();
        // Three faces of four frames each. The eye uses frames 0 to 2 and the mouth 0 to 3 of the
        // same sprites, so the two parts can show the same name.
        for (int f = 0; f < 3; ++f)
            for (int k = 0; k < 4; ++k) NamedSprite("f" + std::to_string(f) + "_" + std::to_string(k));
        root = MakeFace("chara3");
        face = root->GetComponent<ChangeFace>();
        eye = root->transform()->Find("parts/eye")->gameObject()->GetComponent<MoveEye>();
        mouth = root->transform()->Find("parts/mouse")->gameObject()->GetComponent<MoveMouse>();
    }
    void TearDown() override {
        // Some tests install a source that captures a counter local to the test body. It has to be
        // dropped here, because that counter no longer exists once the body has returned.
        FaceRandom::SetSource(nullptr);
        SoundService::Bind(nullptr);
        FileManager::spriteDic.clear();
        StageTest::TearDown();
    }

    // A child-kind face of three faces: root / parts / {eye, mouse}.
    static engine::GameObject* MakeFace(const std::string& name) {
        // The face count and the name lists are filled in while this scope is still open; it
        // closes when the function returns.
        engine::BuildScope scope;
        engine::GameObject* r = engine::GameObject::Create(name);
        auto* cf = r->AddComponent<ChangeFace>();
        cf->faceCount = 3;
        engine::GameObject* parts = engine::GameObject::Create("parts", r->transform());
        engine::GameObject* e = engine::GameObject::Create("eye", parts->transform());
        e->AddComponent<engine::Image>();
        auto* me = e->AddComponent<MoveEye>();
        engine::GameObject* m = engine::GameObject::Create("mouse", parts->transform());
        m->AddComponent<engine::Image>();
        auto* mm = m->AddComponent<MoveMouse>();
        for (int f = 0; f < 3; ++f) {
            const std::string p = "f" + std::to_string(f) + "_";
            // The outer index is the face and the inner one the frame. An eye row holds three
            // names, a mouth row four, the last being the resting mouth.
            me->nameList.push_back({p + "0", p + "1", p + "2"});
            mm->nameList.push_back({p + "0", p + "1", p + "2", p + "3"});
        }
        return r;
    }
    // A master cheek "cheek" under the face root.
    ChangeCheek* MasterCheek(engine::SpritePtr c0, engine::SpritePtr c1) const {
        engine::BuildScope scope;
        engine::GameObject* m = engine::GameObject::Create("cheek", root->transform());
        m->AddComponent<engine::Image>();
        auto* cheek = m->AddComponent<ChangeCheek>();
        // This flag makes the cheek the master whose state is set directly; a follower sets copy
        // instead.
        cheek->base = true;
        cheek->cheek_00 = std::move(c0);
        cheek->cheek_01 = std::move(c1);
        return cheek;
    }
    std::string EyeSprite() const { return SpriteName(eye->GetComponent<engine::Image>()); }
    std::string MouthSprite() const { return SpriteName(mouth->GetComponent<engine::Image>()); }
};

TEST_F(FacePartsTest, MinusOneShowsFaceZeroFromTheNextFrameAndMinusTwoChangesNothing) {
    face->face_range = 1;
    driver.Step(1);
    EXPECT_EQ(EyeSprite(), "f1_0");
    // Unlike -1, the value -2 stays in the field however many frames pass, and the face shown
    // before it remains.
    face->face_range = -2;
    driver.Step(2);
    EXPECT_EQ(face->face_range, -2);
    EXPECT_EQ(EyeSprite(), "f1_0");
    face->face_range = -1;
    driver.Step(1);
    EXPECT_EQ(face->face_range, 0);  // replaced at the end of the frame it was seen in
    EXPECT_EQ(EyeSprite(), "f1_0");
    driver.Step(1);
    EXPECT_EQ(EyeSprite(), "f0_0");
}

TEST_F(FacePartsTest, AValidFaceAfterAnOutOfRangeOneIsApplied) {
    face->face_range = 1;
    driver.Step(1);
    face->face_range = 7;  // past the face count: recorded, not shown
    driver.Step(1);
    EXPECT_EQ(EyeSprite(), "f1_0");
    face->face_range = 2;
    driver.Step(1);
    EXPECT_EQ(EyeSprite(), "f2_0");
    // Without a voice the mouth rests at frame 3, so face 2 shows "f2_3" while the open eye shows
    // "f2_0".
    EXPECT_EQ(MouthSprite(), "f2_3");
}

TEST_F(FacePartsTest, AFrameOutsideTheRangeKeepsThePicture) {
    driver.Step(1);
    mouth->mouse_range = 1;
    driver.Step(1);
    EXPECT_EQ(MouthSprite(), "f0_1");
    // A mouth row has four names, so 5 has no picture and the sprite of frame 1 stays.
    mouth->mouse_range = 5;
    driver.Step(1);
    EXPECT_EQ(MouthSprite(), "f0_1");
}

TEST_F(FacePartsTest, ABlinkRunsZeroOneTwoOneZeroAndNeverOverlaps) {
    int draws = 0;
    // Two quiet frames, then every draw asks for a blink.
    FaceRandom::SetSource([&draws] { return ++draws <= 2 ? 0.5 : 0.001; });
    std::vector<int> runs;  // the eye frames with repeats folded
    int blinkFrames = 0;
    for (int i = 0; i < 62; ++i) {
        driver.Step(1);
        if (i < 2) {
            EXPECT_FALSE(eye->ismove) << i;
        }
        // Only changes are recorded: 0, 0, 0, 1, 1, 2 becomes 0, 1, 2. The closing 0 of one blink
        // and the opening 0 of the next also fold into a single entry.
        if (runs.empty() || runs.back() != eye->eye_range) runs.push_back(eye->eye_range);
        if (eye->eye_range != 0) ++blinkFrames;
    }
    // A second blink starting inside the first would jump back to 0 early.
    ASSERT_GE(runs.size(), 13u);
    const int cycle[] = {0, 1, 2, 1};
    // With that folding, blinks in a row read 0, 1, 2, 1, 0, 1 and so on, so the position modulo 4
    // gives the expected frame. Three whole blinks and the 0 after them make the 13 entries
    // required above, and entry 12 is again 0.
    for (size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i], cycle[i % 4]) << i;
    EXPECT_EQ(draws, 62);  // one draw per frame, also while a blink runs
    // At 60 frames a second 0.15 s is 9 frames, so three blinks give 27 frames with the eye not
    // fully open. The tolerance accepts 21 to 33, since waits end on whole frames.
    EXPECT_NEAR(blinkFrames, 3 * 9, 6);  // frames 1, 2, 1 take 0.15 s of each 0.25 s blink
}

TEST_F(FacePartsTest, SeededBlinksAreRepeatable) {
    auto run = [this] {
        // SetUp installed a constant source that never blinks; clearing it lets the seeded
        // generator answer the draws. Seeding inside the lambda restarts the same sequence for
        // each run.
        FaceRandom::SetSource(nullptr);
        FaceRandom::Seed(42);
        std::vector<int> starts;  // the frames a blink began in
        bool was = eye->ismove;
        for (int i = 0; i < 600; ++i) {
            driver.Step(1);
            if (eye->ismove && !was) starts.push_back(i);
            was = eye->ismove;
        }
        return starts;
    };
    const std::vector<int> a = run();
    // A blink still running after frame 599 would hide or delay a start early in the second run,
    // so the eye is switched off and on between the two.
    eye->gameObject()->SetActive(false);
    eye->gameObject()->SetActive(true);
    const std::vector<int> b = run();
    EXPECT_EQ(a, b);
    // Two empty lists would also compare equal, so at least one blink is required.
    EXPECT_GE(a.size(), 1u);  // it did blink
}

// Lip sync of the mouth of "chara3" against the scripted voice channel.
class LipSyncTest : public FacePartsTest {
protected:
    // Makes "chara3" the speaker of a voice on channel 0 from position 0. The lip data goes to a
    // file named after the voice, as in "v01.wav.vol.csv"; an empty text writes no file at all. A
    // failed write ends only this helper, not the calling test.
    void Speak(const std::string& name, const std::string& csv) {
        engine::Files::CreateDirectories(dataDir + "/voice");
        if (!csv.empty()) {
            ASSERT_TRUE(engine::Files::WriteText(dataDir + "/voice/" + name + ".vol.csv", csv));
        }
        // The index is refreshed after the file is written, so that a lookup by name can find it.
        FileManager::Instance()->RefreshFileIndex();
        AudioManager::voicename = name;
        ADVManagerStatics::talkobjname = "chara3";
        voice->playing = true;
        voice->time = 0;
    }
};

TEST_F(LipSyncTest, TheFrameFollowsThePlaybackPositionAtItsEdges) {
    // Values 0..61 cycle 0,1,2,3; index 59 is 3, index 60 is 0.
    std::string csv;
    // The line break follows value 30 and comes before the next comma, giving "2\n,3". It
    // therefore adds no value of its own and the indexes after it do not shift.
    for (int i = 0; i < 62; ++i) csv += (i ? "," : "") + std::to_string(i % 4) + (i == 30 ? "\n" : "");
    Speak("v01.wav", csv);
    driver.Step(1);
    EXPECT_TRUE(mouth->islipsync);
    struct Case {
        float time;
        int frame;
    } cases[] = {{0.99f, 3}, {0.995f, 3}, {1.0f, 0}, {0.5f, 2}, {1.02f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        voice->time = c.time;
        driver.Step(1);
        EXPECT_EQ(mouth->mouse_range, c.frame);
    }
    // Time 5.0 asks for index 300 of 62 values. The last case, 1.02, read index 61 and left frame
    // 1.
    voice->time = 5.0f;  // past the data: the last frame stays
    driver.Step(2);
    EXPECT_EQ(mouth->mouse_range, 1);
    voice->playing = false;
    driver.Step(2);
    // After a voice with usable data the mouth ends at frame 0, not at the resting frame 3.
    EXPECT_EQ(mouth->mouse_range, 0);
    EXPECT_FALSE(mouth->islipsync);
}

TEST_F(LipSyncTest, SpacesAndLineBreaksAreReadAndEmptyOrBadValuesKeepTheFrame) {
    // Split at the commas this gives five values: 1, 2, an empty one, x and 5. The empty and the
    // unreadable one still take up an index, so 5 is found at index 4 and not at index 2.
    Speak("v02.wav", " 1 , 2\n,,x,5");
    struct Case {
        float time;
        // Times in the middle of a step, such as 1.5 / 60, keep float rounding from moving the
        // index to a neighbour. The last case stores 5 although the mouth has no such picture.
        int frame;
    } cases[] = {{0.0f, 1}, {1.5f / 60, 2}, {2.5f / 60, 2}, {3.5f / 60, 2}, {4.5f / 60, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        voice->time = c.time;
        driver.Step(1);
        EXPECT_EQ(mouth->mouse_range, c.frame);
    }
}

TEST_F(LipSyncTest, MissingOrDamagedDataKeepsTheMouthClosedUntilTheVoiceEnds) {
    for (const char* csv : {"", "x, y ,\n"}) {
        SCOPED_TRACE(csv);
        // The two cases get different names, "v_bad0.wav" without a file and "v_bad1.wav" with
        // unreadable values, so the second counts as a new voice.
        const std::string name = std::string("v_bad") + (*csv ? "1" : "0") + ".wav";
        Speak(name, csv);
        for (float t : {0.0f, 0.5f, 1.0f}) {
            voice->time = t;
            driver.Step(1);
            EXPECT_EQ(mouth->mouse_range, 3);
            // The sync counts as running for as long as the voice plays, even though no value ever
            // changes the frame.
            EXPECT_TRUE(mouth->islipsync);
        }
        voice->playing = false;
        driver.Step(2);
        EXPECT_EQ(mouth->mouse_range, 3);
        EXPECT_FALSE(mouth->islipsync);
    }
}

TEST_F(LipSyncTest, LipSyncOffShowsFrameZeroWhileTheVoicePlays) {
    // Every value is 2 and the mouth rests at 3, so a 0 can come neither from the data nor from
    // the resting state.
    Speak("v03.wav", "2,2,2,2,2,2");
    ADVManagerStatics::lipSync = false;
    for (int i = 0; i < 4; ++i) {
        driver.Step(1);
        EXPECT_EQ(mouth->mouse_range, 0) << i;
    }
}

TEST_F(LipSyncTest, OnlyTheSpeakersMouthMovesAndTheOldSpeakerStopsAtTheNextVoice) {
    engine::GameObject* other = MakeFace("chara5");
    auto* otherMouth = other->transform()->Find("parts/mouse")->gameObject()->GetComponent<MoveMouse>();
    std::string csv;
    // The position stays at 0 throughout, so the first value, 2, is the one read while this voice
    // runs.
    for (int i = 0; i < 120; ++i) csv += (i ? ",2" : "2");
    Speak("v04.wav", csv);
    driver.Step(2);
    EXPECT_EQ(mouth->mouse_range, 2);
    EXPECT_EQ(otherMouth->mouse_range, 3);
    // The speaker changes while the same voice plays: the running sync goes on.
    ADVManagerStatics::talkobjname = "chara5";
    // Only the speaker's name changed, so the first mouth keeps the sync it started; the speaker
    // is looked at when a sync begins.
    driver.Step(2);
    EXPECT_EQ(mouth->mouse_range, 2);
    // Another character's voice starts: the old speaker's mouth stops.
    AudioManager::voicename = "v05.wav";
    // The voice never stopped playing and the position was already 0, so the new voice name is the
    // only sign that the old sync must end. The new voice has no data, yet the second mouth still
    // enters its sync.
    voice->time = 0;
    driver.Step(3);
    EXPECT_EQ(mouth->mouse_range, 0);
    EXPECT_FALSE(mouth->islipsync);
    EXPECT_TRUE(otherMouth->islipsync);
}

TEST_F(FacePartsTest, TheStandInFaceTemplateIsRiggedFromContent) {
    // Registered before the template is instantiated, because this sprite fills the frames of a
    // part whose face has no names.
    const engine::SpritePtr alpha = NamedSprite("alphaOnly");
    ASSERT_TRUE(RegisterFaceTemplate("FaceParts/standin_face", "FaceParts/standin_face", "FaceParts/standin_face.rig"));
    const engine::Template* templ = engine::Resources::LoadTemplate("FaceParts/standin_face");
    ASSERT_NE(templ, nullptr);
    engine::GameObject* made = engine::Instantiate(*templ);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->GetComponent<ChangeFace>(), nullptr);
    EXPECT_EQ(made->GetComponent<ChangeFace>()->faceCount, 2);
    for (const char* path : {"parts/eye", "parts/mouse", "parts/eyebrow", "parts/chin", "parts/layer01", "cheek"})
        EXPECT_NE(made->transform()->Find(path), nullptr) << path;
    EXPECT_NE(made->transform()->Find("parts/mouse")->gameObject()->GetComponent<MoveMouse>(), nullptr);
    auto* brow = made->transform()->Find("parts/eyebrow")->gameObject()->GetComponent<ChangeEyebrow>();
    ASSERT_NE(brow, nullptr);
    // The eyebrows hold a link to the eye component, which the rig has to connect.
    EXPECT_NE(brow->moveeye, nullptr);
    made->GetComponent<ChangeFace>()->face_range = 1;
    driver.Step(2);  // face 1 has no eyebrows
    for (const engine::SpritePtr& frame : brow->frames) EXPECT_EQ(frame, alpha);
}

TEST_F(FacePartsTest, BadRigsAreRefusedWithAReason) {
    // Each rig fails at a different stage: text that does not parse, a path with no object behind
    // it, and an eye row of two names where three are needed. The expected word must appear in the
    // error text.
    struct Case {
        const char* rig;
        const char* says;
    } cases[] = {
        {"{", "parse"},
        {R"({"faces": 1, "eye": {"path": "nowhere", "names": [["a","b","c"]]}})", "nowhere"},
        {R"({"faces": 1, "eye": {"path": "eye", "names": [["a","b"]]}})", "3 names"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rig);
        engine::GameObject* root = engine::GameObject::Create("face");
        // The child sits directly under the root, so the path "eye" resolves and the third rig
        // gets as far as the name count.
        engine::GameObject::Create("eye", root->transform());
        std::string error;
        EXPECT_FALSE(RigFace(root, c.rig, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        engine::Destroy(root);
    }
}

TEST_F(LipSyncTest, TheBuiltInTextServesWhenNoLocalFileHoldsTheVoice) {
    const std::string store = engine::Paths::MakeTempFolder("voicecsv_store");
    engine::Files::CreateDirectories(store + "/voicecsv");
    // The built-in text has the voice name with the same ending as a local file, but lies in the
    // voicecsv folder of the resources path. Signs are read as part of the number: "+3" gives 3
    // and "-1" gives -1.
    ASSERT_TRUE(engine::Files::WriteText(store + "/voicecsv/v06.wav.vol.csv", "1,2,+3,-1"));
    engine::Paths::SetResourcesPath(store);
    // The empty text leaves no local file, so the lookup falls through to the built-in one. The
    // resources path is already set by then.
    Speak("v06.wav", "");
    struct Case {
        float time;
        int frame;
    } cases[] = {{0.0f, 1}, {1.5f / 60, 2}, {2.5f / 60, 3}, {3.5f / 60, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        voice->time = c.time;
        driver.Step(1);
        EXPECT_EQ(mouth->mouse_range, c.frame);
    }
    EXPECT_EQ(MouthSprite(), "f0_3");  // -1 is stored, the picture stays
    engine::Files::RemoveAll(store);
}

TEST_F(FacePartsTest, TheCheekShowsStatesZeroAndOneAndItsCopyFollows) {
    engine::SpritePtr c0 = NamedSprite("cheek0"), c1 = NamedSprite("cheek1");
    ChangeCheek* master = MasterCheek(c0, c1);
    ChangeCheek* copy = nullptr;
    {
        engine::BuildScope scope;
        // The copy sits two levels below the face root and beside no master, so it has to find the
        // master higher up in the same face.
        engine::GameObject* holder = engine::GameObject::Create("holder", root->transform());
        engine::GameObject* inner = engine::GameObject::Create("inner", holder->transform());
        engine::GameObject* cp = engine::GameObject::Create("copy", inner->transform());
        cp->AddComponent<engine::Image>();
        copy = cp->AddComponent<ChangeCheek>();
        copy->copy = true;
    }
    struct Case {
        int state;
        std::string shown;
    } cases[] = {{0, "cheek0"}, {1, "cheek1"}, {5, "cheek1"}, {0, "cheek0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        master->cheek_range = c.state;
        // One frame is enough for both: the copy takes over the master's state and picture in the
        // same frame.
        driver.Step(1);
        EXPECT_EQ(SpriteName(master->GetComponent<engine::Image>()), c.shown);
        EXPECT_EQ(SpriteName(copy->GetComponent<engine::Image>()), c.shown);
        EXPECT_EQ(copy->cheek_range, c.state);
    }
}

TEST_F(FacePartsTest, AFaceChangeDuringABlinkShowsTheNewFaceAtTheBlinkFrame) {
    int draws = 0;
    FaceRandom::SetSource([&draws] { return ++draws == 2 ? 0.001 : 0.5; });  // one blink, in frame 2
    ASSERT_TRUE(driver.StepUntil([this] { return eye->eye_range == 2; }, 30));
    // The wait ends as soon as the frame number is 2; one more step lets the picture follow. The
    // middle frame lasts about 0.05 s, or three frames, so the face change below still falls
    // within it.
    driver.Step(1);
    ASSERT_EQ(EyeSprite(), "f0_2");
    face->face_range = 1;
    driver.Step(1);
    EXPECT_TRUE(eye->ismove);
    // The new face replaces the sprites but leaves the frame number alone, so the blink goes on
    // from frame 2 instead of starting over.
    EXPECT_EQ(EyeSprite(), "f1_2");
    ASSERT_TRUE(driver.StepUntil([this] { return !eye->ismove; }, 30));
    driver.Step(1);
    EXPECT_EQ(EyeSprite(), "f1_0");
}

TEST_F(FacePartsTest, WritingTheShownFaceAgainReloadsNothing) {
    face->face_range = 1;
    driver.Step(1);
    NamedSprite("f1_0");  // a new sprite under the same name
    face->face_range = 1;
    driver.Step(1);
    // The eye still holds the old sprite object while the cache holds the new one, so comparing
    // the pointers reveals whether the names were looked up again. Going to face 0 and back forces
    // that lookup.
    EXPECT_NE(eye->frames[0], FileManager::spriteDic["f1_0"]);
    face->face_range = 0;
    driver.Step(1);
    face->face_range = 1;
    driver.Step(1);
    EXPECT_EQ(eye->frames[0], FileManager::spriteDic["f1_0"]);
}

// --- the parts' interface that the stage itself does not call -------------------------

TEST_F(FacePartsTest, EachPartHandsOutTheFrameSpritesOfTheFaceShown) {
    face->face_range = 2;
    driver.Step(1);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(eye->RetEye(k)->name, "f2_" + std::to_string(k)) << k;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(mouth->RetMouse(k)->name, "f2_" + std::to_string(k)) << k;
    // The eye has three frames, so 3 is already outside, while for the mouth the first index
    // outside is 4. Both answer with null instead of the nearest frame.
    for (int outside : {-1, 3}) EXPECT_EQ(eye->RetEye(outside), nullptr) << outside;
    EXPECT_EQ(mouth->RetMouse(4), nullptr);
    // The face calls of the interface change nothing that is shown.
    face->ChangeFaceType();
    face->InitFaceObject();
    driver.Step(1);
    EXPECT_EQ(face->face_range, 2);
    EXPECT_EQ(EyeSprite(), "f2_0");
}

TEST_F(FacePartsTest, TheCheekHandsOutItsStateAndThePictureOfEachState) {
    engine::SpritePtr c0 = NamedSprite("cheek0"), c1 = NamedSprite("cheek1");
    ChangeCheek* cheek = MasterCheek(c0, c1);
    // No frame is stepped here: the state is readable at once, and the picture returned depends on
    // the index asked for, not on the current state.
    cheek->cheek_range = 1;
    EXPECT_EQ(cheek->GetCheekRange(), 1);
    EXPECT_EQ(cheek->RetCheek(0), c0);
    EXPECT_EQ(cheek->RetCheek(1), c1);
    EXPECT_EQ(cheek->RetCheek(2), nullptr);
    EXPECT_EQ(cheek->RetCheek(-1), nullptr);
}

TEST_F(FacePartsTest, TheMouthSequenceRunsZeroOneTwoOneZeroThenRests) {
    driver.Step(1);
    // The flag is set by hand before the sequence starts, and the sequence clears it when it ends.
    mouth->ismove = true;
    mouth->StartCoroutine(mouth->AutoMoveMouse());
    std::vector<int> runs;
    for (int i = 0; i < 30; ++i) {
        // Recorded before each step, so the first entry is what the sequence wrote on being
        // started: 0, not the resting 3.
        if (runs.empty() || runs.back() != mouth->mouse_range) runs.push_back(mouth->mouse_range);
        driver.Step(1);
    }
    EXPECT_EQ(runs, (std::vector<int>{0, 1, 2, 1, 0, 3}));
    EXPECT_FALSE(mouth->ismove);
    EXPECT_EQ(MouthSprite(), "f0_3");
}

TEST_F(FacePartsTest, PreLoadPutsAFacesNamesInTheCacheOneAFrameAndKeepsCachedOnes) {
    // Face 1 of the eyes names two sprites not cached yet and one that is.
    eye->nameList[1] = {"pre_a", "f1_1", "pre_c"};
    const engine::SpritePtr cached = FileManager::spriteDic["f1_1"];
    eye->StartCoroutine(eye->PreLoadEyeType(1));
    EXPECT_FALSE(FileManager::spriteDic.count("pre_a"));
    driver.Step(1);
    EXPECT_TRUE(FileManager::spriteDic.count("pre_a"));
    EXPECT_FALSE(FileManager::spriteDic.count("pre_c"));
    // The cached middle name costs no frame of its own: "pre_a" comes in the first step and
    // "pre_c" already in the second.
    driver.Step(1);
    EXPECT_TRUE(FileManager::spriteDic.count("pre_c"));
    EXPECT_EQ(FileManager::spriteDic["f1_1"], cached);
}

TEST_F(FacePartsTest, PreLoadOfEveryFaceSkipsTheFaceShownAndFacesWithoutNames) {
    driver.Step(1);
    // The lists are swapped after face 0 has loaded its sprites, so the "shown" names could enter
    // the cache only through the preload. Face 1 is left without names, and face 2 needs four
    // frames, well within the ten stepped.
    mouth->nameList = {{"shown_0", "shown_1", "shown_2", "shown_3"}, {}, {"m2_0", "m2_1", "m2_2", "m2_3"}};
    face->face_range = 0;
    mouth->StartCoroutine(mouth->PreLoadMouseType());
    driver.Step(10);
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(FileManager::spriteDic.count("m2_" + std::to_string(k))) << k;
        EXPECT_FALSE(FileManager::spriteDic.count("shown_" + std::to_string(k))) << k;
    }
}

TEST_F(FacePartsTest, EyebrowsAndChinHandOutTheFramesOfTheFaceShown) {
    const engine::SpritePtr alpha = NamedSprite("alphaOnly");
    ASSERT_TRUE(RegisterFaceTemplate("FaceParts/standin_face", "FaceParts/standin_face", "FaceParts/standin_face.rig"));
    engine::GameObject* made = engine::Instantiate(*engine::Resources::LoadTemplate("FaceParts/standin_face"));
    auto* brow = made->transform()->Find("parts/eyebrow")->gameObject()->GetComponent<ChangeEyebrow>();
    auto* chin = made->transform()->Find("parts/chin")->gameObject()->GetComponent<ChangeChin>();
    ASSERT_NE(brow, nullptr);
    ASSERT_NE(chin, nullptr);
    made->GetComponent<ChangeFace>()->face_range = 1;
    driver.Step(2);  // face 1 has no eyebrows
    // The eyebrows have three frames and the chin four, so the first index outside is 3 for one
    // and 4 for the other.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(brow->RetEyebrow(k), alpha) << k;
    EXPECT_EQ(brow->RetEyebrow(3), nullptr);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(chin->RetAgo(k), chin->frames[static_cast<size_t>(k)]) << k;
    EXPECT_EQ(chin->RetAgo(-1), nullptr);
    EXPECT_EQ(chin->RetAgo(4), nullptr);
}
