#pragma once
// Turns a sound name into a clip. Which sources are asked, and in which
// order, depends on the kind of sound and on the preview mode: the preview
// server, the local development files, the asset archives of the category and
// the built-in resource store. Every chain is a routine that waits frame by
// frame and yields its clip (null when every source failed):
//   ClipRoutine load = SoundClipLoader::Load(Kind::SE, name);
//   engine::AudioClipPtr clip = co_await std::move(load);
// Nothing here reports a failure to the player.
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Routine.h"
#include "game/assets/WebPreViewScript.h"

class SoundClipLoader {
public:
    using ClipRoutine = engine::RoutineOf<engine::AudioClipPtr>;

    enum class Kind { BGM, SE, VOICE };

    // Where sounds come from: the preview settings shared with the pictures.
    enum PreViewMode : int {
        AllServer = WebPreViewScript::AllServer,
        ServerAndLocalAndBuildIn = WebPreViewScript::ServerAndLocalAndBuildIn,
        LocalAndBuildIn = WebPreViewScript::LocalAndBuildIn,
        BuildIn = WebPreViewScript::BuildIn
    };
    static inline int& preViewMode = WebPreViewScript::preViewMode;
    static inline std::string& preViewFileURL = WebPreViewScript::preViewFileURL;
    static inline std::string& preViewFileDir_BGM = WebPreViewScript::preViewFileDir_BGM;
    static inline std::string& preViewFileDir_SE = WebPreViewScript::preViewFileDir_SE;
    static inline std::string& preViewFileDir_VOICE = WebPreViewScript::preViewFileDir_VOICE;

    SoundClipLoader() = delete;

    // Music, effects and voices: the chain of the preview mode.
    static ClipRoutine Load(Kind kind, std::string sounddata);
    // System effects: the preloaded map (by stem), a file of the local file
    // store, the archives, then "sysse/" + the unchanged name built in.
    static ClipRoutine LoadSysSE(std::string sounddata, const std::map<std::string, engine::AudioClipPtr>* preloaded);
    // System voices: a file of the local file store, else the name itself built in.
    static ClipRoutine LoadSysVoice(std::string sounddata);
    // The address of a file of the local file store, "" when there is none.
    static std::string LocalFileAddress(const std::string& name);

    // Fetches an address (network or "file://") as a clip whose format is
    // read from the data, as it stands. (The preview-server and development
    // steps append ".wav" to an address without extension first.)
    struct Fetch {
        engine::AudioClipPtr clip;
        bool networkError = false;
        bool httpError = false;
        size_t bytes = 0;
    };
    static engine::RoutineOf<Fetch> LoadAddress(std::string address);

    // "a/b/bgm008_d.ogg" -> "bgm008_d".
    static std::string Stem(const std::string& name);
    // Appends ".wav" when the last segment has no extension (or an empty one).
    static std::string WithDefaultExtension(const std::string& address);
    static const char* BuiltInFolder(Kind kind);
};
