/*
 * Keeps each mixer's volume groups as a tree and the mixers themselves in a registry by name. A
 * JSON description is built through the same Create, AddGroup and ExposeParameter that code can
 * call directly. Volume changes end in SetVolumeDbLocked, which outdates the gains cached for
 * AudioEngine, so the next mixed block uses the new level. The audio mutex guards the volumes
 * because the SDL callback reads them. Lookups in the registry and the parameter map take no lock,
 * so they belong on the thread that builds the mixers.
 */
#include "engine/audio/AudioMixer.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <mutex>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

std::map<std::string, std::unique_ptr<AudioMixer>>& Registry() {
    static std::map<std::string, std::unique_ptr<AudioMixer>> mixers;
    return mixers;
}
// Replaced mixers stay alive: sources may still point at their groups.
std::vector<std::unique_ptr<AudioMixer>>& Retired() {
    static std::vector<std::unique_ptr<AudioMixer>> retired;
    return retired;
}

// Empty parts are dropped, so "/VOICE//ETC/" gives VOICE and ETC, and an empty path gives an empty
// list.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

}  // namespace

std::string AudioMixerGroup::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

float AudioMixerGroup::volumeDb() const {
    std::lock_guard lock(AudioEngine::Mutex());
    return volumeDb_;
}

void AudioMixerGroup::SetVolumeDbLocked(float dB) {
    // Setting the same level again keeps the epoch, so no cached gain has to be computed anew.
    if (volumeDb_ == dB) return;
    volumeDb_ = dB;
    AudioEngine::GainsChangedLocked();
}

// Takes the lock although it is const, because GroupGainLocked may write the group's cache. Code
// that already holds the lock must call that one instead.
float AudioMixerGroup::EffectiveGain() const {
    std::lock_guard lock(AudioEngine::Mutex());
    return AudioEngine::GroupGainLocked(this);
}

float AudioMixer::DbToLinear(float dB) {
    // The floor is true silence, not the 0.0001 that the formula would give for -80 dB. Above it,
    // -20 dB gives 0.1, 0 dB gives 1, and levels over 20 dB are held at a gain of 10.
    if (std::isnan(dB) || dB <= kMinDb) return 0.0f;
    return std::pow(10.0f, std::min(dB, kMaxDb) / 20.0f);
}

AudioMixer* AudioMixer::Create(const std::string& name) {
    auto mixer = std::make_unique<AudioMixer>();
    mixer->name_ = name;
    auto master = std::make_unique<AudioMixerGroup>();
    master->name_ = "Master";
    master->mixer_ = mixer.get();
    // Master has to be the first entry, since master() returns the front of the list.
    mixer->groups_.push_back(std::move(master));
    AudioMixer* raw = mixer.get();
    auto& slot = Registry()[name];
    // A new name has just created an empty slot, which leaves nothing to retire.
    if (slot) Retired().push_back(std::move(slot));
    slot = std::move(mixer);
    return raw;
}

void AudioMixer::Reset() {
    for (auto& [name, mixer] : Registry()) Retired().push_back(std::move(mixer));
    Registry().clear();
}

AudioMixer* AudioMixer::Find(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second.get();
}

AudioMixer* AudioMixer::LoadFromJson(const std::string& text) {
    using nlohmann::json;
    // With exceptions turned off, bad text comes back as a discarded value, which the next check
    // refuses.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("name") || !doc["name"].is_string()) {
        Log::Error("AudioMixer: not a mixer description");
        return nullptr;
    }
    const json* root = nullptr;
    if (doc.contains("groups") && doc["groups"].is_array() && doc["groups"].size() == 1) root = &doc["groups"][0];
    // A root "name" of another type is refused, not thrown.
    const bool isMaster = root && root->is_object() && root->contains("name") && (*root)["name"] == "Master";
    if (!isMaster) {
        Log::Error("AudioMixer: description of \"" + doc["name"].get<std::string>() +
                   "\" needs exactly one root group \"Master\"");
        return nullptr;
    }
    // Registered only after the checks above, so a refused description leaves an earlier mixer of
    // the same name in place.
    AudioMixer* mixer = Create(doc["name"].get<std::string>());
    std::function<void(const json&, AudioMixerGroup*)> fill = [&](const json& node, AudioMixerGroup* group) {
        if (node.contains("volume") && node["volume"].is_number()) {
            // The lock ends with this block: ExposeParameter and AddGroup below take the same
            // mutex themselves and would block if it were still held.
            std::lock_guard lock(AudioEngine::Mutex());
            group->SetVolumeDbLocked(std::clamp(node["volume"].get<float>(), kMinDb, kMaxDb));
        }
        // Comes after the volume, because ExposeParameter stores the current level as the initial
        // one. With "volume": -10, ClearFloat later returns to -10 and not to 0.
        if (node.contains("parameter") && node["parameter"].is_string())
            mixer->ExposeParameter(node["parameter"].get<std::string>(), group);
        if (!node.contains("children") || !node["children"].is_array()) return;
        for (const json& child : node["children"]) {
            if (!child.is_object() || !child.contains("name") || !child["name"].is_string()) {
                Log::Warning("AudioMixer: group without a name in \"" + mixer->name() + "\" skipped");
                // Its whole subtree is left out with it; the siblings that follow are still read.
                continue;
            }
            fill(child, mixer->AddGroup(child["name"].get<std::string>(), group));
        }
    };
    fill(*root, mixer->master());
    return mixer;
}

AudioMixer* AudioMixer::Load(const std::string& resourcePath) {
    auto text = Resources::LoadText(resourcePath);
    if (!text) {
        Log::Error("AudioMixer: no built-in resource \"" + resourcePath + "\"");
        return nullptr;
    }
    return LoadFromJson(*text);
}

AudioMixerGroup* AudioMixer::AddGroup(const std::string& groupName, AudioMixerGroup* parent) {
    // A parent from another mixer is replaced by this mixer's Master, so a tree never spans two
    // mixers.
    if (!parent || parent->mixer_ != this) parent = master();
    auto group = std::make_unique<AudioMixerGroup>();
    group->name_ = groupName;
    group->mixer_ = this;
    group->parent_ = parent;
    AudioMixerGroup* raw = group.get();
    std::lock_guard lock(AudioEngine::Mutex());
    parent->children_.push_back(raw);
    // The list owns the group through a pointer, so the returned address stays valid when the list
    // grows. Equal names are not merged: a second call adds a sibling with the same path.
    groups_.push_back(std::move(group));
    return raw;
}

void AudioMixer::ExposeParameter(const std::string& parameter, AudioMixerGroup* group) {
    if (!group || group->mixer_ != this) return;
    std::lock_guard lock(AudioEngine::Mutex());
    // Exposing a name again points it at the new group and takes that group's present level as the
    // initial one.
    parameters_[parameter] = Parameter{group, group->volumeDb_};
}

bool AudioMixer::SetFloat(const std::string& parameter, float dB) {
    auto it = parameters_.find(parameter);
    // NaN has to be refused before the clamp, whose comparisons would let it through.
    if (it == parameters_.end() || std::isnan(dB)) return false;
    std::lock_guard lock(AudioEngine::Mutex());
    it->second.group->SetVolumeDbLocked(std::clamp(dB, kMinDb, kMaxDb));
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& value) const {
    auto it = parameters_.find(parameter);
    if (it == parameters_.end()) return false;
    std::lock_guard lock(AudioEngine::Mutex());
    value = it->second.group->volumeDb_;
    return true;
}

bool AudioMixer::ClearFloat(const std::string& parameter) {
    auto it = parameters_.find(parameter);
    if (it == parameters_.end()) return false;
    std::lock_guard lock(AudioEngine::Mutex());
    it->second.group->SetVolumeDbLocked(it->second.initialDb);
    return true;
}

std::vector<AudioMixerGroup*> AudioMixer::Groups() const {
    std::vector<AudioMixerGroup*> out;
    std::function<void(AudioMixerGroup*)> walk = [&](AudioMixerGroup* g) {
        out.push_back(g);
        for (AudioMixerGroup* c : g->children_) walk(c);
    };
    walk(master());
    return out;
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(const std::string& subPath) const {
    std::vector<std::string> wanted = SplitPath(subPath);
    std::vector<AudioMixerGroup*> out;
    for (AudioMixerGroup* g : Groups()) {
        // An empty subPath, or one made of slashes only, matches every group.
        if (wanted.empty()) {
            out.push_back(g);
            continue;
        }
        std::vector<std::string> have = SplitPath(g->path());
        bool match = false;
        // Slides the wanted names along the path: "VOICE/ETC" fails against "Master/VOICE" at i =
        // 0 and matches at i = 1. Adding on the left side of the bound avoids an unsigned wrap
        // when more names are wanted than the path has.
        for (size_t i = 0; !match && i + wanted.size() <= have.size(); ++i)
            match = std::equal(wanted.begin(), wanted.end(), have.begin() + static_cast<long>(i));
        if (match) out.push_back(g);
    }
    return out;
}

}  // namespace engine
