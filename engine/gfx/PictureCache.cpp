#include "engine/gfx/PictureCache.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include "engine/gfx/DecodeWorkers.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/gfx/PixelBuffers.h"

namespace engine::PictureCache {

namespace {

struct Entry {
    TexturePtr texture;
    size_t bytes = 0;
    uint64_t lastUse = 0;
    bool fresh = false;  // decoded ahead and not asked for yet
    bool wanted = false;  // cached when a look-ahead asked for it again
    bool later = false;  // left to be decoded once drawn: counts its encoded bytes until then
};

struct Decoded {
    std::shared_ptr<DecodedImage> image;  // null when the bytes did not decode
    std::shared_ptr<const Bytes> source;
};

struct Pending {
    std::string name;
    std::shared_future<Decoded> result;
    size_t bytes = 0;  // the pixels it will make, from the picture's header
    size_t reuses = 0;  // the kept pixel buffer it is to decode into, when one fits
};

// A look-ahead starts a background, a CG and the bodies, face atlases and
// rig sprites of a few characters (a look alone may have eight): fewer
// slots would turn some of them away while the last block's are still under
// way on a busy machine, and the frame would decode those.
constexpr size_t kMaxPending = 16;
// Pictures decoded ahead are kept past the budget until asked for, as many
// as a look-ahead starts; older ones were guessed wrong and may go.
constexpr size_t kKeptFresh = kMaxPending;
// Below this a picture costs less to keep than to decode again: the big ones
// no longer shown go first.
constexpr size_t kSmallPicture = 64u << 10;
// A 720p screen's pixels without alpha: backgrounds and CGs are this big or bigger.
constexpr size_t kScreenPicture = size_t{1280} * 720 * 3;

struct State {
    std::map<std::string, Entry> entries;
    std::map<std::string, Pending> pending;
    std::vector<std::future<void>> releases;  // big pixel buffers being given back
    size_t budget = kDefaultBudget;
    size_t held = 0;
    size_t coming = 0;  // the pixels of the decodes under way
    size_t reusing = 0;  // the kept pixel buffers they are to take
    size_t later = 0;  // entries left to be decoded once drawn
    uint64_t clock = 0;
    Counts counts;
    // The workers outlive the cache: at exit nothing of it is still being decoded or given back.
    ~State();
};

State& S() {
    static State s;
    return s;
}

size_t SizeOf(const Texture& t) { return t.pixels().size(); }

thread_local int whenDrawn = 0;  // DecodeWhenDrawn scopes alive

// Pictures without alpha are held as RGB, those with a clear border without
// it: the same pixels in fewer bytes (a body or face part is mostly border).
constexpr ImageCodec::Layout kLayout = ImageCodec::Layout::Compact;

// Giving a picture's pages back to the system takes a millisecond or more
// for a full-screen one: not in the frame.
constexpr size_t kReleasedApart = 1u << 20;

void Release(TexturePtr texture) {
    State& s = S();
    std::erase_if(s.releases, [](std::future<void>& f) {
        return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    if (!texture || texture.use_count() != 1 || SizeOf(*texture) < kReleasedApart) return;
    s.releases.push_back(DecodeWorkers::Run([t = std::move(texture)]() mutable { t.reset(); }));
}

// A pixel buffer kept for the next decode is memory no picture shows: it
// may wait only in the budget's room left by the held pictures and the
// decodes under way, less the buffers those are to take. The ones that no
// longer fit are freed off the frame.
void UpdateRoom(State& s) {
    const size_t used = s.held + s.coming - std::min(s.coming, s.reusing);
    std::vector<std::vector<uint8_t>> freed = PixelBuffers::SetRoom(s.budget > used ? s.budget - used : 0);
    if (freed.empty()) return;
    s.releases.push_back(DecodeWorkers::Run([b = std::move(freed)]() mutable { b.clear(); }));
}

// Pictures left to be decoded count their pixels once drawn.
void Recount(State& s) {
    if (s.later == 0) return;
    for (auto& [key, e] : s.entries) {
        if (!e.later || !e.texture->decoded()) continue;
        e.later = false;
        --s.later;
        s.held -= e.bytes;
        e.bytes = SizeOf(*e.texture);
        s.held += e.bytes;
    }
}

// Least recently used first, until at most `limit` bytes are held; a texture
// someone still holds frees nothing. The pictures let go are given back
// apart, or handed to `room` when given.
void TrimTo(size_t limit, std::vector<TexturePtr>* room = nullptr) {
    State& s = S();
    Recount(s);
    while (s.held > limit) {
        size_t fresh = 0;
        for (const auto& [key, e] : s.entries) fresh += e.fresh || e.wanted ? 1 : 0;
        auto oldest = s.entries.end();
        for (auto it = s.entries.begin(); it != s.entries.end(); ++it) {
            const Entry& e = it->second;
            if (e.texture.use_count() != 1 || ((e.fresh || e.wanted) && fresh <= kKeptFresh)) continue;
            auto order = [](const Entry& x) {
                return std::tuple(x.fresh || x.wanted, x.bytes < kSmallPicture, x.lastUse);
            };
            if (oldest == s.entries.end() || order(e) < order(oldest->second)) oldest = it;
        }
        if (oldest == s.entries.end()) return;
        s.held -= oldest->second.bytes;
        if (oldest->second.later) --s.later;
        TexturePtr texture = std::move(oldest->second.texture);
        s.entries.erase(oldest);
        if (room)
            room->push_back(std::move(texture));
        else
            Release(std::move(texture));
    }
}

void Trim() {
    TrimTo(S().budget);
    UpdateRoom(S());
}

// One left to be decoded counts `encoded`, the bytes it keeps to decode from.
TexturePtr Keep(const std::string& key, TexturePtr texture, bool fresh, size_t encoded = 0) {
    if (!texture) return nullptr;
    State& s = S();
    Entry& e = s.entries[key];
    s.held -= e.bytes;
    if (e.later) --s.later;
    e = {texture, texture->decoded() ? SizeOf(*texture) : encoded, ++s.clock, fresh};
    e.later = !texture->decoded();
    if (e.later) ++s.later;
    s.held += e.bytes;
    Trim();
    return texture;
}

// Waits for a decode ahead, its worker woken first.
void Await(const std::shared_future<Decoded>& result) {
    if (result.wait_for(std::chrono::seconds(0)) == std::future_status::ready) return;
    DecodeWorkers::Wake();
    result.wait();
}

// Until nothing is being decoded or given back.
void AwaitAll(State& s) {
    for (auto& [key, p] : s.pending) Await(p.result);
    DecodeWorkers::Wake();
    for (auto& f : s.releases) f.wait();
}

State::~State() { AwaitAll(*this); }

TexturePtr Finish(const std::string& key, Pending p, bool fresh) {
    Await(p.result);
    const Decoded& d = p.result.get();
    if (!d.image) return nullptr;
    return Keep(key, Texture::FromImage(std::move(*d.image), d.source, p.name), fresh);
}

// Decodes that ended meanwhile go into the cache, so their memory is counted.
void Collect() {
    State& s = S();
    for (auto it = s.pending.begin(); it != s.pending.end();) {
        if (it->second.result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        Pending p = std::move(it->second);
        const std::string key = it->first;
        s.coming -= p.bytes;
        s.reusing -= p.reuses;
        it = s.pending.erase(it);
        Finish(key, std::move(p), true);
    }
}

}  // namespace

TexturePtr Get(const std::string& key, const std::string& name, const ReadBytes& read) {
    DecodeWorkers::Start();
    State& s = S();
    if (auto it = s.entries.find(key); it != s.entries.end()) {
        it->second.lastUse = ++s.clock;
        if (it->second.fresh) ++s.counts.aheadUsed;
        it->second.fresh = it->second.wanted = false;
        ++s.counts.hits;
        return it->second.texture;
    }
    if (auto it = s.pending.find(key); it != s.pending.end()) {
        Pending p = std::move(it->second);
        s.coming -= p.bytes;
        s.reusing -= p.reuses;
        s.pending.erase(it);
        ++s.counts.aheadUsed;
        if (TexturePtr t = Finish(key, std::move(p), false)) return t;
    }
    std::optional<Bytes> bytes = read();
    if (!bytes) return nullptr;
    // One whose header gives no size is decoded now, so that it is refused (and logged) now.
    if (whenDrawn > 0 && ImageCodec::Dimensions(*bytes)) {
        ++s.counts.left;
        const size_t encoded = bytes->size();
        return Keep(key, Texture::Later(std::make_shared<const Bytes>(std::move(*bytes)), name, kLayout), false,
                    encoded);
    }
    ++s.counts.decodedNow;
    return Keep(key, Texture::FromBytes(*bytes, name, kLayout), false);
}

DecodeWhenDrawn::DecodeWhenDrawn() { ++whenDrawn; }
DecodeWhenDrawn::~DecodeWhenDrawn() { --whenDrawn; }

namespace {

void StartAhead(const std::string& key, const std::string& name, const ReadBytes& read) {
    State& s = S();
    if (auto it = s.entries.find(key);
        it != s.entries.end() && !it->second.texture->decoded() && it->second.texture.use_count() == 1) {
        // Left to be decoded once drawn and shown by no one: decoded ahead instead.
        --s.later;
        s.held -= it->second.bytes;
        s.entries.erase(it);
    }
    if (auto it = s.entries.find(key); it != s.entries.end()) {
        // Wanted again soon: kept like a picture just decoded ahead.
        it->second.wanted = true;
        it->second.lastUse = ++s.clock;
        return;
    }
    if (s.pending.count(key) || s.pending.size() >= kMaxPending) return;
    std::optional<Bytes> bytes = read();
    if (!bytes) return;
    // Pictures no longer shown make room for it; a decode ahead never takes
    // the held pictures and those under way past the budget: then the frame
    // decodes it.
    const size_t size = ImageCodec::DecodedSize(*bytes, kLayout);
    const size_t wanted = s.coming + std::max<size_t>(size, 1);
    if (wanted > s.budget) return;
    std::vector<TexturePtr> room;
    Recount(s);
    if (s.held + wanted > s.budget) TrimTo(s.budget - wanted, &room);
    if (s.held + wanted > s.budget) {
        for (TexturePtr& t : room) Release(std::move(t));
        return;
    }
    // Its first buffer is the whole decode's, in the size the header gives:
    // a kept one, or that of a picture let go for it.
    size_t reuses = PixelBuffers::Fits(size);
    for (const TexturePtr& t : room)
        if (const size_t c = std::as_const(*t).pixels().capacity(); !reuses && PixelBuffers::Suits(c, size)) reuses = c;
    auto source = std::make_shared<const Bytes>(std::move(*bytes));
    std::string what = name.empty() ? "image" : name;
    // The pictures let go for it are given back on its thread before its
    // pixels are taken: given back apart, both were held for a while.
    auto decode = [source, what, room = std::move(room)]() mutable {
        room.clear();
        std::optional<DecodedImage> image = ImageCodec::Decode(*source, what, kLayout);
        return Decoded{image ? std::make_shared<DecodedImage>(std::move(*image)) : nullptr, source};
    };
    s.pending[key] = {name, DecodeWorkers::Run(std::move(decode)).share(), size, reuses};
    s.coming += size;
    s.reusing += reuses;
    ++s.counts.aheadStarted;
}

}  // namespace

void DecodeAhead(const std::string& key, const std::string& name, const ReadBytes& read) {
    Collect();
    StartAhead(key, name, read);
    UpdateRoom(S());
}

size_t UnderWay() {
    Collect();
    return S().pending.size();
}

bool Has(const std::string& key) { return S().entries.count(key) || S().pending.count(key); }

void SetBudget(size_t bytes) {
    S().budget = bytes;
    Trim();
}

size_t Budget() { return S().budget; }

void LetGoUnshown() {
    State& s = S();
    Recount(s);
    for (auto it = s.entries.begin(); it != s.entries.end();) {
        const Entry& e = it->second;
        if (e.bytes < kScreenPicture || e.texture.use_count() != 1 || e.fresh || e.wanted) {
            ++it;
            continue;
        }
        s.held -= e.bytes;
        if (e.later) --s.later;
        Release(std::move(it->second.texture));
        it = s.entries.erase(it);
    }
    UpdateRoom(s);
}

void LetGoDownTo(size_t bytes) {
    TrimTo(bytes);
    UpdateRoom(S());
}

size_t BytesHeld() {
    for (auto& [key, p] : S().pending) Await(p.result);
    Collect();
    Recount(S());
    return S().held;
}

size_t HeldNow() {
    Collect();
    Recount(S());
    return S().held + S().coming;
}

Counts Stats() { return S().counts; }

void Clear() {
    State& s = S();
    AwaitAll(s);
    s.pending.clear();
    s.coming = 0;
    s.reusing = 0;
    s.entries.clear();
    s.releases.clear();
    s.held = 0;
    s.later = 0;
    s.counts = {};
    s.budget = kDefaultBudget;
    PixelBuffers::SetRoom(PixelBuffers::kMaxKeptBytes);
}

}  // namespace engine::PictureCache
