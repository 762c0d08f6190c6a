// A download that keeps what arrived: the next request asks for the rest
// with a range, and whatever the reply, the stored file is the whole body.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/net/StepFrames.h"
#include "engine/net/WebRequest.h"
#include "testing/fakeserver/FakeGameServer.h"

namespace engine {
namespace {

using velq::testing::FakeGameServer;
using velq::testing::Fault;

std::string Body(size_t size) {
    std::string out(size, '\0');
    // 131 is odd, so i * 131 runs through all 256 byte values before it repeats, and i >> 8 shifts
    // each following run by one: byte 0 is 0 and byte 256 is 1. A part joined at the wrong offset
    // therefore differs from the body.
    for (size_t i = 0; i < size; ++i) out[i] = static_cast<char>((i * 131 + (i >> 8)) & 0xff);
    return out;
}

class WebRequestResumeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        ASSERT_TRUE(server.Start());
        dir = Paths::MakeTempFolder("webreqresume");
        path = dir + "/file.bin";
        server.AddFile("file.bin", body);
    }
    void TearDown() override {
        server.Stop();
        Files::RemoveAll(dir);
    }
    // Sends one resuming download and waits for its end. It does not check the result, because the
    // tests also use it for transfers that are meant to be cut.
    std::shared_ptr<WebRequest> Fetch() {
        auto req = WebRequest::Get(server.fileUrl("file.bin"));
        req->DownloadToFile(path);
        req->resumeDownload = true;
        EXPECT_TRUE(StepFramesUntilDone(req->SendWebRequest(), 15));
        return req;
    }
    std::string Partial() const { return path + WebRequest::kPartialSuffix; }

    FakeGameServer server;
    const std::string body = Body(300000);
    std::string dir, path;
};

// The kept part is written by hand with no side record. Fetch leaves checkKeptPart unset, so the
// part is continued on its length alone: 100000 bytes on disk make the request ask from offset
// 100000 for the other 200000.
TEST_F(WebRequestResumeTest, KeptPartAndTheRestMakeTheWholeFile) {
    struct Case {
        const char* name;
        size_t kept;
        const char* range;
    };
    const Case cases[] = {
        {"nothing kept", 0, ""},
        {"a third kept", 100000, "bytes=100000-"},
        {"all but one byte", 299999, "bytes=299999-"},
    };
    for (const Case& c : cases) {
        // The calls are counted per case; without this the second case would see two.
        server.ClearCalls();
        Files::Remove(path);
        // With nothing kept no partial is made at all, and the request has to go out without a
        // range.
        if (c.kept > 0) {
            ASSERT_TRUE(Files::WriteText(Partial(), body.substr(0, c.kept)));
        }
        auto req = Fetch();
        ASSERT_EQ(req->result(), WebRequestResult::Success) << c.name << ": " << req->error();
        EXPECT_EQ(req->resumedBytes(), c.kept) << c.name;
        EXPECT_EQ(Files::ReadText(path), body) << c.name;
        EXPECT_FALSE(Files::Exists(Partial())) << c.name;
        // A single call means the ranged reply was used as it came, with no second request for the
        // whole body.
        ASSERT_EQ(server.CallsTo("files/file.bin").size(), 1u);
        EXPECT_EQ(server.CallsTo("files/file.bin")[0].range, c.range) << c.name;
    }
}

TEST_F(WebRequestResumeTest, CutTransferKeepsWhatArrivedAndTheNextOneFinishesIt) {
    server.FailNext(Fault::DropConnection(), 1, "files/file.bin");
    auto first = Fetch();
    EXPECT_TRUE(first->isNetworkError());
    EXPECT_FALSE(Files::Exists(path));
    // The server sends half the body before it drops the connection, so 150000 of the 300000 bytes
    // are kept. They sit under the partial name, and the final path stays free until the file is
    // whole.
    EXPECT_EQ(Files::Size(Partial()), body.size() / 2);

    auto second = Fetch();
    ASSERT_EQ(second->result(), WebRequestResult::Success) << second->error();
    EXPECT_EQ(second->resumedBytes(), body.size() / 2);
    // Counts just what this request received; the kept 150000 are reported by resumedBytes.
    EXPECT_EQ(second->downloadedBytes(), body.size() - body.size() / 2);
    EXPECT_EQ(Files::ReadText(path), body);
}

struct KeptPartCase {
    const char* name;
    // What happens to the part and its side record between the two runs.
    void (*damage)(const std::string& part, const std::string& tag);
    bool resumed;
};

// A part kept across a quit is continued only while its bytes are the ones
// the digest was taken of; otherwise the file starts over and is whole.
TEST_F(WebRequestResumeTest, AKeptPartIsContinuedOnlyWhileItsDigestMatches) {
    const KeptPartCase cases[] =
        {
            {"untouched", [](const std::string&, const std::string&) {}, true},
            {"one byte changed",
             [](const std::string& part, const std::string&) {
        std::string bytes = *Files::ReadText(part);
        // Flipping one bit always changes the byte and leaves the length alone, so size cannot
        // give the damage away and the digest has to.
        bytes[1000] = static_cast<char>(bytes[1000] ^ 0x40);
        ASSERT_TRUE(Files::WriteText(part, bytes));
             },
             false},
            {"cut shorter",
             [](const std::string& part, const std::string&) {
        ASSERT_TRUE(Files::WriteText(part, Files::ReadText(part)->substr(0, 5000)));
             },
             false},
                       {"record of an older build: validator only",
                        [](const std::string&, const std::string& tag) {
        // Keeps the first line of the record and drops the digest line after it. With no digest to
        // compare, the part cannot be confirmed and is not continued.
        const std::string text = *Files::ReadText(tag);
        ASSERT_TRUE(Files::WriteText(tag, text.substr(0, text.find('\n'))));
                        },
                        false},
        {"no record", [](const std::string&, const std::string& tag) { ASSERT_TRUE(Files::Remove(tag)); }, false},
        {"digest of other bytes",
         [](const std::string&, const std::string& tag) {
        // The first line stays valid and the digest has the right form, 64 hex digits, so only
        // comparing it with the bytes on disk can reject the part.
        const std::string text = *Files::ReadText(tag);
        ASSERT_TRUE(Files::WriteText(tag, text.substr(0, text.find('\n')) + "\nsha256 " + std::string(64, 'a')));
         },
         false},
        };
    const std::string tag = path + WebRequest::kPartialTagSuffix;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Files::Remove(path);
        server.ClearCalls();
        // Each case makes its own part and record through a real cut transfer, so the record is
        // one that the request wrote itself.
        server.FailNext(Fault::DropConnection(), 1, "files/file.bin");
        auto first = Fetch();
        ASSERT_TRUE(first->isNetworkError());
        ASSERT_EQ(Files::Size(Partial()), body.size() / 2);
        const std::string record = Files::ReadText(tag).value_or("");
        EXPECT_NE(record.find("\nsha256 "), std::string::npos) << record;
        // Releases the first request before the damage, as a quit would, so the next one has
        // nothing but the files to go by.
        first.reset();
        c.damage(Partial(), tag);

        auto req = WebRequest::Get(server.fileUrl("file.bin"));
        req->DownloadToFile(path);
        req->resumeDownload = true;
        // Turns on the digest check that Fetch leaves off, which is why this request is built by
        // hand.
        req->checkKeptPart = true;
        ASSERT_TRUE(StepFramesUntilDone(req->SendWebRequest(), 15));
        ASSERT_EQ(req->result(), WebRequestResult::Success) << req->error();
        EXPECT_EQ(Files::ReadText(path), body) << "never a splice";
        EXPECT_EQ(req->resumedBytes(), c.resumed ? body.size() / 2 : 0u);
        const auto calls = server.CallsTo("files/file.bin");
        ASSERT_EQ(calls.size(), 2u);
        // The first call is the cut one and the second is under test: it carries a range exactly
        // when the part was accepted, and starts from the beginning otherwise.
        EXPECT_EQ(calls[1].range.empty(), !c.resumed) << calls[1].range;
        EXPECT_FALSE(Files::Exists(Partial()));
        EXPECT_FALSE(Files::Exists(tag));
    }
}

// Unlike a transfer cut by the network, one whose request is released midway does not keep its
// part, even with resumeDownload set.
TEST_F(WebRequestResumeTest, RequestReleasedWhileRunningLeavesNoPartialBehind) {
    server.FailNext(Fault::Stall(30), 1, "files/file.bin");
    {
        auto req = WebRequest::Get(server.fileUrl("file.bin"));
        req->DownloadToFile(path);
        req->resumeDownload = true;
        req->SendWebRequest();
        // The server pauses after half the body. Waiting for exactly that count makes sure a
        // partial has been started before the block ends and releases the request.
        ASSERT_TRUE(StepFramesUntil([&] { return req->downloadedBytes() == body.size() / 2; }, 15));
    }
    EXPECT_FALSE(Files::Exists(Partial()));
    EXPECT_FALSE(Files::Exists(path));
}

TEST_F(WebRequestResumeTest, DownloadedFilesAreOwnerOnly) {
    auto req = Fetch();
    ASSERT_EQ(req->result(), WebRequestResult::Success) << req->error();
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions: read and write
    // for the owner, nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace engine
