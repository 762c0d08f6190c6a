// The settings scene driven by taps, pad buttons and keys.
#include <cmath>

#include "engine/core/Resources.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/WidgetTree.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/SystemTextManager.h"
#include "game/core/screens/BarSpace.h"
#include "game/core/screens/ConfigLabels.h"
#include "game/core/screens/ConfigPaths.h"
#include "game/core/screens/ConfigWidgets.h"
#include "game/core/widgets/PlayerFaceConfig.h"
#include "tests/game/core/screens/ScreenTestSupport.h"

using engine::PlayerPrefs;
using ADV = ADVManagerStatics;
namespace paths = screens::config_paths;
namespace ui = engine::ui;

namespace {

// Converts with a maximum of 1, as the bars and sliders here run from 0 to 1. The tests compare
// the mixer with this same conversion; fixed points elsewhere in the tests pin the curve itself:
// 1.0 is 0 dB, 0.8 is about -1.94 dB and 0 is -80 dB.
float Db(float v) { return Config::VolumeToDecibel(v, 1.0f); }

// Rows sit under canvas, page and panel. A row's own parts, such as its slider, switch or label,
// are joined on by the caller.
std::string Row(const std::string& page, const std::string& row) {
    return ui::Join(ui::Join(ui::Join(paths::kCanvas, page), paths::kPanel), row);
}

}  // namespace

// Opens the settings on their starting values for each test. Rows and pages are reached by
// counting pad presses from the first page and its first row, so moving a row or page in the scene
// means changing the counts in the case tables too.
class ConfigScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Has to come before Load, because the widgets take their values from these settings when
        // they are shown.
        Config::InitConfig();  // as the sound service does when it starts
        // InitConfig raises this flag as a reset does. Lowering it keeps the screen from starting
        // with a reset still to be handled.
        Config::initConfig = false;
        Load(screens::kConfigScene);
    }

    engine::GameObject* Page(const char* name) { return Find(ui::Join(paths::kCanvas, name)); }
    engine::GameObject* Selected() const {
        return engine::EventSystem::current ? engine::EventSystem::current->currentSelectedGameObject() : nullptr;
    }
    // Moves the selection down n rows with the pad.
    void Down(int n) {
        // A page opens with its first row selected, so n presses reach the row with index n; 0
        // stays on the first.
        for (int i = 0; i < n; ++i) PressPad("Ddown");
    }
    void GoToPage(int rightSteps) {
        // Counted from the quick page: 1 is sound, 2 is story, 3 is voice, and a fourth step would
        // be back at the quick page.
        for (int i = 0; i < rightSteps; ++i) PressPad("Right Shoulder");
    }
    ConfigBar* Bar(const char* page, const char* row) { return Get<ConfigBar>(Row(page, row)); }
};

// --- touch sliders: stored at once ------------------------------------------------

struct SliderCase {
    const char* row;
    const char* key;
    const char* mixerParameter;  // "" for the story values
    // Where the story value lives, null for the mixer rows. It must be set when mixerParameter is
    // "", because the test then reads through it.
    float* story;
};
// gtest finds this by the argument's type and prints the row name in failure messages instead of
// the struct's raw bytes.
void PrintTo(const SliderCase& c, std::ostream* os) { *os << c.row; }

class TouchSliderTest : public ConfigScreenTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(TouchSliderTest, TappingTheTrackStoresTheFractionAndAppliesIt) {
    const SliderCase& c = GetParam();
    engine::GameObject* track = Find(ui::Join(Row(paths::kPageQuick, c.row), paths::kRowSlider));
    ASSERT_NE(track, nullptr);
    engine::Vector2 corners[4];
    track->transform()->GetWorldCorners(corners);
    // Corners 0 and 2 are opposite, so this is a quarter of the way along the track at half its
    // height. A track from x 100 to 500 is tapped at x 200.
    const engine::Vector2 at{corners[0].x + 0.25f * (corners[2].x - corners[0].x), (corners[0].y + corners[2].y) / 2};
    engine::InputDriver::TouchDown(at);
    // A frame passes between down and up so that the press is seen before it is lifted.
    Frames();
    engine::InputDriver::TouchUp(at);
    Frames(2);

    const float v = track->GetComponent<engine::Slider>()->value();
    // The tap only has to land near a quarter. The checks below use the value the slider really
    // took, so the stored and the applied value are held to the same number.
    EXPECT_NEAR(v, 0.25f, 0.03f);
    ASSERT_TRUE(PlayerPrefs::HasKey(c.key));
    // The fallback of -1 lies outside the slider's range, so a missing value could not pass for a
    // stored one.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(c.key, -1), v);  // the fraction, never the decibels
    if (*c.mixerParameter)
        EXPECT_FLOAT_EQ(MixerDb(c.mixerParameter), Db(v));
    else
        EXPECT_FLOAT_EQ(*c.story, v);
    EXPECT_FALSE(DialogUp());
    // A touch change is already stored, so it must not count as an unsaved change that leaving
    // would ask about.
    EXPECT_FALSE(Config::changeParam);
}

INSTANTIATE_TEST_SUITE_P(Rows, TouchSliderTest,
                         ::testing::Values(SliderCase{"BGM", "velq_bgm_volume", "BGMVolume", nullptr},
                                           SliderCase{"SE", "velq_se_volume", "SEVolume", nullptr},
                                           SliderCase{"VOICE", "velq_voice_volume", "VOICEVolume", nullptr},
                                           SliderCase{"MessageSpeed", "velq_message_speed", "", &ADV::messageSpeed},
                                           SliderCase{"MessageTransparent", "velq_message_transparent", "",
                                                      &ADV::messageTransparent},
                                           SliderCase{"MessageTextTransparent", "velq_message_text_transparent", "",
                                                      &ADV::messageTextTransparent}),
                         [](const auto& info) { return std::string(info.param.row); });

TEST_F(ConfigScreenTest, SlidersShowTheCurrentValuesWhenShown) {
    EXPECT_NEAR(Get<engine::Slider>(ui::Join(Row(paths::kPageQuick, "BGM"), paths::kRowSlider))->value(), 0.8f, 1e-4f);
    EXPECT_NEAR(Get<engine::Slider>(ui::Join(Row(paths::kPageQuick, "MessageSpeed"), paths::kRowSlider))->value(), 0.8f,
                1e-6f);
    EXPECT_NEAR(Get<engine::Slider>(ui::Join(Row(paths::kPageQuick, "MessageTransparent"), paths::kRowSlider))->value(),
                1.0f, 1e-6f);
}

// --- pad bars: applied at once, never stored ------------------------------------------

struct BarCase {
    const char* page;
    // Right-shoulder presses from the first page; it has to agree with page, which is used to find
    // the bar.
    int pageSteps;
    const char* row;
    int rowIndex;
    const char* mixerParameter;
    float* story;
};
void PrintTo(const BarCase& c, std::ostream* os) { *os << c.row; }

class PadBarTest : public ConfigScreenTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(PadBarTest, LeftLowersByAFifthAppliesItAndStoresNothing) {
    const BarCase& c = GetParam();
    GoToPage(c.pageSteps);
    Down(c.rowIndex);
    ConfigBar* bar = Bar(c.page, c.row);
    ASSERT_NE(bar, nullptr);
    // Catches a rowIndex that doesn't match the row before any value is changed.
    ASSERT_EQ(Selected(), bar->gameObject());
    const float before = bar->value;
    // Walking to the row may have made sounds of its own; the comparison below wants just those of
    // the one step.
    sounds.clear();
    PressPad("Dleft");
    // Relative to the start, since rows begin at different values: music goes from 0.8 to 0.6,
    // window transparency from 1.0 to 0.8.
    EXPECT_NEAR(bar->value, before - 0.2f, 1e-5f);
    if (*c.mixerParameter)
        EXPECT_FLOAT_EQ(MixerDb(c.mixerParameter), Db(bar->value));
    else
        EXPECT_FLOAT_EQ(*c.story, bar->value);
    EXPECT_TRUE(Config::changeParam);
    EXPECT_EQ(sounds, std::vector<std::string>{"sysse_select"});
    // Width follows the value: int(value / max * Width) + 1.
    EXPECT_FLOAT_EQ(bar->rt->sizeDelta.x, static_cast<float>(static_cast<int>(bar->value * bar->Width) + 1));
    for (const char* key :
         {"velq_bgm_volume", "velq_se_volume", "velq_voice_volume", "velq_message_speed", "velq_message_transparent"})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
}

INSTANTIATE_TEST_SUITE_P(Rows, PadBarTest,
                         ::testing::Values(BarCase{"PageSound", 1, "BGM", 0, "BGMVolume", nullptr},
                                           BarCase{"PageSound", 1, "SE", 1, "SEVolume", nullptr},
                                           BarCase{"PageSound", 1, "VOICE", 2, "VOICEVolume", nullptr},
                                           BarCase{"PageStory", 2, "MessageSpeed", 0, "", &ADV::messageSpeed},
                                           BarCase{"PageStory", 2, "MessageTransparent", 1, "",
                                                   &ADV::messageTransparent},
                                           BarCase{"PageStory", 2, "AutoSpeed", 2, "", &ADV::autoSpeed},
                                           BarCase{"PageStory", 2, "SkipSpeed", 3, "", &ADV::skipSpeed}),
                         [](const auto& info) { return std::string(info.param.row); });

TEST_F(ConfigScreenTest, ABarAtAFifthGoesToExactlyZeroThenStopsWithoutSound) {
    GoToPage(1);
    ConfigBar* bar = Bar("PageSound", "BGM");
    for (int i = 0; i < 3; ++i) PressPad("Dleft");  // 0.8 -> 0.2 in steps of 0.2
    ASSERT_NEAR(bar->value, 0.2f, 1e-5f);
    sounds.clear();
    PressPad("Dleft");
    EXPECT_EQ(bar->value, 0.0f);  // exactly, no remainder of the steps
    // A logarithm has no finite value at zero, so silence is a fixed floor of -80 dB.
    EXPECT_FLOAT_EQ(MixerDb("BGMVolume"), -80.0f);
    EXPECT_EQ(sounds, std::vector<std::string>{"sysse_select"});
    sounds.clear();
    // A step that can't move the bar is dropped whole, its sound included.
    PressPad("Dleft");
    EXPECT_EQ(bar->value, 0.0f);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(ConfigScreenTest, ABarAtItsMaximumPressedRightStaysSilentAndUnchanged) {
    GoToPage(2);
    Down(1);  // window transparency starts at 1
    ConfigBar* bar = Bar("PageStory", "MessageTransparent");
    ASSERT_EQ(bar->value, 1.0f);
    sounds.clear();
    PressPad("Dright");
    EXPECT_EQ(bar->value, 1.0f);
    EXPECT_TRUE(sounds.empty());
    // A refused step is no change, so it must not mark the settings as unsaved.
    EXPECT_FALSE(Config::changeParam);
}

TEST_F(ConfigScreenTest, ArrowKeysMoveTheSelectedBarToo) {
    PressKey(engine::KeyCode::T);  // the key for the right shoulder
    ConfigBar* bar = Bar("PageSound", "BGM");
    PressKey(engine::KeyCode::RightArrow);
    // One step up from 0.8 reaches full volume, which is 0 dB. No row has to be chosen first,
    // because music is the first row of the page.
    EXPECT_NEAR(bar->value, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(MixerDb("BGMVolume"), 0.0f);
}

// --- switches ---------------------------------------------------------------------------

struct SwitchCase {
    const char* page;
    int pageSteps;
    const char* row;
    int rowIndex;
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.row; }

class SwitchTest : public ConfigScreenTest, public ::testing::WithParamInterface<SwitchCase> {
protected:
    // The value where it lives: the voice group's gain, forced skip, the face window.
    int Live(const char* row) {
        // On means exactly 0 dB, full gain; any other level reads as off. A row name not matched
        // by these two checks falls through to the face window.
        if (std::string(row) == "ETC") return MixerDb("ETCVolume") == 0.0f ? 1 : 0;
        if (std::string(row) == "SkipMode") return ADV::forceskip ? 1 : 0;
        return PlayerFaceConfig::faceON ? 1 : 0;
    }
};

TEST_P(SwitchTest, RightSwitchesOffLeftSwitchesOnAndTheEndsDoNothing) {
    const SwitchCase& c = GetParam();
    GoToPage(c.pageSteps);
    Down(c.rowIndex);
    auto* onOff = Get<ConfigOnOff>(Row(c.page, c.row));
    // The picture belongs to the switch part under the row, not to the row itself, so it is looked
    // up and checked apart from the value.
    auto* look = Get<ChangeOnOffImage>(ui::Join(Row(c.page, c.row), paths::kRowSwitch));
    ASSERT_NE(onOff, nullptr);
    ASSERT_EQ(Selected(), onOff->gameObject());
    // Forced skip starts off; turn it on first so that every case starts on.
    if (onOff->GetValue() == 0) PressPad("Dleft");
    ASSERT_EQ(onOff->GetValue(), 1);
    ASSERT_EQ(Live(c.row), 1);

    sounds.clear();
    PressPad("Dright");
    // The switch's own value, the setting it drives and the picture must agree after each flip; a
    // change that reaches only one of them fails here.
    EXPECT_EQ(onOff->GetValue(), 0);
    EXPECT_EQ(Live(c.row), 0);
    EXPECT_EQ(look->shown(), 0);
    // Switches answer with the ok sound, where bars and the voice selector use the select sound.
    EXPECT_EQ(sounds, std::vector<std::string>{"sysse_ok"});
    EXPECT_TRUE(Config::changeParam);

    sounds.clear();
    PressPad("Dright");  // past the end
    EXPECT_EQ(onOff->GetValue(), 0);
    EXPECT_TRUE(sounds.empty());

    PressPad("Dleft");
    EXPECT_EQ(onOff->GetValue(), 1);
    EXPECT_EQ(Live(c.row), 1);
    EXPECT_EQ(look->shown(), 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, SwitchTest,
                         ::testing::Values(SwitchCase{"PageSound", 1, "ETC", 3},
                                           SwitchCase{"PageStory", 2, "SkipMode", 4},
                                           SwitchCase{"PageStory", 2, "FaceWindow", 5}),
                         [](const auto& info) { return std::string(info.param.row); });

TEST_F(ConfigScreenTest, TheFaceWindowSwitchReachesAFaceWindowOnScreen) {
    engine::GameObject* window = engine::GameObject::Create("FaceWindow");
    // Kept inactive while it is put together, so that the group and the component are both there
    // when it is switched on.
    window->SetActive(false);
    auto* group = window->AddComponent<engine::CanvasGroup>();
    window->AddComponent<PlayerFaceConfig>();
    window->SetActive(true);
    GoToPage(2);
    Down(5);
    PressPad("Dright");
    // The window follows the setting when it is stepped, so a frame must pass before its alpha is
    // read.
    Frames();
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    PressPad("Dleft");
    Frames();
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

TEST_F(ConfigScreenTest, AHeldPartialStickMarksAChangeButKeepsTheSwitch) {
    GoToPage(2);
    Down(5);
    auto* onOff = Get<ConfigOnOff>(Row(paths::kPageStory, "FaceWindow"));
    engine::InputDriver::SetAxis("Horizontal", 0.7f);
    Frames(2);  // the first push counts as a whole step: off
    ASSERT_EQ(onOff->GetValue(), 0);
    // Cleared after the first push, so that what is checked below can only come from the held
    // repeats.
    Config::changeParam = false;
    sounds.clear();
    Frames(40);  // held past the repeat delay: moves of 0.7, less than a whole unit
    engine::InputDriver::SetAxis("Horizontal", 0);
    Frames();
    // A repeat of 0.7 doesn't amount to a whole step, so the value stays off. The move is still
    // handled, which is why the change mark and the sound are expected all the same.
    EXPECT_EQ(onOff->GetValue(), 0);
    EXPECT_FALSE(PlayerFaceConfig::faceON);
    EXPECT_TRUE(Config::changeParam);
    // Must stop the test when empty, as front() on an empty vector is undefined.
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front(), "sysse_ok");
}

// --- system voice --------------------------------------------------------------------------

TEST_F(ConfigScreenTest, TheSystemVoiceSelectorWrapsBothWays) {
    sound->sysVoiceCharaMax = 3;
    // A reference, so each check below reads the current character without fetching it again.
    const int& chara = sound->sysVoiceChara;
    // Rebuilt so that it holds a picture per character.
    Load(screens::kConfigScene);
    GoToPage(3);
    auto* selector = Get<ConfigSystemVoice>(Row(paths::kPageVoice, "SystemVoice"));
    // The maximum is the last index, not a count: 3 allows characters 0 to 3, which takes four
    // pictures.
    ASSERT_EQ(selector->sprites.size(), 4u);
    auto* portrait = selector->targetImage.get();
    PressPad("Dleft");
    // Left from 0 wraps to the maximum, 3; the next press right wraps back to 0, and one more
    // gives 1.
    EXPECT_EQ(chara, 3);
    EXPECT_EQ(portrait->sprite, selector->sprites[3]);
    EXPECT_EQ(sounds.back(), "sysse_select");
    EXPECT_TRUE(Config::changeParam);
    PressPad("Dright");
    EXPECT_EQ(chara, 0);
    EXPECT_EQ(portrait->sprite, selector->sprites[0]);
    PressPad("Dright");
    EXPECT_EQ(chara, 1);
}

// --- pages and confirmations -------------------------------------------------------------------

TEST_F(ConfigScreenTest, ShouldersWalkThePagesInARing) {
    // The first page is listed again at the end, so order[i + 1] stays in range and the fourth
    // step checks the wrap.
    const char* order[] = {"PageQuick", "PageSound", "PageStory", "PageVoice", "PageQuick"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Page(order[i])->activeSelf()) << order[i];
        PressPad("Right Shoulder");
        EXPECT_FALSE(Page(order[i])->activeSelf());
        EXPECT_TRUE(Page(order[i + 1])->activeSelf());
        EXPECT_EQ(sounds.back(), "sysse_select");
    }
    PressKey(engine::KeyCode::R);  // the left shoulder's key
    // The four steps ended on the quick page, so one step back must wrap to the last page.
    EXPECT_TRUE(Page("PageVoice")->activeSelf());
}

TEST_F(ConfigScreenTest, CircleWithoutChangesOnlyPlaysTheErrorSound) {
    PressPad("Circle");
    // Gives a confirmation that opens late the time to show up before its absence is checked.
    Frames(10);
    EXPECT_FALSE(DialogUp());
    EXPECT_EQ(sounds, std::vector<std::string>{"sysse_error"});
}

TEST_F(ConfigScreenTest, SavingKeepsThePadChangesAndLeavingThenAsksNothing) {
    GoToPage(1);
    PressPad("Dleft");  // music 0.6
    PressPad("Circle");
    ASSERT_TRUE(AnswerDialog(true));
    EXPECT_EQ(seenDialogs.back().panel, "YesNo");
    EXPECT_EQ(seenDialogs.back().text, ConfigPage::kSaveMessage);
    EXPECT_FALSE(Config::changeParam);
    // The confirmation halts the page's input through this flag; left up, the pad press further
    // down would do nothing.
    EXPECT_FALSE(Config::upDateStop);
    EXPECT_FLOAT_EQ(MixerDb("BGMVolume"), Db(0.6f));
    EXPECT_FALSE(PlayerPrefs::HasKey("velq_bgm_volume"));  // for the running process only
    // Focus is back on the bar: the pad keeps working on it.
    PressPad("Dleft");
    // Starts from the saved 0.6, one step down from the 0.8 the screen opened with.
    EXPECT_NEAR(Bar("PageSound", "BGM")->value, 0.4f, 1e-5f);
}

TEST_F(ConfigScreenTest, DiscardingRestoresTheBackupAndReturnsToTheFirstPage) {
    GoToPage(2);
    PressPad("Dleft");  // text speed 0.6
    // Text speed is row 0, so five presses reach the face window. Changing a number and a switch
    // shows that the discard brings back both kinds.
    Down(5);
    PressPad("Dright");  // face window off
    ASSERT_FALSE(PlayerFaceConfig::faceON);
    PressPad("Cross");
    EXPECT_EQ(sounds.back(), "sysse_cancel");
    ASSERT_TRUE(AnswerDialog(true));
    EXPECT_EQ(seenDialogs.back().text, ConfigPage::kNoSaveMessage);
    EXPECT_FLOAT_EQ(ADV::messageSpeed, 0.8f);
    EXPECT_TRUE(PlayerFaceConfig::faceON);
    EXPECT_FALSE(Config::changeParam);
    EXPECT_FALSE(Config::upDateStop);
    EXPECT_TRUE(Page("PageQuick")->activeSelf());
    EXPECT_FALSE(Page("PageStory")->activeSelf());
}

TEST_F(ConfigScreenTest, AnsweringNoToTheDiscardKeepsChangesAndPage) {
    GoToPage(2);
    PressPad("Dleft");
    PressPad("Cross");
    ASSERT_TRUE(AnswerDialog(false));
    // Pad changes apply at once, so answering no has nothing to put back: the speed stays at 0.6
    // and still counts as unsaved.
    EXPECT_NEAR(ADV::messageSpeed, 0.6f, 1e-5f);
    EXPECT_TRUE(Config::changeParam);
    EXPECT_TRUE(Page("PageStory")->activeSelf());
    EXPECT_FALSE(Config::upDateStop);
}

// Follows the music volume through save, reset and discard: 0.8 is raised to 1.0 and saved, the
// reset brings 0.8 back, and the discard must return to the saved 1.0. Ending at 0.8 would mean
// that the reset had overwritten the backup.
TEST_F(ConfigScreenTest, DiscardAfterResetRestoresTheValuesFromBeforeTheReset) {
    GoToPage(1);
    PressPad("Dright");  // music 1.0
    PressPad("Circle");
    ASSERT_TRUE(AnswerDialog(true));  // saved: the backup now holds 1.0
    PressPad("Triangle");
    EXPECT_EQ(sounds.back(), "sysse_ok");
    ASSERT_TRUE(AnswerDialog(true));
    EXPECT_EQ(seenDialogs.back().text, ConfigPage::kInitMessage);
    // The default of 0.8 in decibels: 20 * log10(0.8) is about -1.938.
    EXPECT_NEAR(MixerDb("BGMVolume"), -1.9382f, 1e-3f);
    // A reset is itself an unsaved change; without this mark, Cross would leave with no question
    // and the backup would not be restored.
    EXPECT_TRUE(Config::changeParam);
    Frames(2);
    EXPECT_FALSE(Config::initConfig);  // cleared by the next unpaused step
    EXPECT_NEAR(Bar("PageSound", "BGM")->value, 0.8f, 1e-4f);  // the bar re-read the default
    PressPad("Cross");
    ASSERT_TRUE(AnswerDialog(true));
    EXPECT_FLOAT_EQ(MixerDb("BGMVolume"), 0.0f);
}

TEST_F(ConfigScreenTest, SavingAfterResetKeepsTheDefaultsWithoutStoringThem) {
    // Set before the scene is loaded again, so the screen opens on 0.2. It differs from the
    // default of 0.8, so the check at the end can tell that the reset took hold.
    ADV::messageSpeed = 0.2f;
    Load(screens::kConfigScene);
    GoToPage(2);
    PressKey(engine::KeyCode::I);
    ASSERT_TRUE(AnswerDialog(true));
    PressKey(engine::KeyCode::Return);
    ASSERT_TRUE(AnswerDialog(true));
    EXPECT_FLOAT_EQ(ADV::messageSpeed, 0.8f);
    EXPECT_FALSE(Config::changeParam);
    EXPECT_FALSE(PlayerPrefs::HasKey("velq_message_speed"));
}

TEST_F(ConfigScreenTest, PadInputWaitsWhileAConfirmationIsUp) {
    GoToPage(1);
    // Without a change Circle would only play the error sound, and no confirmation would come up.
    PressPad("Dleft");
    PressPad("Circle");
    Frames(5);
    ASSERT_TRUE(DialogUp());
    EXPECT_TRUE(Config::upDateStop);
    const float before = Bar("PageSound", "BGM")->value;
    PressPad("Dleft");
    PressPad("Right Shoulder");
    // Compared exactly, since a blocked press must not write the value at all.
    EXPECT_EQ(Bar("PageSound", "BGM")->value, before);
    EXPECT_TRUE(Page("PageSound")->activeSelf());
    ASSERT_TRUE(AnswerDialog(false));
    // Answering no has to lift the halt just as yes does, or the page would stay dead to the pad.
    EXPECT_FALSE(Config::upDateStop);
}

TEST_F(ConfigScreenTest, CancelWithoutChangesClosesTheScreenOpenedOverTheStory) {
    engine::SceneManager::Register("Main", [](engine::Scene& s) { s.CreateRoot("Story"); });
    Load("Main");
    // Loaded on top of "Main", which remains the active scene, as when the settings are opened
    // during the story.
    ASSERT_NE(engine::SceneManager::LoadScene(screens::kConfigScene, engine::LoadSceneMode::Additive), nullptr);
    Frames(2);
    // Marks the settings as opened over the story, so that Cross closes them.
    ADV::_config = true;
    PressPad("Cross");
    // The scene is not expected to be gone within the press itself; a few frames let the closing
    // finish.
    Frames(3);
    EXPECT_FALSE(DialogUp());
    EXPECT_FALSE(ADV::_config);
    EXPECT_EQ(engine::SceneManager::GetSceneByName(screens::kConfigScene), nullptr);
    ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Main");
}

// --- pictures ------------------------------------------------------------------------------------

class ConfigPictureTest : public ScreenTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(ConfigPictureTest, TheSoundPageRendersInTheLanguage) {
    Config::InitConfig();
    // Has to be set before the load, because the labels are read in the current language while the
    // scene is built. InitConfig is called by hand as this fixture doesn't share
    // ConfigScreenTest's set-up.
    Config::languageType = GetParam().language;
    Load(screens::kConfigScene);
    SaveFrame(std::string("config_quick_") + GetParam().name);
    // A blank or nearly blank frame has fewer colours than this.
    EXPECT_GT(DistinctColours(), 5u);
    PressPad("Right Shoulder");
    PressPad("Dleft");
    const std::string path = SaveFrame(std::string("config_sound_") + GetParam().name);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_GT(DistinctColours(), 5u);
    // The title is drawn at the top of the room the kept bars leave (pixel rows count up).
    bool inked = false;
    // kTop is measured from the top edge while pixel rows count from the bottom, hence the
    // subtraction. A kTop of 100 gives 980, and the rows from 920 up to 970 are searched.
    const int below = 1080 - static_cast<int>(screens::bars::kTop);
    // Samples every second pixel and stops at the first bright one; one touch of light lettering
    // is enough.
    for (int x = 80; x < 640 && !inked; x += 2)
        for (int y = below - 60; y < below - 10 && !inked; y += 2) inked = renderer.PixelAt(x, y).r > 0.6f;
    EXPECT_TRUE(inked);
}

INSTANTIATE_TEST_SUITE_P(Languages, ConfigPictureTest,
                         ::testing::Values(PictureCase{Config::English, "en"}, PictureCase{Config::Japanese, "ja"},
                                           PictureCase{Config::Arabic, "ar"}),
                         PictureName);

// --- labels from the system texts --------------------------------------------------

TEST(ConfigLabelsTest, TheTableHasEveryLanguageAndLabelTheScreenShows) {
    // Fills the table that the lookups below read, so nothing after it makes sense if it fails.
    ASSERT_TRUE(SystemTextManager::InitSystemText());
    const char* languages[] = {"_en", "_ja", "_ar", "_de", "_fr", "_pt", "_es", "_ru", "_id", "_ko", "_it"};
    const char* labels[] = {
        "Title",      "PageQuick",    "PageSound",          "PageStory",        "PageVoice", "Bgm",       "Se",
        "Voice",      "MessageSpeed", "WindowTransparency", "TextTransparency", "AutoSpeed", "SkipSpeed", "ForcedSkip",
        "FaceWindow", "OtherVoices",  "SystemVoice",        "HintPad",          "HintTouch", "On",        "Off"};
    for (const char* label : labels) {
        const auto* entry = SystemTextManager::Label(screens::kConfigLabels, label);
        // Ends the test before the entry is dereferenced in the loop below.
        ASSERT_NE(entry, nullptr) << label;
        for (const char* lang : languages)
            EXPECT_FALSE(SystemTextManager::GetSystemTextLanguageSelect(*entry, lang).empty()) << lang << " " << label;
    }
    // Dereferences the entry unchecked. That holds for the labels used here because the loop above
    // has already found each of them.
    auto text = [](const char* label, const char* lang) {
        return SystemTextManager::GetSystemTextLanguageSelect(*SystemTextManager::Label(screens::kConfigLabels, label),
                                                              lang);
    };
    // Non-empty texts could still sit under the wrong language or label; a few known words pin the
    // pairing down.
    EXPECT_EQ(text("Title", "_de"), "Einstellungen");
    EXPECT_EQ(text("PageVoice", "_ja"), "システムボイス");
    EXPECT_EQ(text("Off", "_ar"), "إيقاف");
    EXPECT_EQ(text("Title", "_it"), "Impostazioni");
}

class ConfigLabelLanguageTest : public ScreenTest {};

TEST_F(ConfigLabelLanguageTest, TheScreenReadsItsLabelsInThePlayersLanguage) {
    Config::languageType = Config::German;
    Load(screens::kConfigScene);
    // Kept as a path rather than a widget, because the second load replaces the objects and the
    // title has to be found anew.
    const std::string title = ui::Join(ui::Join(paths::kCanvas, paths::kPageSound), paths::kTitle);
    EXPECT_EQ(Get<engine::Text>(title)->text, "Einstellungen");
    EXPECT_EQ(Get<engine::Text>(ui::Join(Row(paths::kPageSound, "ETC"), paths::kRowLabel))->text, "Andere Stimmen");
    Config::languageType = Config::Italian;
    Load(screens::kConfigScene);
    // Only a new load brings the other language in, so the language is changed first and the scene
    // opened again.
    EXPECT_EQ(Get<engine::Text>(title)->text, "Impostazioni");
}

// --- keys over the story and under the confirmations ----------------------------------------------

TEST_F(ConfigScreenTest, ArrowsPressedWhileASaveIsAskedChangeNothingAndCrossThenLeavesTheSettings) {
    const int& chara = sound->sysVoiceChara;
    GoToPage(3);
    PressPad("Dright");
    // A copy, unlike the reference above, so it keeps the value from the moment the save is asked.
    const int saved = chara;
    PressPad("Circle");
    ASSERT_TRUE(Driver().StepUntilWithin([&] { return DialogUp(); }, 5));
    Frames(30);
    // Chosen so that leaked presses can't cancel out: left, right, left would leave the selector
    // one step to the left.
    for (const char* arrow : {"Dleft", "Dright", "Dleft"}) PressPad(arrow);
    ASSERT_TRUE(AnswerDialog(true));
    EXPECT_EQ(chara, saved) << "an arrow meant for the dialog changed the voice below it";
    // A leaked arrow could raise this mark again, and Cross would then ask about changes instead
    // of leaving.
    EXPECT_FALSE(Config::changeParam);
    ADV::_config = true;  // opened over the story: leaving closes the settings
    PressPad("Cross");
    Frames(10);
    EXPECT_FALSE(DialogUp()) << "leaving asked to discard changes never made";
    EXPECT_FALSE(ADV::_config) << "the back key did not leave";
    // The flag is static and would otherwise carry over into later tests.
    ADV::_config = false;
}

TEST_F(ConfigScreenTest, OverTheStoryNoKeyReachesTheStorysControls) {
    // Raised just for the load, so that the screen is built as one opened over the story.
    ADV::_config = true;
    Load(screens::kConfigScene);
    ADV::_config = false;
    // The story's menu below, on a canvas drawn under the settings.
    engine::GameObject* story = engine::GameObject::Create("Story");
    story->AddComponent<engine::Canvas>()->sortingOrder = -10;
    int pressed = 0;
    // One button near each edge of a 1920 by 1080 screen, so that there is something to stray to
    // in each direction. Taking away the centre turns screen points into offsets: 100, 540 becomes
    // -860, 0.
    for (const engine::Vector2 at : {engine::Vector2{100, 540}, {1820, 540}, {960, 1000}, {960, 60}}) {
        engine::GameObject* b = engine::UiBuild::Rect(story, "ToTitle", at - engine::Vector2{960, 540}, {160, 80});
        engine::UiBuild::AddImage(b, engine::Color::white());
        b->AddComponent<engine::Button>()->onClick.AddListener([&] { ++pressed; });
    }
    Frames(2);
    engine::GameObject* settings = Find(paths::kCanvas);
    // The presses run past the ends of the page in all four directions, where a search for the
    // nearest control could jump to the story's buttons.
    for (const char* key : {"Dup", "Dup", "Dleft", "Dleft", "Ddown", "Ddown", "Ddown", "Dright", "Dright", "Dup"}) {
        PressPad(key);
        // Checked after each press, so a selection that strays and comes back is caught too, and
        // the message names the key that did it.
        ASSERT_TRUE(Selected() && Selected()->transform()->IsChildOf(settings->transform()))
            << key << " selected " << (Selected() ? Selected()->name : "nothing");
    }
    // Return confirms whatever is selected; had the focus slipped to the story, this would press
    // one of its buttons.
    PressKey(engine::KeyCode::Return);
    EXPECT_EQ(pressed, 0);
}
