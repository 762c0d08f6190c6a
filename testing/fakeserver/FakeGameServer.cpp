/*
 * Answers game API calls and file downloads over loopback HTTP, from a model that many worker
 * threads use at once. Each request becomes a Call, is put in the ring of kept calls, may draw a
 * fault, and then reaches its route or a file. Routes run beside other players' calls when they
 * touch one player only, otherwise with everything held off, and a change that throws or cannot be
 * saved is undone and answered 500. Two locks divide the shared data: state_ for the model and
 * save functions, mutex_ for calls, faults, routes and stopping; state_ is never taken while
 * mutex_ is held.
 */
#include "testing/fakeserver/FakeGameServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <shared_mutex>
#include <utility>

#include "engine/core/Log.h"
#include "testing/fakeserver/ContentPack.h"
#include "testing/fakeserver/DeadlineServer.h"
#include "testing/fakeserver/PasswordHash.h"
#include "testing/fakeserver/RequestGuard.h"

namespace velq::testing {

namespace {

// Splits at "&", then at the first "=", keeping order and duplicates. "a=1&&b&c=x=y" gives a "1",
// b "" and c "x=y": the empty pair is dropped and a later "=" belongs to the value. Splitting
// comes before decoding, so an escaped "&" or "=" stays inside its name or value; "+" becomes a
// space.
std::vector<std::pair<std::string, std::string>> ParseUrlEncoded(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t pos = 0;
    while (pos <= text.size() && !text.empty()) {
        size_t amp = text.find('&', pos);
        if (amp == std::string::npos) amp = text.size();
        std::string pair = text.substr(pos, amp - pos);
        if (!pair.empty()) {
            size_t eq = pair.find('=');
            std::string name = pair.substr(0, eq);
            std::string value = eq == std::string::npos ? "" : pair.substr(eq + 1);
            out.emplace_back(httplib::detail::decode_url(name, true), httplib::detail::decode_url(value, true));
        }
        // With no further "&", amp is the text's size, so this steps past the end and finishes the
        // loop.
        pos = amp + 1;
    }
    return out;
}

// Gives the key used by routes, faults and kept calls: "/user/status" and "//user/status" both
// become "user/status".
std::string PathOf(const httplib::Request& req) {
    std::string p = req.path;
    // A path written with its own leading slash arrives after the base's.
    while (!p.empty() && p[0] == '/') p.erase(0, 1);
    return p;
}

Call MakeCall(const httplib::Request& req, const std::string& baseUrl) {
    Call call;
    call.method = req.method;
    call.path = PathOf(req);
    call.rawPath = req.path;
    call.hasToken = req.has_header("X-USER-TOKEN");
    call.token = req.get_header_value("X-USER-TOKEN");
    call.requestId = req.get_header_value(kRequestIdHeader);
    call.contentType = req.get_header_value("Content-Type");
    call.range = req.get_header_value("Range");
    call.ifRange = req.get_header_value("If-Range");
    call.body = req.body;
    call.bodyBytes = req.body.size();
    call.baseUrl = baseUrl;
    call.time = std::chrono::steady_clock::now();
    // The query is cut from the raw target, still encoded, so that it is decoded once, by the same
    // parser as the form.
    if (size_t q = req.target.find('?'); q != std::string::npos) call.query = ParseUrlEncoded(req.target.substr(q + 1));
    // A prefix test, so a type followed by "; charset=utf-8" still counts as a form.
    if (call.contentType.rfind("application/x-www-form-urlencoded", 0) == 0) {
        call.form = ParseUrlEncoded(req.body);
    } else if (req.is_multipart_form_data()) {
        // The library keeps parts in a map by name, so their order here is by name and not the
        // order sent.
        for (const auto& [name, part] : req.files) {
            call.form.emplace_back(name, part.content);
            call.parts.push_back({name, part.filename, part.content_type});
        }
    }
    return call;
}

void Send(httplib::Response& res, const Reply& reply) {
    res.status = reply.status;
    res.set_content(reply.body, reply.contentType.c_str());
}

// Counts body and form only. KeepCall adds and subtracts with this same function, which keeps its
// running total exact.
size_t CallBytes(const Call& call) {
    size_t bytes = call.body.size();
    for (const auto& f : call.form) bytes += f.first.size() + f.second.size();
    return bytes;
}

// httplib refuses an oversize body itself, with an empty 413.
httplib::Server::HandlerResponse ExplainRefusal(const httplib::Request& req, httplib::Response& res) {
    // Only a bare 413 is the library's own refusal. A reply that already has a body, or has
    // another status, goes out as it stands.
    if (res.status != 413 || !res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    engine::Log::Error("game server: 413 for " + (IsUtf8(req.path) ? req.path : std::string("a request")) +
                       ": body over the bound");
    Send(res, Reply::Error(413, "request body too large"));
    return httplib::Server::HandlerResponse::Handled;
}

constexpr int kListenBacklog = 1024;

}  // namespace

// --- Call / Reply ------------------------------------------------------------

bool Call::Has(const std::string& field) const {
    // Tells a field sent empty from one not sent; Field gives "" for both.
    return std::any_of(form.begin(), form.end(), [&](const auto& f) { return f.first == field; });
}

std::string Call::Field(const std::string& field) const {
    for (const auto& f : form)
        if (f.first == field) return f.second;
    return {};
}

std::vector<std::string> Call::FieldNames() const {
    std::vector<std::string> out;
    for (const auto& f : form) out.push_back(f.first);
    return out;
}

// dump throws on a string that is not UTF-8. Inside a route that exception undoes the call and
// turns it into a 500.
Reply Reply::Json(const nlohmann::json& value, int status) { return Reply{status, value.dump(), "application/json"}; }

// The optional is tested, not its value, so an hour of 0 is still written.
Reply Reply::Error(int status, const std::string& errors, std::optional<int> hour) {
    nlohmann::json body = {{"errors", errors}};
    if (hour) body["hour"] = *hour;
    return Json(body, status);
}

// --- server ------------------------------------------------------------------

FakeGameServer::FakeGameServer(Model model) : model_(std::move(model)) {
    // Runs while ownRoutes_ is still true, so these routes are marked as changing their caller
    // alone. The flag must fall right after: any route added later is then run with all other
    // calls held off.
    RegisterDefaultRoutes(*this);
    ownRoutes_ = false;
}

// A thread that is still joinable when destroyed ends the program, so the server must be stopped
// first.
FakeGameServer::~FakeGameServer() { Stop(); }

std::string FakeGameServer::baseUrl() const {
    return std::string(https_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + "/";
}

// False while a server exists. Stop and a failed bind both drop it, so Start may be called again
// after either.
bool FakeGameServer::Start(int port) {
    if (server_) return false;
    https_ = false;
    server_ = MakeDeadlineServer({requestReadSeconds_});
    return Listen(port);
}

bool FakeGameServer::StartHttps(const std::string& certFile, const std::string& keyFile, int port) {
    if (server_) return false;
    auto ssl = MakeDeadlineTlsServer(certFile, keyFile, {requestReadSeconds_});
    if (!ssl) {
        engine::Log::Error("fake server: cannot load " + certFile + " / " + keyFile);
        return false;
    }
    // Set only once the certificate and key have loaded, so a failed load leaves the server as it
    // was.
    https_ = true;
    server_ = std::move(ssl);
    return Listen(port);
}

bool FakeGameServer::Listen(int port) {
    {
        // Fresh caches and a lock for every player must exist before the first worker runs, since
        // calls beside each other need both. The state's lock is released before mutex_ is taken
        // below.
        std::lock_guard state(state_);
        Settle();
    }
    {
        std::lock_guard lock(mutex_);
        // Stop left this true; without the reset, every stall after a restart would end at once.
        stopping_ = false;
    }
    // Every start makes a new library server, so the handlers are registered anew each time.
    Install();
    // A kept-alive connection holds its worker until it times out, and Stop
    // waits for every worker; one reply per connection ("Connection: close").
    server_->set_keep_alive_max_count(1);
    server_->set_payload_max_length(maxBodyBytes_);
    server_->set_error_handler(httplib::Server::HandlerWithResponse(ExplainRefusal));
    int listening = -1;
    // Setting this callback replaces the library's own options, so they are applied by hand. It
    // runs during the bind below and hands out the socket that the longer queue needs.
    server_->set_socket_options([&listening](socket_t sock) {
        httplib::default_socket_options(sock);
        listening = sock;
    });
    if (port == 0) {
        // This call returns the port it chose, or a negative number on failure, while bind_to_port
        // returns only a bool; both end up as a port or -1.
        port_ = server_->bind_to_any_port("127.0.0.1");
    } else {
        port_ = server_->bind_to_port("127.0.0.1", port) ? port : -1;
    }
    // The library queues 5 connections: a burst of clients beyond that waits
    // a second for the retry of its connect.
    if (port_ > 0 && listening >= 0) ::listen(listening, kListenBacklog);
    if (port_ <= 0) {
        // Dropping the server here lets a later Start try again, and makes running() false.
        server_.reset();
        port_ = 0;
        return false;
    }
    // listen_after_bind blocks until the server is stopped, hence the thread of its own.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Waits up to 2000 pauses of 1 ms, about two seconds, so that a true result means the accept
    // loop is running.
    for (int i = 0; i < 2000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return server_->is_running();
}

// The order matters: stopping_ is set and sleepers are woken first, because the join waits for
// workers and a worker in a long stall would hold it up. A second call finds no server and
// returns.
void FakeGameServer::Stop() {
    if (!server_) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    cv_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
}

bool FakeGameServer::running() const { return server_ && server_->is_running(); }

// Replaces the whole entry, password hashes included. A call already under way keeps the copy it
// took, so this may be used while the server runs.
void FakeGameServer::Route(const std::string& path, Handler handler, PasswordHashesOf hashes) {
    std::lock_guard lock(mutex_);
    routes_[path] = {std::move(handler), ownRoutes_, std::move(hashes)};
}

// Reads the hashes under the shared lock, then does the slow checks with no lock held. The state
// may change in between, so each verdict is stored with the hash it was made for.
void FakeGameServer::CheckPasswordsFirst(Call& call, const PasswordHashesOf& hashes) {
    // A kept hash names its own rounds; a few at most are tried for one call.
    constexpr size_t kMostChecks = 4;
    std::vector<std::string> kept;
    {
        std::shared_lock state(state_);
        kept = hashes(call, std::as_const(model_));
    }
    // Hashes past the fourth get no verdict at all, neither a match nor a mismatch.
    if (kept.size() > kMostChecks) kept.resize(kMostChecks);
    const std::string password = call.Field("password");
    for (std::string& hash : kept) {
        const bool matches = PasswordMatches(hash, password);
        // The hash is moved away here, so the match has to be worked out on the line before.
        call.passwordVerdicts.emplace_back(std::move(hash), matches);
    }
}

bool FakeGameServer::HasRoute(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return routes_.count(path) != 0;
}

// A count of zero or less adds no rule, so it can never be taken for the -1 that means always.
void FakeGameServer::FailNext(Fault fault, int count, const std::string& path) {
    std::lock_guard lock(mutex_);
    if (count > 0) faults_.push_back({path, fault, count});
}

void FakeGameServer::FailAlways(Fault fault, const std::string& path) {
    std::lock_guard lock(mutex_);
    faults_.push_back({path, fault, -1});
}

void FakeGameServer::ClearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

// The first matching rule in the order added wins, and a call draws one fault at most. After
// FailNext(Http429, 2) and FailNext(Stall, 1) for any path, two calls get 429 and the third
// stalls. A rule from FailAlways hides later rules for the same path until ClearFaults.
std::optional<Fault> FakeGameServer::TakeFault(const std::string& path) {
    // Caller holds mutex_.
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if (!it->path.empty() && it->path != path) continue;
        // Copied out before the erase below destroys the rule.
        Fault f = it->fault;
        if (it->remaining > 0 && --it->remaining == 0) faults_.erase(it);
        return f;
    }
    return std::nullopt;
}

// True after the full time, false as soon as the server stops. The wait lets go of mutex_, so
// other calls go on; cv_ is also notified for every arriving call, and the predicate sleeps
// through those.
bool FakeGameServer::SleepUnlessStopped(double seconds) {
    std::unique_lock lock(mutex_);
    return !cv_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; });
}

// Returns copies, so the caller can read them without a lock while new calls arrive.
std::vector<Call> FakeGameServer::Calls() const {
    std::lock_guard lock(mutex_);
    return {calls_.begin(), calls_.end()};
}

// Copies field by field, so a field added to Call shows up in recorded calls only once it is added
// here too. The password verdicts are left out.
void FakeGameServer::KeepCall(const Call& call) {
    // Whole bodies would stay in the ring (and the allocator) long after the call.
    Call kept;
    kept.method = call.method;
    kept.path = call.path;
    kept.rawPath = call.rawPath;
    kept.hasToken = call.hasToken;
    kept.token = call.token;
    kept.requestId = call.requestId;
    for (const auto& [name, value] : call.form) kept.form.emplace_back(name, value.substr(0, kKeptBodyBytes));
    kept.query = call.query;
    kept.parts = call.parts;
    kept.contentType = call.contentType;
    kept.range = call.range;
    kept.ifRange = call.ifRange;
    kept.body = call.body.substr(0, kKeptBodyBytes);
    kept.bodyBytes = call.bodyBytes;
    kept.baseUrl = call.baseUrl;
    kept.time = call.time;
    // Measures the trimmed copy, not the call, since the same copy is measured again when it
    // leaves the ring.
    keptCallBytes_ += CallBytes(kept);
    calls_.push_back(std::move(kept));
    // Drops the oldest until both bounds hold, but never the newest. With 64 KiB bodies and no
    // form fields, 256 calls fill the 16 MiB exactly and the 257th pushes one out.
    while (calls_.size() > 1 && (calls_.size() > kKeptCalls || keptCallBytes_ > kKeptCallBytes)) {
        keptCallBytes_ -= CallBytes(calls_.front());
        calls_.pop_front();
    }
}

std::vector<Call> FakeGameServer::CallsTo(const std::string& path) const {
    std::lock_guard lock(mutex_);
    std::vector<Call> out;
    for (const auto& c : calls_)
        if (c.path == path) out.push_back(c);
    return out;
}

// Counts the calls still in the ring, so it levels off at kKeptCalls or sooner if bodies are
// large.
size_t FakeGameServer::CallCount() const {
    std::lock_guard lock(mutex_);
    return calls_.size();
}

void FakeGameServer::ClearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
    // Must go to zero with the ring; a leftover total would make KeepCall drop calls too early.
    keptCallBytes_ = 0;
}

// Looks at the ring's size, so an n above kKeptCalls can only time out. False means the time ran
// out first.
bool FakeGameServer::WaitForCalls(size_t n, double timeoutSeconds) const {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [&] { return calls_.size() >= n; });
}

void FakeGameServer::WithModel(const std::function<void(Model&)>& fn) {
    std::lock_guard state(state_);
    // The result is dropped: a change that was undone shows only in the log.
    ChangeAndSave(fn);
    model_.ForgetCaches();  // fn may have changed anything
    Settle();
}

// The caller holds the state alone. The locks are in a deque because a mutex cannot be moved and
// growing a deque at its end leaves the others in place. The list of locks never shrinks, so a
// place keeps its lock.
void FakeGameServer::Settle() {
    model_.TakeNewTokenPlaces();  // only a save of the call that gave them reads them
    model_.RefreshCaches();
    const size_t players = std::as_const(model_.data).at("players").size();
    while (playerLocks_.size() < players) playerLocks_.emplace_back();
}

void FakeGameServer::PersistWith(SaveFn save, SavePlayerFn savePlayer, RestorePlayerFn restorePlayer,
                                 SavePlayersFn savePlayers) {
    std::lock_guard state(state_);
    savePlayers_ = std::move(savePlayers);
    save_ = std::move(save);
    savePlayer_ = std::move(savePlayer);
    restorePlayer_ = std::move(restorePlayer);
}

// Takes a copy of the whole lasting state before each change, so its cost grows with the number of
// players; the two narrower versions below exist to avoid that. Without a save function, a change
// that does not throw simply stays.
bool FakeGameServer::ChangeAndSave(const std::function<void(Model&)>& change) {
    // Caller holds the state alone. A change that throws is undone like one that
    // cannot be saved, so one bad call never leaves the state unsaveable.
    nlohmann::json before = model_.Persisted();
    std::string error;
    try {
        change(model_);
        if (!save_ || save_(model_, error)) return true;
    } catch (const std::exception& e) {
        error = e.what();
    }
    model_.RestorePersisted(std::move(before));
    return NotSaved(error);
}

// Always false, so that callers can log and report failure in one return.
bool FakeGameServer::NotSaved(const std::string& error) {
    engine::Log::Error("game server: state not saved: " + error);
    return false;
}

namespace {

// Gives -1 for a record without a whole-number userID. Callers take a negative ID to mean that the
// record cannot be saved or put back on its own.
int64_t UserIDOf(const nlohmann::json& player) {
    const auto status = player.find("status");
    if (status == player.end() || !status->is_object()) return -1;
    const auto id = status->find("userID");
    return id != status->end() && id->is_number_integer() ? id->get<int64_t>() : -1;
}

}  // namespace

bool FakeGameServer::ChangePlayersAndSave(std::optional<size_t> caller, bool accounts,
                                          const std::function<void(Model&)>& change) {
    // Caller holds the state alone. What a call may change besides its player are
    // the lists' ends (new players, retired tokens), the next ID and, for a
    // call that hands out accounts, the players it gives a new token.
    nlohmann::json& players = model_.data["players"];
    // Read before the change. Without an ID, or without the functions that save and restore one
    // player, the whole state is copied instead.
    const int64_t callerID = caller ? UserIDOf(players[*caller]) : -1;
    if (!save_ || !savePlayer_ || !restorePlayer_ || (caller && callerID < 0) || (!caller && !accounts))
        return ChangeAndSave(change);
    // The lists' lengths and the next ID are all that is noted for an undo; the players themselves
    // come back from the store.
    const size_t playerCount = players.size();
    nlohmann::json& retired = model_.data["retiredTokens"];
    const size_t retiredCount = retired.size();
    const nlohmann::json nextUserID = model_.data["nextUserID"];
    // Throws away places left over from earlier work, so that the next take holds this change's
    // alone.
    model_.TakeNewTokenPlaces();
    std::string error;
    bool saved = false;
    bool changed = false;
    try {
        change(model_);
        changed = true;
    } catch (const std::exception& e) {
        error = e.what();
    }
    // Taken even when the change threw, since the undo needs to know which players were touched.
    std::vector<size_t> places = model_.TakeNewTokenPlaces();
    if (caller) places.push_back(*caller);
    // The caller may be among the places already. Sorting and removing duplicates, as in 7, 3, 3
    // to 3, 7, leaves each player to be handled once.
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    try {
        // A new player, a newly retired token or a moved ID counter lies outside any one player's
        // record, so saving the caller alone would lose it.
        const bool shared = players.size() != playerCount || retired.size() != retiredCount ||
                            model_.data["nextUserID"] != nextUserID;
        if (changed && !shared && caller && places.size() == 1) {
            saved = savePlayer_(players[*caller], error);
        } else if (changed && accounts && savePlayers_) {
            // Passes the touched players and those added at the end. With places 3 and 7 and a
            // list grown from 10 to 11, the records at 3, 7 and 10 are written.
            std::vector<const nlohmann::json*> these;
            for (const size_t place : places) these.push_back(&players[place]);
            for (size_t place = playerCount; place < players.size(); ++place) these.push_back(&players[place]);
            saved = savePlayers_(model_, these, error);
        } else if (changed) {
            // Neither narrow save fits, so everything is written.
            saved = save_(model_, error);
        }
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (saved) return true;
    const auto end = [](nlohmann::json& list, size_t count) {
        if (list.size() > count) list.erase(list.begin() + static_cast<std::ptrdiff_t>(count), list.end());
    };
    // New entries are cut off first; a place past the old length has then gone, and the loop below
    // skips it.
    end(players, playerCount);
    end(retired, retiredCount);
    model_.data["nextUserID"] = nextUserID;
    // One player that cannot be put back is added to the message, and the loop goes on to the
    // others.
    for (const size_t place : places)
        if (place < playerCount && !restorePlayer_(UserIDOf(players[place]), players[place]))
            error += "; a player was not put back";
    model_.ForgetCaches();  // the records put back may carry other tokens
    return NotSaved(error);
}

bool FakeGameServer::ChangeOwnPlayerAndSave(size_t place, const std::function<void(Model&)>& change) {
    // Caller holds the state shared and this player's lock: nothing else of
    // the model may change, and only this player is saved or put back.
    nlohmann::json& player = model_.data.at("players").at(place);
    // Read before the change, so that the undo asks the store for the right record even if the
    // change damaged the ID.
    const int64_t userID = UserIDOf(player);
    // Without a store the copy is what undoes a change that throws.
    std::optional<nlohmann::json> before;
    if (!save_) before = player;
    std::string error;
    try {
        change(model_);
        // With a save function set, AnswerBeside has already made sure that savePlayer_ and
        // restorePlayer_ exist.
        if (!save_ || savePlayer_(player, error)) return true;
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (before)
        player = std::move(*before);
    else if (!restorePlayer_(userID, player))
        error += "; the player was not put back";
    return NotSaved(error);
}

// Each false is returned before the handler has run, so AnswerAlone can then run the call from the
// start without doing anything twice. A check added here must keep to that.
bool FakeGameServer::AnswerBeside(const Call& call, const Handler& handler, Reply& reply) {
    if (HandsOutToken(call.path)) return false;
    std::shared_lock state(state_);
    // Stale caches can be rebuilt only with the state held alone, so such a call goes the slow
    // way, whose Settle refreshes them for the next.
    if ((save_ && (!savePlayer_ || !restorePlayer_)) || !model_.CachesFresh()) return false;
    const std::string hash = call.token.empty() ? std::string() : Model::TokenHash(call.token);
    const auto place = hash.empty() ? std::nullopt : model_.IndexedPlace(hash);
    if (!place) {
        // No player of its own (a version check, an unknown or retired
        // token): such a route reads shared records and changes nothing.
        try {
            reply = Answer(call, handler);
        } catch (const std::exception& e) {
            NotSaved(e.what());
            reply = Reply::Error(500, "state not saved");
        }
        return true;
    }
    // A place without a lock cannot be guarded here; Settle adds the missing ones with calls held
    // off.
    if (*place >= playerLocks_.size()) return false;
    std::lock_guard own(playerLocks_[*place]);
    // The place was looked up before this player's lock was held, and another call may have
    // changed the record meanwhile, so the token is checked again under the lock.
    if (!model_.HoldsTokenHash(*place, hash)) return false;
    if (save_ && UserIDOf(std::as_const(model_.data).at("players").at(*place)) < 0) return false;
    // The handler may already have filled in a success that was then not saved; the 500 overwrites
    // it.
    if (!ChangeOwnPlayerAndSave(*place, [&](Model&) { reply = Answer(call, handler); }))
        reply = Reply::Error(500, "state not saved");
    return true;
}

Reply FakeGameServer::AnswerAlone(const Call& call, const Handler& handler, bool ownRoute) {
    std::lock_guard state(state_);
    Reply reply;
    auto answer = [&](Model&) { reply = Answer(call, handler); };
    // The game's own calls that hand out an account change the players they
    // give a token; one added by hand may change any player.
    const bool accounts = HandsOutToken(call.path);
    // A route added by hand on a path that hands out tokens gets no single caller, so the whole
    // state is copied and saved for it.
    const auto player = accounts && !ownRoute ? std::nullopt : model_.PlayerIndex(call.token);
    const bool saved = accounts && !ownRoute ? ChangeAndSave(answer) : ChangePlayersAndSave(player, accounts, answer);
    if (!saved) reply = Reply::Error(500, "state not saved");
    // Done before the lock is released, and after a failed change too, so the next calls find
    // fresh caches and enough locks.
    Settle();
    return reply;
}

// With a request ID, a resend gets the kept reply and the handler does not run again, so a client
// that lost the answer cannot make the change twice. Without an ID, the handler runs each time.
Reply FakeGameServer::Answer(const Call& call, const Handler& handler) {
    const std::string& requestId = call.requestId;
    if (nlohmann::json* player = model_.PlayerByToken(call.token)) Model::ForgetAccountRequest(*player);
    // Their replies carry a token, which the state never keeps in the clear;
    // those routes answer their own resends.
    // Records with language versions answer in the language the call names.
    auto answer = [&] {
        Reply reply = handler(call, model_);
        // Applied before the reply is kept, so a resend gets the text in the language of the first
        // call.
        ApplyLanguage(reply, call.Field("lang"));
        return reply;
    };
    if (requestId.empty() || HandsOutToken(call.path)) return answer();
    if (const nlohmann::json* player = model_.PlayerByToken(call.token))
        if (auto kept = KeptAnswer(*player, call)) return *kept;
    Reply reply = answer();
    // A refusal for want of state (5xx) changed nothing and may be tried again.
    if (nlohmann::json* player = model_.PlayerByToken(call.token); player && reply.status < 500)
        KeepAnswer(*player, call, reply);
    return reply;
}

void FakeGameServer::AddFile(const std::string& name, std::string content) {
    std::lock_guard state(state_);
    model_.AddFile(name, std::move(content));
}

// Sends one byte per callback, with no pause at offset 0: a whole body of 5 bytes at 0.5 seconds
// takes about 2 seconds. The body is shared because the callbacks run after the handler has
// returned.
void FakeGameServer::SendTrickled(httplib::Response& res, std::shared_ptr<const std::string> body,
                                  const std::string& type, double seconds) {
    res.set_content_provider(body->size(), type.c_str(),
                             [this, body, seconds](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset > 0 && !SleepUnlessStopped(seconds)) return false;
        return sink.write(body->data() + offset, 1);
    });
}

void FakeGameServer::Install() {
    auto api = [this](const httplib::Request& req, httplib::Response& res) {
        Call call = MakeCall(req, baseUrl());
        const auto notText = NotUtf8Part(call);
        std::optional<Fault> fault;
        RouteEntry route;
        {
            // The call is kept, its fault drawn and its route copied under one lock, which is then
            // released so that the handler does not hold up other calls.
            std::lock_guard lock(mutex_);
            KeepCall(call);
            // A malformed call is recorded but uses up no fault, so a counted fault waits for a
            // call that can be answered.
            if (!notText) fault = TakeFault(call.path);
            if (auto it = routes_.find(call.path); it != routes_.end()) route = it->second;
        }
        // Wakes WaitForCalls now, before any reply: it reports that calls have arrived, not that
        // they were answered.
        cv_.notify_all();
        if (notText) {
            engine::Log::Error("game server: 400 for " + (IsUtf8(call.path) ? call.path : std::string("a call")) +
                               ": " + *notText + " is not UTF-8");
            return Send(res, Reply::Error(400, "malformed text: not UTF-8"));
        }

        if (fault) {
            // Faults that return here leave the route unrun and the model untouched. Trickle and a
            // finished stall go on to the real route, so those calls do change the state.
            switch (fault->kind) {
                case Fault::Kind::Redirect: res.set_redirect(fault->target, fault->status); return;
                case Fault::Kind::Trickle: break;
                case Fault::Kind::Http429: return Send(res, Reply::Error(429, "too many requests"));
                case Fault::Kind::Http500: return Send(res, Reply::Error(500, "internal server error"));
                case Fault::Kind::AuthError: return Send(res, Reply::Error(500, "auth error"));
                case Fault::Kind::MalformedBody:
                    return Send(res, Reply{200, "{\"userID\": 1, \"firstName\": \"", "application/json"});
                case Fault::Kind::Stall:
                    if (!SleepUnlessStopped(fault->seconds)) return;
                    break;
                case Fault::Kind::DropConnection: {
                    // Declares a body and closes the connection part way.
                    auto body = std::make_shared<std::string>(R"({"errors": null, "padding": "xxxxxxxxxxxx"})");
                    // Twice the real length is declared. The first callback sends the whole text,
                    // and the second fails, which closes the connection with half still owed.
                    res.set_content_provider(body->size() * 2, "application/json",
                                             [body](size_t offset, size_t, httplib::DataSink& sink) {
                        if (offset > 0) return false;
                        sink.write(body->data(), body->size());
                        return true;
                    });
                    return;
                }
            }
        }
        // Checked after the faults, so a fault can also strike a path that has no route.
        if (!route.handler) return Send(res, Reply::Error(404, "not found: " + call.path));
        // Must come before either way of answering, since both take the state's lock.
        if (route.passwordHashes) CheckPasswordsFirst(call, route.passwordHashes);
        Reply reply;
        // A route added by hand skips the first attempt; one of the game's own falls through to
        // the second when it cannot run beside others.
        if (!route.ownPlayer || !AnswerBeside(call, route.handler, reply))
            reply = AnswerAlone(call, route.handler, route.ownPlayer);
        if (fault && fault->kind == Fault::Kind::Trickle) {
            res.status = reply.status;
            return SendTrickled(res, std::make_shared<const std::string>(std::move(reply.body)), reply.contentType,
                                fault->seconds);
        }
        Send(res, reply);
    };

    auto files = [this](const httplib::Request& req, httplib::Response& res) {
        Call call = MakeCall(req, baseUrl());
        const std::string name = call.path.substr(std::string("files/").size());
        std::optional<Fault> fault;
        std::shared_ptr<const std::string> content;
        std::string tag;
        {
            // mutex_ is released before the state is taken below, which keeps the order of the two
            // locks.
            std::lock_guard lock(mutex_);
            KeepCall(call);
            fault = TakeFault(call.path);
        }
        {
            std::shared_lock state(state_);
            // Shared ownership keeps these bytes alive through a long download after the lock is
            // gone, even if the model lets go of the file.
            content = model_.File(name);
            if (content) tag = model_.FileTag(name, *content);
        }
        cv_.notify_all();
        if (content) {
            res.set_header("ETag", tag);
            // A range of another version of the file is no use: the whole
            // file goes. The server library sends whatever ranges the request
            // holds, and the request is its own (non-const) object.
            if (req.has_header("If-Range") && req.get_header_value("If-Range") != tag)
                const_cast<httplib::Request&>(req).ranges.clear();
        }
        // Comes before the check for a missing file, so a redirect works for names that the model
        // does not hold.
        if (fault && fault->kind == Fault::Kind::Redirect) return res.set_redirect(fault->target, fault->status);
        if (fault && fault->kind == Fault::Kind::Trickle && content) {
            res.status = req.ranges.empty() ? 200 : 206;
            return SendTrickled(res, content, "application/octet-stream", fault->seconds);
        }
        if (fault && fault->kind != Fault::Kind::Stall && fault->kind != Fault::Kind::DropConnection) {
            const int status = fault->kind == Fault::Kind::Http429 ? 429 : 500;
            return Send(res, Reply::Error(status, "file store error"));
        }
        if (!content) return Send(res, Reply{404, "Not Found", "text/plain"});
        // With no bytes there is no halfway point, so an empty file is answered directly, without
        // a stall or a drop.
        if (content->empty()) return Send(res, Reply{200, "", "application/octet-stream"});
        // A fault strikes halfway through what is asked for (a range asks for the rest).
        const size_t from = req.ranges.empty() || req.ranges[0].first < 0
                                ? 0
                                : std::min(content->size(), static_cast<size_t>(req.ranges[0].first));
        // For 1000 bytes and a range from 400 this is 400 + 600 / 2 = 700. A range counted from
        // the end has a negative start and is reckoned from 0.
        const size_t half = from + (content->size() - from) / 2;
        // Shared between the callbacks, so the stall happens once and not before every later
        // piece.
        auto stalled = std::make_shared<bool>(false);
        // The server library sends the asked range of the body.
        res.status = req.ranges.empty() ? 200 : 206;
        res.set_content_provider(
            content->size(), "application/octet-stream",
            [this, content, fault, half, stalled](size_t offset, size_t length, httplib::DataSink& sink) {
            if (fault && offset >= half && !*stalled) {
                if (fault->kind == Fault::Kind::DropConnection) return false;
                *stalled = true;
                if (!SleepUnlessStopped(fault->seconds)) return false;
            }
            // At most 1 MiB per callback; the library calls again with the next offset until the
            // range is sent.
            size_t end = offset + std::min<size_t>(length, 1 << 20);
            // Cuts the piece to end at the halfway point, so the next callback starts there and
            // meets the fault.
            if (fault && offset < half) end = std::min(end, half);
            if (!sink.write(content->data() + offset, end - offset)) return false;
            // Counted only after the write succeeded, so a refused piece adds nothing.
            fileBytesSent_ += end - offset;
            return true;
            });
    };

    // Must be registered first: the library takes the first pattern that matches, and the
    // catch-all below matches file paths too.
    server_->Get(R"(/files/.+)", files);
    // All four methods share one handler and routes are found by path alone, so a GET reaches the
    // same route as a POST.
    server_->Post(R"(/.*)", api);
    server_->Get(R"(/.*)", api);
    server_->Put(R"(/.*)", api);
    server_->Delete(R"(/.*)", api);
}

}  // namespace velq::testing
