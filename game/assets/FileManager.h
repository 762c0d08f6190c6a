#pragma once
// The process-wide local file store: it holds the common dialog, tells where
// downloaded files and development files lie, and keeps the story engine's
// face-part sprite cache and template warm-up list.
//
// Files are looked up by bare name (the text after the last "/"). The data
// folder is indexed rather than listed on every call; code that writes or
// deletes files in it goes through WriteCacheFile / DeleteCacheFile /
// DeleteCache, or calls RefreshFileIndex after writing by other means.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/gfx/Sprite.h"

class MyDialog;  // the common dialog, made from the template "Prefab/Dialog"

class FileManager : public engine::MonoBehaviour {
public:
    static constexpr const char* URI = "file://";
    static constexpr const char* kDialogTemplate = "Prefab/Dialog";
    static constexpr const char* kCacheFolder = "Cache";

    // The one store, created on first use on an object "FileManager" that
    // survives scene loads.
    static FileManager* Instance();
    // The store when it has been created, else null (never creates it).
    static FileManager* Existing();

    static inline engine::Ref<MyDialog> myDialog;
    static inline std::map<std::string, engine::SpritePtr> spriteDic;
    static inline std::vector<const engine::Template*> objlist;

    // The install data path that the development tree hangs off
    // ("<path>/../ExternalResources"); empty means the folder of the binary.
    static inline std::string installDataPath;

    engine::Ref<engine::GameObject> dialog;
    bool preload = false;
    std::shared_ptr<engine::Resources::Request> resReq;

    static void AddSpriteDic(const std::vector<engine::SpritePtr>& sprites);
    static void InitSpriteDic();

    // Waits until `preload` opens, then warms the object template at path
    // into objlist (an empty entry when there is none).
    engine::Routine PreLoadData(std::string path);

    // Downloaded files: the first folder below the data folder holding the
    // name, else the data folder + "/" + name. "" for a refused name.
    std::string FilePath(const std::string& url);
    bool FileExists(const std::string& url);

    // Development files below "ExternalResources/<kind>".
    std::string ScenarioFilePath(const std::string& url);
    std::string VoiceFilePath(const std::string& url);
    std::string BGFilePath(const std::string& url);
    std::string CGFilePath(const std::string& url);
    std::string CharaFilePath(const std::string& url);
    std::string CharaCSVFilePath(const std::string& url);
    std::string BGMFilePath(const std::string& url);
    std::string SeFilePath(const std::string& url);

    // Writing the download cache, keeping the index true. name must be a bare
    // file name; anything else is refused with a log line.
    std::string CacheFolderPath() const;
    bool WriteCacheFile(const std::string& name, const std::vector<uint8_t>& bytes);
    bool DeleteCacheFile(const std::string& name);
    bool DeleteCache();
    void RefreshFileIndex();

    // The text after the last "/".
    static std::string NameOf(const std::string& url);
    // A bare file name that stays in its folder: not empty, not "." or "..",
    // no "/" or "\\" and no NUL.
    static bool IsSafeFileName(const std::string& name);
    // The development tree: install data path + "/../ExternalResources".
    static std::string DevelopmentTreePath();

protected:
    void Start() override;
    void Update() override;

private:
    std::string DevelopmentLookup(const std::string& kind, const std::string& url, bool chara, bool characsv);
};
