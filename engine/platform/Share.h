#pragma once
// Social share of a text and a picture (a file path; empty for none).
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ShareClient {
public:
    virtual ~ShareClient() = default;
    virtual void Share(const std::string& text, const std::string& imagePath) = 0;

    static ShareClient& Current();
    static void SetCurrent(std::shared_ptr<ShareClient> client);
};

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
    std::vector<Shared> shares;
};

}  // namespace engine
