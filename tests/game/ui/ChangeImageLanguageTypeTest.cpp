// Localised pictures: the language's file chosen under its cache name first,
// then its plain name, the editor's picture kept when neither exists, the
// process-wide loading flag, and the scene change holding input back until
// the new scene's pictures have loaded.
#include "engine/gfx/ImageCodec.h"
#include "engine/gfx/Texture.h"
#include "game/assets/Encrypt_Decrypt.h"
#include "game/ui/ChangeImageLanguageType.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {

using engine::HeadlessDriver;
using flow_test::Driver;

constexpr const char* kPictures[] = {"Banner", "Logo", "Badge"};

// A picture object as the editor leaves it: an image with its own sprite.
void AddPicture(engine::Scene& scene, const std::string& name, const std::string& base) {
    engine::GameObject* go = scene.CreateRoot(name);
    auto* image = go->AddComponent<engine::Image>();
    auto editor = std::make_shared<engine::Texture>();
    editor->Resize(4, 4, engine::Color::white());
    image->sprite = engine::Sprite::Create(editor);
    image->rectTransform()->sizeDelta = {4, 4};
    go->AddComponent<ChangeImageLanguageType>()->baseFileName = base;
}

// Holds the loading flag for `frames` frames, as a picture whose request is slow.
class SlowPicture : public engine::MonoBehaviour {
public:
    int frames = 20;
    int left = -1;

protected:
    void Start() override {
        ++LocalisedImageLoads::count;
        left = frames;
    }
    void Update() override {
        if (left < 0) return;
        LocalisedImageLoads::isProcessing = true;
        if (--left >= 0) return;
        if (--LocalisedImageLoads::count == 0) LocalisedImageLoads::isProcessing = false;
    }
};

class ChangeImageLanguageTypeTest : public flow_test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        engine::SceneManager::Register("Pictured", [](engine::Scene& scene) {
            AddPicture(scene, kPictures[0], "banner.png");
            AddPicture(scene, kPictures[1], "logo.png");
            AddPicture(scene, kPictures[2], "badge.png");
        });
    }

    // A plain picture of width x height in the data folder, or in its cache
    // folder under the enciphered name.
    void WritePicture(const std::string& name, int width, int height, bool cached = false) {
        engine::Texture t;
        t.Resize(width, height, engine::Color(0.2f, 0.4f, 0.8f, 1));
        const std::string path = cached ? folder + "/Cache/" + Encrypt_Decrypt::EncryptionString(name)
                                        : folder + "/" + name;
        engine::Files::CreateDirectories(engine::Files::Parent(path));
        ASSERT_TRUE(engine::ImageCodec::SavePng(t, path));
    }

    static engine::Vector2 SizeOf(const char* object) {
        return HeadlessDriver::Find(object)->GetComponent<engine::RectTransform>()->sizeDelta;
    }
    static int TextureWidth(const char* object) {
        auto* image = HeadlessDriver::Get<engine::Image>(object);
        return image && image->sprite && image->sprite->texture ? image->sprite->texture->width() : -1;
    }
};

TEST_F(ChangeImageLanguageTypeTest, TheLocalisedNameCarriesTheLanguageBetweenStemAndExtension) {
    struct Case {
        int lang;
        const char* base;
        const char* localised;
    } cases[] = {{Config::English, "title.png", "title_en.png"},
                 {Config::Japanese, "title.png", "title_ja.png"},
                 {Config::Arabic, "ui/home.banner.jpg", "ui/home.banner_ar.jpg"},
                 {Config::German, "plain", "plain_de"}};
    for (const Case& c : cases) {
        Config::SetLanguageType(c.lang);
        EXPECT_EQ(ChangeImageLanguageType::LocalisedName(c.base), c.localised) << c.base;
    }
}

TEST_F(ChangeImageLanguageTypeTest, TwoOfThreePicturesLoadTheCacheNameFirstAndTheMissingOneKeepsItsPicture) {
    Config::SetLanguageType(Config::English);
    WritePicture("banner_en.png", 40, 20);
    WritePicture("logo_en.png", 10, 10);
    WritePicture("logo_en.png", 30, 16, true);  // the cache copy wins
    WritePicture("banner_ja.png", 50, 50);
    engine::SceneManager::LoadScene("Pictured");
    Driver().Step();
    EXPECT_TRUE(ChangeImageLanguageType::isProcessing);
    EXPECT_EQ(LocalisedImageLoads::count, 2);  // the missing one counted itself out
    ASSERT_TRUE(Driver().StepUntil([] { return !ChangeImageLanguageType::isProcessing; }, 10));
    EXPECT_EQ(LocalisedImageLoads::count, 0);
    EXPECT_EQ(SizeOf("Banner"), (engine::Vector2{40, 20}));
    EXPECT_EQ(SizeOf("Logo"), (engine::Vector2{30, 16}));
    EXPECT_EQ(SizeOf("Badge"), (engine::Vector2{4, 4}));
    EXPECT_EQ(TextureWidth("Badge"), 4);

    // Another language, the scene again: that language's pictures.
    Config::SetLanguageType(Config::Japanese);
    engine::SceneManager::LoadScene("Pictured");
    Driver().Step();
    ASSERT_TRUE(Driver().StepUntil([] { return !ChangeImageLanguageType::isProcessing; }, 10));
    EXPECT_EQ(SizeOf("Banner"), (engine::Vector2{50, 50}));
    EXPECT_EQ(SizeOf("Logo"), (engine::Vector2{4, 4}));
}

TEST_F(ChangeImageLanguageTypeTest, ASceneThatGoesWhileAPictureLoadsDoesNotHoldTheNextChange) {
    WritePicture("banner_en.png", 40, 20);
    engine::SceneManager::LoadScene("Pictured");
    Driver().Step();
    ASSERT_TRUE(ChangeImageLanguageType::isProcessing);
    engine::SceneManager::LoadScene("Origin");
    Driver().Step(2);
    EXPECT_FALSE(ChangeImageLanguageType::isProcessing);
    EXPECT_EQ(LocalisedImageLoads::count, 0);
}

TEST_F(ChangeImageLanguageTypeTest, TheSceneChangeEndsOnlyOnceThePicturesHaveLoaded) {
    WritePicture("banner_en.png", 40, 20);
    engine::SceneManager::Register("SlowPictured", [](engine::Scene& scene) {
        AddPicture(scene, kPictures[0], "banner.png");
        scene.CreateRoot("Slow")->AddComponent<SlowPicture>()->frames = 30;
    });
    // The program's change service, whose routine outlives the scene it leaves.
    engine::Coroutine change =
        engine::RoutineScheduler::Start(SceneChangeService::Get().LoadSceneAsyncCoroutine("SlowPictured"), nullptr);
    ASSERT_TRUE(StepUntil([] { return flow_test::ActiveName() == "SlowPictured"; }));
    int framesHeld = 0;
    while (!change.IsDone() && framesHeld < 200) {
        Driver().Step();
        ++framesHeld;
    }
    EXPECT_GE(framesHeld, 30);
    EXPECT_TRUE(change.Result());
    EXPECT_TRUE(flow_test::InputActive());
    EXPECT_FALSE(ChangeImageLanguageType::isProcessing);
    EXPECT_EQ(SizeOf("Banner"), (engine::Vector2{40, 20}));
}

}  // namespace
