// A quick load puts the characters back as visible play left them: each on
// stage with its look, face, cheek, place, drawing order and full opacity,
// the window face beside the window, nobody who had left.
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "game/assets/FileManager.h"
#include "game/core/MyDialog.h"
#include "game/stage/FaceParts.h"
#include "tests/game/stage/QuickLoadFixture.h"

using namespace stage;

namespace {

// ハル and ミナト compose a body and a face, ソラ a common body. ハル changes
// dress and face, ミナト leaves and comes back as the window face, ソラ moves
// on stage.
const char* kScript =
    "[港 夜]\n"
    "[ハル 私服 正面 笑顔 出 左]\n"
    "[ミナト 作業着 正面 出 右]\n"
    "First.\n"
    "\n"
    "[ソラ 私服 正面 出 中]\n"
    "[ハル 制服 驚き]\n"
    "Second.\n"
    "\n"
    "[ミナト 消]\n"
    "[ソラ 右中]\n"
    "[ハル 照れ]\n"
    "Third.\n"
    "\n"
    "[ミナト 私服 正面 怒り 顔]\n"
    "Fourth.\n";

// Layer words and a window face: ソラ stays the window face while ミナト
// comes on; ミナト's "back" with no new look and ソラ's appear word change
// nothing; ハル's new dress keeps its place with "front" and moves with an
// absolute place.
const char* kLayerScript =
    "[港 夜]\n"
    "[ハル 私服 正面 出 左]\n"
    "[ソラ 私服 正面 顔]\n"
    "First.\n"
    "\n"
    "[ミナト 作業着 正面 出 右]\n"
    "Second.\n"
    "\n"
    "[ミナト back]\n"
    "[ソラ 出 front]\n"
    "Third.\n"
    "\n"
    "[ハル 制服 front]\n"
    "Fourth.\n"
    "\n"
    "[ハル 私服 absolute=1]\n"
    "Fifth.\n";

}  // namespace

class RestoreCharactersTest : public QuickLoadStageTest {
protected:
    void SetUp() override {
        QuickLoadStageTest::SetUp();
        FaceRandom::SetSource([] { return 0.5; });  // no blink: frames of play and restore match
    }
    void TearDown() override {
        FaceRandom::SetSource(nullptr);
        QuickLoadStageTest::TearDown();
    }

    // Live objects named name directly under layer.
    static int Named(engine::GameObject* layer, const std::string& name) {
        int n = 0;
        if (!layer) return n;
        for (int k = 0; k < layer->transform()->childCount(); ++k) {
            engine::GameObject* go = layer->transform()->GetChild(k)->gameObject();
            if (go->name == name && !go->IsDestroyRequested()) ++n;
        }
        return n;
    }

    // The blush as drawn: a cheek left at the template's number shows the same as its 0.
    static std::string CheekShown(ChangeCheek* cheek) {
        if (!cheek) return "none";
        auto* image = cheek->gameObject()->GetComponent<engine::Image>();
        return image && image->sprite ? image->sprite->name : "";
    }

    // One line per character of the cast: what a player sees of it.
    std::vector<std::string> Cast() {
        CharaLayers& layers = display->bustup.layers();
        std::vector<std::string> lines;
        const std::vector<std::string>& cast = ADVManagerStatics::CharaList;
        for (size_t i = 0; i < cast.size(); ++i) {
            const std::string& name = cast[i];
            const std::string object = "chara" + std::to_string(i);
            std::ostringstream o;
            o << name << " stage=" << Named(layers._CharaLayer.get(), object)
              << " window=" << Named(layers._windowCharaLayer.get(), object);
            engine::GameObject* body = i < display->slots.CharaObjects.size() && display->slots.OnStage(i)
                                           ? display->slots.CharaObjects[i].get()
                                           : nullptr;
            if (body) {
                const auto& state = display->chara.CharaStateDic[name];
                for (const std::string& word : state) o << " [" << word << "]";
                engine::GameObject* faceObj = display->slots.CharaFaceObjects[i].get();
                ChangeFace* face = faceObj ? FaceRootOf(faceObj) : nullptr;
                if (!face)
                    if (engine::RectTransform* f = body->transform()->Find("base/face"))
                        face = f->gameObject()->GetComponent<ChangeFace>();
                ChangeCheek* cheek = faceObj ? CheekOf(faceObj) : nullptr;
                auto* group = body->GetComponent<engine::CanvasGroup>();
                const engine::RectTransform* t = body->transform();
                o << " name=" << body->name << " face=" << (face ? face->face_range : -9)
                  << " cheek=" << CheekShown(cheek) << " at=" << t->anchoredPosition.x << "," << t->anchoredPosition.y
                  << " order=" << t->GetSiblingIndex() << " alpha=" << (group ? group->alpha : -1.0f)
                  << " active=" << body->activeInHierarchy();
            }
            lines.push_back(o.str());
        }
        return lines;
    }
};

TEST_F(RestoreCharactersTest, QuickLoadPutsTheCastBackAsPlayLeftIt) {
    Play(kScript);
    std::vector<Saved> points;
    std::vector<std::vector<std::string>> seen;
    for (const char* text : {"First.", "Second.", "Third.", "Fourth."}) {
        Settle();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(Shown(), text);
        points.push_back(Here());
        seen.push_back(Cast());
        if (points.size() < 4) Advance();
    }
    // The script does what the check relies on: a move, a face change, a leave, a window face.
    ASSERT_NE(seen[1], seen[2]);
    ASSERT_NE(seen[2], seen[3]);
    // Back and forth, so a restore to an early block follows one with more characters.
    for (size_t n : {size_t{1}, size_t{0}, size_t{3}, size_t{2}, size_t{1}}) {
        SCOPED_TRACE("block " + std::to_string(n + 1));
        QuickLoad(points[n]);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(Cast(), seen[n]);
    }
}

TEST_F(RestoreCharactersTest, LayerWordsAndTheWindowFaceComeBackAsPlayed) {
    Play(kLayerScript);
    std::vector<Saved> points;
    std::vector<std::vector<std::string>> seen;
    const std::vector<std::string> texts = {"First.", "Second.", "Third.", "Fourth.", "Fifth."};
    for (const std::string& text : texts) {
        Settle();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(Shown(), text);
        points.push_back(Here());
        seen.push_back(Cast());
        if (points.size() < texts.size()) Advance();
    }
    ASSERT_NE(seen[3], seen[4]);  // the absolute place moves ハル
    for (size_t n : {size_t{4}, size_t{1}, size_t{2}, size_t{3}, size_t{0}}) {
        SCOPED_TRACE("block " + std::to_string(n + 1));
        QuickLoad(points[n]);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(Cast(), seen[n]);
    }
}

TEST_F(RestoreCharactersTest, TheFrameAfterAQuickLoadIsTheFrameOfPlay) {
    Play(kScript);
    Settle();
    Advance();
    Settle();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Shown(), "Second.");
    const Saved second = Here();
    const std::string frames = std::string(VELQ_BINARY_DIR) + "/stage-frames/";
    engine::Files::CreateDirectories(frames);
    ASSERT_TRUE(driver.SaveFrame(frames + "restore_cast_live.png"));
    Advance();
    Settle();
    QuickLoad(second);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Shown(), "Second.");
    engine::PictureCompare c = driver.CompareFrame(frames + "restore_cast_back.png", frames + "restore_cast_live.png");
    EXPECT_TRUE(c.same) << c.message << " (" << c.differing << " pixels differ, see " << c.diffPath << ")";
}
