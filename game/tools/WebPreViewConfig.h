#pragma once
// The preview settings reader: "preview_mode.txt" and "preview_ServerURL.txt"
// in the development tree's "config" folder set where the story's pictures,
// tables and sounds come from (WebPreViewScript). Only a staff run reads
// them; a player's run keeps the built-in content.
#include <string>

namespace tools {

struct WebPreViewConfig {
    static constexpr const char* kModeFile = "preview_mode.txt";
    static constexpr const char* kAddressFile = "preview_ServerURL.txt";

    // The development tree's "config/" folder.
    static std::string ConfigFolder();
    // Reads both files; a missing one leaves its values as they were.
    static void LoadConfigFile();
    // A line that is exactly a mode's name sets the mode; the last one wins.
    static void ReadModeLines(const std::string& text);
    // Lines KEY="value" set the preview address and folders.
    static void ReadAddressLines(const std::string& text);
    // "AllServer" ... "BuildIn" for the mode in force.
    static std::string ModeName(int mode);
};

}  // namespace tools
