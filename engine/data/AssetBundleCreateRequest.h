#pragma once
// The pending open of an asset archive. The archive is opened when the
// request is made; the request reads as done from the start of the next frame,
// so a routine that awaits it resumes one frame later, as the engine promises.
#include <memory>

#include "engine/core/AsyncOperation.h"
#include "engine/data/AssetBundle.h"

namespace engine {

class AssetBundleCreateRequest : public AsyncOperation {
public:
    // nullptr until done, and after it when the open failed.
    std::shared_ptr<AssetBundle> assetBundle;

    // A request that hands over bundle (possibly nullptr) at the next frame.
    static std::shared_ptr<AssetBundleCreateRequest> CompleteNextFrame(std::shared_ptr<AssetBundle> bundle);

private:
    std::shared_ptr<AssetBundle> result_;
};

}  // namespace engine
