// The settings screen against the real sound service (on the null device):
// its system effects and its voice selector reach the service the program
// binds at start-up.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "game/assets/AudioManager.h"
#include "game/core/screens/ConfigWidgets.h"
#include "game/flow/ServiceBindings.h"
#include "tests/game/assets/AssetsFixture.h"
#include "tests/game/core/screens/ScreenTestSupport.h"

namespace {

using Kind = engine::AudioEventRecord::Kind;

class SettingsSoundTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        engine::AudioDevice::Open(engine::AudioDeviceKind::Null);
        flow::BindServices();
        am = AudioManager::Instance();
        Frames(1);  // its first frame: settings and the system-voice table
        for (const char* name : {"sysse_cancel", "sysse_error", "sysse_ok", "sysse_select"})
            am->audioClipDic[name] = engine::AudioClip::LoadFromMemory(assets_test::Wav(800), name);
        engine::AudioRecorder::Clear();
        Load(screens::kConfigScene);
    }

    // The system effects the service's effect source played, in order.
    std::vector<std::string> SystemEffects() const {
        std::vector<std::string> out;
        for (const auto& e : engine::AudioRecorder::Events())
            if (e.sourceId == am->sysse->GetInstanceID() && e.kind == Kind::PlayOneShot) out.push_back(e.clip);
        return out;
    }

    AudioManager* am = nullptr;
};

TEST_F(SettingsSoundTest, PageSwitchesAndConfirmationsSoundOnTheService) {
    PressPad("Right Shoulder");
    PressPad("Circle");  // nothing changed: the error sound
    const std::vector<std::string> expected = {"sysse_select", "sysse_error"};
    EXPECT_EQ(SystemEffects(), expected);
}

TEST_F(SettingsSoundTest, TheVoiceSelectorTurnsTheServicesCharacter) {
    ASSERT_EQ(AudioManager::sysvoiceCharaMax, 3);  // resources/config/sysvoice_info.txt
    AudioManager::sysvoiceCharaNo = 0;
    Load(screens::kConfigScene);
    for (int i = 0; i < 3; ++i) PressPad("Right Shoulder");
    auto* selector = Get<ConfigSystemVoice>("ConfigCanvas/PageVoice/Panel/SystemVoice");
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->sprites.size(), 4u);  // one picture per character and the random choice
    engine::AudioRecorder::Clear();
    PressPad("Dleft");
    EXPECT_EQ(AudioManager::sysvoiceCharaNo, 3);
    PressPad("Dright");
    PressPad("Dright");
    EXPECT_EQ(AudioManager::sysvoiceCharaNo, 1);
    const std::vector<std::string> expected(3, "sysse_select");
    EXPECT_EQ(SystemEffects(), expected);
    // Discarding the change puts the service's character back.
    ConfigPage* page = Get<ConfigPage>("ConfigCanvas/PageVoice");
    ASSERT_NE(page, nullptr);
    page->SetBackUpConfig();
    EXPECT_EQ(AudioManager::sysvoiceCharaNo, 0);
}

}  // namespace
