/*
 * Runs AudioManager on the headless driver and checks it through the state of its sources, the
 * recorded play and stop events and the mixer's parameters. Tests put sounds, tables and stored
 * settings in place before calling Service(), because the manager picks up its preloaded clips,
 * voice table, mixer and volumes as it starts. Run carries a routine to its end, while
 * StartCoroutine leaves it running so that a test can step frames and look at it halfway. Fade
 * lengths are counted in frames, which makes them exact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/assets/AudioManager.h"
#include "game/core/Config.h"
#include "tests/game/assets/AudioTestSupport.h"

namespace audio_test {
namespace {

using Kind = AudioEventRecord::Kind;

class AudioManagerTest : public AudioFixture {};

// A source without a group gives an empty path, so a comparison fails with a readable message
// instead of following a null pointer.
std::string GroupPath(const engine::AudioSource* s) {
    return s->outputAudioMixerGroup ? s->outputAudioMixerGroup->path() : "";
}

// The 31 sources are seven single ones plus three arrays of eight. Collecting the pointers in a
// set shows that no two names share a source, and only the lse sources loop.
TEST_F(AudioManagerTest, OneServiceWithItsSourcesRoutedByKind) {
    AudioManager* am = AudioManager::Instance();
    EXPECT_EQ(AudioManager::Instance(), am);
    EXPECT_EQ(am->gameObject()->name, "AudioManager");
    EXPECT_EQ(am->gameObject()->GetComponents<engine::AudioSource>().size(), 31u);

    struct Row {
        const char* what;
        engine::AudioSource* source;
        const char* group;
        bool loop;
    };
    std::vector<Row> rows = {{"bgm", am->bgm, "Master/BGM", false},
                             {"movie", am->movie, "Master/BGM", false},
                             {"voice", am->voice, "Master/VOICE", false},
                             {"se", am->se, "Master/SE", false},
                             {"lse", am->lse, "Master/SE", true},
                             {"sysse", am->sysse, "Master/SE", false},
                             {"sysvoice", am->sysvoice, "Master/VOICE", false}};
    for (int i = 0; i < 8; ++i) {
        rows.push_back({"seArray", am->seArray[i], "Master/SE", false});
        rows.push_back({"lseArray", am->lseArray[i], "Master/SE", true});
        rows.push_back({"voiceArray", am->voiceArray[i], "Master/VOICE", false});
    }
    std::set<engine::AudioSource*> distinct;
    for (const Row& r : rows) {
        ASSERT_NE(r.source, nullptr) << r.what;
        EXPECT_EQ(GroupPath(r.source), r.group) << r.what;
        EXPECT_EQ(r.source->loop, r.loop) << r.what;
        distinct.insert(r.source);
    }
    EXPECT_EQ(distinct.size(), 31u);
    // Asking the object for just one source must yield the music source.
    EXPECT_EQ(am->bgm, am->gameObject()->GetComponent<engine::AudioSource>());

    // Two scene changes must neither replace the manager nor give it a second set of sources.
    LoadScene("Menu");
    LoadScene("MyPage");
    EXPECT_EQ(AudioManager::Instance(), am);
    EXPECT_EQ(AudioManager::Instance()->gameObject()->GetComponents<engine::AudioSource>().size(), 31u);
}

TEST_F(AudioManagerTest, EffectsAndVoicesPlayOnTheChannelTheyName) {
    BuiltInSound("se/se001");
    BuiltInSound("se/rain");
    BuiltInSound("voice/v001");
    AudioManager* am = Service();

    ASSERT_TRUE(Run(am, am->PlaySE("se001", 3)));
    ASSERT_TRUE(Run(am, am->PlayLSE("rain.ogg", 5)));  // by its stem
    ASSERT_TRUE(Run(am, am->PlayVoice("v001", "someone", 2)));

    EXPECT_TRUE(am->seArray[3]->isPlaying());
    EXPECT_EQ(ClipOn(am->seArray[3]), "se001");
    EXPECT_TRUE(am->lseArray[5]->isPlaying());
    EXPECT_TRUE(am->lseArray[5]->loop);
    EXPECT_TRUE(am->GetVoiceisPlay(2));
    // Voice sources start out in Master/VOICE; playing a voice moves its channel to the ETC group
    // below it.
    EXPECT_EQ(GroupPath(am->voiceArray[2]), "Master/VOICE/ETC");
    EXPECT_EQ(AudioManager::voicename, "v001");
    // Each kind uses a different index, so a sound sent to the wrong array or channel shows up
    // here.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(am->seArray[i]->isPlaying(), i == 3) << i;
        EXPECT_EQ(am->lseArray[i]->isPlaying(), i == 5) << i;
        EXPECT_EQ(am->voiceArray[i]->isPlaying(), i == 2) << i;
    }
    EXPECT_FALSE(am->se->isPlaying());
    EXPECT_FALSE(am->voice->isPlaying());

    // The voice routine ends once the voice is under way.
    EXPECT_GT(am->GetVoiceTime(2), 0.0f);

    // A channel outside 0..7 is refused without harm.
    EXPECT_TRUE(Run(am, am->PlaySE("se001", 8)));
    EXPECT_TRUE(Run(am, am->PlayVoice("v001", "", -1)));
    EXPECT_FALSE(am->GetVoiceisPlay(9));
}

// The second argument has no say in the routing: an empty, a Japanese, a mixed-case and even a
// group-like name end in the same group.
TEST_F(AudioManagerTest, EveryVoiceGoesToTheEtcGroup) {
    BuiltInSound("voice/v001");
    AudioManager* am = Service();
    for (const char* chara : {"", "キャラ名", "Someone", "ETC"}) {
        ASSERT_TRUE(Run(am, am->PlayVoice("v001", chara, 0)));
        EXPECT_EQ(GroupPath(am->voiceArray[0]), "Master/VOICE/ETC") << chara;
    }
}

// Unlike music, where a missing track leaves the old one playing, a missing voice silences its
// channel. The routine must still finish.
TEST_F(AudioManagerTest, AVoiceThatIsNowhereStopsTheVoiceOnItsChannel) {
    BuiltInSound("voice/v001");
    AudioManager* am = Service();
    ASSERT_TRUE(Run(am, am->PlayVoice("v001", "", 0)));
    ASSERT_TRUE(am->GetVoiceisPlay(0));
    ASSERT_TRUE(Run(am, am->PlayVoice("missing_voice", "", 0)));
    EXPECT_FALSE(am->GetVoiceisPlay(0));
}

TEST_F(AudioManagerTest, AVoiceStoppedBeforeItStartsDoesNotHoldItsCaller) {
    BuiltInSound("voice/v001");
    AudioManager* am = Service();
    // Started without Run, so that the test can step in on the first frame in which the voice
    // sounds.
    engine::Coroutine c = am->StartCoroutine(am->PlayVoice("v001", "", 0));
    ASSERT_TRUE(driver.StepUntil([&] { return am->GetVoiceisPlay(0); }, 10));
    am->StopVoice(0);
    // The routine waits for the voice to get under way, which can no longer happen after the stop;
    // it has to notice this and end within the limit of 3.
    EXPECT_TRUE(driver.StepUntil([&] { return c.IsDone(); }, 3));
}

// Frames from the start of a fade until its source has stopped.
int FramesUntilStopped(engine::HeadlessDriver& driver, engine::AudioSource* s) {
    // A source that is already stopped gives 0. The cap turns a fade that never ends into a failed
    // comparison instead of a hang.
    int frames = 0;
    while (s->isPlaying() && frames < 10000) {
        driver.Step();
        ++frames;
    }
    return frames;
}

TEST_F(AudioManagerTest, EffectFadeLengthsInFramesAtSixtyFramesPerSecond) {
    BuiltInSound("se/loop", 8000 * 10);
    AudioManager* am = Service();
    // Fade step V * 60 / time per frame: 1000 -> 17 frames, 500 -> 9, 0 -> silent now, stopped next frame.
    struct Row {
        int time;
        int frames;
    };
    // At full volume, time 1000 gives a step of 1 * 60 / 1000 = 0.06, and 1 / 0.06 = 16.7 rounds
    // up to 17 frames. Time 500 gives 0.12 and 8.3, so 9 frames; time 2000 gives 0.03 and 33.3, so
    // 34.
    for (Row r : {Row{1000, 17}, Row{500, 9}, Row{2000, 34}, Row{0, 1}}) {
        ASSERT_TRUE(Run(am, am->PlayLSE("loop", 1)));
        ASSERT_TRUE(am->lseArray[1]->isPlaying());
        am->StartCoroutine(am->StopLSE(1, r.time));
        // Checked before a frame is stepped: the routine runs up to its first wait as soon as it
        // is started, and by then the volume must be zero.
        if (r.time == 0) {
            EXPECT_EQ(am->lseArray[1]->volume, 0.0f);
        }
        EXPECT_EQ(FramesUntilStopped(driver, am->lseArray[1]), r.frames) << r.time;
    }
}

// The step is taken from the volume at the start of the fade: 0.5 * 60 / 1000 = 0.03, and 0.5 /
// 0.03 is again 16.7, so 17 frames.
TEST_F(AudioManagerTest, AFadeStartedAtHalfVolumeTakesAsLong) {
    BuiltInSound("se/loop", 8000 * 10);
    AudioManager* am = Service();
    ASSERT_TRUE(Run(am, am->PlaySE("loop", 0)));
    am->seArray[0]->volume = 0.5f;
    am->StartCoroutine(am->StopSE(0, 1000));
    EXPECT_EQ(FramesUntilStopped(driver, am->seArray[0]), 17);
}

TEST_F(AudioManagerTest, TheFadeStepFollowsTheTargetFrameRate) {
    BuiltInSound("se/loop", 8000 * 10);
    AudioManager* am = Service();
    ASSERT_TRUE(Run(am, am->PlaySE("loop", 0)));
    // The step drops from 0.06 to 0.03 and the count doubles from 17 to 34 frames, so the fade
    // lasts equally long when frames keep to the target rate.
    engine::FramePacing::targetFrameRate = 120;  // the step halves
    am->StartCoroutine(am->StopSE(0, 1000));
    EXPECT_EQ(FramesUntilStopped(driver, am->seArray[0]), 34);
}

// A fade belongs to the channel and not to the clip it began with, so starting another sound there
// does not cancel it. Callers that reuse a fading channel lose the new sound as well.
TEST_F(AudioManagerTest, ANewSoundOnAChannelWhoseFadeRunsFadesOutWithIt) {
    BuiltInSound("se/loop", 8000 * 10);
    BuiltInSound("se/next", 8000 * 10);
    AudioManager* am = Service();
    engine::AudioSource* ch = am->seArray[4];
    ASSERT_TRUE(Run(am, am->PlaySE("loop", 4)));
    // StopSE itself ends after one frame; its fade runs on.
    ASSERT_TRUE(Run(am, am->StopSE(4, 1000), 1));
    // Stops well short of the 17 frames of the fade, so the channel still sounds when the next
    // clip arrives.
    driver.Step(4);
    ASSERT_TRUE(ch->isPlaying());
    ASSERT_TRUE(Run(am, am->PlaySE("next", 4)));
    ASSERT_EQ(ClipOn(ch), "next");
    ASSERT_TRUE(ch->isPlaying());
    const float afterPlay = ch->volume;
    driver.Step();
    // The step is 1 * 60 / 1000, worked out from the full volume at which the old fade began.
    EXPECT_NEAR(afterPlay - ch->volume, 0.06f, 1e-4f);  // the old fade's step
    EXPECT_LE(FramesUntilStopped(driver, ch), 17);
    EXPECT_FALSE(ch->isPlaying());
}

// All sixteen channels must fade side by side. The fade takes 17 frames, so every channel still
// sounds after 10 and none does after 18; fading them one after another would take far longer.
TEST_F(AudioManagerTest, StopSEAllFadesEveryEffectAndLoopChannel) {
    BuiltInSound("se/loop", 8000 * 10);
    AudioManager* am = Service();
    for (int i = 0; i < 8; ++i) {
        am->PlaySEStart("loop", i);
        am->PlayLSEStart("loop", i);
    }
    // Channel 7 is started last, so only its two sources are waited for; the loop after the first
    // ten frames checks them all.
    ASSERT_TRUE(driver.StepUntil([&] { return am->seArray[7]->isPlaying() && am->lseArray[7]->isPlaying(); }, 10));
    am->StartCoroutine(am->StopSEAll(1000));
    driver.Step(10);
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(am->seArray[i]->isPlaying() && am->lseArray[i]->isPlaying());
    driver.Step(8);
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(am->seArray[i]->isPlaying() || am->lseArray[i]->isPlaying()) << i;
}

TEST_F(AudioManagerTest, PauseAllAndResumeKeepPlaceAndLeaveOtherSourcesAlone) {
    // Twenty seconds of each sound, so that a source found silent was paused and did not simply
    // reach its end.
    BuiltInSound("bgm/bgm008_d", 8000 * 20);
    BuiltInSound("se/loop", 8000 * 20);
    BuiltInSound("voice/v001", 8000 * 20);
    BuiltInSound("sysse/sysse_ok", 8000 * 20);
    AudioManager* am = Service();
    ASSERT_TRUE(Run(am, am->PlayBGM("bgm008_d", false, false, true)));
    ASSERT_TRUE(Run(am, am->PlaySE("loop", 2)));
    ASSERT_TRUE(Run(am, am->PlayLSE("loop", 6)));
    ASSERT_TRUE(Run(am, am->PlayVoice("v001", "", 0)));
    ASSERT_TRUE(Run(am, am->PlayVoice("v001", "", 1)));
    ASSERT_TRUE(Run(am, am->PlaySysSE("sysse_ok")));
    driver.Step(10);

    // Of the voices only channel 0 belongs to the pause; channel 1 and the system effect are
    // started as well, to show that they play on.
    std::vector<engine::AudioSource*> paused = {am->bgm, am->seArray[2], am->lseArray[6], am->voiceArray[0]};
    std::vector<float> before;
    for (auto* s : paused) before.push_back(s->time());

    am->PauseAllAudio();
    driver.Step(30);
    for (auto* s : paused) EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(am->GetBGMisPlaying());
    EXPECT_TRUE(am->voiceArray[1]->isPlaying());
    EXPECT_TRUE(am->sysse->isPlaying());
    // A source that kept running would have moved about half a second in 30 frames at 60 frames
    // per second, far beyond this tolerance.
    for (size_t i = 0; i < paused.size(); ++i) EXPECT_NEAR(paused[i]->time(), before[i], 0.02f) << i;

    am->UnPauseAllAudio();
    driver.Step(2);
    for (auto* s : paused) EXPECT_TRUE(s->isPlaying());
    for (size_t i = 0; i < paused.size(); ++i) {
        // A position past the old one rules out a restart from the beginning, and less than 0.1
        // seconds of progress rules out a jump over the paused time.
        EXPECT_GT(paused[i]->time(), before[i]) << i;
        EXPECT_LT(paused[i]->time(), before[i] + 0.1f) << i;
    }
}

// The checks before Step see only what the call does by itself; what needs a further frame is
// checked after it.
TEST_F(AudioManagerTest, StopAllAudioStopsVoiceZeroAtOnceAndTheRestOverTheNextFrames) {
    BuiltInSound("bgm/bgm008_d", 8000 * 20);
    BuiltInSound("se/loop", 8000 * 20);
    BuiltInSound("voice/v001", 8000 * 20);
    AudioManager* am = Service();
    ASSERT_TRUE(Run(am, am->PlayBGM("bgm008_d", false, false, true)));
    ASSERT_TRUE(Run(am, am->PlaySE("loop", 0)));
    ASSERT_TRUE(Run(am, am->PlayLSE("loop", 0)));
    ASSERT_TRUE(Run(am, am->PlayVoice("v001", "", 0)));

    am->StopAllAudio();
    EXPECT_FALSE(am->GetVoiceisPlay(0));
    EXPECT_FALSE(am->GetBGMisPlaying());  // StopBGM(0) runs to its end at once
    // Effects go through a fade of no length: silent at once, with the stop itself following on a
    // later frame.
    EXPECT_EQ(am->seArray[0]->volume, 0.0f);
    driver.Step(2);
    EXPECT_FALSE(am->seArray[0]->isPlaying());
    EXPECT_FALSE(am->lseArray[0]->isPlaying());
}

TEST_F(AudioManagerTest, SystemEffectsUseThePreloadedClipsAndOverlapInARing) {
    BuiltInSound("sysse/sysse_ok");
    AudioManager* am = Service();
    ASSERT_NE(am->audioClipDic["sysse_ok"], nullptr);
    EXPECT_EQ(am->audioClipDic["sysse_cancel"], nullptr);  // missing resource: empty entry
    ASSERT_TRUE(engine::Files::Remove(res_ + "/sysse/sysse_ok.wav"));  // only the preloaded clip is left

    for (const char* name : {"sysse_ok", "sysse_ok.wav"}) {
        // Cleared in each round, so that the single event counted below belongs to this call.
        engine::AudioRecorder::Clear();
        ASSERT_TRUE(Run(am, am->PlaySysSE(name)));
        auto shots = EventsOf(am->sysse, Kind::PlayOneShot);
        ASSERT_EQ(shots.size(), 1u) << name;
        EXPECT_EQ(shots[0].clip, "sysse_ok");
    }

    engine::AudioRecorder::Clear();
    // The plays above have already moved the counter, so it is set back to make the expected
    // sequence start at 0.
    am->syssecount = 0;
    std::vector<int> slots;
    for (int i = 0; i < 9; ++i) {
        slots.push_back(am->syssecount);
        am->PlaySysSEStart("sysse_ok");
    }
    // The counter has eight places and wraps, so the ninth play uses 0 again. Nine one-shots
    // without a Stop show that the wrap does not cut off sounds still playing.
    EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 0}));
    EXPECT_EQ(EventsOf(am->sysse, Kind::PlayOneShot).size(), 9u);
    EXPECT_TRUE(EventsOf(am->sysse, Kind::Stop).empty());
    EXPECT_TRUE(am->sysse->isPlaying());

    // A name that nothing provides plays nothing.
    engine::AudioRecorder::Clear();
    ASSERT_TRUE(Run(am, am->PlaySysSE("sysse_none")));
    EXPECT_TRUE(EventsOf(am->sysse, Kind::PlayOneShot).empty());
}

TEST_F(AudioManagerTest, SettingsReachTheMixerInDecibels) {
    engine::PlayerPrefs::SetFloat("velq_bgm_volume", 0.5f);
    engine::PlayerPrefs::SetFloat("velq_voice_volume", 0.1f);
    engine::PlayerPrefs::SetFloat("velq_se_volume", 0.0f);
    AudioManager* am = Service();
    // The volume settings must reach the very mixer that the sources are routed through, not a
    // second one.
    ASSERT_EQ(SoundService::Get().Mixer(), AudioManager::Mixer);
    (void)am;
    struct Row {
        const char* parameter;
        float dB;
    };
    // A volume v becomes 20 * log10(v) decibels: 0.5 gives about -6.02 and 0.1 gives -20. The
    // logarithm of zero has no finite value, so zero maps to the floor of -80. Master and ETC have
    // no stored setting here and stay at 0.
    for (Row r : {Row{"BGMVolume", 20.0f * std::log10(0.5f)}, Row{"VOICEVolume", -20.0f}, Row{"SEVolume", -80.0f},
                  Row{"ETCVolume", 0.0f}, Row{"MasterVolume", 0.0f}}) {
        float v = 1.0f;
        ASSERT_TRUE(AudioManager::Mixer->GetFloat(r.parameter, v)) << r.parameter;
        EXPECT_NEAR(v, r.dB, 0.01f) << r.parameter;
    }
    // A slider change goes through the same binding.
    Config::ApplySetting(Config::Setting::BgmVolume, 0.25f);
    float v = 0;
    ASSERT_TRUE(AudioManager::Mixer->GetFloat("BGMVolume", v));
    EXPECT_NEAR(v, 20.0f * std::log10(0.25f), 0.01f);
}

// With nothing stored, music and voice start at 0.8, which is about -1.94 decibels.
TEST_F(AudioManagerTest, DefaultVolumesWithoutStoredSettings) {
    Service();
    float v = 0;
    ASSERT_TRUE(AudioManager::Mixer->GetFloat("BGMVolume", v));
    EXPECT_NEAR(v, 20.0f * std::log10(0.8f), 0.01f);
    ASSERT_TRUE(AudioManager::Mixer->GetFloat("VOICEVolume", v));
    EXPECT_NEAR(v, 20.0f * std::log10(0.8f), 0.01f);
}

// The mixer description is removed before the manager starts. It must log the problem and build a
// mixer with the same group paths and all five volume parameters, since routing and settings look
// these up by name.
TEST_F(AudioManagerTest, AMissingMixerFallsBackToTheSameGroups) {
    ASSERT_TRUE(engine::Files::Remove(res_ + "/Audio/NewAudioMixer.json"));
    AudioManager* am = Service();
    EXPECT_TRUE(engine::Log::Contains("NewAudioMixer"));
    ASSERT_NE(AudioManager::Mixer, nullptr);
    EXPECT_EQ(GroupPath(am->bgm), "Master/BGM");
    EXPECT_EQ(GroupPath(am->seArray[0]), "Master/SE");
    for (const char* p : {"MasterVolume", "BGMVolume", "SEVolume", "VOICEVolume", "ETCVolume"}) {
        float v = 1;
        EXPECT_TRUE(AudioManager::Mixer->GetFloat(p, v)) << p;
    }
}

TEST(AudioSysVoiceTable, CommentsBlankLinesAndSpaces) {
    // Covers a comment line, a line of spaces, an empty line, padding on both sides, a leading tab
    // and a carriage return before the line end, which must not become part of the prefix.
    auto prefixes = AudioManager::ParseSysVoiceTable("; comment\nchara01\n   \n\n  chara02  \r\n;x\n\tchara03\n");
    EXPECT_EQ(prefixes, (std::vector<std::string>{"chara01", "chara02", "chara03"}));
    EXPECT_TRUE(AudioManager::ParseSysVoiceTable("").empty());
}

TEST_F(AudioManagerTest, SystemVoiceOfTheChosenCharacter) {
    for (const char* p : {"chara01", "chara02", "chara03"}) BuiltInSound(std::string(p) + "_sv_hello");
    AudioManager* am = Service();
    ASSERT_EQ(AudioManager::sysvoiceCharaMax, 3);

    // The choice counts from zero, so 1 picks the second prefix, chara02, which is put before the
    // voice name with an underscore.
    AudioManager::sysvoiceCharaNo = 1;
    engine::AudioRecorder::Clear();
    ASSERT_TRUE(Run(am, am->PlaySysVoice("sv_hello")));
    auto shots = EventsOf(am->sysvoice, Kind::PlayOneShot);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].clip, "chara02_sv_hello");
    EXPECT_TRUE(am->GetSysVoiceisPlaying());

    // A new system voice cuts off the one before; a missing one just stops it.
    engine::AudioRecorder::Clear();
    ASSERT_TRUE(Run(am, am->PlaySysVoice("sv_missing")));
    EXPECT_FALSE(am->GetSysVoiceisPlaying());
    // The one Stop is the cut of the earlier voice, which happens even though nothing follows it.
    EXPECT_EQ(EventsOf(am->sysvoice, Kind::Stop).size(), 1u);

    // A choice equal to the number of characters, here 3, lies one past the last index and stands
    // for random.
    AudioManager::sysvoiceCharaNo = 3;  // random character at each play
    std::set<std::string> names;
    for (int i = 0; i < 40; ++i) names.insert(am->SysVoiceName("sv_hello"));
    for (const auto& n : names)
        EXPECT_TRUE(n == "chara01_sv_hello" || n == "chara02_sv_hello" || n == "chara03_sv_hello") << n;
    // Only two different names are asked for, because a random draw may miss one; with even odds,
    // 40 equal draws in a row are practically impossible.
    EXPECT_GE(names.size(), 2u);

    // The settings' defaults reset the choice.
    Config::InitConfig();
    EXPECT_EQ(AudioManager::sysvoiceCharaNo, 0);
}

// No prefixes means no character to choose, so the name goes to the built-in store unchanged.
TEST_F(AudioManagerTest, WithAnEmptyTableSystemVoicesUseTheirBareNames) {
    ASSERT_TRUE(engine::Files::WriteText(res_ + "/config/sysvoice_info.txt", ""));
    BuiltInSound("sv_hello");
    AudioManager* am = Service();
    EXPECT_EQ(AudioManager::sysvoiceCharaMax, 0);
    engine::AudioRecorder::Clear();
    ASSERT_TRUE(Run(am, am->PlaySysVoice("sv_hello")));
    auto shots = EventsOf(am->sysvoice, Kind::PlayOneShot);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].clip, "sv_hello");
}

// Both routines start before a frame passes, so each must keep its clip in a slot of its own. With
// one shared slot the second call would overwrite the first, and "b" would sound twice.
TEST_F(AudioManagerTest, OneShotEffectsOfGivenClipsOverlapOnTheSingleSource) {
    AudioManager* am = Service();
    auto a = engine::AudioClip::Create("a", 8000, 1, 8000);
    auto b = engine::AudioClip::Create("b", 8000, 1, 8000);
    am->StartCoroutine(am->PlaySE(a));
    am->StartCoroutine(am->PlaySE(b));
    driver.Step(2);
    auto shots = EventsOf(am->se, Kind::PlayOneShot);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].clip, "a");  // both started in one frame, each plays its own
    EXPECT_EQ(shots[1].clip, "b");
    EXPECT_EQ(am->audioClip[0], a);
    EXPECT_EQ(am->audioClip[1], b);
    EXPECT_TRUE(am->se->isPlaying());

    // The same holds for the system effect overload that takes a clip, on its own source.
    engine::AudioRecorder::Clear();
    am->StartCoroutine(am->PlaySysSE(a));
    am->StartCoroutine(am->PlaySysSE(b));
    driver.Step(2);
    shots = EventsOf(am->sysse, Kind::PlayOneShot);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].clip, "a");
    EXPECT_EQ(shots[1].clip, "b");
}

// Preloading does all but the start: the clip sits on the channel, the group is set and voicename
// is updated. PlayVoice with only a channel then starts what is there.
TEST_F(AudioManagerTest, PreloadedVoiceIsReadyButSilentUntilPlayed) {
    BuiltInSound("voice/v002");
    AudioManager* am = Service();
    ASSERT_TRUE(Run(am, am->PreLoadVoice("v002", "", 0)));
    EXPECT_EQ(ClipOn(am->voiceArray[0]), "v002");
    EXPECT_FALSE(am->GetVoiceisPlay(0));
    EXPECT_EQ(AudioManager::voicename, "v002");
    EXPECT_EQ(GroupPath(am->voiceArray[0]), "Master/VOICE/ETC");
    ASSERT_TRUE(Run(am, am->PlayVoice(0)));
    EXPECT_TRUE(am->GetVoiceisPlay(0));
    EXPECT_GT(am->GetVoiceTime(0), 0.0f);
}

// A voice found in the local file store behaves differently from a built-in one: preloading it
// already starts it, and voicename keeps the extension it was asked with.
TEST_F(AudioManagerTest, PreloadedVoiceFromTheLocalFileStorePlaysAtOnce) {
    ASSERT_TRUE(engine::Files::WriteBytes(data_ + "/Cache/v003.wav", assets_test::Wav(8000)));
    // The index has to be refreshed after the file is written, so that the manager can find it by
    // name.
    FileManager::Instance()->RefreshFileIndex();
    AudioManager* am = Service();
    ASSERT_TRUE(Run(am, am->PreLoadVoice("v003.wav", "", 1)));
    EXPECT_TRUE(am->GetVoiceisPlay(1));
    EXPECT_EQ(AudioManager::voicename, "v003.wav");
}

// These calls are plain functions and act at once, so no frame is stepped between them. The last
// check shows that movie sound never touches the music source.
TEST_F(AudioManagerTest, MovieSoundPlaysOnItsOwnSource) {
    AudioManager* am = Service();
    auto clip = engine::AudioClip::Create("movie", 8000, 1, 8000);
    am->PlayMovieBGM(clip);
    EXPECT_TRUE(am->movie->isPlaying());
    am->PauseMovieBGM();
    EXPECT_FALSE(am->movie->isPlaying());
    am->UnPauseMovieBGM();
    EXPECT_TRUE(am->movie->isPlaying());
    am->StopMovieBGM();
    EXPECT_FALSE(am->movie->isPlaying());
    EXPECT_FALSE(am->bgm->isPlaying());
}

}  // namespace
}  // namespace audio_test
