// The preview sources of the stage pictures: preview server, local
// development folders and the built-in chain, by preview mode.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/gfx/ImageCodec.h"
#include "game/assets/FileManager.h"
#include "game/assets/GetText.h"
#include "game/assets/GetTexture2DorSprite.h"
#include "game/assets/SoundClipLoader.h"
#include "game/assets/WebPreViewScript.h"
#include "game/stage/StagePictures.h"
#include "testing/fakeserver/FakeGameServer.h"
#include "tests/game/stage/StageFixture.h"

namespace {

// A PNG whose width tells which source gave it.
std::string Png(int size) {
    // Every byte is 255, so the picture is an opaque white square and only its size tells it
    // apart. The cast comes first so that the whole product is computed as size_t.
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 255);
    auto bytes = engine::ImageCodec::EncodePng(size, size, rgba);
    // A failed encode gives an empty string, which then becomes an empty file instead of stopping
    // the test here.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// A result without a texture counts as width 0, so a built-in sprite reads as width 0 plus a name,
// and a server or local picture as a width plus an empty name.
int Width(const stage::Texture2D_Sprite& r) { return r.texture ? r.texture->width() : 0; }
std::string SpriteOf(const stage::Texture2D_Sprite& r) { return r.sprite ? r.sprite->name : std::string(); }

// Gives each test a running file server and a temporary development folder, so every source can
// hold a picture of its own size. The sources are chosen through static settings, which SetUp
// points at these two and TearDown puts back.
class PreviewPicturesTest : public StageTest {
protected:
    velq::testing::FakeGameServer server;
    std::string devRoot;

    void SetUp() override {
        StageTest::SetUp();
        ASSERT_TRUE(server.Start());
        // The address ends in a slash because the tests append names to it directly. A file added
        // as "bg/x.png" is asked for as "files/bg/x.png".
        WebPreViewScript::preViewFileURL = server.baseUrl() + "files/";
        devRoot = engine::Paths::MakeTempFolder("stage_dev");
        engine::Files::CreateDirectories(devRoot + "/Data");
        engine::Files::CreateDirectories(devRoot + "/ExternalResources/bg");
        engine::Files::CreateDirectories(devRoot + "/ExternalResources/cg");
        // The data path is the Data folder, while the local pictures lie in ExternalResources
        // beside it, so the local source is found by going up from the data path.
        FileManager::installDataPath = devRoot + "/Data";
    }
    void TearDown() override {
        server.Stop();
        // Mode, address, time-out and data path are statics and would otherwise carry over to
        // later tests, pointing them at a stopped server and a deleted folder.
        WebPreViewScript::preViewMode = WebPreViewScript::BuildIn;
        WebPreViewScript::preViewFileURL.clear();
        WebPreViewScript::fetchTimeoutSeconds = 10;
        FileManager::installDataPath.clear();
        engine::Files::RemoveAll(devRoot);
        StageTest::TearDown();
    }
    // The kind is "bg" or "cg", the two folders SetUp creates. A failed write ends only this
    // helper, though the test is still marked as failed.
    void Local(const std::string& kind, const std::string& name, int size) {
        ASSERT_TRUE(engine::Files::WriteText(devRoot + "/ExternalResources/" + kind + "/" + name, Png(size)));
    }
    // Paths come in the order of the requests and include those the server had no file for, so a
    // test can check which names were tried and that nothing else was.
    std::vector<std::string> FileCalls() const {
        std::vector<std::string> paths;
        for (const auto& call : server.Calls()) paths.push_back(call.path);
        return paths;
    }
};

// Server pictures are 3 or 4 pixels wide, local ones 5 or 6; the built-in
// store holds "room" and the cut-in "cutin_gull".
struct ModeCase {
    // A plain int, so that the table can also hold 7, which is none of the named modes.
    int mode;
    // Which places hold the picture: WithTime stands for the name f that is tried first, Plain for
    // the fallback f0.
    bool serverWithTime, serverPlain, localWithTime, localPlain;
    int width;  // expected texture width, 0: none
    std::string sprite;  // expected built-in sprite, "": none
};

TEST_F(PreviewPicturesTest, BackgroundSourcesFollowThePreviewMode) {
    const std::vector<ModeCase> cases = {
        {WebPreViewScript::AllServer, true, true, true, true, 3, ""},
        {WebPreViewScript::AllServer, false, true, true, true, 4, ""},
        {WebPreViewScript::AllServer, false, false, true, true, 0,
         ""},  // nothing else, though local and built-in hold it
        {WebPreViewScript::ServerAndLocalAndBuildIn, false, true, true, true, 4, ""},  // server f0 before local f
        {WebPreViewScript::ServerAndLocalAndBuildIn, false, false, true, true, 5, ""},
        {WebPreViewScript::ServerAndLocalAndBuildIn, false, false, false, true, 6, ""},
        {WebPreViewScript::ServerAndLocalAndBuildIn, false, false, false, false, 0, "room"},
        {WebPreViewScript::LocalAndBuildIn, true, true, false, true, 6, ""},  // the server is never asked
        {WebPreViewScript::LocalAndBuildIn, true, true, false, false, 0, "room"},
        {WebPreViewScript::BuildIn, true, true, true, true, 0, "room"},
        {7, true, true, true, true, 0, "room"},  // any other value counts as BuildIn
    };
    int n = 0;
    for (const ModeCase& c : cases) {
        SCOPED_TRACE("case " + std::to_string(n++));
        // The server and the folder keep the files of earlier cases, so each case has its own
        // names: case 0 asks for "room_1t.png" and then "room_1.png". With shared names, a case
        // that expects nothing would find its predecessor's pictures.
        const std::string tag = "_" + std::to_string(n);
        const std::string f = "room" + tag + "t.png", f0 = "room" + tag + ".png";
        if (c.serverWithTime) server.AddFile("bg/" + f, Png(3));
        if (c.serverPlain) server.AddFile("bg/" + f0, Png(4));
        if (c.localWithTime) Local("bg", f, 5);
        if (c.localPlain) Local("bg", f0, 6);
        WebPreViewScript::preViewMode = c.mode;
        // The built-in chain looks up the stems; "room" stands for f0 there.
        const auto result = stage::GetTexture2D_Sprite_BG(f, c.sprite.empty() ? f0 : "room.png");
        EXPECT_EQ(Width(result), c.width);
        EXPECT_EQ(SpriteOf(result), c.sprite);
        // A result comes from one source, so it holds a texture or a sprite but not both.
        EXPECT_FALSE(result.texture && result.sprite);
    }
}

TEST_F(PreviewPicturesTest, AllServerAsksNothingElseWhenTheServerFails) {
    Local("bg", "room.png", 5);
    Local("bg", "room昼.png", 6);
    WebPreViewScript::preViewMode = WebPreViewScript::AllServer;
    const auto none = stage::GetTexture2D_Sprite_BG("room昼.png", "room.png");
    EXPECT_FALSE(none.texture || none.sprite);  // local and built-in hold it
    // The name with the time of day is asked for first and the plain one second, and the search
    // ends there.
    EXPECT_EQ(FileCalls(), (std::vector<std::string>{"files/bg/room昼.png", "files/bg/room.png"}));
    WebPreViewScript::preViewMode = WebPreViewScript::BuildIn;
    // The built-in store has no "room昼", so the second name gives the sprite.
    EXPECT_EQ(SpriteOf(stage::GetTexture2D_Sprite_BG("room昼.png", "room.png")), "room");
    WebPreViewScript::preViewMode = WebPreViewScript::LocalAndBuildIn;
    // Both local files exist, and width 6 shows that the name with the time of day wins over the
    // plain one of width 5.
    EXPECT_EQ(Width(stage::GetTexture2D_Sprite_BG("room昼.png", "room.png")), 6);
}

// On the server and in the local folder a cut-in is looked up under "cg", so the same file answers
// both calls. Only the built-in chain keeps cut-ins apart from CGs.
TEST_F(PreviewPicturesTest, CutinUsesTheCgFoldersAndItsOwnBuiltInFolder) {
    server.AddFile("cg/ev01.png", Png(3));
    Local("cg", "ev02.png", 5);
    WebPreViewScript::preViewMode = WebPreViewScript::AllServer;
    EXPECT_EQ(Width(stage::GetTexture2D_Sprite_Cutin("ev01.png")), 3);
    EXPECT_EQ(Width(stage::GetTexture2D_Sprite_CG("ev01.png")), 3);
    const auto none = stage::GetTexture2D_Sprite_Cutin("cutin_gull");
    EXPECT_FALSE(none.texture || none.sprite);  // built-in holds it, but AllServer asks nothing else
    WebPreViewScript::preViewMode = WebPreViewScript::LocalAndBuildIn;
    EXPECT_EQ(Width(stage::GetTexture2D_Sprite_Cutin("ev02.png")), 5);
    EXPECT_EQ(Width(stage::GetTexture2D_Sprite_CG("ev02.png")), 5);
    EXPECT_EQ(SpriteOf(stage::GetTexture2D_Sprite_Cutin("cutin_gull")), "cutin_gull");
    EXPECT_EQ(SpriteOf(stage::GetTexture2D_Sprite_CG("cutin_gull")), "");  // never under "cg/"
}

TEST_F(PreviewPicturesTest, ShownTextureIsAWholeSpriteWithPivotAtTheOrigin) {
    server.AddFile("bg/wide.png", Png(3));
    WebPreViewScript::preViewMode = WebPreViewScript::AllServer;
    // Both names are the same, as only the step from texture to sprite matters here. The rectangle
    // must cover all 3 by 3 pixels.
    auto sprite = stage::BackgroundPicture("wide.png", "wide.png");
    ASSERT_TRUE(sprite);
    EXPECT_FLOAT_EQ(sprite->rect.x, 0);
    EXPECT_FLOAT_EQ(sprite->rect.y, 0);
    EXPECT_FLOAT_EQ(sprite->rect.width, 3);
    EXPECT_FLOAT_EQ(sprite->rect.height, 3);
    EXPECT_FLOAT_EQ(sprite->pivot.x, 0);
    EXPECT_FLOAT_EQ(sprite->pivot.y, 0);
}

TEST_F(PreviewPicturesTest, PictureWithoutExtensionTriesPngJpgJpegInOrder) {
    server.AddFile("a.jpg", Png(4));  // the bytes decide the format, not the name
    server.AddFile("a.jpeg", Png(5));
    const std::string base = WebPreViewScript::preViewFileURL;
    auto texture = GetTexture2DorSprite::Texture2DFromWebRequestAutoExtention(base + "a");
    ASSERT_TRUE(texture);
    // There is no a.png, so the .jpg of width 4 is the first hit, and the .jpeg of width 5 is not
    // reached.
    EXPECT_EQ(texture->width(), 4);
    server.ClearCalls();
    EXPECT_FALSE(GetTexture2DorSprite::Texture2DFromWebRequestAutoExtention(base + "none"));
    EXPECT_EQ(FileCalls(), (std::vector<std::string>{"files/none.png", "files/none.jpg", "files/none.jpeg"}));
    server.ClearCalls();
    // A name that already has an extension is asked for once as it stands, even when nothing is
    // found.
    EXPECT_FALSE(GetTexture2DorSprite::Texture2DFromWebRequestAutoExtention(base + "none.gif"));
    EXPECT_EQ(FileCalls(), (std::vector<std::string>{"files/none.gif"}));
}

TEST_F(PreviewPicturesTest, TextWithoutExtensionTriesTxtThenCsv) {
    server.AddFile("t.csv", "csv");
    server.AddFile("u.txt", "txt");
    server.AddFile("u.csv", "csv");
    const std::string base = WebPreViewScript::preViewFileURL;
    // "t" has only a .csv and gets it on the second try; "u" has both, and the .txt wins.
    EXPECT_EQ(GetText::TextFromWebRequestAutoExtention(base + "t"), std::optional<std::string>("csv"));
    EXPECT_EQ(GetText::TextFromWebRequestAutoExtention(base + "u"), std::optional<std::string>("txt"));
    server.ClearCalls();
    // The dot belongs to the folder, not to the file name, so both extensions are still tried.
    // Looking for a dot anywhere in the address would ask for the bare name only.
    EXPECT_FALSE(GetText::TextFromWebRequestAutoExtention(base + "dir.v/none"));
    EXPECT_EQ(FileCalls(), (std::vector<std::string>{"files/dir.v/none.txt", "files/dir.v/none.csv"}));
    server.ClearCalls();
    EXPECT_FALSE(GetText::TextFromWebRequestAutoExtention(base + "none.json"));
    EXPECT_EQ(FileCalls(), (std::vector<std::string>{"files/none.json"}));
}

TEST_F(PreviewPicturesTest, MissingFileAndHttpErrorGiveNull) {
    const std::string base = WebPreViewScript::preViewFileURL;
    server.AddFile("ok.png", Png(3));
    server.AddFile("ok.txt", "body");
    EXPECT_FALSE(GetTexture2DorSprite::Texture2DFromWebRequest(base + "missing.png"));
    EXPECT_FALSE(GetTexture2DorSprite::Texture2DFromFile(devRoot + "/missing.png"));
    // The web loader also takes a local path behind the file prefix, and a missing file gives null
    // there as well.
    EXPECT_FALSE(GetTexture2DorSprite::Texture2DFromWebRequest(std::string(FileManager::URI) + devRoot + "/no.png"));
    EXPECT_FALSE(GetTexture2DorSprite::SpriteFromBinary({}));
    // The files exist on the server, so the nulls below come from the error status alone.
    server.FailAlways(velq::testing::Fault::Http500());
    EXPECT_FALSE(GetTexture2DorSprite::Texture2DFromWebRequest(base + "ok.png"));
    EXPECT_FALSE(GetText::TextFromWebRequest(base + "ok.txt"));
    server.ClearFaults();
    // The same addresses load once the fault is gone, so an earlier failure is not remembered.
    EXPECT_TRUE(GetTexture2DorSprite::Texture2DFromWebRequest(base + "ok.png"));
    EXPECT_EQ(GetText::TextFromWebRequest(base + "ok.txt"), std::optional<std::string>("body"));
    Local("bg", "local.png", 5);
    auto sprite = GetTexture2DorSprite::SpriteFromFile(devRoot + "/ExternalResources/bg/local.png");
    ASSERT_TRUE(sprite);
    EXPECT_FLOAT_EQ(sprite->pivot.x, 0);
}

TEST_F(PreviewPicturesTest, ServerThatNeverAnswersEndsAtTheTimeOut) {
    server.AddFile("slow.png", Png(3));
    server.FailAlways(velq::testing::Fault::Stall(30));
    // The limit of 1 second lies far below the 15 allowed further down, which leaves room for a
    // slow machine. TearDown sets it back to 10.
    WebPreViewScript::fetchTimeoutSeconds = 1;
    // A steady clock, so a change of the system time during the wait cannot spoil the measurement.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(GetTexture2DorSprite::Texture2DFromWebRequest(WebPreViewScript::preViewFileURL + "slow.png"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
}

// The settings are written through one class and read through the other, in both directions. A
// copy taken once would pass the first checks at best, but the last one needs both names to share
// one value.
TEST_F(PreviewPicturesTest, SoundLoaderReadsTheSameSettings) {
    WebPreViewScript::preViewMode = WebPreViewScript::AllServer;
    WebPreViewScript::preViewFileDir_SE = "effects/";
    EXPECT_EQ(SoundClipLoader::preViewMode, SoundClipLoader::AllServer);
    EXPECT_EQ(SoundClipLoader::preViewFileURL, WebPreViewScript::preViewFileURL);
    EXPECT_EQ(SoundClipLoader::preViewFileDir_SE, "effects/");
    SoundClipLoader::preViewFileDir_SE = "se/";
    EXPECT_EQ(WebPreViewScript::preViewFileDir_SE, "se/");
}

}  // namespace
