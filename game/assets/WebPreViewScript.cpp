/*
 * Defines the preview settings with the values they start with and registers them for the test
 * reset. The mode starts at BuildIn and the server address starts empty.
 */
#include "game/assets/WebPreViewScript.h"

#include "engine/app/World.h"

int WebPreViewScript::preViewMode = WebPreViewScript::BuildIn;
std::string WebPreViewScript::preViewFileURL;
std::string WebPreViewScript::preViewFileDir_CharaImage = "charaimage/";
std::string WebPreViewScript::preViewFileDir_CharaCSV = "characsv/";
std::string WebPreViewScript::preViewFileDir_BG = "bg/";
std::string WebPreViewScript::preViewFileDir_CG = "cg/";
std::string WebPreViewScript::preViewFileDir_BGM = "bgm/";
std::string WebPreViewScript::preViewFileDir_SE = "se/";
std::string WebPreViewScript::preViewFileDir_VOICE = "voice/";
std::string WebPreViewScript::preViewFileDir_FaceCSV = "facecsv/";
int WebPreViewScript::fetchTimeoutSeconds = 10;

// The world reset between tests puts these back to their start-up values.
namespace {
// Must stay below the definitions: statics in one source file are initialized from top to bottom,
// so here the strings already hold their defaults. A new setting has to be added to this list as
// well, or the reset will not cover it.
[[maybe_unused]] const bool kWebPreViewScriptStatics = engine::World::KeepStatics(
    "WebPreViewScript", WebPreViewScript::preViewMode, WebPreViewScript::preViewFileURL,
    WebPreViewScript::preViewFileDir_CharaImage, WebPreViewScript::preViewFileDir_CharaCSV,
    WebPreViewScript::preViewFileDir_FaceCSV, WebPreViewScript::preViewFileDir_BG, WebPreViewScript::preViewFileDir_CG,
    WebPreViewScript::preViewFileDir_BGM, WebPreViewScript::preViewFileDir_SE, WebPreViewScript::preViewFileDir_VOICE,
    WebPreViewScript::fetchTimeoutSeconds);
}  // namespace
