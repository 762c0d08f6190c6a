// Skipping the whole scenario from the story screen's skip button.
#include "game/assets/FileManager.h"
#include "game/core/MyDialog.h"
#include "game/core/SystemTextManager.h"
#include "game/story/ADVManagerRun.h"

void ADVManager::SkipAPP() {
    if (!skipCheckText_) {
        skipAsked_ = true;
        return;
    }
    if (isSelectExist) {
        // A choice not read before must be played: the story goes on.
        MyDialog* dialog = FileManager::myDialog ? FileManager::myDialog.get() : MyDialog::Instance();
        if (dialog)
            dialog->StartCoroutine(dialog->ShowDialogOK(SystemTextManager::GetSystemTextAutoLanguageSelect(
                SystemTextManager::systemTextJson.etc.skippingIsPossibleAfterTheNextTime)));
        return;
    }
    ClearStoryCaches();
    InitBackLog();
    audiomanager->StopAllAudio();
    if (!isSkipNameEdit) {
        // Name entry still ahead: the hub opens it, and play resumes behind the tag.
        // Lines count from the top of the script, also when the rest starts
        // at a restore point or after a return: that is where play resumes.
        std::string_view text = skipCheckStr;
        int number = 0;
        if (skipCheckText_ && text.data() >= skipCheckText_->data() &&
            text.data() <= skipCheckText_->data() + skipCheckText_->size()) {
            std::string_view before(skipCheckText_->data(), static_cast<size_t>(text.data() - skipCheckText_->data()));
            for (size_t pos = 0; pos < before.size(); ++number)
                pos = story::NextLineStart(before, story::LineEnd(before, pos));
        }
        for (size_t pos = 0; pos < text.size();) {
            const size_t end = story::LineEnd(text, pos);
            std::string_view line = text.substr(pos, end - pos);
            pos = story::NextLineStart(text, end);
            ++number;
            if (story::TrimStart(line).empty() || !Contains(line, "[name_edit]")) continue;
            advReturn = true;
            advReturnLine = number + 1;
            StoryExit::nextScene = "ChangeName";
            StoryExit::nowloading = true;
            StoryExit::Load("Stopover");
            return;
        }
    }
    auto flag = [](const char* name) {
        auto it = BoolDic.find(name);
        return it != BoolDic.end() && it->second;
    };
    if (flag("ScriptWork")) {
        StoryExit::Load("ScriptWorkTitle");
    } else if (flag("StoryManager")) {
        StoryExit::Load("StoryManager");
    } else {
        // The hub reports the scenario as finished, as the conversion left its record.
        HandOverToReturnScene();
    }
}
