// The preview settings reader: the mode file and the address file.
#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "engine/core/Paths.h"
#include "engine/gfx/ImageCodec.h"
#include "game/assets/FileManager.h"
#include "game/assets/WebPreViewScript.h"
#include "game/stage/StagePictures.h"
#include "game/tools/WebPreViewConfig.h"
#include "testing/fakeserver/FakeGameServer.h"

namespace {

using tools::WebPreViewConfig;

// Feeds settings text to the reader, first as strings and then as files beside the application,
// and checks the static preview fields that it fills. The mode text selects where assets come
// from, while the address text gives the server and a folder for each kind of asset. The last test
// follows both settings through to a picture request on a local server. The fields are static and
// the expected defaults are read without being set, so those tests need them untouched when they
// begin.
TEST(PreviewSettings, TheLastExactModeLineWins) {
    struct Case {
        const char* text;
        int mode;
    };
    for (const Case& c :
         {Case{"LocalAndBuildIn\nBuildIn\n", WebPreViewScript::BuildIn}, Case{"AllServer", WebPreViewScript::AllServer},
          Case{" AllServer\nAllServer \n", WebPreViewScript::LocalAndBuildIn},
          Case{";AllServer\r\nServerAndLocalAndBuildIn\r\n", WebPreViewScript::ServerAndLocalAndBuildIn},
          Case{"allserver\nOther\n", WebPreViewScript::LocalAndBuildIn}}) {
        SCOPED_TRACE(c.text);
        // Reset for each case because the mode is static: a text without a valid line must leave
        // this value, not the one from the case before.
        WebPreViewScript::preViewMode = WebPreViewScript::LocalAndBuildIn;
        // A line counts only when it matches exactly, apart from its line ending. A space on
        // either side, a leading semicolon or another letter case makes it no match, and a final
        // line needs no newline.
        WebPreViewConfig::ReadModeLines(c.text);
        EXPECT_EQ(WebPreViewScript::preViewMode, c.mode);
    }
}

TEST(PreviewSettings, AddressLinesSetTheServerAndFolders) {
    // Covers lines that are passed over as well as those that are read: the space before the
    // equals sign keeps BG from matching, yet the keys after it are still taken. CharaCSV is not
    // mistaken for Chara although it starts with the same letters.
    WebPreViewConfig::ReadAddressLines(
        "; preview server\n"
        "ServerURL=\"http://preview.example/\"\n"
        "CG=\"stills/\"\n"
        "BG =\"ignored/\"\n"
        "Chara=\"people/\"\r\n"
        "CharaCSV=\"tables/\"\n"
        "VOICE=\"voices/ trailing\n"
        "Other=\"x/\"\n");
    EXPECT_EQ(WebPreViewScript::preViewFileURL, "http://preview.example/");
    EXPECT_EQ(WebPreViewScript::preViewFileDir_CG, "stills/");
    EXPECT_EQ(WebPreViewScript::preViewFileDir_BG, "bg/");
    EXPECT_EQ(WebPreViewScript::preViewFileDir_CharaImage, "people/");
    EXPECT_EQ(WebPreViewScript::preViewFileDir_CharaCSV, "tables/");
    // Without a closing quote the value runs to the end of the line, inner space included.
    EXPECT_EQ(WebPreViewScript::preViewFileDir_VOICE, "voices/ trailing");
}

TEST(PreviewSettings, AKeyWithoutAQuotedValueEndsTheReading) {
    // SE is set before the bad line and stays set. FaceCSV is well formed but comes after it, so
    // it keeps its default, as does BGM.
    WebPreViewConfig::ReadAddressLines("SE=\"effects/\"\nBGM=music/\nFaceCSV=\"faces/\"\n");
    EXPECT_EQ(WebPreViewScript::preViewFileDir_SE, "effects/");
    EXPECT_EQ(WebPreViewScript::preViewFileDir_BGM, "bgm/");
    EXPECT_EQ(WebPreViewScript::preViewFileDir_FaceCSV, "facecsv/");
}

TEST(PreviewSettings, TheFilesBesideTheApplicationAreReadAndMissingOnesChangeNothing) {
    const std::string base = engine::Paths::MakeTempFolder("preview");
    FileManager::installDataPath = base + "/app";
    // The config path goes through app/.. and on POSIX systems that resolves only if the app
    // folder exists.
    ASSERT_TRUE(engine::Files::CreateDirectories(base + "/app"));
    WebPreViewConfig::LoadConfigFile();
    // Neither settings file exists yet, so the load has to leave the default mode and the empty
    // address.
    EXPECT_EQ(WebPreViewScript::preViewMode, WebPreViewScript::BuildIn);
    EXPECT_EQ(WebPreViewScript::preViewFileURL, "");
    ASSERT_EQ(WebPreViewConfig::ConfigFolder(), base + "/app/../ExternalResources/config/");
    ASSERT_TRUE(engine::Files::WriteText(base + "/ExternalResources/config/preview_mode.txt", "AllServer\n"));
    ASSERT_TRUE(engine::Files::WriteText(base + "/ExternalResources/config/preview_ServerURL.txt",
                                         "ServerURL=\"http://127.0.0.1:9/\"\n"));
    WebPreViewConfig::LoadConfigFile();
    EXPECT_EQ(WebPreViewScript::preViewMode, WebPreViewScript::AllServer);
    EXPECT_EQ(WebPreViewScript::preViewFileURL, "http://127.0.0.1:9/");
    engine::Files::RemoveAll(base);
}

TEST(PreviewSettings, TheSettingsFilesSendTheStagesPicturesToThePreviewServer) {
    velq::testing::FakeGameServer server;
    ASSERT_TRUE(server.Start());
    // Nine pixels of four bytes each, all 255, give the encoder a valid opaque white picture. Its
    // width of 3 is what identifies it further down.
    std::vector<uint8_t> rgba(3 * 3 * 4, 255);
    auto png = engine::ImageCodec::EncodePng(3, 3, rgba);
    ASSERT_TRUE(png);
    server.AddFile("stills/face.png", std::string(png->begin(), png->end()));
    const std::string base = engine::Paths::MakeTempFolder("preview_source");
    FileManager::installDataPath = base + "/app";
    ASSERT_TRUE(engine::Files::CreateDirectories(base + "/app"));
    const std::string config = base + "/ExternalResources/config/";
    ASSERT_TRUE(engine::Files::WriteText(config + "preview_mode.txt", "; preview\nAllServer\n"));
    ASSERT_TRUE(engine::Files::WriteText(config + "preview_ServerURL.txt",
                                         "ServerURL=\"" + server.baseUrl() + "files/\"\nCG=\"stills/\"\n"));
    // Built-in mode: the preview server is never asked.
    EXPECT_FALSE(stage::GetTexture2D_Sprite_CG("face.png").texture);
    EXPECT_EQ(server.CallCount(), 0u);
    WebPreViewConfig::LoadConfigFile();
    stage::Texture2D_Sprite picture = stage::GetTexture2D_Sprite_CG("face.png");
    ASSERT_TRUE(picture.texture);
    EXPECT_EQ(picture.texture->width(), 3);
    ASSERT_EQ(server.CallCount(), 1u);
    // The requested path joins the files/ at the end of the server address, the CG folder stills/
    // and the picture name, with no separator added between them.
    EXPECT_EQ(server.Calls()[0].path, "files/stills/face.png");
    server.Stop();
    engine::Files::RemoveAll(base);
}

}  // namespace
