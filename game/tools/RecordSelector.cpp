/*
 * Fills a dropdown with the server's files for a family and starts story previews from it.
 * Dropdown and story engine are linked through the ADVManagerStatics maps: the fill rewrites the
 * scenario numbers, a preview sets the scenario and its flag, and the load reads that flag again.
 */
#include "game/tools/RecordSelector.h"

#include "engine/core/Log.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/services/ISceneChangeService.h"
#include "game/tools/DevServerProtocol.h"

namespace tools {

namespace {

using S = ADVManagerStatics;

// Cuts at the last dot only: "ep1.v2.json" gives "ep1.v2".
std::string Stem(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

// Option numbers run one ahead of scenario numbers because of the empty option: the first file is
// option 1 but scenario 0. Of two files with the same stem, the later number stays.
void FillRecordSelector(engine::Dropdown& dropdown, const std::vector<std::string>& paths) {
    dropdown.ClearOptions();
    S::ScenarioID.clear();
    std::vector<std::string> names{""};
    for (size_t i = 0; i < paths.size(); ++i) {
        names.push_back(FileNamePart(paths[i]));
        S::ScenarioID[Stem(names.back())] = static_cast<int>(i);
    }
    dropdown.AddOptions(names);
}

engine::Routine LoadRecordSelector(const DevFamily& family, FolderFields folders,
                                   engine::Ref<engine::Dropdown> dropdown, std::string flag, int index,
                                   std::function<void()> reload) {
    engine::RoutineOf<DevReply> list = ListCall(family, std::move(folders));
    DevReply reply = co_await std::move(list);
    auto paths = DecodePathList(reply.text());
    if (!paths) {
        engine::Log::Warning(std::string("record selector: the list of ") + family.list + " is not a path list");
        co_return;
    }
    // The dropdown may have been destroyed while the call ran.
    if (!dropdown) co_return;
    FillRecordSelector(*dropdown, *paths);
    if (index == 0 && PreviewFlagSet(flag)) {
        S::scenario.clear();
        reload();
    }
    dropdown->RefreshShownValue();
    dropdown->set_value(index);
}

// No dropdown or an index outside the options gives an empty string.
std::string SelectedCaption(const engine::Dropdown* dropdown) {
    if (!dropdown) return {};
    const int v = dropdown->value();
    return v >= 0 && v < static_cast<int>(dropdown->options.size()) ? dropdown->options[static_cast<size_t>(v)].text
                                                                    : std::string();
}

bool PreviewFlagSet(const std::string& flag) {
    auto it = S::BoolDic.find(flag);
    return it != S::BoolDic.end() && it->second;
}

void StartStoryPreview(const std::string& caption, const std::string& flag) {
    S::scenario = caption;
    // An empty caption needs its own number here, as the fill numbers listed files only.
    if (S::scenario.empty()) {
        S::scenario = "Tmp_Scenario";
        S::ScenarioID["Tmp_Scenario"] = 9999;
    }
    S::BoolDic["isNormalPlay()"] = false;
    S::BoolDic["ScriptWork"] = false;
    S::BoolDic[flag] = true;
    SceneChangeService::Get().LoadScene("Main");
}

}  // namespace tools
