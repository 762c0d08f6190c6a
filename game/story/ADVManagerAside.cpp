// The controller's routines that no step of the play starts: the template
// pre-load, the movie over the story, the walk along the chain of linked
// scripts and a one-resource background load.
#include <set>

#include "engine/app/World.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/video/VideoPlayer.h"
#include "game/story/ADVManagerRun.h"

namespace {

// These coroutines hand control back while a load, a movie or another routine is under way. The
// walk is two of them calling each other: LeaveTheCacheCheck finds a script's text and turns away
// one already visited, and LeaveTheCache gives that text to the stage and passes the next linked
// name back. Both run against one visited set and one depth counter, which cover the whole chain
// because each link is awaited inside the one before it.
constexpr const char* kPrefabManager = "PrefabManager";
constexpr const char* kMovieScene = "Movie";

// The scripts of one walk, so that a chain that comes back to a script ends.
std::set<std::string>& WalkedScripts() {
    static std::set<std::string> walked;
    return walked;
}
// The depth of the walk in progress; a walk stopped with its routine leaves it as it was.
int walkDepth = 0;
struct WalkStep {
    WalkStep() { ++walkDepth; }
    ~WalkStep() { --walkDepth; }
    WalkStep(const WalkStep&) = delete;
    WalkStep& operator=(const WalkStep&) = delete;
};

}  // namespace

Routine ADVManager::PreLoad() {
    resReq = engine::Resources::LoadAsync(kPrefabManager);
    while (resReq && !resReq->isDone) co_await NextFrame{};
}

Routine ADVManager::PlayMovie() {
    if (engine::Scene* open = engine::SceneManager::GetSceneByName(kMovieScene); open && open->isLoaded()) co_return;
    engine::AsyncOp load = engine::SceneManager::LoadSceneAsync(kMovieScene, engine::LoadSceneMode::Additive);
    if (!load) {
        Log::Error("story: there is no movie scene to play");
        co_return;
    }
    co_await load;
    co_await NextFrame{};
    // Held as a Ref and tested again on each frame of the wait, since the player can go while this
    // routine is suspended. If no player is found, the scene is unloaded straight away.
    engine::Ref<engine::VideoPlayer> player;
    if (engine::Scene* movie = engine::SceneManager::GetSceneByName(kMovieScene))
        for (engine::GameObject* root : movie->GetRootGameObjects())
            if (auto* p = root->GetComponentInChildren<engine::VideoPlayer>(true)) {
                player = p;
                break;
            }
    while (player && player->isPlaying() && !enterkey) co_await NextFrame{};
    engine::SceneManager::UnloadSceneAsync(kMovieScene);
    co_await NextFrame{};
    co_await NextFrame{};
}

Routine ADVManager::LeaveTheCacheCheck(std::string filename) {
    std::optional<std::string> text;
    if (filemanager && filemanager->FileExists(filename)) text = filemanager->ReadText(filename);
    if (!text) text = story::StorySources::BuiltInText(story::FileStem(filename));
    if (!text) {
        Log::Warning("story: the linked script \"" + filename + "\" does not exist; the walk ends there");
        co_return;
    }
    // Depth 0 means a new walk, so the names left by the last one go. Clearing at a deeper step
    // would let A -> B -> A run on without end; as it is, the second A fails to insert and the
    // walk ends.
    if (walkDepth == 0) WalkedScripts().clear();
    if (!WalkedScripts().insert(filename).second) {
        Log::Warning("story: the scripts link back to \"" + filename + "\"; the walk ends there");
        co_return;
    }
    {
        const WalkStep step;
        Routine walk = LeaveTheCache(story::ScriptReader(std::move(*text)), filename);
        co_await std::move(walk);
    }
    co_await NextFrame{};
}

Routine ADVManager::LeaveTheCache(story::ScriptReader tr, std::string filename) {
    auto whole = std::make_shared<const std::string>(tr.ReadToEnd());
    // For the script being played the stage pre-load is left out, and its end mark does not stop
    // the search for a link.
    const bool other = filename != scenario;
    if (other && stage) {
        Routine none = stage->CharaPreLoad(story::ScriptReader(whole, 0), whole, true);
        co_await std::move(none);
    }
    story::ScriptReader lines(whole, 0);
    while (auto line = lines.ReadLine()) {
        if (other && story::Contains(*line, "[終了処理]")) co_return;
        if (!story::Contains(*line, "[next ")) continue;
        size_t at = line->find(" file");
        if (at == std::string::npos) at = line->find(" storage");
        // A [next line that has neither attribute, or that has eval=, is passed over and the
        // search goes on. The first line that qualifies is the only link followed. The find
        // stopped at the space before the attribute, hence at + 1 below.
        if (at == std::string::npos || story::Contains(*line, "eval=")) continue;
        Routine next = LeaveTheCacheCheck(story::GetNameEqual(std::string_view(*line).substr(at + 1), 0));
        co_await std::move(next);
        co_return;
    }
    co_await NextFrame{};
}

// Both parameters are taken by value so that they live in the coroutine's frame across the wait.
// An empty callback is allowed.
Routine ADVManager::LoadAsyncAsset(std::string path, std::function<void(const engine::Resources::Request&)> callback) {
    std::shared_ptr<engine::Resources::Request> request = engine::Resources::LoadAsync(path);
    while (!request->isDone) co_await NextFrame{};
    if (callback) callback(*request);
}

namespace {
// The world reset between tests puts the records back to none.
[[maybe_unused]] const bool kAlbumStatics = engine::World::KeepStatics("ADVManagerAlbum", ADVManager::cgData,
                                                                       ADVManager::bgmData, ADVManager::movieData,
                                                                       ADVManager::replayData, ADVManager::endData);
}  // namespace
