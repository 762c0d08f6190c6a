#pragma once
// What the two forms that preview in the story scene share: the record
// selector over the listed files, and the start of a preview.
#include <string>
#include <vector>

#include "engine/ui/Dropdown.h"

namespace tools {

// The empty option, then each listed file by name; the story engine's
// scenario numbers become the files' names without extension by position.
void FillRecordSelector(engine::Dropdown& dropdown, const std::vector<std::string>& paths);
// The selected option's text ("" for none).
std::string SelectedCaption(const engine::Dropdown* dropdown);
// Whether the story engine's flag is present and set.
bool PreviewFlagSet(const std::string& flag);
// Plays the preview under the selected file's name (an unsaved record as
// "Tmp_Scenario", number 9999): normal play and script work off, the
// form's own flag on, then the story scene.
void StartStoryPreview(const std::string& caption, const std::string& flag);

}  // namespace tools
