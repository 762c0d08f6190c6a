#pragma once
// The resource synchronisation screen's component: uploads files to the
// development server and brings its own data folder up to date with the
// server's resource set, fetching only what changed since the last good run.
// Every reply's status is checked before anything is kept; the server's
// state is recorded only once every download of the run has been stored, so
// a run that stops part-way is repeated in full by the next one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Text.h"

namespace engine {
class WebRequest;
}

namespace tools {

class ResourcesUpLoad : public engine::MonoBehaviour {
public:
    static constexpr const char* kSceneName = "ResourcesUpLoad";

    engine::Text* filenametext = nullptr;
    engine::Text* progress = nullptr;
    engine::Text* num = nullptr;
    bool isProcessing = false;

    // The sync; nothing in the program starts it but the screen's button.
    engine::Coroutine Test();
    engine::Routine Sync();
    void PushDataProcessing(std::string filename, std::vector<uint8_t> data);
    void PushMultiDataProcessing(std::vector<std::string> filenames, std::vector<std::vector<uint8_t>> dataList);
    // The file-choice buttons have nothing to open on a phone.
    void Folder_Browser_Dialog() {}
    void Open_File_Dialog() {}

    // Picture helpers for fetched files: null for a missing file or no
    // texture; the texture takes the picture's own size, the sprite covers
    // it with its pivot at the lower-left corner.
    static engine::TexturePtr Texture2DFromFile(const std::string& path);
    static engine::SpritePtr SpriteFromTexture2D(const engine::TexturePtr& texture);
    static engine::SpritePtr SpriteFromFile(const std::string& path);

    // "n%" of a 0..1 progress, truncated.
    static std::string PercentText(float progress01);

private:
    struct Plan;
    static Plan PlanFrom(std::vector<uint8_t> createTime, const std::vector<uint8_t>& namesReply,
                         std::vector<uint8_t> dates);
    engine::RoutineOf<Plan> FetchPlan();
    engine::Routine Download(std::string name, size_t index, size_t count);
    engine::Routine UploadOne(std::string filename, std::vector<uint8_t> data);
    engine::Routine UploadBatch(std::vector<std::string> filenames, std::vector<std::vector<uint8_t>> dataList);
    engine::Routine Upload(std::string filename, std::vector<uint8_t> data);
    engine::Routine UploadDisplay(std::string name, std::shared_ptr<engine::WebRequest> request, size_t bytes);
    engine::Routine DownloadDisplay(std::string name, std::shared_ptr<engine::WebRequest> request);
    void ShowTexts(bool withNum, bool shown);
};

}  // namespace tools
