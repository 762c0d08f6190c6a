// The look-ahead over the tag lines before the next text line.
#include "game/stage/CharaCaches.h"
#include "tests/game/stage/CharaFixture.h"

class CharaPreLoadTest : public CharaStageTest {
protected:
    // Runs one scan over `text` on the controller and steps until it ends.
    bool Scan(const std::string& text) {
        auto whole = std::make_shared<const std::string>(text);
        engine::Coroutine c = adv->StartCoroutine(display->CharaPreLoad(story::ScriptReader(whole, 0), whole, false));
        return driver.StepUntil([&c] { return c.IsDone(); }, 60);
    }
    size_t Parked(int i) { return display->pools.PreLoadCharaObjectList[static_cast<size_t>(i)].size(); }
    size_t ParkedFaces(int i) { return display->pools.PreLoadCharaFaceObjectList[static_cast<size_t>(i)].size(); }
    static bool Live(const engine::Ref<engine::GameObject>& r) { return r && !r->IsDestroyRequested(); }
};

TEST_F(CharaPreLoadTest, TagLinesBeforeTheNextTextParkACopyOfEachNewLook) {
    PlayToText("Start.\n");
    ASSERT_TRUE(Scan("[ハル 私服 正面 出]\n[ミナト 作業着 正面 出]\nText.\n[ソラ 私服 正面 出]\n"));
    EXPECT_EQ(Parked(0), 1u);
    EXPECT_EQ(ParkedFaces(0), 1u);
    EXPECT_EQ(Parked(1), 1u);
    EXPECT_EQ(Parked(2), 0u);  // after the text line
    engine::GameObject* body = display->pools.PreLoadCharaObjectList[0][0].get();
    EXPECT_EQ(body->name, "chara0_preload");
    EXPECT_FALSE(body->activeSelf());
    EXPECT_EQ(body->GetComponent<engine::CanvasGroup>()->alpha, 0.0f);
    EXPECT_EQ(display->pools.PreLoadCharaFaceObjectList[0][0]->name, "chara0_face_preload");
    EXPECT_NE(stage::CharaCaches::BodyObjDic["ハル"], nullptr);
    EXPECT_EQ((display->PreLoadCharaStateDic["ハル"]), (std::vector<std::string>{"私服", "正面", ""}));
    EXPECT_TRUE(display->chara.CharaStateDic["ハル"].empty());  // the stage's own records are not touched
}

TEST_F(CharaPreLoadTest, TheNextScanStartsAgain) {
    PlayToText("Start.\n");
    ASSERT_TRUE(Scan("[ハル 私服 正面 出]\nText.\n"));
    engine::Ref<engine::GameObject> first = display->pools.PreLoadCharaObjectList[0][0];
    ASSERT_TRUE(Scan("Text at once.\n"));
    driver.Step(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(Parked(0), 0u);
}

// The stage outlives the story scene: the script it scanned goes with the story.
TEST_F(CharaPreLoadTest, TheScannedScriptIsNotKeptByTheStage) {
    PlayToText("Start.\n");
    auto whole = std::make_shared<const std::string>("[ハル 私服 正面 出]\nText.\n");
    const std::weak_ptr<const std::string> script = whole;
    engine::Coroutine c = adv->StartCoroutine(display->CharaPreLoad(story::ScriptReader(whole, 0), whole, false));
    ASSERT_TRUE(driver.StepUntil([&c] { return c.IsDone(); }, 60));
    whole.reset();
    EXPECT_TRUE(script.expired());
}

// An advance asked for while a scan runs is dropped when it finishes; the
// caching pass (cache true) leaves it alone.
TEST_F(CharaPreLoadTest, AFinishedScanDropsAnAdvanceAskedMeanwhile) {
    // The story waits on the eye-catch, which reads no taps.
    Play("[aicatch]\nStart.\n");
    ASSERT_TRUE(driver.StepUntil([] { return engine::GameObject::Find("RenderCanvas/Effect/AiCatch"); }, 30));
    ADVManagerStatics::enterkey = true;
    auto whole = std::make_shared<const std::string>("[ハル 私服 正面 出]\nText.\n");
    engine::Coroutine caching = adv->StartCoroutine(display->CharaPreLoad(story::ScriptReader(whole, 0), whole, true));
    EXPECT_TRUE(caching.IsDone());
    EXPECT_TRUE(ADVManagerStatics::enterkey);
    const bool done = Scan(*whole);
    EXPECT_FALSE(ADVManagerStatics::enterkey);
    ASSERT_TRUE(done);
    EXPECT_EQ(Parked(0), 1u);
}

// The nested scan of a macro starts with its own reset: what the outer scan
// parked before the call is dropped.
TEST_F(CharaPreLoadTest, AMacroCallStartsTheScanAfresh) {
    WriteFile("macro.txt", "[macro name=minato_in]\n[ミナト 作業着 正面 出]\n[endmacro]\n");
    PlayToText("Start.\n");
    ASSERT_TRUE(Scan("[ハル 私服 正面 出]\n[minato_in]\nText.\n"));
    driver.Step(1);
    EXPECT_EQ(Parked(0), 0u);
    EXPECT_EQ(engine::GameObject::Find("chara0_preload"), nullptr);
    EXPECT_EQ(Parked(1), 1u);
}

TEST_F(CharaPreLoadTest, SelectionsVanishWordsAndDeleteClearsDecideWhatLoads) {
    PlayToText("Start.\n");
    ASSERT_TRUE(Scan("[ミナト 作業着 正面 消]\n[select][ハル 私服 正面 出]\n"));
    EXPECT_EQ(Parked(0), 0u);
    EXPECT_EQ(Parked(1), 0u);
    EXPECT_EQ(stage::CharaCaches::BodyObjDic.count("ミナト"), 0u);

    // The same look twice with an appear word parks two; a delete clear in
    // between makes the second tag a change even without one.
    ASSERT_TRUE(Scan("[ハル 私服 正面 出]\n[ハル 私服 正面 出]\nText.\n"));
    EXPECT_EQ(Parked(0), 2u);
    ASSERT_TRUE(Scan("[ハル 私服 正面 出]\n[allimage delete]\n[ハル 私服 正面]\nText.\n"));
    EXPECT_EQ(Parked(0), 2u);
}

TEST_F(CharaPreLoadTest, AFaceChangeAloneParksAFaceAndDropsItAFrameLater) {
    PlayToText("Start.\n");
    ASSERT_TRUE(Scan("[ハル 私服 正面 出]\n[ハル 照れ]\nText.\n"));
    EXPECT_EQ(Parked(0), 1u);
    ASSERT_EQ(ParkedFaces(0), 2u);
    EXPECT_TRUE(Live(display->pools.PreLoadCharaFaceObjectList[0][0]));
    EXPECT_FALSE(Live(display->pools.PreLoadCharaFaceObjectList[0][1]));
}

TEST_F(CharaPreLoadTest, ParkedCopiesAreTakenByTheAppearance) {
    PlayToText("[ハル 私服 正面 出 time=0]\nHere.\n");
    ASSERT_TRUE(OnStage(0));
    EXPECT_EQ(Parked(0), 0u);  // taken out of the pool
    EXPECT_EQ(Chara(0)->name, "chara0");
    EXPECT_TRUE(Chara(0)->activeSelf());
}

TEST_F(CharaPreLoadTest, APictureCharacterComesOnAsTheSharedBodyDressedWithItsPicture) {
    engine::Resources::RegisterTemplate("chara/common", Body);
    engine::Resources::RegisterTemplate("chara/common_face", FaceObject);
    PlayToText("[ソラ 私服 正面 出 time=0]\nSora.\n");
    ASSERT_TRUE(OnStage(2));
    engine::Image* base = Chara(2)->transform()->Find("base")->gameObject()->GetComponent<engine::Image>();
    EXPECT_EQ(base->sprite, nullptr);  // the store has no "base/common_a": the picture is left out
    engine::GameObject* face = display->slots.CharaFaceObjects[2].get();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->GetComponent<engine::CanvasGroup>()->alpha, 0.0f);  // the shared face is never seen
}

TEST_F(CharaPreLoadTest, APictureCharacterWithoutTheSharedBodyStaysOff) {
    PlayToText("[ソラ 私服 正面 出 time=0]\nNobody.\n");
    driver.Step(3);
    EXPECT_FALSE(OnStage(2));
    EXPECT_EQ(Chara(2), nullptr);
}

// After a vanish the body made for the name is gone, so the next tag is no
// ready look: a fresh copy is parked with the tag's numbers, -1 included,
// and the character comes back with face 0, not the template's own number.
TEST_F(CharaPreLoadTest, ACharacterBackAfterAVanishGetsAFreshCopyWithFaceZero) {
    engine::Resources::RegisterTemplate("chara/haru_face", [](engine::RectTransform* parent) {
        engine::GameObject* face = FaceObject(parent);
        face->GetComponent<stage::ChangeFace>()->face_range = 3;
        return face;
    });
    PlayToText("[ハル 私服 正面 出 time=0]\nHere.\n\n[ハル 消 time=0]\nGone.\n\n[ハル time=0]\nBack.\n");
    Advance();
    ASSERT_EQ(Shown(), "Gone.");
    driver.Step(3);
    ASSERT_FALSE(OnStage(0));
    Advance();
    ASSERT_EQ(Shown(), "Back.");
    ASSERT_LT(FramesUntilOnStage(0), 400);
    driver.Step(2);
    engine::GameObject* face = display->slots.CharaFaceObjects[0].get();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(stage::FaceRootOf(face)->face_range, 0);
}
