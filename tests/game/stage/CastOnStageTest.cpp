// The stand-in cast of the built stage store composed by the stage itself:
// every look of the character table, every expression of the face words, the
// three characters on a background and a mouth following a synthesised voice.
// Pictures go to the build's "stage-frames" folder.
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/gfx/Texture.h"
#include "game/assets/AudioManager.h"
#include "game/assets/FileManager.h"
#include "game/assets/WebPreViewScript.h"
#include "game/stage/BustUp.h"
#include "game/stage/CharaCaches.h"
#include "game/stage/CharaTemplates.h"
#include "game/stage/FaceParts.h"
#include "game/stage/FaceTexture.h"
#include "testing/fakeserver/FakeGameServer.h"
#include "tests/game/stage/StageFixture.h"

using namespace stage;

namespace {

// Coordinates count rows from the bottom of the picture. DifferenceBox returns an inside-out box
// when nothing differs, so width() and height() can be negative and code that uses them has to
// allow for that.
struct Box {
    int x0, y0, x1, y1;  // pixels, bottom-up, x1 and y1 excluded
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};

// A channel has to be off by more than 0.02 to count. For 8-bit pictures a step of 5 levels
// (0.0196) still passes as equal and 6 levels (0.0235) does not. Alpha is not compared.
bool Differs(engine::Color a, engine::Color b) {
    return std::fabs(a.r - b.r) > 0.02f || std::fabs(a.g - b.g) > 0.02f || std::fabs(a.b - b.b) > 0.02f;
}

// Pixels of box in a that differ from b.
int DifferingPixels(const engine::Texture& a, const engine::Texture& b, const Box& box) {
    // Both pictures are read at the same coordinates, so they need the same size and box has to
    // lie inside them. The loops stop before x1 and y1, in line with Box.
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            if (Differs(a.GetPixelBottomUp(x, y), b.GetPixelBottomUp(x, y))) ++n;
    return n;
}

// The smallest box holding every pixel where a and b differ; empty when none does.
Box DifferenceBox(const engine::Texture& a, const engine::Texture& b) {
    // Starts inside out, with the low corner at the picture's size and the high corner at 0, so
    // that the first differing pixel sets all four sides. With no difference in a 1920 x 1080
    // frame it stays {1920, 1080, 0, 0}, whose width is -1920.
    Box box{a.width(), a.height(), 0, 0};
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (Differs(a.GetPixelBottomUp(x, y), b.GetPixelBottomUp(x, y))) {
                // The + 1 keeps x1 and y1 excluded: a single differing pixel at (10, 20) gives
                // {10, 20, 11, 21}, a box one pixel wide and high.
                box.x0 = std::min(box.x0, x), box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x + 1), box.y1 = std::max(box.y1, y + 1);
            }
    return box;
}

// Copies box of from into to at (atX, atY), bottom-up.
void Blit(const engine::Texture& from, const Box& box, engine::Texture& to, int atX, int atY) {
    // SetPixel counts rows from the top while the reads count from the bottom, hence the flip. In
    // a target 1200 high with atY 600, the lowest row of the box lands on row 1200 - 1 - 600 =
    // 599, the last row of the upper half.
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            to.SetPixel(atX + x, to.height() - 1 - (atY + y), from.GetPixelBottomUp(box.x0 + x, box.y0 + y));
}

// Every changed pixel lies in the head's rectangle (one pixel of rounding allowed).
void ExpectOnHead(const Box& changed, const Box& head, const std::string& what) {
    // An empty DifferenceBox passes these four checks too, because its low corner is large and its
    // high corner is 0. Callers therefore pair this with a DifferingPixels minimum, which proves
    // that something changed at all.
    EXPECT_GE(changed.x0, head.x0 - 1) << what;
    EXPECT_LE(changed.x1, head.x1 + 1) << what;
    EXPECT_GE(changed.y0, head.y0 - 1) << what;
    EXPECT_LE(changed.y1, head.y1 + 1) << what;
}

std::string FramePath(const std::string& name) { return std::string(VELQ_BINARY_DIR) + "/stage-frames/" + name; }

}  // namespace

// Composes characters directly through BustUp instead of playing tag lines, so that a test decides
// the look, place, face and cheek by itself. The usual order is Show, a few driver steps, Frame
// for a picture, then Remove before the next look.
class CastOnStageTest : public StageTest {
protected:
    // One drawable combination of the character table. The three strings joined in this order form
    // the key into CharaImageDic.
    struct Look {
        std::string name, dress, direction;
    };
    // Log lines above Info level, gathered from the end of SetUp on. Nothing fails when a line
    // arrives; each test turns the list into failures itself, at the end or per look.
    std::vector<std::string> problems;

    BustUp& B() { return display->bustup; }

    void SetUp() override {
        StageTest::SetUp();
        // The four caches are static and outlive a test, so template entries from an earlier one
        // would otherwise be found here.
        CharaCaches::BodyObjDic.clear();
        CharaCaches::FaceObjDic.clear();
        CharaCaches::BodyObjCacheDic.clear();
        CharaCaches::FaceObjCacheDic.clear();
        // Comes before the log sink is set, so what the opening script logs does not count as a
        // problem.
        PlayToText("[灯台 夜]\nThe lamp turns.\n");
        FaceRandom::SetSource([] { return 0.5; });  // no blink: every picture shows open eyes
        // The sink captures this fixture, which is why TearDown has to take it off again before
        // the object is gone.
        engine::Log::SetSink([this](engine::LogLevel level, const std::string& line) {
            if (level != engine::LogLevel::Info) problems.push_back(line);
        });
    }
    void TearDown() override {
        engine::Log::SetSink(nullptr);
        FaceRandom::SetSource(nullptr);
        // Talk name, lip sync flag and sprite dictionary are static as well; left set, they would
        // carry a speaking character or loaded sprites into the next test.
        ADVManagerStatics::talkobjname.clear();
        ADVManagerStatics::lipSync = false;
        FileManager::spriteDic.clear();
        StageTest::TearDown();
    }

    // Every look of the table, in table order of names.
    std::vector<Look> Looks() const {
        // The first list of a CharaDic entry holds the dresses and the second the directions, so
        // an entry with fewer than two lists is passed over. Pairs without a picture in
        // CharaImageDic are left out, which makes the result the drawable looks and not the full
        // product of both lists.
        std::vector<Look> looks;
        for (const std::string& name : ADVManagerStatics::CharaList) {
            auto it = display->chara.CharaDic.find(name);
            if (it == display->chara.CharaDic.end() || it->second.size() < 2) continue;
            for (const std::string& dress : it->second[0])
                for (const std::string& direction : it->second[1])
                    if (display->chara.CharaImageDic.count(name + dress + direction))
                        looks.push_back({name, dress, direction});
        }
        return looks;
    }
    // A name that is not listed gives the list's size, 3 for a cast of three, which is no
    // character's index. Callers pass names taken from CharaList.
    int IndexOf(const std::string& name) const {
        const auto& list = ADVManagerStatics::CharaList;
        return static_cast<int>(std::find(list.begin(), list.end(), name) - list.begin());
    }
    // Composes a look as the appear routine does after the pre-load, fully opaque, and puts it in its slot.
    BustUp::Objects Show(const Look& look, float x, int face = -1, int cheek = -1) {
        // The look goes into CharaStateDic first, because the file name lookups below get only the
        // index and need the dress and direction from there. Slot, caches and state are all filled
        // by hand, as no tag line runs that would do it.
        const int i = IndexOf(look.name);
        display->chara.CharaStateDic[look.name] = {look.dress, look.direction, ""};
        auto body = B().GetBustUpFileName(i);
        EXPECT_TRUE(body) << look.name << look.dress << look.direction;
        // A function that returns a value cannot use ASSERT_TRUE, so the failure is recorded above
        // and a pair of nulls goes back. Tests that must stop on it assert made[0] or made[1]
        // themselves.
        if (!body) return {nullptr, nullptr};
        // Has to run before KindOf is asked, since it settles the kind for this index from the
        // body's file name.
        B().CheckAndSetCharaPrefabTypeList(i, *body);
        CharaCaches::BodyObjDic[look.name] = LoadCharaTemplate(engine::Files::Stem(*body));
        // Only the designated kind has a face template of its own to load. A common body brings
        // its face inside, and its made[1] is null.
        if (B().KindOf(i) == CharaPrefabType::Designated)
            CharaCaches::FaceObjDic[look.name] =
                LoadCharaTemplate(engine::Files::Stem(CompleteFaceFileName(*body, B().GetBustUpFaceFileName(i))));
        BustUp::Objects made = B().BustUpShowCompose(i, x, 0, face, cheek, false, 0, false, false);
        // No appear routine runs here to fade the body in, so its alpha is set to the end value at
        // once.
        if (made[0]) SetBodyAlpha(made[0], 1);
        display->slots.CharaObjects[static_cast<size_t>(i)] = made[0];
        display->slots.CharaFaceObjects[static_cast<size_t>(i)] = made[1];
        return made;
    }
    // Takes both objects of a pair, either of which may be null. The step afterwards puts a frame
    // between the removal and the next Show, so two looks are not composed within the same frame.
    void Remove(const BustUp::Objects& made) {
        for (engine::GameObject* go : made)
            if (go) engine::Destroy(go);
        driver.Step(1);
    }
    // Gives null for a null object or a path that is not there. Several callers use the result at
    // once, so those paths have to exist in the template of the kind at hand.
    static engine::GameObject* Child(engine::GameObject* go, const std::string& path) {
        engine::RectTransform* t = go ? go->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    // The face's numbers, wherever the kind keeps them.
    void SetFace(const BustUp::Objects& made, int face, int cheek) {
        // A separate face takes both numbers. A common body takes the expression only, and cheek
        // is dropped for it. The two steps let the parts react before a picture is taken.
        if (made[1])
            SetFaceNumbers(made[1], face, cheek);
        else
            BustUp::SetFaceType(made[0], face);
        driver.Step(2);
    }
    // The story canvases as the player sees them.
    static engine::Texture Frame() {
        // Draws the present state without advancing the driver, so a change has to be stepped
        // before it is pictured. The picture is returned by value and outlives the local renderer;
        // tests keep several and compare them.
        engine::SoftwareRenderer r;
        engine::UI::PrepareFrame();
        r.BeginFrame(1920, 1080, engine::Color::black());
        engine::UI::DrawCanvases(r);
        r.EndFrame();
        return r.frame();
    }
    // The body's head: the rectangle of its "base/face" on the screen.
    static Box HeadBox(engine::GameObject* body) { return BoxOf(body, "base/face"); }
    static Box BoxOf(engine::GameObject* body, const std::string& path) {
        // Corner 0 is taken as the lower left and corner 2 as the upper right, which holds for a
        // rectangle that is not rotated. Rounding goes outward, so a pixel only partly covered
        // belongs to the box: 100.4 to 200.2 becomes 100 to 201.
        engine::Vector2 c[4];
        Child(body, path)->transform()->GetWorldCorners(c);
        return {static_cast<int>(std::floor(c[0].x)), static_cast<int>(std::floor(c[0].y)),
                static_cast<int>(std::ceil(c[2].x)), static_cast<int>(std::ceil(c[2].y))};
    }
    // Switches what draws the face off or on: the rendered face's picture on
    // the body, the child-kind face object, or a common body's face parts.
    static void ShowFace(const BustUp::Objects& made, bool on) {
        // A separate face without its own ChangeFace at the top is rendered to a texture, so what
        // has to vanish is the RawImage on the body that shows it, not the face object.
        if (made[1] && !OwnChangeFace(made[1])) {
            Child(made[0], "base/face")->GetComponent<engine::RawImage>()->set_enabled(on);
        } else if (made[1]) {
            // A child-kind face is an object joined to the body and goes off as a whole.
            made[1]->SetActive(on);
        } else {
            // Only the parts under "base/face" are switched. The object itself stays active, and
            // it is the one HeadBox measures.
            for (engine::RectTransform* part : Child(made[0], "base/face")->transform()->children())
                part->gameObject()->SetActive(on);
        }
    }
    // Every image shown has a picture: an image without one draws a white box.
    static void ExpectEveryImageHasAPicture(engine::GameObject* top, const std::string& what) {
        // A common body has no separate face object, so callers may pass null here. Disabled
        // images and those under an inactive parent draw nothing and are not checked.
        if (!top) return;
        top->transform()->ForEachDescendant([&](engine::RectTransform* t) {
            auto* image = t->gameObject()->GetComponent<engine::Image>();
            if (image && image->enabled() && t->gameObject()->activeInHierarchy()) {
                EXPECT_TRUE(image->sprite) << what << ": " << t->gameObject()->name;
            }
        });
    }
    // The distinct expressions the face words choose, in file order.
    std::vector<int> Expressions() const {
        // Negative numbers are words that choose no expression. Words with the faces 3, 0, 3, -1
        // give {3, 0}.
        std::vector<int> faces;
        for (const FaceInfo& word : display->faceInfoList)
            if (word.face >= 0 && std::find(faces.begin(), faces.end(), word.face) == faces.end())
                faces.push_back(word.face);
        return faces;
    }
};

TEST_F(CastOnStageTest, EveryLookOfTheTableComposesWithoutAWord) {
    const std::vector<Look> looks = Looks();
    // Fixes the order of the names as well, and with it the index of each character: ハル 0, ミナト 1,
    // ソラ 2. The sheet below has room for exactly 12 tiles, six in each of two rows.
    ASSERT_EQ(ADVManagerStatics::CharaList, (std::vector<std::string>{"ハル", "ミナト", "ソラ"}));
    ASSERT_EQ(looks.size(), 12u);
    // The upper two thirds of every look, six a row.
    constexpr int kTileW = 600, kTileH = 600, kRow = 6;
    engine::Texture sheet(kTileW * kRow, kTileH * 2, engine::Color::black());
    int tile = 0;
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name + " " + look.dress + " " + look.direction);
        // Emptied for each look, so a logged line is reported under the trace of the look that
        // caused it.
        problems.clear();
        const BustUp::Objects made = Show(look, 0, 0, 0);
        ASSERT_TRUE(made[0]);
        driver.Step(2);
        const int i = IndexOf(look.name);
        engine::GameObject* base = Child(made[0], "base");
        ASSERT_TRUE(base);
        ASSERT_TRUE(base->GetComponent<engine::Image>()->sprite);
        // The two kinds keep their faces in different places, so the checks part here: inside the
        // body for the common kind, a second object for the designated one.
        if (B().KindOf(i) == CharaPrefabType::CommonTypeA) {
            // Dressed from its parts table, the face inside the body.
            EXPECT_EQ(made[1], nullptr);
            EXPECT_NE(base->GetComponent<engine::Image>()->sprite->name.find("sora_"), std::string::npos)
                << base->GetComponent<engine::Image>()->sprite->name;
            EXPECT_TRUE(Child(made[0], "base/face")->GetComponent<ChangeFace>());
        } else {
            ASSERT_EQ(B().KindOf(i), CharaPrefabType::Designated);
            ASSERT_TRUE(made[1]);
            ASSERT_TRUE(FaceRootOf(made[1]));
            EXPECT_TRUE(CheekOf(made[1]));
            // A face that carries its own ChangeFace is drawn as a child of the body. The other
            // sort is rendered to a square texture that the body's RawImage shows, so texture and
            // enabled state are checked instead of the parent.
            if (OwnChangeFace(made[1])) {
                EXPECT_EQ(made[1]->transform()->parent(), base->transform());  // joined to the body
            } else {
                auto* raw = Child(made[0], "base/face")->GetComponent<engine::RawImage>();
                ASSERT_TRUE(raw);
                EXPECT_TRUE(raw->enabled());
                ASSERT_TRUE(raw->texture);
                EXPECT_EQ(raw->texture->width(), CharacterRenderer::kDefaultSize);
            }
        }
        ExpectEveryImageHasAPicture(made[0], "body");
        ExpectEveryImageHasAPicture(made[1], "face");
        const Box body = BoxOf(made[0], "base");
        // The source box hangs from the body's top edge, 600 pixels down. Tiles fill the upper row
        // first: tile 0 goes to (0, 600), tile 5 to (3000, 600) and tile 7 to (600, 0), counted
        // from the bottom.
        Blit(Frame(), {body.x0, body.y1 - kTileH, body.x0 + kTileW, body.y1}, sheet, kTileW * (tile % kRow),
             kTileH * (1 - tile / kRow));
        ++tile;
        for (const std::string& line : problems) ADD_FAILURE() << line;
        Remove(made);
    }
    EXPECT_TRUE(engine::ImageCodec::SavePng(sheet, FramePath("cast_looks.png")));
}

TEST_F(CastOnStageTest, EveryExpressionChangesTheFaceAndSitsOnTheHead) {
    const std::vector<int> faces = Expressions();
    ASSERT_GE(faces.size(), 5u);
    // Calm (0) first: every other expression is compared against it.
    std::vector<int> shown{0};
    for (int f : faces)
        if (f != 0) shown.push_back(f);
    const std::vector<Look> looks = Looks();
    for (const std::string& name : ADVManagerStatics::CharaList) {
        SCOPED_TRACE(name);
        // One look stands for each character, the first in table order. The result of the search
        // is used unchecked, so each listed name needs at least one look.
        const Look look = *std::find_if(looks.begin(), looks.end(), [&](const Look& l) { return l.name == name; });
        const BustUp::Objects made = Show(look, 0, 0, 0);
        ASSERT_TRUE(made[0]);
        driver.Step(2);
        const Box head = HeadBox(made[0]);
        // Twenty pixels around the head go into the saved strip, so that a part slipping off the
        // head can be seen in the picture. The checks themselves use head, without this margin.
        const Box strip{head.x0 - 20, head.y0 - 20, head.x1 + 20, head.y1 + 20};
        engine::Texture pictures(strip.width() * static_cast<int>(shown.size()), strip.height(),
                                 engine::Color::black());
        std::vector<engine::Texture> frames;
        for (size_t k = 0; k < shown.size(); ++k) {
            SetFace(made, shown[k], 0);
            // frames runs parallel to shown, so frames[0] is the calm face that the later ones are
            // measured against.
            frames.push_back(Frame());
            Blit(frames.back(), strip, pictures, strip.width() * static_cast<int>(k), 0);
        }
        // Each expression differs from calm, and only on the head.
        for (size_t k = 1; k < shown.size(); ++k) {
            // The count proves a visible change on the head. The box is then taken over the whole
            // frame, so a change anywhere else on the screen fails the second check.
            EXPECT_GT(DifferingPixels(frames[k], frames[0], head), 200) << "face " << shown[k];
            ExpectOnHead(DifferenceBox(frames[k], frames[0]), head, "face " + std::to_string(shown[k]));
        }
        // The blush word's cheek shows on a separate face; a common body takes no cheek number.
        if (made[1]) {
            SetFace(made, 0, 1);
            const engine::Texture blush = Frame();
            EXPECT_GT(DifferingPixels(blush, frames[0], head), 200) << "cheek 1";
            ExpectOnHead(DifferenceBox(blush, frames[0]), head, "cheek 1");
        }
        // The face, drawn once, lies on the head: hidden, only the head's pixels change.
        SetFace(made, 0, 0);
        const engine::Texture with = Frame();
        ShowFace(made, false);
        driver.Step(1);
        const engine::Texture without = Frame();
        // If the face were drawn a second time elsewhere, hiding it here would either change
        // pixels away from the head or leave a copy in place and change too few on it.
        EXPECT_GT(DifferingPixels(with, without, head), 500);
        ExpectOnHead(DifferenceBox(with, without), head, "the face");
        ShowFace(made, true);
        // The body's file name makes the picture's name. It is looked up through the state that
        // Show recorded, so this works as long as no other look of the same character is shown.
        const std::string file = "cast_faces_" + engine::Files::Stem(*B().GetBustUpFileName(IndexOf(name))) + ".png";
        EXPECT_TRUE(engine::ImageCodec::SavePng(pictures, FramePath(file)));
        for (const std::string& line : problems) ADD_FAILURE() << line;
        Remove(made);
    }
}

TEST_F(CastOnStageTest, TheThreeStandOnTheBackground) {
    const std::vector<Look> looks = Looks();
    auto first = [&](const std::string& name, const std::string& direction) {
        return *std::find_if(looks.begin(), looks.end(),
                             [&](const Look& l) { return l.name == name && l.direction == direction; });
    };
    // The arguments after x are face and cheek. ソラ gets cheek -1, as her common body has no
    // separate face to take a cheek number.
    const BustUp::Objects haru = Show(first("ハル", "右"), -560, 1, 1);
    const BustUp::Objects minato = Show(first("ミナト", "正面"), 0, 0, 0);
    const BustUp::Objects sora = Show(first("ソラ", "左"), 560, 3, -1);
    driver.Step(2);
    ASSERT_TRUE(SaveFrame("cast_on_stage.png"));
    // One picture with all three faces is the reference for the whole loop. It stays comparable
    // because the fixed random source prevents blinking between the frames.
    const engine::Texture shot = Frame();
    for (const BustUp::Objects* made : {&haru, &minato, &sora}) {
        // Each face is drawn once, on its own body's head.
        ShowFace(*made, false);
        driver.Step(1);
        const engine::Texture without = Frame();
        // Switched on again before the next character's turn; a face still hidden would show up in
        // the next difference, far from that character's head.
        ShowFace(*made, true);
        const Box head = HeadBox((*made)[0]);
        EXPECT_GT(DifferingPixels(shot, without, head), 500) << (*made)[0]->name;
        ExpectOnHead(DifferenceBox(shot, without), head, (*made)[0]->name);
    }
    for (const std::string& line : problems) ADD_FAILURE() << line;
}

TEST_F(CastOnStageTest, TheMouthFollowsASynthesisedVoiceAndClosesAfterIt) {
    // The null device lets the voice run without sound hardware. The service is then bound to the
    // real AudioManager, whose playing state drives the mouth, and goes back to the fixture's own
    // audio object at the end.
    engine::AudioDevice::Open(engine::AudioDeviceKind::Null);
    SoundService::Bind(std::make_shared<AudioManagerSound>());
    const std::vector<Look> looks = Looks();
    const BustUp::Objects haru = Show(looks.front(), 0, 0, 0);
    ASSERT_TRUE(haru[1]);
    driver.Step(2);
    auto* mouth = Child(haru[1], "Canvas/chara/base/face/parts/mouse")->GetComponent<MoveMouse>();
    ASSERT_TRUE(mouth);
    // The mouth moves only for the character named as the talker. That name is the object's name,
    // "chara0" for ハル, not the name used in scripts.
    ADVManagerStatics::lipSync = true;
    ADVManagerStatics::talkobjname = "chara" + std::to_string(IndexOf("ハル"));
    AudioManager* am = AudioManager::Instance();
    am->StartCoroutine(am->PlayVoice("haru_demo_01.wav", "ハル", 0));
    // PlayVoice is a coroutine, so the voice starts some frames later. Entering the loop below
    // earlier would find nothing playing and end it at once.
    ASSERT_TRUE(driver.StepUntil([&] { return am->GetVoiceisPlay(0); }, 60));

    const Box head = HeadBox(haru[0]);
    const Box strip{head.x0, head.y0, head.x1, head.y1};
    constexpr int kSaved = 6;
    engine::Texture sequence(strip.width() * kSaved, strip.height(), engine::Color::black());
    std::set<int> frames;
    std::vector<int> saved;
    int stepped = 0;
    // The step limit ends the loop if the voice never stops; the check after it then fails instead
    // of the test hanging.
    while (am->GetVoiceisPlay(0) && stepped < 600) {
        driver.Step(1);
        ++stepped;
        // Noted on each step, unlike the pictures, so a short opening between two pictures still
        // counts.
        frames.insert(mouth->GetMouseRange());
        // A picture is considered on every fifth step and kept only if the mouth differs from the
        // last one kept. Ranges 0, 0, 2, 2, 1 at steps 5 to 25 save three pictures: 0, 2 and 1.
        if (stepped % 5 == 0 && static_cast<int>(saved.size()) < kSaved &&
            (saved.empty() || saved.back() != mouth->GetMouseRange())) {
            Blit(Frame(), strip, sequence, strip.width() * static_cast<int>(saved.size()), 0);
            saved.push_back(mouth->GetMouseRange());
        }
    }
    EXPECT_FALSE(am->GetVoiceisPlay(0)) << "the voice ends";
    // Six pictures need at least five seen changes of the mouth, so a mouth that opens once and
    // stays open fails here.
    EXPECT_EQ(saved.size(), static_cast<size_t>(kSaved));
    EXPECT_TRUE(frames.count(1) && frames.count(2)) << "the mouth opens half and wide";
    EXPECT_TRUE(engine::ImageCodec::SavePng(sequence, FramePath("cast_lipsync.png")));
    driver.Step(3);
    EXPECT_EQ(mouth->GetMouseRange(), 0) << "closed after the voice";
    EXPECT_EQ(SpriteName(mouth->GetComponent<engine::Image>()), "cast_mouth_line");
    for (const std::string& line : problems) ADD_FAILURE() << line;
    SoundService::Bind(audio);
}

// The cast's face parts come from the per-face atlases of the built store.
// Drawn from the atlases and drawn from the loose "FaceParts/" pictures, the
// cast gives the same pictures, both equal to the references (recorded from
// the loose pictures; renew with VELQ_UPDATE_GOLDEN=1 after deleting them).
TEST_F(CastOnStageTest, TheCastDrawnFromAtlasesMatchesTheLooseSpritePictures) {
    const std::vector<Look> looks = Looks();
    auto first = [&](const std::string& name) {
        return *std::find_if(looks.begin(), looks.end(),
                             [&](const Look& l) { return l.name == name && l.direction == "正面"; });
    };
    // One picture of the whole cast. faces holds an expression for each character, in the order in
    // which cast is filled.
    struct Shot {
        std::vector<int> faces;
        const char* picture;
    };
    const Shot shots[] = {{{1, 2, 4}, "cast_atlas_a.png"}, {{3, 0, 1}, "cast_atlas_b.png"}};
    // Every face part of the three, with the atlas it reads.
    auto parts = [](const std::vector<BustUp::Objects>& cast) {
        // Each entry points at the component's own spriteatlas member, so writing through it
        // changes where that part reads from. The pointers are good only until the cast is
        // removed.
        std::vector<std::pair<engine::Image*, engine::SpriteAtlasPtr*>> out;
        std::set<engine::RectTransform*> seen;  // a child-kind face lies inside its body
        for (const BustUp::Objects& made : cast)
            for (engine::GameObject* top : made)
                if (top)
                    top->transform()->ForEachDescendant([&](engine::RectTransform* t) {
                        if (!seen.insert(t).second) return;
                        auto* image = t->gameObject()->GetComponent<engine::Image>();
                        if (auto* eye = t->gameObject()->GetComponent<MoveEye>())
                            out.push_back({image, &eye->spriteatlas});
                        if (auto* m = t->gameObject()->GetComponent<MoveMouse>())
                            out.push_back({image, &m->spriteatlas});
                        if (auto* b = t->gameObject()->GetComponent<ChangeEyebrow>())
                            out.push_back({image, &b->spriteatlas});
                        if (auto* l = t->gameObject()->GetComponent<ChangeEXTRAParts>())
                            out.push_back({image, &l->spriteatlas});
                    });
        return out;
    };
    // The atlases keep only the box of each part that is not clear; the
    // frames they give equal the whole loose pictures' to the last bit.
    std::vector<engine::Texture> looseFrames;
    // The loose pass has to come first, because the atlas pass compares its frames with
    // looseFrames. The cast is composed anew each time, which also brings back the atlases that
    // the loose pass took away.
    for (const bool loose : {true, false}) {
        SCOPED_TRACE(loose ? "loose pictures" : "atlases");
        std::vector<BustUp::Objects> cast = {Show(first("ハル"), -560, 0, 0), Show(first("ミナト"), 0, 0, 0),
                                             Show(first("ソラ"), 560, 0, -1)};
        const auto shown = parts(cast);
        ASSERT_GE(shown.size(), 10u);
        for (const auto& [image, atlas] : shown) {
            ASSERT_TRUE(*atlas) << image->gameObject()->name << " reads an atlas";
            // Without an atlas a part falls back to its loose picture at the next face change, and
            // the SetFace calls below bring that change.
            if (loose) *atlas = nullptr;
        }
        for (const Shot& shot : shots) {
            SCOPED_TRACE(shot.picture);
            // Only ハル gets the blush. ミナト is set to cheek 0, and for ソラ SetFace drops the number.
            for (size_t k = 0; k < cast.size(); ++k) SetFace(cast[k], shot.faces[k], k == 0 ? 1 : 0);
            for (const auto& [image, atlas] : shown) {
                // A part that shows nothing at the moment says nothing about where pictures come
                // from.
                if (!image->sprite || image->sprite->name == "cast_none") continue;
                const std::string texture = image->sprite->texture ? image->sprite->texture->name : "";
                // Checks both directions: no part may use an atlas texture in the loose pass, and
                // each shown part has to use one in the atlas pass. Without this, both passes
                // could read the same source and agree for no reason.
                EXPECT_EQ(texture.find("_Atlas_tex") != std::string::npos, !loose)
                    << image->gameObject()->name << ": " << image->sprite->name << " from " << texture;
            }
            const engine::PictureCompare compared =
                driver.CompareFrame(FramePath(std::string(loose ? "golden/loose_" : "golden/") + shot.picture),
                                    std::string(VELQ_SOURCE_DIR) + "/tests/game/stage/golden/" + shot.picture);
            EXPECT_TRUE(compared.same) << compared.message;
            const engine::Texture frame = Frame();
            if (loose) {
                looseFrames.push_back(frame);
                continue;
            }
            // The loop variable refers into the array, so its address gives the index: 0 for the
            // first shot, 1 for the second, the order in which looseFrames was filled.
            const engine::Texture& whole = looseFrames.at(static_cast<size_t>(&shot - shots));
            const Box differing = DifferenceBox(frame, whole);
            // This comparison is exact, while the box in the message ignores differences up to
            // 0.02. A mismatch smaller than that is reported with the empty box, 1920,1080 .. 0,0.
            EXPECT_EQ(frame.RgbaPixels(), whole.RgbaPixels()) << "differs in " << differing.x0 << "," << differing.y0
                                                              << " .. " << differing.x1 << "," << differing.y1;
        }
        for (const BustUp::Objects& made : cast) Remove(made);
        // Emptied so the atlas pass does not find sprites that the loose pass loaded under the
        // same names.
        FileManager::spriteDic.clear();
    }
    for (const std::string& line : problems) ADD_FAILURE() << line;
}

// A staff preview: ハル's body from the local development folder, ソラ's parts
// table from the preview server, which dresses her in another look and face.
TEST_F(CastOnStageTest, AStaffPreviewChangesABodyAPartsTableAndAFaceLayer) {
    velq::testing::FakeGameServer server;
    ASSERT_TRUE(server.Start());
    const std::string dev = engine::Paths::MakeTempFolder("cast_preview");
    engine::Files::CreateDirectories(dev + "/Data");
    // The data path names the "Data" folder, and the preview picture lies beside it under
    // "ExternalResources", so the lookup starts from the parent folder.
    FileManager::installDataPath = dev + "/Data";
    const engine::Color tint(0.2f, 0.8f, 0.6f, 1);
    // A flat colour unlike the cast's own picture, so a single pixel is enough to tell which file
    // was loaded.
    ASSERT_TRUE(engine::ImageCodec::SavePng(engine::Texture(600, 900, tint),
                                            dev + "/ExternalResources/chara/preview/haru_casual_front.png"));
    // Each column is a layer, the body first and then kao; each row is a further choice for it.
    // Row 0 dresses her in the uniform with sora_kao_3, and row 1 leaves the body empty and puts
    // sora_kao_2 at index 1 of the kao list.
    server.AddFile("characsv/common_typeA_ソラ_私服_正面.csv", "sora_uniform_front,sora_kao_3\n,sora_kao_2\n");
    WebPreViewScript::preViewFileURL = server.baseUrl() + "files/";
    WebPreViewScript::preViewMode = WebPreViewScript::ServerAndLocalAndBuildIn;
    const std::vector<Look> looks = Looks();
    auto first = [&](const std::string& name) {
        return *std::find_if(looks.begin(), looks.end(), [&](const Look& l) {
            return l.name == name && l.dress == "私服" && l.direction == "正面";
        });
    };
    const BustUp::Objects haru = Show(first("ハル"), -400, 0, 0);
    const BustUp::Objects sora = Show(first("ソラ"), 400, 0, -1);
    driver.Step(2);
    ASSERT_TRUE(SaveFrame("cast_preview.png"));
    // The preview settings are static and are put back before the checks, so an assertion that
    // ends the test early cannot leave preview mode on for the next one. The sprites are loaded by
    // then, so server and folder can go too.
    WebPreViewScript::preViewMode = WebPreViewScript::BuildIn;
    WebPreViewScript::preViewFileURL.clear();
    FileManager::installDataPath.clear();
    server.Stop();
    engine::Files::RemoveAll(dev);

    const engine::SpritePtr& body = Child(haru[0], "base")->GetComponent<engine::Image>()->sprite;
    ASSERT_TRUE(body);
    EXPECT_EQ(body->name, "haru_casual_front");
    // The middle of the 600 x 900 picture. The small tolerance covers the rounding of 0.8 to eight
    // bits in the PNG.
    EXPECT_NEAR(body->texture->GetPixelBottomUp(300, 450).g, tint.g, 0.01) << "the local picture";
    EXPECT_EQ(SpriteName(Child(sora[0], "base")->GetComponent<engine::Image>()), "sora_uniform_front");
    auto* kao = Child(sora[0], "base/face/layer/kao");
    // Index 1 comes from the second row of the table, while the sprite shown for face 0 comes from
    // the first. Together the two checks show that both rows were read.
    EXPECT_EQ(kao->GetComponent<ChangeEXTRAParts>()->parts2[1], "sora_kao_2");
    EXPECT_EQ(SpriteName(kao->GetComponent<engine::Image>()), "sora_kao_3");
    for (const std::string& line : problems) ADD_FAILURE() << line;
}
