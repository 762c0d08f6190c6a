/*
 * Runs HTTP transfers on one network thread and reports them to the frame loop. SendWebRequest
 * sets up a curl handle and passes it to Multi, whose thread runs OnHeader, OnWrite and
 * OnProgress; the body goes to memory or, through a FileWriter, to a temporary file. PumpAll,
 * hooked to the start of a frame, collects results; Finish classifies them and stores the file
 * before listeners hear. The two threads share atomics for progress and mutex-guarded lists of
 * handles. The other transfer state changes hands, so a running transfer must be taken back before
 * its file or handle is touched.
 */
#include "engine/net/WebRequest.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/core/Files.h"
#include "engine/core/FolderListings.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/data/Crypto.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/FileWriter.h"

namespace engine {

namespace {

// Each read call takes at most this much of a transfer.
constexpr long kBufferSize = 512 * 1024;
// A body's memory is reserved up front from its announced length up to this.
constexpr uint64_t kReserveLimit = 64u * 1024 * 1024;

// Atomic because OpenTempFile runs on the network thread for a body with bytes and on the frame
// loop for an empty one.
std::atomic<uint64_t> tempCounter{0};

// Only the text is lowered, so the prefix must already be in lower case: "etag:" matches "ETag:
// x", but "ETag:" would match nothing.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Trim(std::string_view s) {
    const char* space = " \t\r\n";
    const size_t a = s.find_first_not_of(space);
    if (a == std::string_view::npos) return {};
    return std::string(s.substr(a, s.find_last_not_of(space) - a + 1));
}

// A few bytes beside a download, owner-only like the download itself. Not
// synced: a tag lost with power goes with the part it describes.
// The download's files are written here, not through Files: the folder
// listings hear of each one.
bool WriteOwnerOnly(const std::string& path, std::string_view text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const bool closed = ::close(fd) == 0;
    FolderListings::Changed(path);
    return closed && ok;
}

void Discard(const std::string& path) {
    std::remove(path.c_str());
    FolderListings::Changed(path);
}

// The side record of a kept part: the server's validator of the file on the
// first line, then "sha256 <hex>" of the kept bytes once the part is closed.
// A record written mid-transfer (or by an older build) has no digest.
struct KeptRecord {
    std::string validator;
    std::string digest;
};

constexpr std::string_view kDigestPrefix = "sha256 ";

KeptRecord ReadKeptRecord(const std::string& path) {
    const std::string text = Files::ReadText(path).value_or("");
    const size_t newline = text.find('\n');
    // Without a newline, find gives npos and substr takes the whole text as the validator. A file
    // that cannot be read counts as empty text, so both fields come back empty.
    KeptRecord out{text.substr(0, newline), ""};
    if (newline != std::string::npos) {
        const std::string_view rest = std::string_view(text).substr(newline + 1);
        if (rest.substr(0, kDigestPrefix.size()) == kDigestPrefix) out.digest = Trim(rest.substr(kDigestPrefix.size()));
    }
    return out;
}

// Scheme, host and port of an address (the port filled in from the scheme).
struct Origin {
    std::string scheme, host, port;
    bool operator==(const Origin&) const = default;
};

// An https address that names no port compares equal to one that spells out 443. The host is
// lowered because its case carries no meaning. A part that cannot be read gives no origin, which
// SameHttpsOrigin treats as a refusal.
std::optional<Origin> OriginOf(const CurlLibrary::Api& c, CURLU* u) {
    Origin o;
    for (auto [part, out] :
         {std::pair{CURLUPART_SCHEME, &o.scheme}, {CURLUPART_HOST, &o.host}, {CURLUPART_PORT, &o.port}}) {
        char* value = nullptr;
        if (c.url_get(u, part, &value, CURLU_DEFAULT_PORT) != CURLUE_OK) return std::nullopt;
        *out = value;
        c.free(value);
    }
    for (char& ch : o.host) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return o;
}

// Whether a redirect from `from` to `location` (absolute or relative) stays
// on the same https origin.
bool SameHttpsOrigin(const CurlLibrary::Api& c, const std::string& from, const std::string& location) {
    CURLU* base = c.url();
    CURLU* target = c.url();
    // The target is first set to the current address and then to the location, so curl resolves a
    // relative one against it: "/next" keeps scheme, host and port, while a full address replaces
    // them.
    bool ok = base && target && c.url_set(base, CURLUPART_URL, from.c_str(), 0) == CURLUE_OK &&
              c.url_set(target, CURLUPART_URL, from.c_str(), 0) == CURLUE_OK &&
              c.url_set(target, CURLUPART_URL, location.c_str(), CURLU_URLENCODE) == CURLUE_OK;
    if (ok) {
        auto a = OriginOf(c, base);
        auto b = OriginOf(c, target);
        ok = a && b && *a == *b && b->scheme == "https";
    }
    if (base) c.url_cleanup(base);
    if (target) c.url_cleanup(target);
    return ok;
}

}  // namespace

std::string WebRequest::EscapeUrl(const std::string& url) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(url.size());
    for (char ch : url) {
        // Unsigned, because a UTF-8 byte such as 0xC3 may be negative as a plain char and would
        // then index outside the hex digits. Here it gives %C3, and a space (0x20) gives %20.
        const auto c = static_cast<unsigned char>(ch);
        // What may never stand bare in an address; '%' and the delimiters stay.
        if (c <= 0x20 || c >= 0x7f || std::strchr("\"<>\\^`{|}", ch)) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

struct WebRequest::Impl {
    const CurlLibrary::Api* api = nullptr;  // the table that made `easy`
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    char errbuf[CURL_ERROR_SIZE] = {};
    std::string sentUrl;
    bool inMulti = false;  // handed to the network thread and not yet taken back
    // Last time a byte went either way; curl's own low-speed check averages
    // over a few seconds, this one is exact to the frame.
    std::chrono::steady_clock::time_point lastActivity;
    uint64_t seenDown = 0;
    uint64_t seenUp = 0;

    // Written on the network thread, read by the frame loop.
    std::atomic<uint64_t> down{0};
    // Relaxed order is enough for these counters: they feed progress and stall checks while the
    // transfer runs. The final result arrives through Multi's mutex, which also makes the network
    // thread's earlier writes visible to the frame loop.
    std::atomic<uint64_t> up{0};
    std::atomic<int64_t> length{-1};
    std::atomic<long> code{0};

    // Network thread only, until the transfer is taken back.
    bool decided = false;  // whether the body goes to the file is known
    bool toFile = false;
    bool writeFailed = false;
    bool tooLarge = false;
    bool announced = false;  // the reply gave its length and a bound is not needed
    bool dropPartial = false;  // what a resumable transfer kept is of no use
    long status = 0;  // of the response whose headers are arriving
    uint64_t offered = 0;  // bytes on disk that the range asks past
    std::optional<uint64_t> rangeStart;  // of a 206 reply
    std::string etag, lastModified;
    std::atomic<uint64_t> resumed{0};  // kept bytes the reply continues
    std::string refusedRedirect;
    std::string fileError;  // logged by the frame loop
    std::unique_ptr<net::FileWriter> file;
    std::string tempPath;

    // Returning anything but len makes curl end the transfer. The reason for a 0 returned here is
    // kept in refusedRedirect or tooLarge, which Finish checks before curl's own error code.
    static size_t OnHeader(char* ptr, size_t size, size_t count, void* user) {
        auto* req = static_cast<WebRequest*>(user);
        Impl& impl = *req->impl_;
        const size_t len = size * count;
        const std::string_view line(ptr, len);
        if (StartsWithNoCase(line, "http/")) {
            // "HTTP/1.1 206 Partial Content" has its first space at index 8, so the three
            // characters from index 9 give 206. A redirect's reply starts with such a line too, so
            // whatever an earlier response announced is dropped here.
            const size_t space = line.find(' ');
            impl.status = space == std::string_view::npos ? 0
                                                          : std::atol(std::string(line.substr(space + 1, 3)).c_str());
            impl.rangeStart.reset();
            impl.announced = false;
            impl.etag.clear();
            impl.lastModified.clear();
        } else if (StartsWithNoCase(line, "content-range:")) {
            // "bytes <first>-<last>/<whole>"
            const std::string value = Trim(line.substr(14));
            if (StartsWithNoCase(value, "bytes ") && value.size() > 6 &&
                std::isdigit(static_cast<unsigned char>(value[6])))
                impl.rangeStart = std::strtoull(value.c_str() + 6, nullptr, 10);
        } else if (StartsWithNoCase(line, "etag:")) {
            impl.etag = Trim(line.substr(5));
        } else if (StartsWithNoCase(line, "last-modified:")) {
            impl.lastModified = Trim(line.substr(14));
        } else if (impl.status >= 300 && impl.status < 400 && req->redirects == Redirects::SameOriginHttps &&
                   StartsWithNoCase(line, "location:")) {
            const std::string target = Trim(line.substr(9));
            char* current = nullptr;
            impl.api->easy_getinfo(impl.easy, CURLINFO_EFFECTIVE_URL, &current);
            if (!target.empty() && !SameHttpsOrigin(*impl.api, current ? current : impl.sentUrl, target)) {
                impl.refusedRedirect = target;
                return 0;
            }
        } else if (StartsWithNoCase(line, "content-length:") && req->maxBodyBytes > 0 &&
                   (impl.status < 300 || impl.status >= 400)) {
            const std::string value = Trim(line.substr(15));
            // With boundUnannouncedOnly a numeric length lifts the bound, whatever its size.
            // Otherwise a length above maxBodyBytes ends the transfer before any of the body is
            // taken; one equal to the limit passes.
            if (req->boundUnannouncedOnly && !value.empty() && std::isdigit(static_cast<unsigned char>(value[0]))) {
                // The transfer ends at the announced length.
                impl.announced = true;
            } else if (!value.empty() && std::strtoull(value.c_str(), nullptr, 10) > req->maxBodyBytes) {
                impl.tooLarge = true;
                return 0;
            }
        }
        return len;
    }

    static size_t OnWrite(char* ptr, size_t size, size_t count, void* user) {
        auto* req = static_cast<WebRequest*>(user);
        Impl& impl = *req->impl_;
        const size_t len = size * count;
        const uint64_t before = impl.down.load(std::memory_order_relaxed);
        if (!impl.decided && !Decide(req)) return 0;
        // The kept bytes count too: with a limit of 1000, 400 resumed and 500 received, another
        // 100 still fit, while 101 are refused before any of them is stored.
        if (req->maxBodyBytes > 0 && !impl.announced &&
            impl.resumed.load(std::memory_order_relaxed) + before + len > req->maxBodyBytes) {
            impl.tooLarge = true;
            return 0;
        }
        if (impl.toFile) {
            if (!impl.file->Append(ptr, len)) {
                impl.writeFailed = true;
                return 0;
            }
        } else {
            req->downloadHandler.data.insert(req->downloadHandler.data.end(), ptr, ptr + len);
        }
        impl.down.store(before + len, std::memory_order_relaxed);
        return len;
    }

    // Where the body goes, once the reply's headers are in (at its first
    // byte, or at the end of an empty body); false when it cannot be kept.
    static bool Decide(WebRequest* req) {
        Impl& impl = *req->impl_;
        long code = 0;
        impl.api->easy_getinfo(impl.easy, CURLINFO_RESPONSE_CODE, &code);
        impl.decided = true;
        // An error reply goes to memory, so a 404 neither replaces the target nor truncates a kept
        // part.
        impl.toFile = !req->downloadPath_.empty() && code < 400;
        // The value of offered is zero unless SendWebRequest asked for a range, so a 206 nobody
        // asked for fails here. So does a reply starting at 900 when 1000 bytes are kept, because
        // appending it would repeat 100 bytes.
        if (impl.toFile && code == 206) {
            // Only the rest of what is on disk may follow it.
            if (!impl.offered || impl.rangeStart != impl.offered) {
                impl.fileError = "WebRequest: the server sent a range that does not continue " + req->downloadPath_;
                impl.dropPartial = impl.writeFailed = true;
                return false;
            }
            // Must be set before OpenTempFile, which appends when resumed is above zero and
            // truncates otherwise.
            impl.resumed.store(impl.offered, std::memory_order_relaxed);
        } else if (impl.toFile && req->resumeDownload) {
            // A whole body: what a later request may continue is this one.
            const std::string& tag = impl.etag.empty() ? impl.lastModified : impl.etag;
            // The tag is written before the body, so a transfer cut short leaves the validator
            // that RecordKeptDigest reads. A reply with neither tag nor date removes an old
            // record, which would describe other bytes.
            if (tag.empty() || !WriteOwnerOnly(req->PartialTagPath(), tag)) Discard(req->PartialTagPath());
        }
        if (impl.toFile && !req->OpenTempFile(&impl.fileError)) {
            impl.writeFailed = true;
            return false;
        }
        curl_off_t announced = -1;
        impl.api->easy_getinfo(impl.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        if (!impl.toFile && announced > 0)
            req->downloadHandler.data.reserve(std::min<uint64_t>(static_cast<uint64_t>(announced), kReserveLimit));
        return true;
    }

    // Network thread, once the transfer ended: the frame loop then only
    // renames the file.
    static void FlushFile(void* user) {
        Impl& impl = *static_cast<WebRequest*>(user)->impl_;
        // FileWriter::Finish remembers its answer, so the later call in CloseTempFile does no work
        // and still learns whether the write succeeded. A sync done here does not hold up the
        // frame loop.
        if (impl.file && !impl.writeFailed) impl.file->Finish(static_cast<WebRequest*>(user)->syncBeforeStore);
    }

    static int OnProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t sent) {
        Impl& impl = *static_cast<WebRequest*>(user)->impl_;
        if (total > 0) impl.length.store(total, std::memory_order_relaxed);
        impl.up.store(static_cast<uint64_t>(sent), std::memory_order_relaxed);
        long code = 0;
        impl.api->easy_getinfo(impl.easy, CURLINFO_RESPONSE_CODE, &code);
        impl.code.store(code, std::memory_order_relaxed);
        return 0;
    }
};

namespace {

// The one multi handle, driven by a network thread so transfers move between
// frames; the frame loop only trades handles and results with it. Flagged
// dead at exit so a request that outlives it (a static) does not touch it.
struct Multi {
    const CurlLibrary::Api* api = nullptr;  // the table that made `handle`
    CURLM* handle = nullptr;
    bool hooked = false;
    std::vector<WebRequest*> running;  // frame loop's view
    std::string caFile;

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<CURL*> toAdd;
    std::vector<CURL*> toRemove;
    std::vector<std::pair<CURL*, CURLcode>> done;
    bool stopping = false;
    std::thread thread;

    ~Multi() {
        if (thread.joinable()) {
            {
                std::lock_guard lock(mutex);
                stopping = true;
            }
            // The wakeup ends a poll that could last a second. The join must come before the
            // cleanup, because Run uses the handle until it returns.
            api->multi_wakeup(handle);
            thread.join();
        }
        if (handle) api->multi_cleanup(handle);
        handle = nullptr;
        alive = false;
    }
    static inline bool alive = true;

    void Run() {
        // The handles now inside the multi handle. The list is local because only this thread adds
        // and removes them; it tells whether a removal still has anything to do, since a finished
        // transfer has already left.
        std::vector<CURL*> added;
        for (;;) {
            {
                std::lock_guard lock(mutex);
                if (stopping) return;
                for (CURL* e : toAdd)
                    if (api->multi_add_handle(handle, e) == CURLM_OK)
                        added.push_back(e);
                    else
                        done.emplace_back(e, CURLE_FAILED_INIT);
                toAdd.clear();
                if (!toRemove.empty()) {
                    for (CURL* e : toRemove)
                        if (std::erase(added, e) > 0) api->multi_remove_handle(handle, e);
                    toRemove.clear();
                    // Remove waits for its handle to leave toRemove. This point lies between two
                    // rounds of multi_perform, so no callback of that handle is running.
                    changed.notify_all();
                }
            }
            int still = 0;
            // The callbacks run inside this call with the mutex free, so an Append waiting for the
            // disk does not hold up Add or PumpAll on the frame loop.
            api->multi_perform(handle, &still);
            int left = 0;
            std::vector<std::pair<CURL*, CURLcode>> finished;
            while (CURLMsg* msg = api->multi_info_read(handle, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                api->multi_remove_handle(handle, msg->easy_handle);
                std::erase(added, msg->easy_handle);
                void* priv = nullptr;
                api->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
                // Done before the result is posted, so a success reaches PumpAll with the received
                // bytes already handed to the file and the descriptor closed.
                if (priv && msg->data.result == CURLE_OK) WebRequest::Impl::FlushFile(priv);
                finished.emplace_back(msg->easy_handle, msg->data.result);
            }
            if (!finished.empty()) {
                std::lock_guard lock(mutex);
                done.insert(done.end(), finished.begin(), finished.end());
            }
            // An idle thread sleeps up to a second and a busy one up to a tenth; Add, Remove and
            // the destructor cut the sleep short with multi_wakeup.
            api->multi_poll(handle, nullptr, 0, added.empty() ? 1000 : 100, nullptr);
        }
    }

    void Add(CURL* e) {
        {
            std::lock_guard lock(mutex);
            toAdd.push_back(e);
            if (!thread.joinable()) thread = std::thread([this] { Run(); });
        }
        api->multi_wakeup(handle);
    }

    // Takes a transfer back from the network thread; its callbacks have
    // stopped when this returns.
    void Remove(CURL* e) {
        std::unique_lock lock(mutex);
        // A transfer still in toAdd was never seen by the network thread, so dropping it from the
        // list is enough. Otherwise the caller blocks until Run has worked through toRemove, even
        // if the transfer has ended by itself meanwhile.
        if (std::erase(toAdd, e) == 0) {
            toRemove.push_back(e);
            api->multi_wakeup(handle);
            changed.wait(lock,
                         [&] { return stopping || std::find(toRemove.begin(), toRemove.end(), e) == toRemove.end(); });
        }
        // The transfer may have finished while this waited; a result left here would name a handle
        // that is about to be freed.
        std::erase_if(done, [e](const auto& d) { return d.first == e; });
    }
};

Multi& TheMulti() {
    static Multi m;
    return m;
}

// The multi with its handle, made on the first transfer (which waits for
// the library); no handle when the library is missing. Its other uses never
// wait for the library.
Multi& ReadyMulti() {
    Multi& m = TheMulti();
    if (!m.handle && Multi::alive) {
        if (const CurlLibrary::Api* api = CurlLibrary::Get()) {
            m.api = api;
            m.handle = api->multi_init();
        }
    }
    return m;
}

}  // namespace

WebRequest::WebRequest(std::string url, std::string method)
    : url_(std::move(url)), method_(std::move(method)), impl_(std::make_unique<Impl>()) {}

WebRequest::~WebRequest() { Dispose(); }

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url) { return std::make_shared<WebRequest>(url, "GET"); }

std::shared_ptr<WebRequest> WebRequest::Post(const std::string& url, const WWWForm& form) {
    auto req = std::make_shared<WebRequest>(url, "POST");
    // A multipart form is kept as it is until SendWebRequest builds it, and gets no Content-Type
    // here because curl writes that header with the boundary. Other forms become an encoded body
    // at once.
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
    // Names match without regard to case: setting "content-type" after "Content-Type" replaces the
    // value and keeps the first spelling, so the header is not sent twice.
    for (auto& h : headers_)
        if (EqualsNoCase(h.first, name)) {
            h.second = value;
            return;
        }
    headers_.emplace_back(name, value);
}

void WebRequest::SetUploadData(std::string body, const std::string& contentType) {
    body_ = std::move(body);
    // SendWebRequest prefers a multipart form over a body, so a form left here would hide the new
    // body.
    multipart_.reset();
    if (!contentType.empty()) SetRequestHeader("Content-Type", contentType);
}

void WebRequest::DownloadToFile(const std::string& path) { downloadPath_ = path; }

void WebRequest::SetCaFile(const std::string& path) { TheMulti().caFile = path; }

const std::string& WebRequest::caFile() { return TheMulti().caFile; }

// 1500 of 6000 bytes give 0.25. Both figures concern this reply alone: when a download resumes,
// the kept bytes are in neither. An unknown or zero length reads as 0 until the request is done.
float WebRequest::downloadProgress() const {
    if (isDone()) return 1.0f;
    if (!expected_ || *expected_ == 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(static_cast<double>(downloaded_) / static_cast<double>(*expected_)));
}

std::shared_ptr<WebRequestAsyncOperation> WebRequest::SendWebRequest() {
    // A request is sent once; a later call returns the first operation, finished or not.
    if (op_) return op_;
    op_ = std::make_shared<WebRequestAsyncOperation>();
    // Weak, because the request itself holds op_: an owning pointer back would keep both alive for
    // good.
    op_->request_ = weak_from_this();

    if (!CurlLibrary::Get()) {
        Complete(WebRequestResult::ConnectionError,
                 std::string("Cannot create a transfer: ") + CurlLibrary::kSoname + " could not be loaded");
        op_->SetDone();
        return op_;
    }
    Multi& multi = ReadyMulti();
    Impl& impl = *impl_;
    impl.api = multi.api;
    impl.easy = multi.handle ? impl.api->easy_init() : nullptr;
    if (!impl.easy) {
        Complete(WebRequestResult::ConnectionError, "Cannot create a transfer");
        op_->SetDone();
        return op_;
    }
    const CurlLibrary::Api& c = *impl.api;
    CURL* e = impl.easy;
    impl.sentUrl = EscapeUrl(url_);
    c.easy_setopt(e, CURLOPT_URL, impl.sentUrl.c_str());
    c.easy_setopt(e, CURLOPT_PRIVATE, this);
    c.easy_setopt(e, CURLOPT_ERRORBUFFER, impl.errbuf);
    c.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    c.easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnWrite);
    c.easy_setopt(e, CURLOPT_WRITEDATA, this);
    c.easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
    c.easy_setopt(e, CURLOPT_HEADERDATA, this);
    c.easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Impl::OnProgress);
    c.easy_setopt(e, CURLOPT_XFERINFODATA, this);
    c.easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    c.easy_setopt(e, CURLOPT_BUFFERSIZE, kBufferSize);
    c.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // SameOriginHttps is enforced in two places: the scheme here, and the scheme, host and port in
    // OnHeader when the Location header arrives.
    c.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, redirects == Redirects::SameOriginHttps ? "https" : "http,https");
    c.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    c.easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    c.easy_setopt(e, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    c.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    c.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!multi.caFile.empty()) c.easy_setopt(e, CURLOPT_CAINFO, multi.caFile.c_str());
    if (timeout > 0) c.easy_setopt(e, CURLOPT_TIMEOUT, static_cast<long>(timeout));
    if (connectTimeout > 0) c.easy_setopt(e, CURLOPT_CONNECTTIMEOUT, static_cast<long>(connectTimeout));
    // curl has a single low-speed limit. A minimum rate takes it when set; otherwise less than 1
    // byte/s over stallTimeout seconds counts as a stall. PumpAll watches stallTimeout in either
    // case.
    if (minBytesPerSecond > 0 && minRateSeconds > 0) {
        c.easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(minBytesPerSecond));
        c.easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(minRateSeconds));
    } else if (stallTimeout > 0) {
        c.easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        c.easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(stallTimeout));
    }

    // Servers wait for a body length on these; send an empty one.
    if (!body_ && !multipart_ && method_ != "GET" && method_ != "HEAD" && method_ != "DELETE") body_ = std::string();
    if (method_ == "GET") {
        c.easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (method_ == "HEAD") {
        c.easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        c.easy_setopt(e, CURLOPT_CUSTOMREQUEST, method_.c_str());
    }
    if (multipart_) {
        impl.mime = c.mime_init(e);
        // Receivers may read parts as a stream, so they go out in the order added.
        for (const auto& entry : multipart_->order()) {
            curl_mimepart* part = c.mime_addpart(impl.mime);
            if (!entry.binary) {
                const auto& f = multipart_->fields()[entry.index];
                c.mime_name(part, f.name.c_str());
                c.mime_data(part, f.value.data(), f.value.size());
                continue;
            }
            const auto& b = multipart_->binaryParts()[entry.index];
            c.mime_name(part, b.name.c_str());
            c.mime_data(part, reinterpret_cast<const char*>(b.data.data()), b.data.size());
            c.mime_filename(part, b.fileName.c_str());
            c.mime_type(part, b.mimeType.c_str());
        }
        c.easy_setopt(e, CURLOPT_MIMEPOST, impl.mime);
        // CURLOPT_MIMEPOST switches the method to POST; keep a custom one.
        if (method_ != "POST") c.easy_setopt(e, CURLOPT_CUSTOMREQUEST, method_.c_str());
    } else if (body_) {
        // The size must be set before COPYPOSTFIELDS: curl then copies exactly that many bytes,
        // where it would otherwise stop at the first zero byte. These options also select POST, so
        // another method, such as PUT, is named again afterwards.
        c.easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_->size()));
        c.easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body_->c_str());
        if (method_ != "POST") c.easy_setopt(e, CURLOPT_CUSTOMREQUEST, method_.c_str());
    }

    // No "Expect: 100-continue" round trip before larger bodies.
    impl.headers = c.slist_append(impl.headers, "Expect:");
    if (resumeDownload && !downloadPath_.empty()) {
        impl.offered = Files::Size(PartialPath()).value_or(0);
        // A part that fails its check is removed and offered goes back to 0, so the request
        // carries no range and asks for the whole file.
        if (impl.offered > 0 && checkKeptPart && !KeptPartIntact()) {
            RemovePartial();
            impl.offered = 0;
        }
        if (impl.offered > 0) {
            // 1000 kept bytes give "Range: bytes=1000-", from the first missing byte to the end.
            // If-Range asks the server for the whole file when it has changed since; Decide then
            // starts the part over.
            const std::string range = "Range: bytes=" + std::to_string(impl.offered) + "-";
            impl.headers = c.slist_append(impl.headers, range.c_str());
            const std::string validator = ifRange.empty() ? ReadKeptRecord(PartialTagPath()).validator : ifRange;
            if (!validator.empty() && validator.find_first_of("\r\n") == std::string::npos)
                impl.headers = c.slist_append(impl.headers, ("If-Range: " + validator).c_str());
        }
    }
    bool hasType = false;
    for (const auto& [name, value] : headers_) {
        // curl reads "Name;" as a header with an empty value; "Name:" with nothing after it would
        // remove the header instead.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        impl.headers = c.slist_append(impl.headers, line.c_str());
        if (EqualsNoCase(name, "Content-Type")) hasType = true;
    }
    // A raw body without a declared type goes out untyped.
    if (body_ && !hasType && !multipart_) impl.headers = c.slist_append(impl.headers, "Content-Type:");
    c.easy_setopt(e, CURLOPT_HTTPHEADER, impl.headers);

    impl.inMulti = true;
    impl.lastActivity = std::chrono::steady_clock::now();
    multi.running.push_back(this);
    // Comes after the set-up because callbacks may run on the network thread as soon as it takes
    // the handle. From here the transfer fields of Impl belong to that thread until the transfer
    // ends or is taken back.
    multi.Add(e);
    if (!multi.hooked) {
        multi.hooked = true;
        FrameLoop::AddServiceHook(FramePhase::BeginFrame, [] { WebRequest::PumpAll(); });
    }
    return op_;
}

bool WebRequest::OpenTempFile(std::string* why) {
    Impl& impl = *impl_;
    if (impl.file) return true;
    const std::string parent = Files::Parent(downloadPath_);
    if (!parent.empty() && !Files::IsDirectory(parent) && !Files::CreateDirectories(parent)) {
        *why = "WebRequest: cannot create folder " + parent;
        return false;
    }
    const bool append = impl.resumed.load(std::memory_order_relaxed) > 0;
    // A resumable part has a fixed name so that the next request finds it. Otherwise the process
    // id and a counter keep parallel downloads apart, as in a.bin.part4711_1. Both lie beside the
    // target, so the final rename stays in one folder.
    impl.tempPath = resumeDownload
                        ? PartialPath()
                        : downloadPath_ + ".part" + std::to_string(getpid()) + "_" + std::to_string(++tempCounter);
    // Owner-only, like the rest of the data folder.
    const int fd = ::open(impl.tempPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0600);
    if (fd >= 0) impl.file = std::make_unique<net::FileWriter>(fd, append ? impl.resumed.load() : 0);
    FolderListings::Changed(impl.tempPath);
    if (!impl.file) {
        *why = "WebRequest: cannot write " + impl.tempPath;
        impl.tempPath.clear();
        return false;
    }
    return true;
}

// Ends the temporary file in one of three ways: renamed over the target, deleted, or left as a
// resumable part with its digest. The network thread must be done with the transfer, since
// FileWriter allows no Append beside Finish. Without an open file it does nothing, so a second
// call has no effect.
void WebRequest::CloseTempFile(bool keep) {
    Impl& impl = *impl_;
    if (!impl.file) return;
    // Synced when it stays: as the whole file (unless the caller syncs it), or
    // as a part a later request continues.
    const bool ok = impl.file->Finish(keep ? syncBeforeStore : resumeDownload && !impl.dropPartial);
    impl.file.reset();
    if (keep && ok && std::rename(impl.tempPath.c_str(), downloadPath_.c_str()) == 0) {
        FolderListings::Changed(impl.tempPath);
        FolderListings::Changed(downloadPath_);
        if (resumeDownload) Discard(PartialTagPath());
        impl.tempPath.clear();
        return;
    }
    if (keep) {
        // Tells Finish, which passed keep, to report a failure instead of a success.
        impl.writeFailed = true;
        Log::Error("WebRequest: cannot store " + downloadPath_);
    }
    // A cut resumable transfer keeps what arrived for the next request.
    if (!resumeDownload)
        Discard(impl.tempPath);
    else if (impl.dropPartial || keep)
        RemovePartial();
    else
        RecordKeptDigest();
    impl.tempPath.clear();
}

void WebRequest::RecordKeptDigest() const {
    // Only a part the server can vouch for (a validator) is continued later.
    const std::string validator = ReadKeptRecord(PartialTagPath()).validator;
    // The validator is what Decide wrote when the body began, perhaps in an earlier request. The
    // rewrite keeps it on the first line and adds the digest on the second. Without a validator,
    // or when hashing fails, the record is removed.
    const auto digest = validator.empty() ? std::nullopt : Crypto::Sha256FileHex(PartialPath());
    const std::string text = digest ? validator + "\n" + std::string(kDigestPrefix) + *digest + "\n" : "";
    if (text.empty() || !WriteOwnerOnly(PartialTagPath(), text)) Discard(PartialTagPath());
}

bool WebRequest::KeptPartIntact() const {
    const KeptRecord record = ReadKeptRecord(PartialTagPath());
    if (record.digest.empty()) {
        Log::Warning("WebRequest: the kept part of " + downloadPath_ + " has no digest; the file starts over");
        return false;
    }
    if (Crypto::Sha256FileHex(PartialPath()) != record.digest) {
        Log::Warning("WebRequest: the kept part of " + downloadPath_ + " changed on disk; the file starts over");
        return false;
    }
    return true;
}

std::string WebRequest::PartialPath() const { return downloadPath_ + kPartialSuffix; }

std::string WebRequest::PartialTagPath() const { return downloadPath_ + kPartialTagSuffix; }

void WebRequest::RemovePartial() const {
    Discard(PartialPath());
    Discard(PartialTagPath());
}

// Turns the outcome of a transfer into one result. Causes noted by the callbacks are checked
// first, because returning 0 there makes curl report a general write error that would hide the
// reason. The temporary file is closed before Complete, and the caller sets the operation done.
void WebRequest::Finish(int curlCode) {
    Impl& impl = *impl_;
    // The handle is no longer with the network thread, so Complete can free it without asking for
    // it back.
    impl.inMulti = false;
    curl_off_t up = 0;
    impl.api->easy_getinfo(impl.easy, CURLINFO_SIZE_UPLOAD_T, &up);
    uploaded_ = static_cast<uint64_t>(up);
    impl.api->easy_getinfo(impl.easy, CURLINFO_RESPONSE_CODE, &responseCode_);
    downloaded_ = impl.down.load();
    curl_off_t length = -1;
    impl.api->easy_getinfo(impl.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length >= 0) expected_ = static_cast<uint64_t>(length);
    resumed_ = impl.resumed.load();
    validator_ = impl.etag.empty() ? impl.lastModified : impl.etag;
    // The kept part no longer fits what the server holds.
    if (impl.tooLarge || !impl.refusedRedirect.empty() || responseCode_ == 416) impl.dropPartial = true;
    // With no open file CloseTempFile does nothing, so the part is removed here. A 416 comes this
    // way: the server could not satisfy the range, and keeping the part would make the next
    // request ask for the same range again.
    if (impl.dropPartial && resumeDownload && !impl.file) RemovePartial();

    const auto code = static_cast<CURLcode>(curlCode);
    if (!impl.refusedRedirect.empty()) {
        CloseTempFile(false);
        Complete(WebRequestResult::ConnectionError, "Refused a redirect off this https origin");
        return;
    }
    if (impl.tooLarge) {
        bodyTooLarge_ = true;
        CloseTempFile(false);
        Complete(WebRequestResult::DataProcessingError,
                 "Reply larger than the allowed " + std::to_string(maxBodyBytes) + " bytes");
        return;
    }
    if (impl.writeFailed) {
        if (!impl.fileError.empty()) Log::Error(impl.fileError);
        CloseTempFile(false);
        Complete(WebRequestResult::DataProcessingError, "Cannot write the downloaded data to " + downloadPath_);
        return;
    }
    if (code != CURLE_OK) {
        CloseTempFile(false);
        std::string text = impl.errbuf[0] ? impl.errbuf : impl.api->easy_strerror(code);
        // curl uses one code for the overall time limit and for its low-speed limit. The words in
        // its message tell them apart, and only the second kind gets the text built here.
        if (code == CURLE_OPERATION_TIMEDOUT && text.find("too slow") != std::string::npos)
            text = minBytesPerSecond > 0 && minRateSeconds > 0
                       ? "Too slow: under " + std::to_string(minBytesPerSecond) + " bytes/s for " +
                             std::to_string(minRateSeconds) + " s"
                       : "Stalled: no data for " + std::to_string(stallTimeout) + " s (" + text + ")";
        Complete(WebRequestResult::ConnectionError, text);
        return;
    }
    if (responseCode_ >= 400) {
        CloseTempFile(false);
        Complete(WebRequestResult::ProtocolError, "HTTP/1.1 " + std::to_string(responseCode_));
        return;
    }
    if (!downloadPath_.empty()) {
        // Both counts cover this reply alone: with 1000 of 5000 bytes kept, a 206 announces 4000
        // and must deliver 4000. After a mismatch a resumable part stays for a later request.
        if (expected_ && downloaded_ != *expected_) {
            CloseTempFile(false);
            Complete(WebRequestResult::ConnectionError, "Transfer ended after " + std::to_string(downloaded_) + " of " +
                                                            std::to_string(*expected_) + " bytes");
            return;
        }
        // An empty body never reached the write callback.
        if (!impl.decided && !Impl::Decide(this)) {
            Log::Error(impl.fileError);
            CloseTempFile(false);
            if (impl.dropPartial && resumeDownload) RemovePartial();
            Complete(WebRequestResult::DataProcessingError, "Cannot write the downloaded data to " + downloadPath_);
            return;
        }
        resumed_ = impl.resumed.load();
        CloseTempFile(true);
        if (impl.writeFailed) {
            Complete(WebRequestResult::DataProcessingError, "Cannot store the download as " + downloadPath_);
            return;
        }
    }
    Complete(WebRequestResult::Success, "");
}

// Records the result and frees what the transfer holds in curl. It does not set the operation
// done, so PumpAll can settle all its requests before a listener runs. A second call finds null
// pointers and frees nothing.
void WebRequest::Complete(WebRequestResult result, std::string error) {
    result_ = result;
    error_ = std::move(error);
    Impl& impl = *impl_;
    if (impl.easy) {
        Multi& multi = TheMulti();
        if (impl.inMulti && multi.handle) multi.Remove(impl.easy);
        impl.inMulti = false;
        std::erase(multi.running, this);
        // The handle goes before the form and the header list, because it refers to both.
        impl.api->easy_cleanup(impl.easy);
    }
    impl.easy = nullptr;
    if (impl.mime) impl.api->mime_free(impl.mime);
    impl.mime = nullptr;
    if (impl.headers) impl.api->slist_free_all(impl.headers);
    impl.headers = nullptr;
}

// Ends a running request early; before sending or after the end it does nothing. A resumable
// download keeps its part, since dropPartial is not set here.
void WebRequest::Abort() {
    if (!op_ || isDone()) return;
    // Must come before CloseTempFile: until it returns, OnWrite may still be appending to the
    // file.
    TakeBack();
    CloseTempFile(false);
    Complete(WebRequestResult::ConnectionError, "Request aborted");
    op_->SetDone();
}

void WebRequest::TakeBack() {
    Impl& impl = *impl_;
    if (!impl.inMulti || !impl.easy) return;
    if (Multi::alive && TheMulti().handle) TheMulti().Remove(impl.easy);
    impl.inMulti = false;
}

void WebRequest::Dispose() {
    if (!impl_) return;
    if (!Multi::alive) {
        // Past the multi's end: only the file is ours to clean.
        impl_->inMulti = false;
        // With easy null, TakeBack returns at once and Complete does not reach for the destroyed
        // multi.
        impl_->easy = nullptr;
    }
    TakeBack();
    // Released while running: nobody is left to resume it.
    const bool running = op_ && !isDone();
    if (running && !keepPartialOnRelease) impl_->dropPartial = true;
    CloseTempFile(false);
    if (running) {
        Complete(WebRequestResult::ConnectionError, "Request disposed");
        op_->SetDone();
    } else {
        // The request has finished or was never sent: passing its own values back keeps the
        // outcome and only releases what is left.
        Complete(result_, error_);
    }
}

// With limit 4 and "abc" plus a two-byte letter (5 bytes), the byte at index 4 is a continuation
// byte, so cut steps back to 3 and the result is "abc... (5 bytes)". The suffix comes on top of
// the limit.
std::string WebRequest::ShortText(std::string_view text, size_t limit) {
    if (text.size() <= limit) return std::string(text);
    // Cut on a character boundary so the line stays valid UTF-8.
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

size_t WebRequest::RunningCount() { return TheMulti().running.size(); }

// One frame's step: takes the posted results, copies the progress of the running requests,
// finishes those that ended, ends those that stalled and last tells the listeners. Swapping the
// results out keeps the mutex held only briefly.
void WebRequest::PumpAll() {
    Multi& multi = TheMulti();
    if (!multi.handle || multi.running.empty()) return;
    std::vector<std::pair<CURL*, CURLcode>> done;
    {
        std::lock_guard lock(multi.mutex);
        done.swap(multi.done);
    }

    // Listeners of a finished operation may start or drop requests, so they
    // run only after every result of this step is in.
    std::vector<std::shared_ptr<WebRequestAsyncOperation>> finished;
    const auto now = std::chrono::steady_clock::now();
    // Collected first, because Complete erases from running, which would break the loop over it.
    std::vector<WebRequest*> stalled;
    for (WebRequest* req : multi.running) {
        Impl& impl = *req->impl_;
        if (const int64_t length = impl.length.load(std::memory_order_relaxed); length >= 0)
            req->expected_ = static_cast<uint64_t>(length);
        req->responseCode_ = impl.code.load(std::memory_order_relaxed);
        req->downloaded_ = impl.down.load(std::memory_order_relaxed);
        req->resumed_ = impl.resumed.load(std::memory_order_relaxed);
        const uint64_t up = impl.up.load(std::memory_order_relaxed);
        // A change in either counter since the last frame restarts the stall clock. With
        // stallTimeout 30, a request counts as stalled at the first frame 30 s or more after its
        // last change.
        if (up != impl.seenUp || req->downloaded_ != impl.seenDown) {
            impl.seenUp = up;
            impl.seenDown = req->downloaded_;
            impl.lastActivity = now;
        } else if (req->stallTimeout > 0 && now - impl.lastActivity >= std::chrono::seconds(req->stallTimeout)) {
            stalled.push_back(req);
        }
    }
    for (auto& [easy, code] : done) {
        void* priv = nullptr;
        multi.api->easy_getinfo(easy, CURLINFO_PRIVATE, &priv);
        auto* req = static_cast<WebRequest*>(priv);
        if (!req || std::find(multi.running.begin(), multi.running.end(), req) == multi.running.end()) continue;
        // A result that is already in wins over a stall noticed in the same frame; otherwise the
        // request would be completed twice.
        std::erase(stalled, req);
        req->Finish(code);
        finished.push_back(req->op_);
    }
    for (WebRequest* req : stalled) {
        req->TakeBack();
        req->CloseTempFile(false);
        req->Complete(WebRequestResult::ConnectionError,
                      "Stalled: no data for " + std::to_string(req->stallTimeout) + " s");
        finished.push_back(req->op_);
    }
    // The shared pointers keep these operations alive even if a listener releases the request that
    // owned one.
    for (auto& op : finished) op->SetDone();
}

}  // namespace engine
