/*
 * Runs web requests as coroutines and hands the finished request to a callback. The shorter
 * StartWebRequest forms all end in the longest one, which looks for a live component to host the
 * coroutine; ConnectionWebRequest then sends the request, waits frame by frame and calls back. A
 * null request in the callback means that nothing was sent.
 */
#include "game/core/UWRManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace {

// A coroutine needs a component to run on, so this takes the first active and enabled one it meets
// in the scenes, whichever that is; null when there is none.
engine::MonoBehaviour* FindHost() {
    for (engine::Scene* scene : engine::SceneManager::AllScenes()) {
        if (!scene) continue;
        for (engine::GameObject* root : scene->GetRootGameObjects()) {
            if (!root || !root->activeInHierarchy()) continue;
            for (auto* b : root->GetComponentsInChildren<engine::MonoBehaviour>(false))
                if (b->isActiveAndEnabled()) return b;
        }
    }
    return nullptr;
}

}  // namespace

// The empty method becomes GET in ConnectionWebRequest.
void UWRManager::StartWebRequest(std::string url, UWRCallback callback) {
    StartWebRequest(std::move(url), "", std::nullopt, std::nullopt, std::nullopt, std::move(callback), {});
}

void UWRManager::StartWebRequest(std::string url, std::string method, UWRCallback callback) {
    StartWebRequest(std::move(url), std::move(method), std::nullopt, std::nullopt, std::nullopt, std::move(callback),
                    {});
}

void UWRManager::StartWebRequest(std::string url, std::string method, Download downloadHandler, Upload uploadHandler,
                                 UWRCallback callback) {
    StartWebRequest(std::move(url), std::move(method), std::move(downloadHandler), std::move(uploadHandler),
                    std::nullopt, std::move(callback), {});
}

void UWRManager::StartWebRequest(std::string url, std::string method, Download downloadHandler, Upload uploadHandler,
                                 UWRCallback callback, ProgressCallback progress) {
    StartWebRequest(std::move(url), std::move(method), std::move(downloadHandler), std::move(uploadHandler),
                    std::nullopt, std::move(callback), std::move(progress));
}

void UWRManager::StartWebRequest(std::string url, std::string method, Download downloadHandler, Upload uploadHandler,
                                 std::optional<Headers> headers, UWRCallback callback) {
    StartWebRequest(std::move(url), std::move(method), std::move(downloadHandler), std::move(uploadHandler),
                    std::move(headers), std::move(callback), {});
}

void UWRManager::StartWebRequest(std::string url, std::string method, Download downloadHandler, Upload uploadHandler,
                                 std::optional<Headers> headers, UWRCallback callback, ProgressCallback progress) {
    // Without a callback nothing is sent, even when a progress function is given.
    if (!callback) return;
    engine::MonoBehaviour* host = url.empty() ? nullptr : FindHost();
    if (!host) {
        // Runs before StartWebRequest returns, so callers must be ready for the callback at once.
        callback(nullptr);
        return;
    }
    host->StartCoroutine(ConnectionWebRequest(std::move(url), std::move(method), std::move(downloadHandler),
                                              std::move(uploadHandler), std::move(headers), std::move(callback),
                                              std::move(progress)));
}

void UWRManager::StartWebRequestJson(std::string url, Download downloadHandler, Upload uploadHandler,
                                     UWRCallback callback) {
    StartWebRequest(std::move(url), "POST", std::move(downloadHandler), std::move(uploadHandler),
                    Headers{{"Content-Type", "application/json"}}, std::move(callback), {});
}

// Parameters are taken by value because the coroutine outlives the call that started it;
// references could dangle after the first wait.
engine::Routine UWRManager::ConnectionWebRequest(std::string url, std::string method, Download downloadHandler,
                                                 Upload uploadHandler, std::optional<Headers> headers,
                                                 UWRCallback callback, ProgressCallback progress) {
    if (url.empty()) {
        if (callback) callback(nullptr);
        co_return;
    }
    auto request = std::make_shared<engine::WebRequest>(url, method.empty() ? "GET" : method);
    // Body, file target and headers all have to be in place before SendWebRequest.
    if (uploadHandler) request->SetUploadData(uploadHandler->data, uploadHandler->contentType);
    if (downloadHandler && !downloadHandler->filePath.empty()) request->DownloadToFile(downloadHandler->filePath);
    if (headers)
        for (const auto& [name, value] : *headers) request->SetRequestHeader(name, value);
    request->SendWebRequest();
    // Progress is reported once per frame while the request is running, so a last call at full
    // progress is not promised.
    while (!request->isDone()) {
        if (progress) progress(request->downloadProgress());
        co_await engine::NextFrame{};
    }
    // Called however the request ended: only isDone was checked, so the callback must look at the
    // result itself.
    if (callback) callback(request);
}
