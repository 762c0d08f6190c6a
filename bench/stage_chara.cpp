// A story frame with three characters on stage, all blinking, one of them (a
// rendered face) speaking with lip sync: the frame's logic and layout
// (including the face texture's redraws), the software draw at 1920x1080,
// and the composition of one character. The counters show that a face
// texture is drawn only in frames where its face changed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/StageBenchScene.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/core/Files.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/gfx/SoftwareRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/assets/AudioManager.h"
#include "game/assets/FileManager.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/core/ADVManagerStatics.h"
#include "game/stage/FaceParts.h"
#include "game/stage/FaceTexture.h"
#include "game/stage/StageDisplay.h"
#include "game/story/ADVManager.h"
#include "game/story/StoryScene.h"

namespace {

namespace fs = std::filesystem;

// The script sets only the place and one line of text. No character tag stands in it, because the
// bench composes its characters directly through Show.
constexpr const char* kScript = "[灯台 夜]\nThe lamp turns over the water.\n";
// Length of the voice in frames, 10 seconds at 60 frames a second. It is also the count of values
// in the lip sync file, so there is one value for each frame.
constexpr int kVoiceFrames = 600;

// The story voice plays for ever; its position follows the frames.
class EndlessVoice : public SilentSound {
public:
    long frame = 0;
    bool GetVoiceisPlay(int channel) override { return channel == 0; }
    float GetVoiceTime(int channel) override {
        // The position wraps within the voice, so it stays below 10 seconds: frame 630 gives 30 /
        // 60 = 0.5 s.
        return channel == 0 ? static_cast<float>(frame % kVoiceFrames) / 60.0f : 0.0f;
    }
};

void Picture(const std::string& path, engine::Color c) {
    engine::ImageCodec::SavePng(engine::Texture(40, 80, c), path);
}

// Puts a plain sprite into the shared sprite dictionary under the given name, replacing an entry
// that is already there. Each call makes a new sprite, so two names never share a pointer, which
// the comparison in Seen relies on.
engine::SpritePtr Cached(const std::string& name, engine::Color c, int w, int h) {
    engine::SpritePtr s = engine::Sprite::Create(std::make_shared<engine::Texture>(w, h, c));
    s->name = name;
    FileManager::spriteDic[name] = s;
    return s;
}

// The build's stage store with the test cast; the story waits at its text
// with three characters on stage.
struct CharaScene {
    std::string dir = engine::Paths::MakeTempFolder("stage_chara_bench");
    std::string store = engine::Files::Join(dir, "store");
    std::shared_ptr<stage::StageDisplay> display = std::make_shared<stage::StageDisplay>();
    std::shared_ptr<EndlessVoice> voice = std::make_shared<EndlessVoice>();
    engine::HeadlessDriver driver;
    bool ready = false;
    // These point into the scene's objects and are not owned here. They stay null when the face or
    // one of its paths is missing, and they must not be used once the scene has been reset.
    engine::Image *eye = nullptr, *mouth = nullptr, *cheek = nullptr;  // the speaker's rendered face

    CharaScene() {
        engine::Log::SetQuiet(true);
        // The three named folders are the ones the bench fills itself in the lines below. The
        // store is complete before the resource path points at it and the initial bundle is
        // loaded.
        bench::LinkStageStore(store, {"chara", "cast", "voicecsv"});
        fs::copy(VELQ_CHARA_FIXTURES, fs::path(store) / "chara", fs::copy_options::recursive);
        Picture(store + "/cast/aoi_body.png", engine::Color(0.9f, 0.3f, 0.2f, 1));
        Picture(store + "/cast/beni_body.png", engine::Color(0.2f, 0.4f, 0.9f, 1));
        std::string values;
        // The value changes every 6 frames and runs through 0 to 3: k = 13 gives 13 / 6 = 2. A
        // full round takes 24 frames and 600 is a multiple of 24, so the last value 3 is followed
        // by 0 when the voice wraps, with no jump in the rhythm.
        for (int k = 0; k < kVoiceFrames; ++k) values += (k ? "," : "") + std::to_string((k / 6) % 4);
        engine::Files::WriteText(store + "/voicecsv/bench_voice.vol.txt", values);
        engine::Paths::SetResourcesPath(store);
        engine::Paths::SetPersistentDataPath(engine::Files::Join(dir, "data"));
        MyAssetBundleManager::LoadInitialAssetBundle();
        SoundService::Bind(voice);
        ready = bench::StartStoryAtText(dir, display, kScript, driver) != nullptr;
        // The pictures of a set differ in colour and, more important here, in sprite pointer, so a
        // step of the blink shows up as a changed face.
        for (int f = 0; f < 2; ++f)
            for (int k = 0; k < 3; ++k)
                Cached("fx_eye" + std::to_string(f) + "_" + std::to_string(k), engine::Color(0.1f * k, 0.3f, 0.1f, 1),
                       120, 30);
        // Four mouth pictures, numbered like the four values 0 to 3 of the voice file.
        for (int k = 0; k < 4; ++k)
            Cached("fx_mouth_" + std::to_string(k), engine::Color(0.8f, 0.2f * k, 0.3f, 1), 60, 20);
        Cached("fx_cheek_0", engine::Color(1, 0.8f, 0.8f, 0.2f), 160, 20);
        Cached("fx_cheek_1", engine::Color(1, 0.4f, 0.4f, 0.8f), 160, 20);
        // The chain stops at the first character that cannot be composed. The numbers are indices
        // into CharaList and also the slots used, so slots 2 to 4 are not filled here.
        ready = ready && Show(0, "制服", "正面", -500) && Show(1, "私服", "正面", 0) && Show(5, "", "", 500);
        // The speaker is named only after the characters stand on stage, and before the frames
        // that let the lip sync start.
        AudioManager::voicename = "bench_voice";
        ADVManagerStatics::talkobjname = "chara1";
        ADVManagerStatics::lipSync = true;
        Step(120);  // the first pictures are drawn and the lip sync is running
        if (engine::GameObject* face = engine::GameObject::Find("chara1_face")) {
            // Gives null for a path that does not exist, so a changed layout of the face ends in
            // ready = false and not in a crash.
            auto image = [face](const char* path) {
                engine::RectTransform* t = face->transform()->Find(path);
                return t ? t->gameObject()->GetComponent<engine::Image>() : nullptr;
            };
            eye = image("Canvas/chara/base/face/parts/eye");
            mouth = image("Canvas/chara/base/face/parts/mouse");
            cheek = image("Canvas/chara/base/cheek");
        }
        ready = ready && eye && mouth && cheek;
    }
    // The order matters: the sound is unbound and the scene's objects are gone before the folder
    // with their files is deleted. The static talk and voice settings keep their values; the next
    // CharaScene sets them again.
    ~CharaScene() {
        SoundService::Bind(nullptr);
        engine::SceneManager::Reset();
        engine::Files::RemoveAll(dir);
    }
    // Composes character i at x and enters it in the stage's slots, as a story tag would otherwise
    // have to. Returns false when no body came out. An index outside CharaList throws, through
    // at().
    bool Show(int i, const std::string& dress, const std::string& direction, float x) {
        const std::string& name = ADVManagerStatics::CharaList.at(static_cast<size_t>(i));
        // The look goes into the dictionary first, since the compose call is given only the index
        // and the position.
        display->chara.CharaStateDic[name] = {dress, direction, ""};
        ADVManagerStatics::skip = true;  // the templates come from the look's files
        auto [body, face] = display->bustup.BustUpShowCompose(i, x, 0, -1, -1, false, 0, false, false);
        ADVManagerStatics::skip = false;
        if (!body) return false;
        stage::SetBodyAlpha(body, 1);
        // A second call for the same index overwrites the slot with the new objects, which is what
        // the composition benchmark does on each pass.
        display->slots.CharaObjects[static_cast<size_t>(i)] = body;
        display->slots.CharaFaceObjects[static_cast<size_t>(i)] = face;
        return true;
    }
    void Step(int frames) {
        for (int k = 0; k < frames; ++k) {
            // The voice moves on before the frame runs, so the frame already sees its new
            // position. The fixed step of 1/60 s keeps the story's time apart from the real time a
            // frame takes.
            ++voice->frame;
            engine::FrameLoop::Step(1.0 / 60.0);
        }
    }
    // The speaker's face as drawn: its sprites and cheek.
    struct Seen {
        // Sprites are compared by address, so a face counts as changed when a part shows another
        // sprite, whatever the pixels look like.
        const engine::Sprite *eye, *mouth, *cheek;
        bool operator==(const Seen&) const = default;
    };
    // Call this only when ready is true, as it follows all three image pointers without a test.
    Seen Now() const { return {eye->sprite.get(), mouth->sprite.get(), cheek->sprite.get()}; }
};

void BM_CharaFrameLogicAndLayout(benchmark::State& state) {
    CharaScene s;
    if (!s.ready) {
        state.SkipWithError("the three characters did not come on stage");
        return;
    }
    // The total is static and already holds the draws of the set-up and of earlier runs, so only
    // the difference belongs to the measured frames.
    const long drawsBefore = stage::CharacterRenderer::totalRenders;
    long changes = 0, frames = 0;
    CharaScene::Seen last = s.Now();
    for (auto _ : state) {
        s.Step(1);
        engine::UI::PrepareFrame();
        const CharaScene::Seen now = s.Now();
        // Eye and mouth switching in the same frame count as one change, because one redraw of the
        // texture covers both.
        if (!(now == last)) ++changes;
        last = now;
        ++frames;
    }
    const long draws = stage::CharacterRenderer::totalRenders - drawsBefore;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["face_changes"] = static_cast<double>(changes);
    state.counters["face_redraws"] = static_cast<double>(draws);
    state.counters["redraws_without_change"] = static_cast<double>(draws - changes);
    if (draws != changes) state.SkipWithError("a face texture was drawn in a frame where its face did not change");
}
BENCHMARK(BM_CharaFrameLogicAndLayout)->Unit(benchmark::kMicrosecond);

void BM_CharaFrameDraw1080p(benchmark::State& state) {
    CharaScene s;
    if (!s.ready) {
        state.SkipWithError("the three characters did not come on stage");
        return;
    }
    // The helper gets the benchmark state and runs the timed loop; the scene only has to stay
    // alive around it.
    bench::DrawStoryCanvases1080p(state);
}
BENCHMARK(BM_CharaFrameDraw1080p)->Unit(benchmark::kMillisecond);

// One appearance's composition from cached templates, and its removal.
void BM_ComposeRenderedCharacter(benchmark::State& state) {
    CharaScene s;
    if (!s.ready) {
        state.SkipWithError("the three characters did not come on stage");
        return;
    }
    for (auto _ : state) {
        // The constructor has already shown this same look, so each pass here measures a repeated
        // composition and not the first reading of its files.
        if (!s.Show(1, "私服", "正面", 0)) {
            state.SkipWithError("no composition");
            return;
        }
        // The frame runs outside the timing, yet it is needed: without it the replaced bodies
        // would pile up from pass to pass.
        state.PauseTiming();
        s.Step(1);  // the replaced objects go at the end of the frame
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ComposeRenderedCharacter)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
