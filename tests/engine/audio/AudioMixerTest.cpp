/*
 * Checks how volumes in decibels become linear gains along a tree of mixer groups. Values are set
 * through exposed parameter names, and a group's effective gain is the product of its own gain and
 * those of its ancestors. Mixers are also looked up by name in a global registry, which outlives
 * the local pointers used here. The tree is built both by calls and from JSON, where a bad
 * description must leave no mixer registered.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(AudioMixer, DecibelsToLinearGain) {
    struct Case {
        float dB;
        float linear;
        float tolerance;
    };
    // The gain is 10 to the power of dB/20, so -20 gives 0.1. At -80 and below it is exactly 0
    // rather than 0.0001, above 20 it stays at 10, and NaN counts as silence.
    for (const Case& c : {Case{0.0f, 1.0f, 1e-6f}, Case{-6.0206f, 0.5f, 1e-4f}, Case{-20.0f, 0.1f, 1e-6f},
                          Case{-79.9f, 1.0116e-4f, 1e-7f}, Case{-80.0f, 0.0f, 0.0f}, Case{-144.0f, 0.0f, 0.0f},
                          Case{20.0f, 10.0f, 1e-5f}, Case{40.0f, 10.0f, 1e-5f},
                          Case{std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f}})
        EXPECT_NEAR(AudioMixer::DbToLinear(c.dB), c.linear, c.tolerance) << c.dB;
}

class MixerTree : public ::testing::Test {
protected:
    void SetUp() override {
        mixer = AudioMixer::Create("NewAudioMixer");
        bgm = mixer->AddGroup("BGM");
        se = mixer->AddGroup("SE");
        voice = mixer->AddGroup("VOICE");
        // Groups added without a parent go under Master, so only this one has two ancestors.
        etc = mixer->AddGroup("ETC", voice);
        mixer->ExposeParameter("MasterVolume", mixer->master());
        mixer->ExposeParameter("VOICEVolume", voice);
        mixer->ExposeParameter("ETCVolume", etc);
    }
    // The fixture only borrows these pointers and deletes none of them.
    AudioMixer* mixer = nullptr;
    AudioMixerGroup *bgm = nullptr, *se = nullptr, *voice = nullptr, *etc = nullptr;
};

TEST_F(MixerTree, EffectiveGainMultipliesAncestors) {
    ASSERT_TRUE(mixer->SetFloat("MasterVolume", -6.0206f));
    ASSERT_TRUE(mixer->SetFloat("VOICEVolume", -6.0206f));
    // ETC itself stays at 0 dB, so its gain is 1 x 0.5 x 0.5 = 0.25, the same as its parent's.
    EXPECT_NEAR(etc->EffectiveGain(), 0.25f, 1e-4);
    EXPECT_NEAR(voice->EffectiveGain(), 0.25f, 1e-4);
    EXPECT_NEAR(bgm->EffectiveGain(), 0.5f, 1e-4);
    ASSERT_TRUE(mixer->SetFloat("MasterVolume", -80.0f));
    // Exact equality holds because the floor maps to a true zero, which wipes out every product
    // below Master.
    EXPECT_EQ(se->EffectiveGain(), 0.0f);
    EXPECT_EQ(etc->EffectiveGain(), 0.0f);
}

TEST_F(MixerTree, ParametersReadBackClampAndClear) {
    // The odd start value shows that a failed GetFloat leaves the output untouched.
    float v = 123.0f;
    EXPECT_FALSE(mixer->SetFloat("BGMVolume", -3.0f));  // not exposed
    EXPECT_FALSE(mixer->GetFloat("BGMVolume", v));
    EXPECT_EQ(v, 123.0f);
    ASSERT_TRUE(mixer->SetFloat("ETCVolume", -12.5f));
    ASSERT_TRUE(mixer->GetFloat("ETCVolume", v));
    EXPECT_FLOAT_EQ(v, -12.5f);
    // A value below the floor is accepted and clamped, whereas NaN is rejected.
    ASSERT_TRUE(mixer->SetFloat("ETCVolume", -500.0f));
    mixer->GetFloat("ETCVolume", v);
    EXPECT_FLOAT_EQ(v, AudioMixer::kMinDb);
    EXPECT_FALSE(mixer->SetFloat("ETCVolume", std::numeric_limits<float>::quiet_NaN()));
    // Clearing returns to the group's starting volume, which is 0 dB for a group added in code.
    ASSERT_TRUE(mixer->ClearFloat("ETCVolume"));
    mixer->GetFloat("ETCVolume", v);
    EXPECT_FLOAT_EQ(v, 0.0f);
}

TEST_F(MixerTree, FindMatchingGroupsByWholeNames) {
    auto paths = [&](const std::string& sub) {
        std::vector<std::string> out;
        for (auto* g : mixer->FindMatchingGroups(sub)) out.push_back(g->path());
        return out;
    };
    using V = std::vector<std::string>;
    // A match also brings in all groups below it, parents before children, so the root name lists
    // the whole tree.
    EXPECT_EQ(paths("Master"), (V{"Master", "Master/BGM", "Master/SE", "Master/VOICE", "Master/VOICE/ETC"}));
    EXPECT_EQ(paths("VOICE"), (V{"Master/VOICE", "Master/VOICE/ETC"}));
    EXPECT_EQ(paths("SE"), (V{"Master/SE"}));
    EXPECT_EQ(paths("ETC"), (V{"Master/VOICE/ETC"}));
    // Several names must be neighbours on the path. Part of a name, or two names from different
    // branches, finds nothing.
    EXPECT_EQ(paths("VOICE/ETC"), (V{"Master/VOICE/ETC"}));
    EXPECT_EQ(paths("OICE"), V{});
    EXPECT_EQ(paths("BGM/ETC"), V{});
}

TEST_F(MixerTree, FoundByNameAndReplacedByANewMixerOfThatName) {
    EXPECT_EQ(AudioMixer::Find("NewAudioMixer"), mixer);
    EXPECT_EQ(AudioMixer::Find("Other"), nullptr);
    // The new mixer takes over the name, but the old one must stay in memory because its groups
    // are still read below.
    AudioMixer* again = AudioMixer::Create("NewAudioMixer");
    EXPECT_EQ(AudioMixer::Find("NewAudioMixer"), again);
    // Groups of the old mixer stay usable by sources that still hold them.
    EXPECT_EQ(etc->path(), "Master/VOICE/ETC");
}

TEST(AudioMixerJson, BuildsTheTreeAndParameters) {
    const char* text = R"({"name": "NewAudioMixer", "groups": [{"name": "Master", "parameter": "MasterVolume",
        "children": [{"name": "BGM", "parameter": "BGMVolume", "volume": -6},
                     {"name": "VOICE", "parameter": "VOICEVolume",
                      "children": [{"name": "ETC", "parameter": "ETCVolume"}]}]}]})";
    AudioMixer* m = AudioMixer::LoadFromJson(text);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(AudioMixer::Find("NewAudioMixer"), m);
    auto groups = m->FindMatchingGroups("ETC");
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->path(), "Master/VOICE/ETC");
    float v = 0;
    ASSERT_TRUE(m->GetFloat("BGMVolume", v));
    EXPECT_FLOAT_EQ(v, -6.0f);
    ASSERT_TRUE(m->SetFloat("ETCVolume", -20.0f));
    // VOICE and Master are at 0 dB here, so only the -20 dB of ETC counts.
    EXPECT_NEAR(groups[0]->EffectiveGain(), 0.1f, 1e-6);
    ASSERT_TRUE(m->ClearFloat("BGMVolume"));
    m->GetFloat("BGMVolume", v);
    EXPECT_FLOAT_EQ(v, -6.0f);  // back to the stored value, not to 0
}

TEST(AudioMixerJson, BadDescriptionsAreRefused) {
    Log::SetQuiet(true);
    // The rows fail at different depths: no JSON, a wrong top-level type, a missing name or group
    // list, a root other than Master, two roots, and wrong types inside the list.
    for (const char* text : {"", "not json", "[]", R"({"groups": []})", R"({"name": "M"})",
                             R"({"name": "M", "groups": [{"name": "BGM"}]})",
                             R"({"name": "M", "groups": [{"name": "Master"}, {"name": "Master"}]})",
                             R"({"name": "M", "groups": [{"name": 5}]})", R"({"name": "M", "groups": [7]})"}) {
        Log::ClearRecent();
        EXPECT_EQ(AudioMixer::LoadFromJson(text), nullptr) << text;
        EXPECT_TRUE(Log::Contains("AudioMixer")) << text;
    }
    // Some of the refused texts carry a valid name, so a half-built mixer could have been
    // registered under it.
    EXPECT_EQ(AudioMixer::Find("M"), nullptr);
}

}  // namespace
}  // namespace engine
