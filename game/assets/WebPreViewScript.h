#pragma once
// Where the story's pictures, tables and sounds come from. The staff tools'
// preview settings write these; the game itself keeps the defaults, so a
// player's build always reads its own content.
#include <string>

class WebPreViewScript {
public:
    // Any value other than the first three counts as BuildIn.
    enum PreViewMode : int { AllServer = 0, ServerAndLocalAndBuildIn = 1, LocalAndBuildIn = 2, BuildIn = 3 };

    static int preViewMode;
    // Base address of the preview server, ending in "/".
    static std::string preViewFileURL;
    static std::string preViewFileDir_CharaImage;
    static std::string preViewFileDir_CharaCSV;
    static std::string preViewFileDir_BG;
    static std::string preViewFileDir_CG;
    static std::string preViewFileDir_BGM;
    static std::string preViewFileDir_SE;
    static std::string preViewFileDir_VOICE;
    // Read by the settings reader like the others; no loader uses it.
    static std::string preViewFileDir_FaceCSV;
    // A preview fetch waits on the calling thread; a dead server ends it
    // after this many seconds.
    static int fetchTimeoutSeconds;

    WebPreViewScript() = delete;
};
