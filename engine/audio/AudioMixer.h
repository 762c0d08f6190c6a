#pragma once
// A mixer: a tree of named groups under "Master", with volume parameters in
// decibels exposed by name. Mixers are registered by name and live for the
// whole process, so group pointers stay valid.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
public:
    const std::string& name() const { return name_; }
    AudioMixer* audioMixer() const { return mixer_; }
    AudioMixerGroup* parent() const { return parent_; }
    const std::vector<AudioMixerGroup*>& children() const { return children_; }
    // "Master/VOICE/ETC".
    std::string path() const;

    // The group's own attenuation in dB (what an exposed parameter drives).
    float volumeDb() const;
    // Linear gain of this group times that of every ancestor.
    float EffectiveGain() const;

private:
    friend class AudioMixer;
    friend class AudioEngine;
    std::string name_;
    AudioMixer* mixer_ = nullptr;
    AudioMixerGroup* parent_ = nullptr;
    std::vector<AudioMixerGroup*> children_;
    float volumeDb_ = 0.0f;  // guarded by the audio lock
    // Sets volumeDb_; the audio lock must be held. Cached gains go stale.
    void SetVolumeDbLocked(float dB);
    // EffectiveGain as of gain epoch gainEpoch_ (guarded by the audio lock).
    mutable float gainCache_ = 1.0f;
    mutable uint64_t gainEpoch_ = 0;
};

class AudioMixer {
public:
    // Attenuation range of a group; at the floor the group is silent.
    static constexpr float kMinDb = -80.0f;
    static constexpr float kMaxDb = 20.0f;
    static float DbToLinear(float dB);

    // A new mixer with its "Master" group, registered under name (replacing
    // an earlier one of that name for later Find calls).
    static AudioMixer* Create(const std::string& name);
    static AudioMixer* Find(const std::string& name);
    // Builds a mixer from a JSON description:
    //   {"name": "...", "groups": [{"name": "Master", "parameter": "MasterVolume",
    //     "volume": 0, "children": [ ...same shape... ]}]}
    // Null (with a logged error) when the text is not such a description.
    static AudioMixer* LoadFromJson(const std::string& text);
    // Loads the description stored in the built-in resources under path.
    static AudioMixer* Load(const std::string& resourcePath);
    // Forgets every named mixer (the world reset between tests); they stay
    // alive like replaced ones.
    static void Reset();

    const std::string& name() const { return name_; }
    AudioMixerGroup* master() const { return groups_.front().get(); }

    // Adds a child group (under Master when parent is null).
    AudioMixerGroup* AddGroup(const std::string& groupName, AudioMixerGroup* parent = nullptr);
    // Exposes the group's volume as a named parameter (dB).
    void ExposeParameter(const std::string& parameter, AudioMixerGroup* group);

    // False for a parameter that is not exposed. Values are clamped to
    // [kMinDb, kMaxDb]; NaN is refused.
    bool SetFloat(const std::string& parameter, float dB);
    bool GetFloat(const std::string& parameter, float& value) const;
    // Returns the parameter to its initial value.
    bool ClearFloat(const std::string& parameter);

    // Groups whose path contains subPath as whole consecutive names
    // ("VOICE" matches "Master/VOICE" and "Master/VOICE/ETC"), in tree order.
    std::vector<AudioMixerGroup*> FindMatchingGroups(const std::string& subPath) const;

    // Every group, in tree order (depth first).
    std::vector<AudioMixerGroup*> Groups() const;

private:
    struct Parameter {
        AudioMixerGroup* group;
        float initialDb;
    };
    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::map<std::string, Parameter> parameters_;
};

}  // namespace engine
