/*
 * Runs web requests against local test servers and checks how each one ends: its result kind,
 * status code, error text, and the bytes in memory or on disk. Most tests first set the server's
 * answer or a fault for one call, then send, then step frames until the operation is done. That
 * order matters, since sending only starts the transfer and the results are read once it has
 * ended. Abort and release are tested midway and must finish the operation without another frame.
 * Form encoding is also checked without a server, and certificates against an https one.
 */
#include "engine/net/WebRequest.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Files.h"
#include "engine/core/FolderListings.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Routine.h"
#include "engine/net/StepFrames.h"
#include "testing/driver/TestDriver.h"
#include "testing/fakeserver/FakeGameServer.h"
#include "testing/fakeserver/SelfSignedCert.h"

namespace engine {
namespace {

using velq::testing::FakeGameServer;
using velq::testing::Fault;
using velq::testing::Model;

// Bytes that differ at every position, so an offset slip shows.
std::string Pattern(size_t size) {
    std::string s(size, '\0');
    // i * 31 by itself repeats every 256 bytes. The second term adds one for every 251, so byte 0
    // is 0 while byte 256 is 1.
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 31 + i / 251) & 0xff);
    return s;
}

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        ASSERT_TRUE(server.Start());
        // Registers the player directly in the server's model instead of by a request, so the call
        // list is still empty when a test begins.
        server.WithModel([this](Model& m) { token = m.RegisterPlayer("dev-1", "android")["userToken"]; });
        dir = Paths::MakeTempFolder("webreq");
    }
    void TearDown() override {
        server.Stop();
        Files::RemoveAll(dir);
    }

    // Sends and steps frames until the end or the limit in seconds. Whether the request succeeded
    // is left to the caller, as many tests expect a failure.
    std::shared_ptr<WebRequest> Run(std::shared_ptr<WebRequest> req, double limit = 10) {
        auto op = req->SendWebRequest();
        EXPECT_TRUE(StepFramesUntilDone(op, limit)) << req->url();
        return req;
    }

    FakeGameServer server;
    std::string token;
    std::string dir;
};

TEST_F(WebRequestTest, FormPostKeepsFieldOrderHeaderAndEscaping) {
    WWWForm form;
    // Holds the characters that would break a form if sent bare: & and = split fields, + reads as
    // a space, and the accented letter is two bytes in UTF-8.
    form.AddField("lastName", "&=+ é");
    form.AddField("firstName", "Aoi");
    form.AddField("lang", "ja");
    auto req = WebRequest::Post(server.apiUrl() + "user/name/save", form);
    req->SetRequestHeader("X-USER-TOKEN", token);
    Run(req);

    ASSERT_EQ(req->result(), WebRequestResult::Success) << req->error();
    EXPECT_EQ(req->responseCode(), 200);
    auto calls = server.Calls();
    ASSERT_EQ(calls.size(), 1u);
    const auto& call = calls[0];
    EXPECT_EQ(call.method, "POST");
    EXPECT_EQ(call.path, "user/name/save");
    EXPECT_TRUE(call.hasToken);
    EXPECT_EQ(call.token, token);
    EXPECT_EQ(call.contentType, "application/x-www-form-urlencoded");
    // A space goes out as %20 and not as a plus, and the fields keep the order they were added in,
    // which is not alphabetical.
    EXPECT_EQ(call.body, "lastName=%26%3D%2B%20%C3%A9&firstName=Aoi&lang=ja");
    // A list of pairs, not a map, so the comparison covers the order as well as the decoded
    // values.
    std::vector<std::pair<std::string, std::string>> expected = {
        {"lastName", "&=+ é"}, {"firstName", "Aoi"}, {"lang", "ja"}};
    EXPECT_EQ(call.form, expected);

    auto reply = nlohmann::json::parse(req->downloadHandler.text());
    EXPECT_EQ(reply["lastName"], "&=+ é");
    EXPECT_EQ(reply["firstName"], "Aoi");
}

TEST_F(WebRequestTest, CoAwaitInRoutineResumesWithTheReply) {
    // Static because a member function of a local class cannot use the automatic variables of the
    // function around it.
    static std::string seen;
    struct Local {
        // Takes the address by value so that the coroutine keeps its own copy. The argument is a
        // temporary that is gone after the statement that starts the routine, while the body goes
        // on running in later frames.
        static Routine Fetch(std::string url) {
            auto req = WebRequest::Get(url);
            // Suspends until the reply is complete; req is a local of the coroutine, so the
            // request stays alive across the wait.
            co_await req->SendWebRequest();
            seen = std::to_string(req->responseCode()) + " " + req->downloadHandler.text();
            co_yield true;
        }
    };
    server.AddFile("hello.txt", "hi there");
    Coroutine c = RoutineScheduler::Start(Local::Fetch(server.fileUrl("hello.txt")), nullptr);
    ASSERT_TRUE(StepFramesUntil([&] { return c.IsDone(); }));
    EXPECT_TRUE(c.Result());
    EXPECT_EQ(seen, "200 hi there");
}

TEST_F(WebRequestTest, GetReportsProgressAndByteCounts) {
    const std::string content = Pattern(6 * 1024 * 1024 + 17);
    server.AddFile("big.bin", content);
    // Half, a pause, then the rest: frames in between see the transfer part way.
    server.FailNext(Fault::Stall(0.5), 1, "files/big.bin");
    auto req = WebRequest::Get(server.fileUrl("big.bin"));
    // Longer than the half-second pause, which therefore does not count as a stall.
    req->stallTimeout = 5;
    auto op = req->SendWebRequest();
    std::vector<float> progress;
    // Takes a sample on each check, before looking at isDone, so the list holds the values from
    // during the transfer as well as the last one.
    ASSERT_TRUE(StepFramesUntil([&] {
        progress.push_back(req->downloadProgress());
        return op->isDone;
    }));
    ASSERT_EQ(req->result(), WebRequestResult::Success) << req->error();
    EXPECT_EQ(req->downloadedBytes(), content.size());
    ASSERT_TRUE(req->expectedBytes().has_value());
    EXPECT_EQ(*req->expectedBytes(), content.size());
    EXPECT_EQ(req->downloadHandler.text(), content);
    EXPECT_FLOAT_EQ(req->downloadProgress(), 1.0f);
    // Progress may stand still but never go back. The check after it needs at least one sample
    // near one half, where the server paused; a value that jumped from 0 to 1 would fail there.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](float p) { return p >= 0.4f && p <= 0.6f; }));
    // A finished request leaves the running set even though req still holds it.
    EXPECT_EQ(WebRequest::RunningCount(), 0u);
}

TEST_F(WebRequestTest, DownloadToFileStoresTheWholeBodyAndNoTemporary) {
    const std::string content = Pattern(3 * 1024 * 1024);
    server.AddFile("a/b.bin", content);
    // Neither Cache nor sub exists yet, so the download has to create the folders on the way.
    const std::string path = dir + "/Cache/sub/b.bin";
    auto req = WebRequest::Get(server.fileUrl("a/b.bin"));
    req->DownloadToFile(path);
    Run(req);
    ASSERT_EQ(req->result(), WebRequestResult::Success) << req->error();
    EXPECT_EQ(Files::ReadText(path).value_or(""), content);
    // A body stored on disk is not held in memory as well, while downloadedBytes still counts it.
    EXPECT_TRUE(req->downloadHandler.data.empty());
    EXPECT_EQ(req->downloadedBytes(), content.size());
    // Comparing the full listing also rules out a temporary left beside the file.
    EXPECT_EQ(Files::List(dir + "/Cache/sub"), std::vector<std::string>{"b.bin"});
}

// A download cache answered from its folder listings sees each file the
// download stores, and what a cut transfer leaves is not there.
TEST_F(WebRequestTest, AListedDownloadFolderSeesTheStoredFile) {
    server.AddFile("d.bin", Pattern(64 * 1024));
    server.AddFile("e.bin", Pattern(1024 * 1024));
    const std::string cache = dir + "/Cache";
    ASSERT_TRUE(Files::CreateDirectories(cache));
    // Indexed before the first lookup, so that the answers about this folder come from its
    // listing. A file stored later has to be entered there or it would seem to be missing.
    FolderListings::IndexTree(cache);
    EXPECT_FALSE(Files::Exists(cache + "/d.bin"));  // lists the folder
    auto req = WebRequest::Get(server.fileUrl("d.bin"));
    req->DownloadToFile(cache + "/d.bin");
    Run(req);
    ASSERT_EQ(req->result(), WebRequestResult::Success) << req->error();
    EXPECT_TRUE(Files::IsFile(cache + "/d.bin"));
    server.FailNext(Fault::DropConnection(), 1, "files/e.bin");
    auto cut = WebRequest::Get(server.fileUrl("e.bin"));
    cut->DownloadToFile(cache + "/e.bin");
    Run(cut);
    EXPECT_TRUE(cut->isNetworkError());
    // Compares the listed answer with std::filesystem, which asks the disk. Both must agree for
    // the file that was stored and for the one that was cut.
    for (const std::string& name : {std::string("e.bin"), std::string("d.bin")}) {
        std::error_code ec;
        EXPECT_EQ(Files::Exists(cache + "/" + name), std::filesystem::exists(cache + "/" + name, ec)) << name;
    }
    // The reverse check: a name that the listing gives must also be found by a lookup.
    for (const std::string& name : Files::List(cache)) EXPECT_TRUE(Files::Exists(cache + "/" + name)) << name;
    // The listings are reached through static calls and belong to no test object, so they are
    // reset before the folder is removed.
    FolderListings::Reset();
}

TEST_F(WebRequestTest, CutDownloadLeavesTheOldFileAndNoTemporary) {
    server.AddFile("c.bin", Pattern(1024 * 1024));
    const std::string path = dir + "/c.bin";
    // The old content has to survive, so the new bytes cannot go straight into the target; they
    // may replace it only once the body is complete.
    ASSERT_TRUE(Files::WriteText(path, "previous"));
    server.FailNext(Fault::DropConnection(), 1, "files/c.bin");
    auto req = WebRequest::Get(server.fileUrl("c.bin"));
    req->DownloadToFile(path);
    Run(req);
    EXPECT_TRUE(req->isNetworkError()) << static_cast<int>(req->result());
    EXPECT_FALSE(req->isHttpError());
    EXPECT_EQ(Files::ReadText(path).value_or(""), "previous");
    // resumeDownload is off here, so the half that arrived is thrown away instead of being kept
    // for a later request.
    EXPECT_EQ(Files::List(dir), std::vector<std::string>{"c.bin"});
}

// The body of an error reply is a message and not the file asked for. It goes to the download
// handler even though a path was set, and nothing is created on disk.
TEST_F(WebRequestTest, HttpErrorOfDownloadStaysInMemory) {
    const std::string path = dir + "/missing.bin";
    auto req = WebRequest::Get(server.fileUrl("missing.bin"));
    req->DownloadToFile(path);
    Run(req);
    EXPECT_TRUE(req->isHttpError());
    EXPECT_EQ(req->responseCode(), 404);
    EXPECT_EQ(req->downloadHandler.text(), "Not Found");
    EXPECT_FALSE(Files::Exists(path));
    EXPECT_TRUE(Files::List(dir).empty());
}

TEST_F(WebRequestTest, EmptyBodyDownloadMakesAnEmptyFile) {
    server.AddFile("empty.bin", "");
    const std::string path = dir + "/empty.bin";
    auto req = WebRequest::Get(server.fileUrl("empty.bin"));
    req->DownloadToFile(path);
    Run(req);
    ASSERT_EQ(req->result(), WebRequestResult::Success) << req->error();
    EXPECT_TRUE(Files::Exists(path));
    // The fallback of 99 keeps a missing size from passing as an empty file.
    EXPECT_EQ(Files::Size(path).value_or(99), 0u);
}

TEST_F(WebRequestTest, UnwritableTargetIsADataProcessingError) {
    server.AddFile("d.bin", Pattern(4096));
    // A path component that is a regular file makes the target impossible to create, whoever runs
    // the test. File permissions would not stop a test run as root.
    ASSERT_TRUE(Files::WriteText(dir + "/blocker", "a file where a folder should be"));
    auto req = WebRequest::Get(server.fileUrl("d.bin"));
    req->DownloadToFile(dir + "/blocker/d.bin");
    Run(req);
    EXPECT_EQ(req->result(), WebRequestResult::DataProcessingError);
    // A failure to store the body counts as a network error too, so callers that check just this
    // flag do not miss it.
    EXPECT_TRUE(req->isNetworkError());
    EXPECT_FALSE(req->error().empty());
    EXPECT_EQ(Files::List(dir), std::vector<std::string>{"blocker"});
}

TEST_F(WebRequestTest, AbortedDownloadLeavesNoTemporary) {
    server.AddFile("e.bin", Pattern(2 * 1024 * 1024));
    server.FailNext(Fault::Stall(60), 1, "files/e.bin");
    auto req = WebRequest::Get(server.fileUrl("e.bin"));
    req->DownloadToFile(dir + "/e.bin");
    auto op = req->SendWebRequest();
    // Waits for the first bytes, so that there is a temporary to clean up when Abort comes.
    ASSERT_TRUE(StepFramesUntil([&] { return req->downloadedBytes() > 0; }));
    EXPECT_FALSE(Files::List(dir).empty());  // the temporary is there meanwhile
    req->Abort();
    // No frame is stepped after Abort: the operation is done and the temporary gone by the time
    // the call returns.
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(Files::List(dir).empty());
}

struct FaultCase {
    const char* name;
    Fault fault;
    WebRequestResult result;
    // The status as received, even when the request fails afterwards. A dropped connection still
    // shows 200, because the headers came before the cut.
    long code;
    const char* bodyHas;  // nullptr: body not checked
};

class WebRequestFaultTest : public WebRequestTest, public ::testing::WithParamInterface<FaultCase> {};

// Checks one faulty call and then a normal one. The result kind depends on the transport and the
// status, not on the content: a malformed body with status 200 is a success, and finding that it
// does not parse is left to the caller.
TEST_P(WebRequestFaultTest, ServerFaultsEndAsTheRightKind) {
    const FaultCase& c = GetParam();
    server.FailNext(c.fault, 1, "user/status");
    WWWForm form;
    form.AddField("lang", "ja");
    auto req = WebRequest::Post(server.apiUrl() + "user/status", form);
    req->SetRequestHeader("X-USER-TOKEN", token);
    Run(req);
    EXPECT_EQ(req->result(), c.result) << req->error();
    EXPECT_EQ(req->responseCode(), c.code);
    // The two flags are checked in both directions, so an error of one kind must not set the other
    // flag and a success must set neither.
    EXPECT_EQ(req->isHttpError(), c.result == WebRequestResult::ProtocolError);
    EXPECT_EQ(req->isNetworkError(), c.result == WebRequestResult::ConnectionError);
    if (c.bodyHas) {
        EXPECT_NE(req->downloadHandler.text().find(c.bodyHas), std::string::npos) << req->downloadHandler.text();
    }
    if (c.result != WebRequestResult::Success) {
        EXPECT_FALSE(req->error().empty());
    }

    // The fault was for one call only.
    auto again = WebRequest::Post(server.apiUrl() + "user/status", form);
    again->SetRequestHeader("X-USER-TOKEN", token);
    Run(again);
    EXPECT_EQ(again->result(), WebRequestResult::Success);
    // Shows that the reply is whole again, which a success alone would not, as the malformed case
    // succeeds too.
    EXPECT_TRUE(nlohmann::json::accept(again->downloadHandler.text()));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WebRequestFaultTest,
    ::testing::Values(FaultCase{"Http429", Fault::Http429(), WebRequestResult::ProtocolError, 429, "\"errors\""},
                      FaultCase{"Http500", Fault::Http500(), WebRequestResult::ProtocolError, 500, "\"errors\""},
                      FaultCase{"AuthError", Fault::AuthError(), WebRequestResult::ProtocolError, 500,
                                "\"auth error\""},
                      FaultCase{"Malformed", Fault::MalformedBody(), WebRequestResult::Success, 200, "{\"userID\""},
                      FaultCase{"Dropped", Fault::DropConnection(), WebRequestResult::ConnectionError, 200, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebRequestTest, UnknownTokenIsAnHttpErrorWithTheErrorBody) {
    // An empty form is still sent as a POST, with the token in the header as its only content.
    auto req = WebRequest::Post(server.apiUrl() + "user/status", WWWForm());
    req->SetRequestHeader("X-USER-TOKEN", "nobody");
    Run(req);
    EXPECT_TRUE(req->isHttpError());
    EXPECT_GE(req->responseCode(), 400);
    EXPECT_TRUE(nlohmann::json::parse(req->downloadHandler.text()).contains("errors"));
}

TEST_F(WebRequestTest, StalledReplyEndsAsNetworkErrorAfterTheStallTimeout) {
    server.FailNext(Fault::Stall(60), 1, "user/status");
    auto req = WebRequest::Post(server.apiUrl() + "user/status", WWWForm());
    req->stallTimeout = 1;
    // Far below the server's stall: only the stall timer can end it in time.
    Run(req, 15);
    EXPECT_TRUE(req->isDone());
    EXPECT_EQ(req->result(), WebRequestResult::ConnectionError);
    // The text sets a stall apart from other connection errors, which share the same result.
    EXPECT_NE(req->error().find("Stalled"), std::string::npos) << req->error();
}

TEST_F(WebRequestTest, StallInTheMiddleOfADownloadLeavesNoFile) {
    server.AddFile("s.bin", Pattern(2 * 1024 * 1024));
    server.FailNext(Fault::Stall(60), 1, "files/s.bin");
    const std::string path = dir + "/s.bin";
    auto req = WebRequest::Get(server.fileUrl("s.bin"));
    req->stallTimeout = 1;
    req->DownloadToFile(path);
    Run(req, 15);
    EXPECT_TRUE(req->isNetworkError());
    EXPECT_GT(req->downloadedBytes(), 0u);
    // Between none and all of the 2 MiB: the stall came in the middle of the body, after a
    // temporary had been started, and that must be gone as well.
    EXPECT_LT(req->downloadedBytes(), 2u * 1024 * 1024);
    EXPECT_TRUE(Files::List(dir).empty());
}

TEST_F(WebRequestTest, OverallTimeoutEndsARequest) {
    server.FailNext(Fault::Stall(60), 1, "user/status");
    auto req = WebRequest::Post(server.apiUrl() + "user/status", WWWForm());
    req->stallTimeout = 0;
    // One second for the whole request, against a server that holds back for 60 and a Run that
    // waits 15, so this limit has to end it.
    req->timeout = 1;
    Run(req, 15);
    EXPECT_EQ(req->result(), WebRequestResult::ConnectionError);
}

TEST_F(WebRequestTest, ConnectionRefusedIsNetworkError) {
    // The address is taken while the server is up, so that it names a port that did listen until
    // Stop.
    const std::string url = server.apiUrl() + "user/status";
    // TearDown stops the server again, so a second Stop has to be harmless.
    server.Stop();
    auto req = WebRequest::Post(url, WWWForm());
    Run(req);
    EXPECT_EQ(req->result(), WebRequestResult::ConnectionError);
    EXPECT_TRUE(req->isNetworkError());
    EXPECT_FALSE(req->isHttpError());
    // No reply line ever came, so there is no status to report and the code stays 0.
    EXPECT_EQ(req->responseCode(), 0);
    EXPECT_FALSE(req->error().empty());
}

TEST_F(WebRequestTest, MultipartUploadSendsFieldsAndFile) {
    WWWForm form;
    form.AddField("id", "rec-7");
    // The zero byte would cut the content short if it were handled as a C string, and 0xff is not
    // valid UTF-8, so both show that the data passes through as raw bytes.
    form.AddBinaryData("file", {'{', '}', 0, 0xff}, "rec-7.json", "application/json");
    EXPECT_TRUE(form.isMultipart());
    auto req = WebRequest::Post(server.apiUrl() + "dev/upload", form);
    Run(req);
    EXPECT_EQ(req->responseCode(), 404);  // no such route; the call is still recorded
    auto calls = server.CallsTo("dev/upload");
    ASSERT_EQ(calls.size(), 1u);
    // A test for the start of the text only, as the boundary that follows is not fixed.
    EXPECT_EQ(calls[0].contentType.rfind("multipart/form-data; boundary=", 0), 0u) << calls[0].contentType;
    EXPECT_EQ(calls[0].Field("id"), "rec-7");
    // The length is given because a string built from the literal alone would end at the zero byte
    // and hold just the two braces.
    EXPECT_EQ(calls[0].Field("file"), std::string("{}\0\xff", 4));
    ASSERT_EQ(calls[0].parts.size(), 2u);
    for (const auto& part : calls[0].parts) {
        // Only the binary part carries a file name; a plain field with one would be taken for a
        // file by the receiver.
        EXPECT_EQ(part.fileName, part.name == "file" ? "rec-7.json" : "") << part.name;
        if (part.name == "file") {
            EXPECT_EQ(part.contentType, "application/json");
        }
    }
}

TEST_F(WebRequestTest, MultipartPartsGoOutInTheOrderAdded) {
    // A receiver of its own that reads the parts as they stream in (the game
    // server files them by name).
    httplib::Server raw;
    std::vector<std::string> names;
    std::string bytes;
    // Runs on the serving thread and fills the two variables by reference. The first callback runs
    // at the start of a part and the second for its content, possibly in several pieces, so the
    // bar marks where each part begins.
    raw.Post("/upload", [&](const httplib::Request&, httplib::Response& res, const httplib::ContentReader& read) {
        read(
            [&](const httplib::MultipartFormData& part) {
            names.push_back(part.name + (part.filename.empty() ? "" : ":" + part.filename));
            bytes += "|";
            return true;
            },
            [&](const char* data, size_t size) {
            bytes.append(data, size);
            return true;
        });
        res.set_content("ok", "text/plain");
    });
    // Bound here, before the thread starts, so the port is known when the address is built. The
    // check after it also comes before the thread, as leaving the test with an unjoined thread
    // would end the process.
    const int port = raw.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&raw] { raw.listen_after_bind(); });
    WWWForm form;
    form.AddField("mode", "route");
    form.AddBinaryData("file", {'a', 'b'}, "route.json", "application/json");
    form.AddField("dirname", "ev01");
    auto req = WebRequest::Post("http://127.0.0.1:" + std::to_string(port) + "/upload", form);
    Run(req);
    raw.stop();
    // names and bytes are written by the serving thread; joining it first makes reading them below
    // free of a race.
    serving.join();
    EXPECT_EQ(req->responseCode(), 200);
    EXPECT_EQ(names, (std::vector<std::string>{"mode", "file:route.json", "dirname"}));
    // Each bar opens a part: route belongs to mode, ab to the file and ev01 to dirname. The file
    // stays between the two fields and is not moved to the end.
    EXPECT_EQ(bytes, "|route|ab|ev01");
}

TEST_F(WebRequestTest, PostRawSendsTheBodyWithItsType) {
    // The accented letter has to arrive as its own two bytes, since a raw body gets none of the
    // escaping that a form does.
    const std::string json = R"({"answers":[1,2,3],"name":"é"})";
    auto req = WebRequest::PostRaw(server.apiUrl() + "user/check/finish", json, "application/json");
    req->SetRequestHeader("X-USER-TOKEN", token);
    Run(req);
    auto calls = server.CallsTo("user/check/finish");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].body, json);
    EXPECT_EQ(calls[0].contentType, "application/json");
    EXPECT_TRUE(calls[0].form.empty());
}

TEST_F(WebRequestTest, CustomMethodWithoutBody) {
    // Uses the constructor directly for a method without a factory call. The reply is not checked,
    // only that the server saw the method.
    auto req = std::make_shared<WebRequest>(server.apiUrl() + "dev/thing", "PUT");
    Run(req);
    auto calls = server.CallsTo("dev/thing");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "PUT");
}

TEST_F(WebRequestTest, HeaderWithLineBreakIsRefused) {
    auto req = WebRequest::Post(server.apiUrl() + "user/status", WWWForm());
    // If this were sent as it is, the line break would end the header and the rest would count as
    // a second one.
    req->SetRequestHeader("X-USER-TOKEN", "abc\r\nX-Evil: 1");
    Run(req);
    auto calls = server.Calls();
    ASSERT_EQ(calls.size(), 1u);
    // The whole header is dropped, not just the part after the break, and the request still goes
    // out without it.
    EXPECT_FALSE(calls[0].hasToken);
    EXPECT_TRUE(Log::Contains("refused header"));
}

TEST_F(WebRequestTest, AbortEndsTheOperationAtOnce) {
    server.FailNext(Fault::Stall(60), 1, "user/status");
    auto req = WebRequest::Post(server.apiUrl() + "user/status", WWWForm());
    auto op = req->SendWebRequest();
    // Waits until the server has the call, so that Abort meets a request in progress and not one
    // that has yet to connect.
    ASSERT_TRUE(StepFramesUntil([&] { return server.CallCount() > 0; }, 5));
    EXPECT_FALSE(op->isDone);
    req->Abort();
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(req->isNetworkError());
    EXPECT_EQ(req->error(), "Request aborted");
    // Abort also takes the request out of the running set, so the next frame has nothing left to
    // move.
    EXPECT_EQ(WebRequest::RunningCount(), 0u);
    velq::testing::TestDriver().Step();  // the pump copes with nothing running
}

TEST_F(WebRequestTest, DroppingARunningRequestFinishesItsOperation) {
    server.FailNext(Fault::Stall(60), 1, "user/status");
    auto req = WebRequest::Post(server.apiUrl() + "user/status", WWWForm());
    auto op = req->SendWebRequest();
    velq::testing::TestDriver().Step(5);
    // Drops the test's only reference while the transfer runs. The operation must not keep the
    // request alive: it is marked done and gives null for its request from then on.
    req.reset();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(op->webRequest(), nullptr);
    EXPECT_EQ(WebRequest::RunningCount(), 0u);
    // Further frames must not touch the request that is gone.
    velq::testing::TestDriver().Step(5);
}

TEST_F(WebRequestTest, ManyRequestsAtOnceAllFinish) {
    std::vector<std::shared_ptr<WebRequest>> reqs;
    for (int i = 0; i < 20; ++i) {
        // Each file has its own length, 1000 to 1019 bytes, so replies handed to the wrong request
        // would show in the counts.
        server.AddFile("f" + std::to_string(i), std::string(static_cast<size_t>(1000 + i), 'x'));
        reqs.push_back(WebRequest::Get(server.fileUrl("f" + std::to_string(i))));
        // The returned operation is not kept; holding the request in the list is enough for it to
        // go on.
        reqs.back()->SendWebRequest();
    }
    // All twenty have to finish within one default wait.
    ASSERT_TRUE(
        StepFramesUntil([&] { return std::all_of(reqs.begin(), reqs.end(), [](auto& r) { return r->isDone(); }); }));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(reqs[static_cast<size_t>(i)]->downloadedBytes(), 1000u + static_cast<unsigned>(i));
}

TEST(WWWFormTest, EncodesWithPercentEscaping) {
    WWWForm form;
    // Names are escaped just like values. An empty value keeps its name and equals sign, and
    // letters, digits and the marks - . _ ~ stay as they are.
    form.AddField("a b", "1+1=2&3");
    form.AddField("n", 42);
    form.AddField("empty", "");
    form.AddField("safe", "AZaz09-._~");
    EXPECT_EQ(form.EncodeUrl(), "a%20b=1%2B1%3D2%263&n=42&empty=&safe=AZaz09-._~");
    EXPECT_FALSE(form.isMultipart());
}

// --- TLS -----------------------------------------------------------------------

class WebRequestTlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        dir = Paths::MakeTempFolder("tls");
        // Makes a new certificate for each test in the test's own folder; the client trusts it
        // only once it is given as a CA file.
        auto cert = velq::testing::MakeSelfSignedCert(dir);
        ASSERT_TRUE(cert);
        certFile = cert->certFile;
        ASSERT_TRUE(server.StartHttps(cert->certFile, cert->keyFile));
        server.AddFile("x.txt", "secure");
    }
    void TearDown() override {
        server.Stop();
        Files::RemoveAll(dir);
    }
    // Does not check the result, since one of the tests expects a refusal.
    std::shared_ptr<WebRequest> Fetch() {
        auto req = WebRequest::Get(server.fileUrl("x.txt"));
        EXPECT_TRUE(StepFramesUntilDone(req->SendWebRequest()));
        return req;
    }
    FakeGameServer server;
    std::string dir, certFile;
};

TEST_F(WebRequestTlsTest, SelfSignedServerIsRefusedWithoutItsCa) {
    ASSERT_EQ(server.baseUrl().rfind("https://", 0), 0u);
    auto req = Fetch();
    EXPECT_EQ(req->result(), WebRequestResult::ConnectionError);
    // A server that was down would give the same result, so the text has to name the certificate
    // as the cause.
    EXPECT_NE(req->error().find("certificate"), std::string::npos) << req->error();
    EXPECT_TRUE(req->downloadHandler.data.empty());
}

TEST_F(WebRequestTlsTest, SelfSignedServerIsAcceptedWithItsCaFile) {
    // Set on the class and not on a request, and before Fetch, so that it is in place when the
    // connection is made.
    WebRequest::SetCaFile(certFile);
    auto req = Fetch();
    ASSERT_EQ(req->result(), WebRequestResult::Success) << req->error();
    EXPECT_EQ(req->downloadHandler.text(), "secure");
}

}  // namespace
}  // namespace engine
