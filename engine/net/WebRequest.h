#pragma once
// HTTP requests on libcurl's multi interface. All transfers share one multi
// handle that a network thread drives, so transfers move between frames; the
// frame loop collects progress and results once per frame (BeginFrame), and
// operations finish and listeners run there only. The interface is for the
// main thread only.
//
//   auto req = WebRequest::Post(url, form);
//   req->SetRequestHeader("X-USER-TOKEN", token);
//   co_await req->SendWebRequest();
//   if (req->isNetworkError()) ...; else if (req->isHttpError()) ...;
//   use(req->downloadHandler.text());
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/net/WWWForm.h"

namespace engine {

class WebRequest;

enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

// What co_await waits on; done when the request has finished, failed or was
// aborted.
class WebRequestAsyncOperation : public AsyncOperation {
public:
    // The request, or null once it has been destroyed.
    std::shared_ptr<WebRequest> webRequest() const { return request_.lock(); }

private:
    friend class WebRequest;
    std::weak_ptr<WebRequest> request_;
};

// The received body (empty when it went to a file).
struct DownloadHandler {
    std::vector<uint8_t> data;
    std::string text() const { return std::string(data.begin(), data.end()); }
    // The body in place, without a copy.
    std::string_view view() const { return {reinterpret_cast<const char*>(data.data()), data.size()}; }
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    // method: "GET", "POST", "PUT", "DELETE", ...
    WebRequest(std::string url, std::string method);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    static std::shared_ptr<WebRequest> Get(const std::string& url);
    // URL-encoded, or multipart when the form holds binary data.
    static std::shared_ptr<WebRequest> Post(const std::string& url, const WWWForm& form);
    // The body as given, with "Content-Type" = contentType.
    static std::shared_ptr<WebRequest> PostRaw(const std::string& url, std::string body,
                                               const std::string& contentType);

    // --- before sending ----------------------------------------------------
    void SetRequestHeader(const std::string& name, const std::string& value);
    // Replaces the body (any method); an empty type sends none.
    void SetUploadData(std::string body, const std::string& contentType);
    // Streams the body to path: written under a temporary name and renamed
    // into place only when the whole body arrived, so a cut transfer never
    // leaves a truncated file there. Bodies of HTTP errors stay in memory.
    void DownloadToFile(const std::string& path);
    // With DownloadToFile: false renames the file into place without waiting
    // for the disk; the caller makes it durable (BackgroundSync) before
    // counting on it.
    bool syncBeforeStore = true;
    // With DownloadToFile: what arrived of a cut transfer stays at the path +
    // kPartialSuffix, and a later request for that path asks only for the rest
    // (an HTTP range, guarded by If-Range = ifRange when given). A server that
    // sends the whole body again starts the file over.
    // The reply's validator is kept beside that part (kPartialTagSuffix) and
    // sent as If-Range when ifRange is empty, so a part kept from an earlier
    // run is continued only while the server still holds the same file.
    bool resumeDownload = false;
    std::string ifRange;
    // With resumeDownload: a request released while running keeps its part
    // too (the program may be quitting; a later run continues the file).
    bool keepPartialOnRelease = false;
    // With resumeDownload: a kept part is continued only when the digest its
    // side record took when the part was closed still matches the bytes on
    // disk; a part without one (cut by a crash, or kept by an older build)
    // or with a changed byte is dropped and the file starts over.
    bool checkKeptPart = false;
    static constexpr const char* kPartialSuffix = ".partial";
    static constexpr const char* kPartialTagSuffix = ".partial.tag";

    int timeout = 0;  // whole request, seconds; 0: none
    int connectTimeout = 30;  // seconds
    int stallTimeout = 60;  // no byte for this many seconds: network error; 0: off
    // Slower than minBytesPerSecond for minRateSeconds in a row: network
    // error (a trickle that never stalls outright ends too). 0: off.
    int minBytesPerSecond = 0;
    int minRateSeconds = 0;
    // A reply body longer than this, or announced so, ends the transfer as a
    // DataProcessingError before it is kept. 0: no bound.
    uint64_t maxBodyBytes = 0;
    // With maxBodyBytes: a reply that announces its length (Content-Length)
    // may have that length, and not a byte more; the bound holds only for a
    // body that does not announce one.
    bool boundUnannouncedOnly = false;
    // Any: redirects to http and https anywhere. SameOriginHttps: only to
    // the same https scheme, host and port; any other redirect ends the
    // request as a network error before anything is sent there.
    enum class Redirects { Any, SameOriginHttps };
    Redirects redirects = Redirects::Any;

    // Starts the transfer. A second call returns the same operation.
    std::shared_ptr<WebRequestAsyncOperation> SendWebRequest();
    // Ends a running transfer as a connection error ("Request aborted").
    void Abort();
    // Releases the transfer; the destructor does it too.
    void Dispose();

    // --- results -------------------------------------------------------------
    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }
    bool isDone() const { return result_ != WebRequestResult::InProgress; }
    WebRequestResult result() const { return result_; }
    long responseCode() const { return responseCode_; }
    // No usable reply: connection, time-out, stall, cut transfer, or a body
    // that could not be stored.
    bool isNetworkError() const {
        return result_ == WebRequestResult::ConnectionError || result_ == WebRequestResult::DataProcessingError;
    }
    bool isHttpError() const { return result_ == WebRequestResult::ProtocolError; }
    // The reply arrived but was longer than maxBodyBytes (a DataProcessingError).
    bool bodyTooLarge() const { return bodyTooLarge_; }
    const std::string& error() const { return error_; }
    const std::string& downloadPath() const { return downloadPath_; }

    DownloadHandler downloadHandler;
    uint64_t downloadedBytes() const { return downloaded_; }
    // Bytes kept from an earlier transfer that this reply continues.
    uint64_t resumedBytes() const { return resumed_; }
    // The reply's ETag, else its Last-Modified: what a resumed request sends as If-Range.
    const std::string& validator() const { return validator_; }
    // Content-Length of the reply, once its headers arrived.
    std::optional<uint64_t> expectedBytes() const { return expected_; }
    // 0 to 1; 0 while the size is unknown, 1 when done.
    float downloadProgress() const;
    uint64_t uploadedBytes() const { return uploaded_; }

    // --- process-wide --------------------------------------------------------
    // An extra trusted CA bundle (PEM); empty for the system's only. Peers and
    // host names are always verified.
    static void SetCaFile(const std::string& path);
    static const std::string& caFile();
    // One step of every running transfer; the frame loop calls it.
    static void PumpAll();

    // The first bytes of a body for a log line, with its full size when cut.
    static std::string ShortText(std::string_view text, size_t limit = 200);
    // The address with the bytes that may not stand bare in one (spaces,
    // controls, non-ASCII, quotes, ...) percent-escaped; '%' and the
    // delimiters stay as given.
    static std::string EscapeUrl(const std::string& url);
    static size_t RunningCount();

    struct Impl;

private:
    void Finish(int curlCode);
    void Complete(WebRequestResult result, std::string error);
    bool OpenTempFile(std::string* why);
    // Takes the transfer back from the network thread.
    void TakeBack();
    void CloseTempFile(bool keep);
    std::string PartialPath() const;
    std::string PartialTagPath() const;
    // Forgets the kept part and its validator.
    void RemovePartial() const;
    // Adds the digest of the kept part to its side record.
    void RecordKeptDigest() const;
    bool KeptPartIntact() const;

    friend struct Impl;
    std::string url_;
    std::string method_;
    std::vector<std::pair<std::string, std::string>> headers_;
    std::optional<std::string> body_;
    std::optional<WWWForm> multipart_;
    std::string downloadPath_;

    WebRequestResult result_ = WebRequestResult::InProgress;
    long responseCode_ = 0;
    std::string error_;
    uint64_t downloaded_ = 0;
    uint64_t resumed_ = 0;
    std::string validator_;
    uint64_t uploaded_ = 0;
    std::optional<uint64_t> expected_;
    bool bodyTooLarge_ = false;

    std::shared_ptr<WebRequestAsyncOperation> op_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
