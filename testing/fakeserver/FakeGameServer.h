#pragma once
// A fake game server on 127.0.0.1 (random port, own thread) that speaks the
// game's API paths: form posts with "lang", the "X-USER-TOKEN" header, JSON
// replies and the error body {"errors": ..., "hour": ...}. It records every
// call, injects faults on demand and serves content files under /files/.
//
//   FakeGameServer server(Model::FromFixture("new_player"));
//   server.Start();
//   ... post to server.apiUrl() + "user/status" ...
//   server.FailNext(Fault::Http429(), 3, "user/status");
//   auto calls = server.Calls();
//
// Adding a path is one line in Routes.cpp (or server.Route(path, handler)).
// The stand-alone program velq_server (app/main.cpp) is this server with its
// state kept in a file (StateStore, via PersistWith) and a content pack.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "testing/fakeserver/Model.h"
#include "testing/fakeserver/WriterFirstLock.h"

namespace httplib {
class Server;
struct Response;
}  // namespace httplib

namespace velq::testing {

// One request as the server saw it.
struct Call {
    std::string method;
    std::string path;  // without the leading "/", e.g. "user/status"
    std::string rawPath;  // as requested, e.g. "/user/status"
    bool hasToken = false;
    std::string token;  // "X-USER-TOKEN"
    std::string requestId;  // "X-REQUEST-ID", "" when absent
    // Form fields: URL-encoded ones in the order sent, multipart ones by name.
    std::vector<std::pair<std::string, std::string>> form;
    std::vector<std::pair<std::string, std::string>> query;
    // Multipart only: each part's file name and type, by name.
    struct Part {
        std::string name;
        std::string fileName;
        std::string contentType;
    };
    std::vector<Part> parts;
    std::string contentType;
    std::string range;  // the "Range" header
    std::string ifRange;  // the "If-Range" header
    std::string body;  // in a recorded call, its first kKeptBodyBytes
    size_t bodyBytes = 0;  // the whole body's length
    std::string baseUrl;  // "http://127.0.0.1:<port>/"
    std::chrono::steady_clock::time_point time;
    // Kept password hashes the route checks this call's "password" against,
    // each with whether it matched: worked out before the route ran, with no
    // lock held, so that the slow hash holds off no other call.
    std::vector<std::pair<std::string, bool>> passwordVerdicts;

    bool Has(const std::string& field) const;
    // The first value of a form field, "" when absent.
    std::string Field(const std::string& field) const;
    std::vector<std::string> FieldNames() const;
};

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";

    static Reply Json(const nlohmann::json& value, int status = 200);
    // The game's error body: {"errors": text} plus "hour" when given.
    static Reply Error(int status, const std::string& errors, std::optional<int> hour = std::nullopt);
};

using Handler = std::function<Reply(const Call&, Model&)>;
// The kept password hashes a route will check the call's "password" against,
// read with the state held shared (a handful at most).
using PasswordHashesOf = std::function<std::vector<std::string>(const Call&, const Model&)>;

struct Fault {
    enum class Kind { Http429, Http500, Stall, MalformedBody, AuthError, DropConnection, Redirect, Trickle };
    Kind kind = Kind::Http500;
    double seconds = 0;  // stall length; pause between trickled bytes
    std::string target;  // redirect address
    int status = 0;  // redirect status

    static Fault Http429() { return {Kind::Http429}; }
    static Fault Http500() { return {Kind::Http500}; }
    // No reply for this long; a file download sends half its body first.
    static Fault Stall(double seconds) { return {Kind::Stall, seconds}; }
    static Fault MalformedBody() { return {Kind::MalformedBody}; }
    static Fault AuthError() { return {Kind::AuthError}; }
    // Headers and part of the body, then the connection closes.
    static Fault DropConnection() { return {Kind::DropConnection}; }
    // A redirect (301, 302, 303, 307 or 308) to the address.
    static Fault Redirect(std::string target, int status = 302) {
        return {Kind::Redirect, 0, std::move(target), status};
    }
    // The real reply, one byte every `seconds`.
    static Fault Trickle(double seconds) { return {Kind::Trickle, seconds}; }
};

class FakeGameServer {
public:
    explicit FakeGameServer(Model model = Model());
    ~FakeGameServer();
    FakeGameServer(const FakeGameServer&) = delete;
    FakeGameServer& operator=(const FakeGameServer&) = delete;

    // Listens on 127.0.0.1 at a free port (or the given one). False when it
    // cannot bind. HTTPS when cert and key (PEM files) are given.
    bool Start(int port = 0);
    bool StartHttps(const std::string& certFile, const std::string& keyFile, int port = 0);
    // Bounds, set before Start: a request body above maxBodyBytes is
    // refused with 413; a request whose line, headers and body take longer
    // than requestReadSeconds from the connection's start is cut off.
    void SetMaxBodyBytes(size_t bytes) { maxBodyBytes_ = bytes; }
    void SetRequestReadSeconds(int seconds) { requestReadSeconds_ = seconds; }
    static constexpr size_t kDefaultMaxBodyBytes = 32u << 20;

    // Ends stalls early, stops listening and joins the thread.
    void Stop();
    bool running() const;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>/" (https in HTTPS mode); API paths and
    // "files/<name>" are relative to it.
    std::string baseUrl() const;
    std::string apiUrl() const { return baseUrl(); }
    std::string fileUrl(const std::string& name) const { return baseUrl() + "files/" + name; }

    // Adds or replaces the handler of a POST path ("user/status"). One added
    // after creation may touch anything: its calls run with all others held off.
    // A route that checks a password names the kept hashes it checks against
    // (`hashes`): those checks are made before it runs, outside the state's locks.
    void Route(const std::string& path, Handler handler, PasswordHashesOf hashes = nullptr);
    bool HasRoute(const std::string& path) const;

    // --- faults: "" as path means any path (files as "files/<name>") -------
    // The next `count` matching calls get the fault.
    void FailNext(Fault fault, int count = 1, const std::string& path = "");
    // Every matching call gets the fault until cleared.
    void FailAlways(Fault fault, const std::string& path = "");
    void ClearFaults();

    // --- recorded calls, oldest first ---------------------------------------
    // A ring: the newest kKeptCalls calls, fewer when their bodies and forms
    // pass kKeptCallBytes (the newest call is always kept). A recorded call
    // keeps the first kKeptBodyBytes of its body and of each form value.
    static constexpr size_t kKeptCalls = 2000;
    static constexpr size_t kKeptCallBytes = 16u << 20;
    static constexpr size_t kKeptBodyBytes = 64u << 10;
    std::vector<Call> Calls() const;
    std::vector<Call> CallsTo(const std::string& path) const;
    size_t CallCount() const;
    void ClearCalls();
    // Blocks (real time) until at least n calls arrived.
    bool WaitForCalls(size_t n, double timeoutSeconds) const;

    // Runs fn on the model with every call held off.
    void WithModel(const std::function<void(Model&)>& fn);

    // Keeps the model's lasting part somewhere: save runs after every call
    // and WithModel, with calls held off; when it fails (false and the
    // reason) that call's changes are undone and the call is answered 500.
    // With savePlayer (which writes the player's record when it changed) and
    // restorePlayer (which puts back the record last saved of a user ID), a
    // call that changes only its caller's player saves and undoes just that
    // player instead, beside other players' calls, so a call costs the same
    // however many players there are: those two are called from many calls
    // at once (each on another player).
    using SaveFn = std::function<bool(const Model&, std::string& error)>;
    using SavePlayerFn = std::function<bool(const nlohmann::json& player, std::string& error)>;
    using RestorePlayerFn = std::function<bool(int64_t userID, nlohmann::json& player)>;
    // With savePlayers too (which writes the given players' records and the
    // counters), a register or a transfer saves the players it hands out or
    // moves and the caller's own, reading none of the others.
    using SavePlayersFn =
        std::function<bool(const Model&, const std::vector<const nlohmann::json*>& players, std::string& error)>;
    void PersistWith(SaveFn save, SavePlayerFn savePlayer = {}, RestorePlayerFn restorePlayer = {},
                     SavePlayersFn savePlayers = {});
    void AddFile(const std::string& name, std::string content);
    // Body bytes of "files/..." replies handed to the network so far.
    uint64_t fileBytesSent() const { return fileBytesSent_; }

private:
    struct FaultRule {
        std::string path;
        Fault fault;
        int remaining;  // -1: always
    };
    bool Listen(int port);
    struct RouteEntry {
        Handler handler;
        // One of the game's own routes, which changes no player but the
        // caller's and no shared record: it runs beside other players' calls.
        bool ownPlayer = false;
        PasswordHashesOf passwordHashes;
    };
    // Fills call.passwordVerdicts for the route's hashes.
    void CheckPasswordsFirst(Call& call, const PasswordHashesOf& hashes);
    // Caller holds mutex_.
    void KeepCall(const Call& call);
    // Runs the route, or answers a resend of a call with a request id from
    // what the first one got. Caller holds the state (and the player's) lock.
    Reply Answer(const Call& call, const Handler& handler);
    // Runs the call beside other players' calls, holding its player's lock
    // alone; false when it needs every call held off.
    bool AnswerBeside(const Call& call, const Handler& handler, Reply& reply);
    Reply AnswerAlone(const Call& call, const Handler& handler, bool ownRoute);
    // After a change with calls held off: the model's caches fresh (calls
    // beside each other only read them) and a lock for every player.
    void Settle();
    void Install();
    std::optional<Fault> TakeFault(const std::string& path);
    bool SleepUnlessStopped(double seconds);
    // Runs a change of the model and saves it; false when it was undone.
    bool ChangeAndSave(const std::function<void(Model&)>& change);
    // The same for a call by the player at this place (if any), which changes
    // that player alone or, when it hands out accounts, the players given a
    // new token and the new ones: those are saved and undone alone. What else
    // a call changed is saved whole.
    bool ChangePlayersAndSave(std::optional<size_t> caller, bool accounts, const std::function<void(Model&)>& change);
    // The same for a call beside others, which may change its player alone.
    bool ChangeOwnPlayerAndSave(size_t player, const std::function<void(Model&)>& change);
    // Logs why a change was undone; false.
    bool NotSaved(const std::string& error);
    void SendTrickled(httplib::Response& res, std::shared_ptr<const std::string> body, const std::string& type,
                      double seconds);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    bool https_ = false;

    // The model and the save functions: held shared by a call on its own
    // player (with that player's lock), alone by every other change. Taken
    // before mutex_, never while holding it.
    WriterFirstLock state_;
    Model model_;
    // One per place in the players' list; grown with calls held off.
    std::deque<std::mutex> playerLocks_;
    // The recorded calls, faults, routes and stopping.
    mutable std::mutex mutex_;
    mutable std::condition_variable cv_;
    bool stopping_ = false;
    std::map<std::string, RouteEntry> routes_;
    bool ownRoutes_ = true;  // while the game's routes are being added
    std::vector<FaultRule> faults_;
    std::deque<Call> calls_;
    size_t keptCallBytes_ = 0;
    SaveFn save_;
    SavePlayerFn savePlayer_;
    RestorePlayerFn restorePlayer_;
    SavePlayersFn savePlayers_;
    size_t maxBodyBytes_ = kDefaultMaxBodyBytes;
    std::atomic<uint64_t> fileBytesSent_{0};
    int requestReadSeconds_ = 15;
};

// The routes of the game's API; FakeGameServer installs them at creation.
void RegisterDefaultRoutes(FakeGameServer& server);

}  // namespace velq::testing
