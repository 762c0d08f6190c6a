#include "engine/net/WebRequest.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>

#include "engine/core/Files.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/net/CurlGlobal.h"

namespace engine {

namespace net {

void EnsureCurlGlobal() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace net

namespace {

// The one multi handle. Flagged dead at exit so a request that outlives it
// (a static) does not touch a freed handle.
struct Multi {
    CURLM* handle = nullptr;
    bool hooked = false;
    std::vector<WebRequest*> running;
    std::string caFile;
    ~Multi() {
        if (handle) curl_multi_cleanup(handle);
        handle = nullptr;
        alive = false;
    }
    static inline bool alive = true;
};

Multi& TheMulti() {
    static Multi m;
    if (!m.handle && Multi::alive) {
        net::EnsureCurlGlobal();
        m.handle = curl_multi_init();
    }
    return m;
}

// Each frame gets through at most this much of a transfer per read call.
constexpr long kBufferSize = 512 * 1024;

uint64_t tempCounter = 0;

}  // namespace

struct WebRequest::Impl {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    char errbuf[CURL_ERROR_SIZE] = {};
    bool inMulti = false;
    // Last time a byte went either way; curl's own low-speed check averages
    // over a few seconds, this one is exact to the frame.
    std::chrono::steady_clock::time_point lastActivity;
    uint64_t seenDown = 0;
    curl_off_t seenUp = 0;

    // Download to file.
    bool decided = false;  // whether the body goes to the file is known
    bool toFile = false;
    bool writeFailed = false;
    FILE* file = nullptr;
    std::string tempPath;

    static size_t OnWrite(char* ptr, size_t size, size_t count, void* user) {
        auto* req = static_cast<WebRequest*>(user);
        Impl& impl = *req->impl_;
        const size_t len = size * count;
        if (!req->downloadPath_.empty() && !impl.decided) {
            long code = 0;
            curl_easy_getinfo(impl.easy, CURLINFO_RESPONSE_CODE, &code);
            impl.decided = true;
            impl.toFile = code < 400;
            if (impl.toFile && !req->OpenTempFile()) {
                impl.writeFailed = true;
                return 0;
            }
        }
        if (impl.toFile) {
            if (std::fwrite(ptr, 1, len, impl.file) != len) {
                impl.writeFailed = true;
                return 0;
            }
        } else {
            req->downloadHandler.data.insert(req->downloadHandler.data.end(), ptr, ptr + len);
        }
        req->downloaded_ += len;
        return len;
    }
};

WebRequest::WebRequest(std::string url, std::string method)
    : url_(std::move(url)), method_(std::move(method)), impl_(std::make_unique<Impl>()) {}

WebRequest::~WebRequest() {
    Dispose();
}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url) {
    return std::make_shared<WebRequest>(url, "GET");
}

std::shared_ptr<WebRequest> WebRequest::Post(const std::string& url, const WWWForm& form) {
    auto req = std::make_shared<WebRequest>(url, "POST");
    if (form.isMultipart())
        req->multipart_ = form;
    else
        req->SetUploadData(form.EncodeUrl(), "application/x-www-form-urlencoded");
    return req;
}

std::shared_ptr<WebRequest> WebRequest::PostRaw(const std::string& url, std::string body,
                                                const std::string& contentType) {
    auto req = std::make_shared<WebRequest>(url, "POST");
    req->SetUploadData(std::move(body), contentType);
    return req;
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    // A header value with a line break would start a header of its own.
    if (name.find_first_of("\r\n:") != std::string::npos || value.find_first_of("\r\n") != std::string::npos) {
        Log::Error("WebRequest: refused header with a line break: " + name);
        return;
    }
    for (auto& h : headers_)
        if (curl_strequal(h.first.c_str(), name.c_str())) {
            h.second = value;
            return;
        }
    headers_.emplace_back(name, value);
}

void WebRequest::SetUploadData(std::string body, const std::string& contentType) {
    body_ = std::move(body);
    multipart_.reset();
    if (!contentType.empty()) SetRequestHeader("Content-Type", contentType);
}

void WebRequest::DownloadToFile(const std::string& path) {
    downloadPath_ = path;
}

void WebRequest::SetCaFile(const std::string& path) {
    TheMulti().caFile = path;
}

const std::string& WebRequest::caFile() {
    return TheMulti().caFile;
}

float WebRequest::downloadProgress() const {
    if (isDone()) return 1.0f;
    if (!expected_ || *expected_ == 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(static_cast<double>(downloaded_) / static_cast<double>(*expected_)));
}

std::shared_ptr<WebRequestAsyncOperation> WebRequest::SendWebRequest() {
    if (op_) return op_;
    op_ = std::make_shared<WebRequestAsyncOperation>();
    op_->request_ = weak_from_this();

    Multi& multi = TheMulti();
    Impl& impl = *impl_;
    impl.easy = multi.handle ? curl_easy_init() : nullptr;
    if (!impl.easy) {
        Complete(WebRequestResult::ConnectionError, "Cannot create a transfer");
        op_->SetDone();
        return op_;
    }
    CURL* e = impl.easy;
    curl_easy_setopt(e, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, this);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, impl.errbuf);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, kBufferSize);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(e, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!multi.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, multi.caFile.c_str());
    if (timeout > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT, static_cast<long>(timeout));
    if (connectTimeout > 0) curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, static_cast<long>(connectTimeout));
    if (stallTimeout > 0) {
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(stallTimeout));
    }

    // Servers wait for a body length on these; send an empty one.
    if (!body_ && !multipart_ && method_ != "GET" && method_ != "HEAD" && method_ != "DELETE") body_ = std::string();
    if (method_ == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (method_ == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method_.c_str());
    }
    if (multipart_) {
        impl.mime = curl_mime_init(e);
        for (const auto& f : multipart_->fields()) {
            curl_mimepart* part = curl_mime_addpart(impl.mime);
            curl_mime_name(part, f.name.c_str());
            curl_mime_data(part, f.value.data(), f.value.size());
        }
        for (const auto& b : multipart_->binaryParts()) {
            curl_mimepart* part = curl_mime_addpart(impl.mime);
            curl_mime_name(part, b.name.c_str());
            curl_mime_data(part, reinterpret_cast<const char*>(b.data.data()), b.data.size());
            curl_mime_filename(part, b.fileName.c_str());
            curl_mime_type(part, b.mimeType.c_str());
        }
        curl_easy_setopt(e, CURLOPT_MIMEPOST, impl.mime);
        // CURLOPT_MIMEPOST switches the method to POST; keep a custom one.
        if (method_ != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method_.c_str());
    } else if (body_) {
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_->size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body_->c_str());
        if (method_ != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method_.c_str());
    }

    // No "Expect: 100-continue" round trip before larger bodies.
    impl.headers = curl_slist_append(impl.headers, "Expect:");
    bool hasType = false;
    for (const auto& [name, value] : headers_) {
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        impl.headers = curl_slist_append(impl.headers, line.c_str());
        if (curl_strequal(name.c_str(), "Content-Type")) hasType = true;
    }
    // A raw body without a declared type goes out untyped.
    if (body_ && !hasType && !multipart_) impl.headers = curl_slist_append(impl.headers, "Content-Type:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, impl.headers);

    if (curl_multi_add_handle(multi.handle, e) != CURLM_OK) {
        Complete(WebRequestResult::ConnectionError, "Cannot start the transfer");
        op_->SetDone();
        return op_;
    }
    impl.inMulti = true;
    impl.lastActivity = std::chrono::steady_clock::now();
    multi.running.push_back(this);
    if (!multi.hooked) {
        multi.hooked = true;
        FrameLoop::AddServiceHook(FramePhase::BeginFrame, [] { WebRequest::PumpAll(); });
    }
    return op_;
}

bool WebRequest::OpenTempFile() {
    Impl& impl = *impl_;
    if (impl.file) return true;
    const std::string parent = Files::Parent(downloadPath_);
    if (!parent.empty() && !Files::IsDirectory(parent) && !Files::CreateDirectories(parent)) {
        Log::Error("WebRequest: cannot create folder " + parent);
        return false;
    }
    impl.tempPath = downloadPath_ + ".part" + std::to_string(getpid()) + "_" + std::to_string(++tempCounter);
    impl.file = std::fopen(impl.tempPath.c_str(), "wb");
    if (!impl.file) {
        Log::Error("WebRequest: cannot write " + impl.tempPath);
        impl.tempPath.clear();
        return false;
    }
    return true;
}

void WebRequest::CloseTempFile(bool keep) {
    Impl& impl = *impl_;
    if (!impl.file) return;
    bool ok = std::fflush(impl.file) == 0 && fsync(fileno(impl.file)) == 0;
    ok = (std::fclose(impl.file) == 0) && ok;
    impl.file = nullptr;
    if (keep && ok && std::rename(impl.tempPath.c_str(), downloadPath_.c_str()) == 0) {
        impl.tempPath.clear();
        return;
    }
    if (keep) {
        impl.writeFailed = true;
        Log::Error("WebRequest: cannot store " + downloadPath_);
    }
    std::remove(impl.tempPath.c_str());
    impl.tempPath.clear();
}

void WebRequest::Finish(int curlCode) {
    Impl& impl = *impl_;
    curl_off_t up = 0;
    curl_easy_getinfo(impl.easy, CURLINFO_SIZE_UPLOAD_T, &up);
    uploaded_ = static_cast<uint64_t>(up);
    curl_easy_getinfo(impl.easy, CURLINFO_RESPONSE_CODE, &responseCode_);

    const auto code = static_cast<CURLcode>(curlCode);
    if (impl.writeFailed) {
        CloseTempFile(false);
        Complete(WebRequestResult::DataProcessingError, "Cannot write the downloaded data to " + downloadPath_);
        return;
    }
    if (code != CURLE_OK) {
        CloseTempFile(false);
        std::string text = impl.errbuf[0] ? impl.errbuf : curl_easy_strerror(code);
        if (code == CURLE_OPERATION_TIMEDOUT && stallTimeout > 0 && text.find("too slow") != std::string::npos)
            text = "Stalled: no data for " + std::to_string(stallTimeout) + " s (" + text + ")";
        Complete(WebRequestResult::ConnectionError, text);
        return;
    }
    if (responseCode_ >= 400) {
        CloseTempFile(false);
        Complete(WebRequestResult::ProtocolError, "HTTP/1.1 " + std::to_string(responseCode_));
        return;
    }
    if (!downloadPath_.empty()) {
        if (expected_ && downloaded_ != *expected_) {
            CloseTempFile(false);
            Complete(WebRequestResult::ConnectionError, "Transfer ended after " + std::to_string(downloaded_) +
                                                            " of " + std::to_string(*expected_) + " bytes");
            return;
        }
        // An empty body never reached the write callback.
        if (!impl.file && !OpenTempFile()) {
            Complete(WebRequestResult::DataProcessingError, "Cannot write the downloaded data to " + downloadPath_);
            return;
        }
        CloseTempFile(true);
        if (impl.writeFailed) {
            Complete(WebRequestResult::DataProcessingError, "Cannot store the download as " + downloadPath_);
            return;
        }
    }
    Complete(WebRequestResult::Success, "");
}

void WebRequest::Complete(WebRequestResult result, std::string error) {
    result_ = result;
    error_ = std::move(error);
    Impl& impl = *impl_;
    if (impl.inMulti) {
        Multi& multi = TheMulti();
        if (multi.handle) curl_multi_remove_handle(multi.handle, impl.easy);
        std::erase(multi.running, this);
        impl.inMulti = false;
    }
    if (impl.easy) curl_easy_cleanup(impl.easy);
    impl.easy = nullptr;
    if (impl.mime) curl_mime_free(impl.mime);
    impl.mime = nullptr;
    if (impl.headers) curl_slist_free_all(impl.headers);
    impl.headers = nullptr;
}

void WebRequest::Abort() {
    if (!op_ || isDone()) return;
    CloseTempFile(false);
    Complete(WebRequestResult::ConnectionError, "Request aborted");
    op_->SetDone();
}

void WebRequest::Dispose() {
    if (!impl_) return;
    if (!Multi::alive) {
        // Past the multi's end: only the file is ours to clean.
        impl_->inMulti = false;
        impl_->easy = nullptr;
    }
    CloseTempFile(false);
    if (op_ && !isDone()) {
        Complete(WebRequestResult::ConnectionError, "Request disposed");
        op_->SetDone();
    } else {
        Complete(result_, error_);
    }
}

size_t WebRequest::RunningCount() {
    return TheMulti().running.size();
}

void WebRequest::PumpAll() {
    Multi& multi = TheMulti();
    if (!multi.handle || multi.running.empty()) return;
    int still = 0;
    curl_multi_perform(multi.handle, &still);

    // Listeners of a finished operation may start or drop requests, so they
    // run only after curl is done with its message list.
    std::vector<std::shared_ptr<WebRequestAsyncOperation>> finished;
    const auto now = std::chrono::steady_clock::now();
    std::vector<WebRequest*> stalled;
    for (WebRequest* req : multi.running) {
        Impl& impl = *req->impl_;
        curl_off_t length = -1;
        curl_easy_getinfo(impl.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (length >= 0) req->expected_ = static_cast<uint64_t>(length);
        curl_easy_getinfo(impl.easy, CURLINFO_RESPONSE_CODE, &req->responseCode_);
        curl_off_t up = 0;
        curl_easy_getinfo(impl.easy, CURLINFO_SIZE_UPLOAD_T, &up);
        if (up != impl.seenUp || req->downloaded_ != impl.seenDown) {
            impl.seenUp = up;
            impl.seenDown = req->downloaded_;
            impl.lastActivity = now;
        } else if (req->stallTimeout > 0 && now - impl.lastActivity >= std::chrono::seconds(req->stallTimeout)) {
            stalled.push_back(req);
        }
    }
    for (WebRequest* req : stalled) {
        req->CloseTempFile(false);
        req->Complete(WebRequestResult::ConnectionError,
                      "Stalled: no data for " + std::to_string(req->stallTimeout) + " s");
        finished.push_back(req->op_);
    }

    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi.handle, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* priv = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
        auto* req = static_cast<WebRequest*>(priv);
        if (!req || std::find(multi.running.begin(), multi.running.end(), req) == multi.running.end()) continue;
        const int code = msg->data.result;
        req->Finish(code);
        finished.push_back(req->op_);
    }
    for (auto& op : finished) op->SetDone();
}

}  // namespace engine
