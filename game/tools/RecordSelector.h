#pragma once
// What the two forms that preview in the story scene share: the record
// selector over the listed files, and the start of a preview.
#include <string>
#include <vector>

#include <functional>

#include "engine/core/Routine.h"
#include "engine/ui/Dropdown.h"
#include "game/tools/DevServerProtocol.h"

namespace tools {

// The empty option, then each listed file by name; the story engine's
// scenario numbers become the files' names without extension by position.
void FillRecordSelector(engine::Dropdown& dropdown, const std::vector<std::string>& paths);
// The selector's load: the list call, the options, then, back from a
// preview with no record chosen (index 0 and the flag set), `reload` at
// once; last the selection of `index`, whose change event loads that record.
engine::Routine LoadRecordSelector(const DevFamily& family, FolderFields folders,
                                   engine::Ref<engine::Dropdown> dropdown, std::string flag, int index,
                                   std::function<void()> reload);
// The selected option's text ("" for none).
std::string SelectedCaption(const engine::Dropdown* dropdown);
// Whether the story engine's flag is present and set.
bool PreviewFlagSet(const std::string& flag);
// Plays the preview under the selected file's name (an unsaved record as
// "Tmp_Scenario", number 9999): normal play and script work off, the
// form's own flag on, then the story scene.
void StartStoryPreview(const std::string& caption, const std::string& flag);

}  // namespace tools
