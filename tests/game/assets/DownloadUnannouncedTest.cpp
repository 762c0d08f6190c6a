// A file store that does not announce the length of what it sends: the
// ceiling still holds, so a hostile store cannot fill the disk.
#include <httplib.h>

#include <chrono>
#include <thread>

#include "tests/game/assets/DownloadTestSupport.h"

using namespace download_test;

namespace {

// Sends the body in chunks, without a Content-Length.
class ChunkedStore {
public:
    // The port is bound before the thread starts, so port_ already has its value when Url() is
    // read. The constructor then waits until the server runs, so the first request finds it
    // listening.
    explicit ChunkedStore(std::string body) : body_(std::move(body)) {
        server_.Get("/ui", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [this](size_t offset, httplib::DataSink& sink) {
                // The provider is called again with a growing offset. The 20000 bytes of the test
                // go out as 20 pieces of 1000, and the call at offset 20000 ends the body.
                if (offset >= body_.size()) {
                    sink.done();
                    return true;
                }
                const size_t n = std::min<size_t>(1000, body_.size() - offset);
                return sink.write(body_.data() + offset, n);
            });
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ChunkedStore() {
        // Stopping makes the listening call return. The join must follow, since destroying a
        // thread that is still joinable ends the program.
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/ui"; }

private:
    std::string body_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace

TEST_F(DownloadTest, UnannouncedBodyPastTheCeilingIsStoppedAndNeverReplacesTheStoredCopy) {
    // With a factor of 2 and no floor, the listed 4000 bytes give a ceiling of 8000, well below
    // the 20000 the store sends.
    engine::Settings::Set(engine::Settings::Net::kDownloadSizeFactor, 2);
    engine::Settings::Set(engine::Settings::Net::kDownloadSizeFloor, 0);
    engine::Files::WriteText(CachePath("ui"), "the copy of an earlier pass");
    ChunkedStore store(Content(20000, 2));
    const std::string url = store.Url();
    // The list names a size of 4000, which is the one figure the client has to go by, because the
    // store announces none.
    server->Route("asset/get", [url](const velq::testing::Call&, velq::testing::Model&) {
        return velq::testing::Reply::Json(
            {{"timestamp", "T2"},
             {"assets", {{{"assetID", "ui_android"}, {"lang", "all"}, {"fileURL", url}, {"fileSize", 4000}}}}});
    });
    answers = {true, false};  // YES to the size, NO to going on

    uint64_t most = 0;
    engine::SceneManager::LoadScene(DownloadAssrts::kSceneName);
    ASSERT_TRUE(StepUntil([this] { return Active() && Active()->name() == "Title"; }, 60,
                          [&] {
        // The highest count is kept frame by frame, because the controller can no longer be found
        // once its scene is gone.
        if (DownloadAssrts* c = Controller(); c && !c->downloaded_bytes.empty())
            most = std::max(most, c->downloaded_bytes[0]);
    }));
    EXPECT_EQ(Cached("ui"), "the copy of an earlier pass");
    EXPECT_LE(most, 8000u) << "not one byte past the ceiling arrived";
    EXPECT_TRUE(StagingLeftovers().empty());
    // A pass that was given up must not record the list's timestamp.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("velq_timestamp_ja"));
}
