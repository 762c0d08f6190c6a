/*
 * Builds the help text as one string for the caller to print. The tool list is made afresh from
 * the registered names on each call, while the other options are fixed text around the caller's
 * server address.
 */
#include "app/Usage.h"

#include "game/tools/ToolScenes.h"

namespace app {

namespace {

constexpr size_t kLineWidth = 100;
constexpr const char* kToolIndent = "               ";

// The tool scenes after the option's caption, wrapped under it.
std::string ToolList() {
    std::string out = "  --tool SCENE start at a staff tool:";
    size_t column = out.size();
    for (const std::string& name : tools::StartableToolSceneNames()) {
        // The 1 is the space before the name. The caption fills 37 columns, so a first name of 62
        // characters still fits (37 + 1 + 62 = 100) and one of 63 wraps. Names are never split.
        if (column + 1 + name.size() > kLineWidth) {
            out += "\n";
            out += kToolIndent;
            column = std::string(kToolIndent).size() - 1;
        }
        out += " " + name;
        column += 1 + name.size();
    }
    return out + "\n";
}

}  // namespace

// The defaults written out here, such as 9000 frames and ./velq-out, repeat those of Options in
// main.cpp; change both together.
std::string UsageText(const std::string& defaultServer) {
    return "usage: velq [--server URL] [--data DIR] [--headless] [--frames N] [--out DIR] [--demo story|gallery]\n"
           "            [--staff] [--tool SCENE] [--dev-server URL]\n"
           "  --server URL game server address (default " +
           defaultServer +
           ")\n"
           "  --data DIR   data folder: settings store and download cache (headless default: OUT/data)\n"
           "  --headless   no window: step frames offscreen and save PNGs\n"
           "  --frames N   frames to run headless (default 9000)\n"
           "  --out DIR    where headless pictures go (default ./velq-out)\n"
           "  --demo NAME  story (the sample scenario) or gallery (the widget gallery) instead of the game\n"
           "  --staff      offer the staff tools (as the setting staff_tools does)\n" +
           ToolList() +
           "  --dev-server URL  the development server's base address (default http://127.0.0.1:8642/dev/)\n";
}

}  // namespace app
