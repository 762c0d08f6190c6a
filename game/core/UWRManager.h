#pragma once
// A small general web request service for code without a component of its
// own: it starts one request with an optional method, body handlers and
// headers, reports download progress each frame and hands the finished
// request to a callback. The routine is hosted by the first active behaviour
// found in the loaded scenes and dies with it (the callback is then never
// called). Game-server calls go through MyWebRequest instead.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/net/WebRequest.h"

class UWRManager {
public:
    // Null when no request could be started.
    using UWRCallback = std::function<void(std::shared_ptr<engine::WebRequest>)>;
    using ProgressCallback = std::function<void(float)>;
    using Headers = std::vector<std::pair<std::string, std::string>>;  // applied in this order

    // Where the reply body goes: a file (written whole or not at all) or, by
    // default, memory.
    struct DownloadHandler {
        std::string filePath;
    };
    // The request body.
    struct UploadHandler {
        std::string data;
        std::string contentType;
    };
    using Download = std::optional<DownloadHandler>;
    using Upload = std::optional<UploadHandler>;

    static void StartWebRequest(std::string url, UWRCallback callback);
    static void StartWebRequest(std::string url, std::string method, UWRCallback callback);
    static void StartWebRequest(std::string url, std::string method, Download downloadHandler, Upload uploadHandler,
                                UWRCallback callback);
    static void StartWebRequest(std::string url, std::string method, Download downloadHandler, Upload uploadHandler,
                                UWRCallback callback, ProgressCallback progress);
    static void StartWebRequest(std::string url, std::string method, Download downloadHandler, Upload uploadHandler,
                                std::optional<Headers> headers, UWRCallback callback);
    static void StartWebRequest(std::string url, std::string method, Download downloadHandler, Upload uploadHandler,
                                std::optional<Headers> headers, UWRCallback callback, ProgressCallback progress);
    // POST with the single header "Content-Type" = "application/json".
    static void StartWebRequestJson(std::string url, Download downloadHandler, Upload uploadHandler,
                                    UWRCallback callback);

    static engine::Routine ConnectionWebRequest(std::string url, std::string method, Download downloadHandler,
                                                Upload uploadHandler, std::optional<Headers> headers,
                                                UWRCallback callback, ProgressCallback progress);
};
