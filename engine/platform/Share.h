#pragma once
// Social share of a text and a picture (a file path; empty for none). What
// the player did with the share arrives in a later frame, never inside Share.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

enum class ShareResult { SharedText, SharedPicture, Cancelled };

class ShareClient : public std::enable_shared_from_this<ShareClient> {
public:
    virtual ~ShareClient() = default;
    virtual void Share(const std::string& text, const std::string& imagePath) = 0;

    Event<ShareResult> onResult;

    static ShareClient& Current();
    static void SetCurrent(std::shared_ptr<ShareClient> client);
};

// No share sheet here: logged, and reported shared (with the text when
// there is one) in the next frame.
class LoggingShareClient : public ShareClient {
public:
    void Share(const std::string& text, const std::string& imagePath) override;
};

class RecordingShareClient : public ShareClient {
public:
    struct Shared {
        std::string text;
        std::string imagePath;
    };
    void Share(const std::string& text, const std::string& imagePath) override { shares.push_back({text, imagePath}); }
    // The test's answer, now.
    void Answer(ShareResult result) { onResult.Invoke(result); }
    std::vector<Shared> shares;
};

}  // namespace engine
