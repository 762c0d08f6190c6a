// Character art in the preview modes: a designated body's picture (on the
// stage and in the stand-alone picture), a common body's parts table and
// picture, and the per-face layer pictures, from the preview server, the
// local development folder or the built-in store.
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/gfx/ImageCodec.h"
#include "game/assets/FileManager.h"
#include "game/assets/WebPreViewScript.h"
#include "game/stage/ADVCharacterImage.h"
#include "testing/fakeserver/FakeGameServer.h"
#include "tests/game/stage/BustUpFixture.h"

using namespace stage;
using namespace bustup_test;

namespace {

// A PNG whose width tells which source gave it.
std::string Png(int width) {
    // Four rows at four bytes a pixel, so width 3 needs 3 * 4 * 4 = 48 bytes. The filler value is
    // the same for any width, which leaves the width as the one thing that differs between
    // pictures.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * 4 * 4, 200);
    auto bytes = engine::ImageCodec::EncodePng(width, 4, rgba);
    // A failed encode gives an empty string, which then shows up as a wrong picture width in the
    // test that used it.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// These must differ from each other, from 40 (the built-in pictures' width) and from the 0 and -1
// that BaseWidth returns, or a wrong source could pass for the right one.
constexpr int kServer = 3, kLocal = 5;
constexpr const char* kMobTable = "common_typeA_モブ_通常_正面";

}  // namespace

// The preview mode, its folders and the install path are statics shared by the whole process, so
// whatever SetUp, NewCase or a test changes there has to be put back in TearDown.
class CharaPreviewTest : public BustUpTest {
protected:
    velq::testing::FakeGameServer server;
    std::string devRoot;
    // Lines above or below Info level, gathered by the sink set in SetUp. Tests clear it between
    // steps so that a count covers one step.
    std::vector<std::string> logged;

    void SetUp() override {
        BustUpTest::SetUp();
        ASSERT_TRUE(server.Start());
        WebPreViewScript::preViewFileURL = server.baseUrl() + "files/";
        devRoot = engine::Paths::MakeTempFolder("chara_dev");
        for (const char* folder : {"/Data", "/ExternalResources/chara", "/ExternalResources/characsv"})
            engine::Files::CreateDirectories(devRoot + folder);
        // The local pictures and tables lie in ExternalResources beside Data, and this path is the
        // one hint the loader gets, so both folders must share the same parent.
        FileManager::installDataPath = devRoot + "/Data";
        Look(Aoi, "制服", "正面");
        Look(Mob, "通常", "正面");
        // The sink holds a pointer to this fixture and must not outlive it.
        engine::Log::SetSink([this](engine::LogLevel level, const std::string& line) {
            if (level != engine::LogLevel::Info) logged.push_back(line);
        });
    }
    void TearDown() override {
        // Goes first: anything logged during the rest of the teardown would otherwise still be
        // pushed into this fixture's list.
        engine::Log::SetSink(nullptr);
        server.Stop();
        WebPreViewScript::preViewMode = WebPreViewScript::BuildIn;
        WebPreViewScript::preViewFileURL.clear();
        WebPreViewScript::preViewFileDir_CharaImage = "charaimage/";
        WebPreViewScript::preViewFileDir_CharaCSV = "characsv/";
        FileManager::installDataPath.clear();
        engine::Files::RemoveAll(devRoot);
        BustUpTest::TearDown();
    }
    // Each case its own server folders and local subfolders, so nothing of the case before is seen.
    void NewCase(int n) {
        // Files added to the server stay there, so a new folder name per case hides the old ones.
        // The local folders are emptied and made again instead.
        WebPreViewScript::preViewFileDir_CharaImage = "charaimage" + std::to_string(n) + "/";
        WebPreViewScript::preViewFileDir_CharaCSV = "characsv" + std::to_string(n) + "/";
        for (const char* folder : {"/ExternalResources/chara", "/ExternalResources/characsv"}) {
            engine::Files::RemoveAll(devRoot + folder);
            engine::Files::CreateDirectories(devRoot + folder);
        }
        // Local files go one level deeper, for example ExternalResources/chara/c1/aoi_body.png.
        // The loader is not told this name, so the cases that expect a local picture also show
        // that subfolders are searched.
        caseFolder = "c" + std::to_string(n) + "/";
    }
    // Any kind other than "chara" goes to the table folder. The folder is read at the time of the
    // call, so NewCase has to come before it.
    void OnServer(const std::string& kind, const std::string& name, std::string content) {
        const std::string& dir = kind == "chara" ? WebPreViewScript::preViewFileDir_CharaImage
                                                 : WebPreViewScript::preViewFileDir_CharaCSV;
        server.AddFile(dir + name, std::move(content));
    }
    // A failed ASSERT leaves just this helper; the test that called it runs on and fails later on
    // its own expectations.
    void Local(const std::string& kind, const std::string& name, const std::string& content) {
        ASSERT_TRUE(
            engine::Files::WriteText(devRoot + "/ExternalResources/" + kind + "/" + caseFolder + name, content));
    }
    // The value for tests that do not call NewCase.
    std::string caseFolder = "c/";
    // The body's picture: "" when the base shows none, else the source's width.
    static int BaseWidth(engine::GameObject* body) {
        auto* image = Child(body, "base")->GetComponent<engine::Image>();
        // No sprite gives 0 and a sprite without a texture gives -1, so neither is mistaken for a
        // source's width.
        if (!image->sprite) return 0;
        return image->sprite->texture ? image->sprite->texture->width() : -1;
    }
    static std::string BaseName(engine::GameObject* body) {
        return SpriteName(Child(body, "base")->GetComponent<engine::Image>());
    }
    // Removes the body and face in slot i, then steps a frame so that the destroy requests are
    // carried out before Show builds the new pair. Without this the old body could stay and keep
    // the picture from the mode before. Set the preview mode and files first, because they are
    // read while the new body is made.
    engine::GameObject* Fresh(int i) {
        if (engine::GameObject* old = display->slots.CharaObjects[static_cast<size_t>(i)].get()) engine::Destroy(old);
        if (engine::GameObject* old = display->slots.CharaFaceObjects[static_cast<size_t>(i)].get())
            engine::Destroy(old);
        driver.Step(1);
        return Show(i, 0, 0, 0)[0];
    }
    // Picks out the warnings about parts tables, so that a test can demand exactly one.
    std::vector<std::string> TableLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : logged)
            if (line.find("parts table") != std::string::npos) lines.push_back(line);
        return lines;
    }
    bool LoggedAbout(const std::string& what) const {
        for (const std::string& line : logged)
            if (line.find(what) != std::string::npos) return true;
        return false;
    }
};

struct SourceCase {
    // A plain int, not the enum, so that the table can hold 9, a mode that does not exist.
    int mode;
    bool onServer, onLocal;
    int width;  // 0: no picture; 40: the built-in (template's) picture
};

// The source table every kind of character art follows.
const std::vector<SourceCase> kSourceCases = {
    {WebPreViewScript::AllServer, true, true, kServer},
    {WebPreViewScript::AllServer, false, true, 0},  // nothing else, even the built-in picture
    {WebPreViewScript::ServerAndLocalAndBuildIn, true, true, kServer},
    {WebPreViewScript::ServerAndLocalAndBuildIn, false, true, kLocal},
    {WebPreViewScript::ServerAndLocalAndBuildIn, false, false, 40},
    {WebPreViewScript::LocalAndBuildIn, true, true, kLocal},  // the server is never asked
    {WebPreViewScript::LocalAndBuildIn, true, false, 40},
    {WebPreViewScript::BuildIn, true, true, 40},
    {9, true, true, 40},  // any other mode counts as BuildIn
};

TEST_F(CharaPreviewTest, ADesignatedBodyTakesItsPictureFromThePreviewSources) {
    int n = 0;
    for (const SourceCase& c : kSourceCases) {
        // The trace shows n before the increment and NewCase gets it after, so "case 0" works in
        // charaimage1/ and c1/.
        SCOPED_TRACE("case " + std::to_string(n++));
        NewCase(n);
        if (c.onServer) OnServer("chara", "aoi_body.png", Png(kServer));
        if (c.onLocal) Local("chara", "aoi_body.png", Png(kLocal));
        WebPreViewScript::preViewMode = c.mode;
        engine::GameObject* body = Fresh(Aoi);
        ASSERT_TRUE(body);
        EXPECT_EQ(BaseWidth(body), c.width);
        auto* image = Child(body, "base")->GetComponent<engine::Image>();
        EXPECT_EQ(image->enabled(), c.width != 0) << "a body without a picture draws no white box";
        if (c.width) {
            // The sprite is named after the picture without its extension whichever source gave
            // it, so the name cannot tell the sources apart; the width does.
            EXPECT_EQ(BaseName(body), "aoi_body");
        }
    }
}

TEST_F(CharaPreviewTest, TheStandAlonePictureTakesTheSameSources) {
    engine::GameObject* parent = engine::GameObject::Create("Mask", engine::GameObject::Find("Canvas")->transform());
    // Both files stay in place for the whole loop, so the mode alone decides which picture is
    // taken.
    OnServer("chara", "aoi_body.png", Png(kServer));
    Local("chara", "aoi_body.png", Png(kLocal));
    const struct {
        int mode, width;
    } cases[] = {{WebPreViewScript::AllServer, kServer},
                 {WebPreViewScript::LocalAndBuildIn, kLocal},
                 {WebPreViewScript::BuildIn, 40}};
    for (const auto& c : cases) {
        WebPreViewScript::preViewMode = c.mode;
        // Bodies of earlier rounds stay under the parent; the check reads the one just returned.
        engine::GameObject* body = ADVCharacterImage::Create(parent, "アオ", "制服", "", "正面");
        ASSERT_TRUE(body);
        EXPECT_EQ(BaseWidth(body), c.width) << c.mode;
    }
}

TEST_F(CharaPreviewTest, ACommonBodysTableAndPictureComeFromThePreviewSources) {
    // The first cell of the first row names the base picture; the second cell of row i names the
    // kao layer of face i. The built-in table is a .txt, the preview ones are .csv.
    WriteStoreText(std::string("characsv/") + kMobTable + ".txt", "mob_pic,k0\n,k1\n");
    WritePicture("base/mob_pic", engine::Color(1, 1, 0, 1));
    const struct {
        int mode;
        bool onServer, onLocal;
        // Needed beside the width: the template's own picture and the built-in mob_pic are both 40
        // wide, and only "t1" against "k1" tells whether the built-in table was used.
        const char* kao1;  // face 1's layer name, which tells whose table was read
        int width;
    } cases[] = {
        {WebPreViewScript::AllServer, true, true, "srv_k1", kServer},
        {WebPreViewScript::AllServer, false, true, "t1", 40},  // no table: the template stays
        {WebPreViewScript::ServerAndLocalAndBuildIn, false, true, "loc_k1", kLocal},
        {WebPreViewScript::ServerAndLocalAndBuildIn, false, false, "k1", 40},
        {WebPreViewScript::LocalAndBuildIn, true, true, "loc_k1", kLocal},
        {WebPreViewScript::LocalAndBuildIn, true, false, "k1", 40},
        {WebPreViewScript::BuildIn, true, true, "k1", 40},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(n++));
        NewCase(n);
        if (c.onServer) {
            // The table names a picture that exists at the same source, so the width also proves
            // that the picture name was taken from that table.
            OnServer("characsv", std::string(kMobTable) + ".csv", "srv_pic,srv_k0\n,srv_k1\n");
            OnServer("chara", "srv_pic.png", Png(kServer));
        }
        if (c.onLocal) {
            // Line ends with a carriage return here: "loc_k1" must come out without it.
            Local("characsv", std::string(kMobTable) + ".csv", "loc_pic,loc_k0\r\n,loc_k1\r\n");
            Local("chara", "loc_pic.png", Png(kLocal));
        }
        WebPreViewScript::preViewMode = c.mode;
        engine::GameObject* mob = Fresh(Mob);
        ASSERT_TRUE(mob);
        auto* kao = Child(mob, "base/face/layer/kao")->GetComponent<ChangeEXTRAParts>();
        EXPECT_EQ(kao->parts2[1], c.kao1);
        EXPECT_EQ(BaseWidth(mob), c.width);
    }
}

TEST_F(CharaPreviewTest, AFaceLayerPictureComesFromThePreviewSources) {
    // The layer names come from the built-in table; the pictures by the mode.
    WriteStoreText(std::string("characsv/") + kMobTable + ".txt", "mob_pic,kao_a\n,kao_b\n");
    WritePicture("base/mob_pic", engine::Color(1, 1, 0, 1));
    CachedSprite("kao_a", engine::Color(1, 0, 0, 1), 40, 40);
    CachedSprite("kao_b", engine::Color(1, 0, 0, 1), 40, 40);
    int n = 0;
    for (const SourceCase& c : kSourceCases) {
        SCOPED_TRACE("case " + std::to_string(n++));
        NewCase(n);
        // A picture loaded from a preview source is kept in spriteDic under its name, so the case
        // before would answer for this one. Erasing and caching again puts the 40 wide built-in
        // picture back.
        FileManager::spriteDic.erase("kao_b");
        CachedSprite("kao_b", engine::Color(1, 0, 0, 1), 40, 40);
        // Layer pictures are asked for by their plain names.
        if (c.onServer) OnServer("chara", "kao_b", Png(kServer));
        if (c.onLocal) Local("chara", "kao_b.png", Png(kLocal));
        // The body is built in BuildIn mode so that its table and first face do not depend on the
        // case. The mode changes just before SetFaceType, which leaves kao_b as the one picture
        // looked up under it.
        WebPreViewScript::preViewMode = WebPreViewScript::BuildIn;
        engine::GameObject* mob = Fresh(Mob);
        ASSERT_TRUE(mob);
        driver.Step(1);
        auto* image = Child(mob, "base/face/layer/kao")->GetComponent<engine::Image>();
        EXPECT_EQ(SpriteName(image), "kao_a");
        WebPreViewScript::preViewMode = c.mode;
        BustUp::SetFaceType(mob, 1);
        // The layer's picture is read after a frame, once the face change has been applied.
        driver.Step(1);
        // A picture found nowhere keeps the one shown before.
        const int expected = c.width == 0 ? 40 : c.width;
        ASSERT_TRUE(image->sprite);
        EXPECT_EQ(image->sprite->texture->width(), expected);
        // The built-in cases are left out because kao_b was already in the dictionary before the
        // face change.
        if (c.width == kServer || c.width == kLocal) {
            EXPECT_EQ(FileManager::spriteDic["kao_b"], image->sprite) << "kept under its name";
        }
    }
}

TEST_F(CharaPreviewTest, BadPreviewFilesGiveTheFallbackAndOneLineNamingTheFile) {
    WriteStoreText(std::string("characsv/") + kMobTable + ".txt", "mob_pic,k0\n,k1\n");
    WritePicture("base/mob_pic", engine::Color(1, 1, 0, 1));
    WebPreViewScript::preViewMode = WebPreViewScript::ServerAndLocalAndBuildIn;
    // A body picture that is not PNG or JPEG: the local one instead, the server's file named.
    OnServer("chara", "aoi_body.png", "GIF89a not a picture");
    Local("chara", "aoi_body.png", Png(kLocal));
    engine::GameObject* aoi = Fresh(Aoi);
    // The server's bytes arrive but do not decode, and that counts like a missing file: the search
    // goes on to the local folder.
    EXPECT_EQ(BaseWidth(aoi), kLocal);
    // NewCase is not called here, so the server folder still has its plain name.
    EXPECT_TRUE(LoggedAbout("charaimage/aoi_body.png"));
    // A table whose first row names no picture is ignored: the next source is not asked either.
    logged.clear();
    OnServer("characsv", std::string(kMobTable) + ".csv", ",srv_k0\n,srv_k1\n");
    engine::GameObject* mob = Fresh(Mob);
    // "k1" here would mean that the search went on to the built-in table, which does exist; "t1"
    // is the template's own name.
    EXPECT_EQ(Child(mob, "base/face/layer/kao")->GetComponent<ChangeEXTRAParts>()->parts2[1], "t1");
    EXPECT_EQ(BaseName(mob), "common_body");
    std::vector<std::string> lines = TableLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(kMobTable), std::string::npos) << lines[0];
    // Rows without a layer name keep the template's names, told in one line.
    logged.clear();
    // Row 2 is empty and row 4 has no comma, hence no second cell. Faces 1 and 3 therefore keep
    // "t1" and "t3", while faces 0 and 2 take the table's names. The fifth entry, past the last
    // row, is expected to equal the first.
    OnServer("characsv", std::string(kMobTable) + ".csv", "mob_pic,srv_k0\n\n,srv_k2\nx\n");
    mob = Fresh(Mob);
    EXPECT_EQ(Child(mob, "base/face/layer/kao")->GetComponent<ChangeEXTRAParts>()->parts2,
              (std::vector<std::string>{"srv_k0", "t1", "srv_k2", "t3", "srv_k0"}));
    lines = TableLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(kMobTable), std::string::npos) << lines[0];
    // The log counts rows from 1, whereas parts2 counts from 0.
    EXPECT_NE(lines[0].find("2, 4"), std::string::npos) << lines[0];
}
