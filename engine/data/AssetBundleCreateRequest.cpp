/*
 * Wraps the synchronous bundle loads in requests that complete one frame later. The opened bundle
 * waits in result_ until a BeginFrame hook moves it to assetBundle and marks the request done.
 */
#include "engine/data/AssetBundleCreateRequest.h"

#include <vector>

#include "engine/core/FrameLoop.h"

namespace engine {
namespace {

std::vector<std::shared_ptr<AssetBundleCreateRequest>>& Pending() {
    static std::vector<std::shared_ptr<AssetBundleCreateRequest>> p;
    return p;
}

}  // namespace

std::shared_ptr<AssetBundleCreateRequest> AssetBundleCreateRequest::CompleteNextFrame(
    std::shared_ptr<AssetBundle> bundle) {
    // The hook is added with the first request and then serves all later ones, so it must be added
    // only once.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        FrameLoop::AddServiceHook(FramePhase::BeginFrame, [] {
            // Taking the whole list first means a request made while these complete waits for the
            // next frame instead of changing the vector under the loop.
            auto due = std::move(Pending());
            Pending().clear();
            for (auto& request : due) {
                request->assetBundle = std::move(request->result_);
                request->SetDone();
            }
        });
    }
    auto request = std::make_shared<AssetBundleCreateRequest>();
    request->result_ = std::move(bundle);
    Pending().push_back(request);
    return request;
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path) {
    return AssetBundleCreateRequest::CompleteNextFrame(LoadFromFile(path));
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromMemoryAsync(std::vector<uint8_t> bytes) {
    return AssetBundleCreateRequest::CompleteNextFrame(LoadFromMemory(std::move(bytes)));
}

}  // namespace engine
