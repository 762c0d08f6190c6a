#pragma once
// The built-in resource store: files under resources/ beside the binary,
// addressed by path without extension ("Json/SystemText"), and object
// templates registered by path ("Prefab/Dialog").
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"

namespace engine {

class Resources {
public:
    // The file for a path without extension: the first of path + each
    // extension that exists (or path itself when it names a file).
    static std::optional<std::string> FindFile(const std::string& path,
                                               const std::vector<std::string>& extensions = {});
    static std::optional<std::string> LoadText(const std::string& path);
    static std::optional<std::vector<uint8_t>> LoadBytes(const std::string& path);
    // Every text file under a folder, by path without extension, in sorted order.
    static std::vector<std::pair<std::string, std::string>> LoadAllText(const std::string& folder);

    static void RegisterTemplate(const std::string& path, std::function<GameObject*(RectTransform*)> build);
    static const Template* LoadTemplate(const std::string& path);

    // Completes in the next frame; then `text` or `templ` is set (both
    // empty when nothing is found).
    struct Request : AsyncOperation {
        std::optional<std::string> text;
        const Template* templ = nullptr;
    };
    static std::shared_ptr<Request> LoadAsync(const std::string& path);

    // The extensions tried for text: .txt .json .csv .bytes, then none.
    static const std::vector<std::string>& TextExtensions();

    // Runs pending async loads; the frame loop calls it.
    static void Pump();
    // Forgets templates and pending loads (the world reset between tests).
    static void Reset();
};

}  // namespace engine
