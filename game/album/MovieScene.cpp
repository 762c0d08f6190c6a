/*
 * Plays one movie as a small state machine driven by Update: the first frame starts it, later
 * frames wait for the player to report its end, and then frames are counted until the scene
 * leaves. The file name, the next scene and the skip flag are statics of Movie, so they have to be
 * set before this scene runs. When there is no file to play, the state moves straight on to the
 * counting, so the game still reaches the next scene.
 */
#include "game/album/MovieScene.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/WidgetTree.h"
#include "game/album/MovieRoomPaths.h"
#include "game/assets/AudioManager.h"
#include "game/assets/Encrypt_Decrypt.h"
#include "game/assets/FileManager.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/ObjectHelpers.h"

namespace {

constexpr int kLeaveAfterFrames = 60;

// Only a touch that begins in this frame counts, so a finger still resting on the screen from the
// scene before does not skip the movie.
bool Touched() {
    if (engine::Input::GetMouseButtonDown(0)) return true;
    for (int i = 0; i < engine::Input::touchCount(); ++i)
        if (engine::Input::GetTouch(i).phase == engine::TouchPhase::Began) return true;
    return false;
}

}  // namespace

std::string MovieScene::MoviePath(const std::string& filename) {
    // A name that FileManager turns down is not looked up in any of the places below.
    if (filename.empty() || !FileManager::IsSafeFileName(filename)) return "";
    FileManager* files = FileManager::Instance();
    const std::string cached = Encrypt_Decrypt::EncryptionString(filename);
    if (!cached.empty() && files->FileExists(cached)) return files->FilePath(cached);
    if (files->FileExists(filename)) return files->FilePath(filename);
    if (auto builtIn = engine::Resources::FindFile(std::string(movie_paths::kBuiltInFolder) + filename))
        return *builtIn;
    return "";
}

void MovieScene::StartMovie() {
    // Set before anything can fail, so that a missing movie is tried and logged once and not in
    // every frame.
    started_ = true;
    if (AudioManager* audio = AudioManager::mInstance.get()) {
        audio->StartCoroutine(audio->StopSEAll(0));
        audio->StartCoroutine(audio->StopBGM(0));
        audio->StopVoice(0);
    }
    engine::FramePacing::vSyncCount = 1;
    const std::string path = MoviePath(Movie::filename);
    if (path.empty() || !player) {
        engine::Log::Warning("Movie: no movie file \"" + Movie::filename + "\"");
        // Counts as a finished movie, so Update goes on to leave instead of waiting for an end
        // that never comes.
        returned_ = true;
        return;
    }
    engine::Ref<MovieScene> self = this;
    // Added before Play so that the end cannot be missed. Once the movie runs, this listener is
    // the only thing that sets returned_, so a touch that calls Skip also depends on this event to
    // get the scene moving.
    player->loopPointReached.AddListener([self](engine::VideoPlayer*) {
        if (self) self->returned_ = true;
    });
    if (AudioManager::mInstance && AudioManager::mInstance->movie)
        player->audioOutputGroup = AudioManager::mInstance->movie->outputAudioMixerGroup;
    player->url = path;
    player->Play();
    // A movie met in a story is one the movie room can play again.
    if (!Movie::moviePlayerMode) ADVManagerStatics::AlreadyRead_Movie[engine::Files::Stem(Movie::filename)] = 1;
}

// Update can call this twice in one frame, when "Cross" is pressed just as the count runs out;
// leaving_ lets only the first call through.
void MovieScene::Leave() {
    if (leaving_) return;
    leaving_ = true;
    // A ban on skipping holds for one movie only; the next starts as skippable unless it is set
    // again.
    Movie::canskip = true;
    if (engine::SceneManager::IsRegistered(Movie::nextscene))
        engine::SceneManager::LoadSceneAsync(Movie::nextscene);
    else
        engine::Log::Error("Movie: no scene \"" + Movie::nextscene + "\" to return to");
}

void MovieScene::Update() {
    if (!started_) {
        StartMovie();
        return;
    }
    if (!returned_) {
        if (player && Touched()) player->Skip();
        return;
    }
    if (leaving_) return;
    if (Movie::canskip && engine::Input::GetButtonDown("Cross")) Leave();
    // The test comes before the increment: the first counted frame sees 0 and the 62nd sees 61,
    // the first value above 60.
    if (time > kLeaveAfterFrames) Leave();
    ++time;
}

// The mode must not outlast the scene: while it is set, StartMovie leaves the movie unmarked, and
// a later story movie would not be unlocked in the movie room.
void MovieScene::OnDestroy() {
    engine::FramePacing::vSyncCount = 1;
    Movie::moviePlayerMode = false;
}

namespace {

void Build(engine::Scene& scene) {
    using namespace screens::nodes;
    namespace ui = engine::ui;
    ui::Node tree = ScreenCanvas(movie_paths::kMovieCanvas,
                                 {ui::Node{.name = movie_paths::kScreen, .place = {ui::Anchor::Fill, {0, 0}, {0, 0}}}});
    const ui::Binder bind(ui::Build(tree, scene));
    // The movie is laid out in the window's own pixels, whatever its size.
    auto* resolution = bind.root()->AddComponent<CanvasResolution>();
    resolution->canvasscaler = bind.root()->GetComponent<engine::CanvasScaler>();
    // Opaque black, so whatever the picture does not cover stays dark.
    if (auto* background = bind.Get<engine::Image>("Background")) background->color = engine::Color(0, 0, 0, 1);
    engine::GameObject* screen = bind.Object(movie_paths::kScreen);
    auto* raw = screen->AddComponent<engine::RawImage>();
    auto* player = screen->AddComponent<engine::VideoPlayer>();
    // The player resizes this texture when the movie opens; the screen shows it.
    player->targetTexture = std::make_shared<engine::Texture>();
    raw->texture = player->targetTexture;
    auto* movie = scene.CreateRoot("Movie")->AddComponent<MovieScene>();
    movie->player = player;
}

}  // namespace

namespace album {
void RegisterMovieScene() { engine::SceneManager::Register(movie_paths::kMovieScene, Build); }
}  // namespace album
