// Haru's stories after her first, as a player meets them: the local server's
// demo world over the packed content serves each scenario once the one before
// it is finished, and the story scene plays it on the real stage with the map
// and movie scenes, each to its end or to the screen it hands over to.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/net/StepFrames.h"
#include "engine/ui/EventSystem.h"
#include "game/album/MovieScene.h"
#include "game/core/Config.h"
#include "game/core/MyWebRequest.h"
#include "game/core/VELQMainSystem.h"
#include "game/story/Map.h"
#include "game/story/NextChoice.h"
#include "game/ui/HomeBannerManager.h"
#include "testing/fakeserver/ContentPack.h"
#include "testing/fakeserver/FakeGameServer.h"
#include "tests/game/stage/StageFixture.h"
#include "tests/testing/fakeserver/ServerClient.h"

namespace {

using nlohmann::json;

class Host : public engine::MonoBehaviour {};

// Haru's story in the order the server opens it.
const std::vector<std::string> kChain = {"sc_c04_001", "sc_c04_002", "sc_c04_003", "sc_c04_004"};

class DemoWorldStoriesTest : public StageTest {
protected:
    std::unique_ptr<velq::testing::FakeGameServer> server;
    std::string token;

    void SetUp() override {
        StageTest::SetUp();
        // These stories are read as a Japanese player reads them, unless a test says otherwise.
        Config::languageType = Config::Japanese;
        velq::testing::Model model = velq::testing::Model::FromFixture("demo");
        std::string error;
        ASSERT_TRUE(velq::testing::UseContentPack(VELQ_DEMO_CONTENT, model, error)) << error;
        server = std::make_unique<velq::testing::FakeGameServer>(std::move(model));
        ASSERT_TRUE(server->Start());
        token = server_test::ServerClient(server->port()).Register();
        ASSERT_FALSE(token.empty());
        VELQMainSystem::apiURL = server->apiUrl();
        VELQMainSystem::userToken = token;
        story::RegisterMapScene();
        album::RegisterMovieScene();
    }
    void TearDown() override {
        Config::languageType = Config::English;
        server->Stop();
        StageTest::TearDown();
    }

    // Reads Haru's stories up to `id` as the hub would (each finish opens the
    // next one), then starts `id` as the story screen does.
    void StartAfterTheOnesBefore(const std::string& id) {
        server_test::ServerClient client(server->port());
        for (size_t i = 0; kChain[i] != id; ++i) {
            ASSERT_EQ(client.Post("user/scenario/start", {{"scenarioID", kChain[i]}}, token).status, 200) << kChain[i];
            const auto finish = client.Post("user/scenario/finish", {{"scenarioID", kChain[i]}, {"route", "1"}}, token);
            ASSERT_EQ(finish.status, 200) << kChain[i];
            ASSERT_EQ(finish.body["nextScenarios"].size(), 1u);
            EXPECT_EQ(finish.body["nextScenarios"][0]["scenarioID"], kChain[i + 1]);
        }
        StartAsTheStoryScreenDoes(id);
    }
    // Starts `id` in the player's language as the story screen does.
    void StartAsTheStoryScreenDoes(const std::string& id) {
        auto* host = engine::GameObject::Create("Host")->AddComponent<Host>();
        engine::WWWForm form = MyWebRequest::LangForm();
        form.AddField("scenarioID", id);
        bool done = false;
        host->StartCoroutine(MyWebRequest::Post("user/scenario/start", MyWebRequest::OK, form, true, std::nullopt,
                                                std::nullopt, [&done](bool ok, long) { done = ok; }));
        ASSERT_TRUE(engine::StepFramesUntil([&] { return done; }, 20.0));
        ASSERT_TRUE(VELQMainSystem::scenarioStart);
        if (VELQMainSystem::eventSystemObj) VELQMainSystem::eventSystemObj->SetActive(true);
    }
    // The story scene over the started scenario, waiting at its first block.
    void OpenStory() {
        engine::SceneManager::LoadScene("Main");
        adv = story::FindStoryController();
        ASSERT_NE(adv, nullptr);
        ASSERT_TRUE(StepUntilWaiting());
    }
    // The second press on the market picked on the map: its story, waiting at its first block.
    void ConfirmTheMarket() {
        driver.PressKey(engine::KeyCode::Return);
        ASSERT_TRUE(driver.StepUntil([] { return Active("Main"); }, 300));
        EXPECT_EQ(ADVManager::scenario, "haru_map_market.txt");
        adv = story::FindStoryController();
        ASSERT_NE(adv, nullptr);
        ASSERT_TRUE(StepUntilWaiting());
    }
    // Haru is the only one these stories put on the stage.
    bool HaruOnStage() const {
        for (size_t i = 0; i < display->slots.CharaObjects.size(); ++i)
            if (display->slots.OnStage(i)) return true;
        return false;
    }
    bool Called(const std::string& call) const {
        return std::find(audio->calls.begin(), audio->calls.end(), call) != audio->calls.end();
    }
    static bool Active(const std::string& scene) {
        return engine::SceneManager::GetActiveScene() && engine::SceneManager::GetActiveScene()->name() == scene;
    }
};

TEST_F(DemoWorldStoriesTest, FilmNightClearsTheVoicePlaysTheMovieAndStopsAtTheAnnouncedChoice) {
    const std::string movie = std::string(VELQ_BINARY_DIR) + "/demo-movies/movie_02.mp4";
    auto bytes = engine::Files::ReadBytes(movie);
    ASSERT_TRUE(bytes) << "the demo movies are made by the build: " << movie;
    ASSERT_TRUE(engine::Files::WriteBytes(dataDir + "/movie_02.mp4", *bytes));
    audio->voiceSeconds["haru_demo_03.wav"] = 1.0f;
    StartAfterTheOnesBefore("sc_c04_002");
    OpenStory();
    EXPECT_EQ(Shown(), "今夜は桟橋で映画会なんだって。古い映写機を直したらしいよ。");
    ASSERT_TRUE(driver.StepUntil([this] { return HaruOnStage(); }, 120));
    SaveFrame("demo_film_night_pier.png");

    // The voice is cleared: the story holds while it plays, then the stage is emptied.
    input->Tap();
    ASSERT_TRUE(driver.StepUntil([this] { return Called("PlayVoice:haru_demo_03.wav:ハル:0"); }, 200));
    driver.Step(20);
    EXPECT_FALSE(adv->messagewait->activeSelf());
    EXPECT_TRUE(HaruOnStage());
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_EQ(Shown(), "……始まるみたい。静かにしてようね。");
    EXPECT_FALSE(HaruOnStage());
    // The cleared voice plays again with the next block.
    EXPECT_EQ(std::count_if(audio->calls.begin(), audio->calls.end(),
                            [](const std::string& c) { return c.starts_with("PlayVoice:haru_demo_03.wav:"); }),
              2);

    // The movie plays in its own scene and the story goes on after it.
    input->Tap();
    ASSERT_TRUE(driver.StepUntil([] { return Active("Movie"); }, 300));
    EXPECT_EQ(Movie::filename, "movie_02.mp4");
    auto* scene = engine::GameObject::Find("Movie")->GetComponent<MovieScene>();
    ASSERT_NE(scene, nullptr);
    driver.Step(3);
    ASSERT_TRUE(scene->player && scene->player->isPlaying());
    input->Tap();  // the player skips the rest
    ASSERT_TRUE(driver.StepUntil([] { return Active("Main"); }, 300));
    adv = story::FindStoryController();
    ASSERT_NE(adv, nullptr);
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_EQ(Shown(), "きれいだったね。海の上に光が揺れてるみたいだった。");
    EXPECT_TRUE(driver.StepUntil([this] { return HaruOnStage(); }, 120));
    // Back from the movie, the script announces its next choice.
    EXPECT_EQ(ADVManager::selJumpScenario, "haru_film_night.txt");
    EXPECT_EQ(ADVManager::selJumpLabel, "*choose_seat");
    EXPECT_EQ(ADVManager::selJump_date_month, 8);
    SaveFrame("demo_film_night_after_movie.png");

    // The label the jump would land on lies right before the choice.
    std::string label = ADVManager::selJumpLabel;
    const auto text = engine::Resources::LoadText("scenario/haru_film_night");
    ASSERT_TRUE(text);
    const story::ChoiceLabelScan at = story::ScanChoiceLabel(*text, label);
    ASSERT_TRUE(at.found);
    std::vector<std::string> lines;
    for (size_t start = 0, end; start <= text->size(); start = end + 1) {
        end = std::min(text->find('\n', start), text->size());
        lines.push_back(text->substr(start, end - start));
    }
    ASSERT_LT(static_cast<size_t>(at.line), lines.size());
    EXPECT_TRUE(lines[static_cast<size_t>(at.line)].starts_with("[seladd"));

    Advance();
    EXPECT_EQ(Shown(), "次の上映もあるって。どこに座る？");
    input->Tap();
    ASSERT_TRUE(driver.StepUntil([this] { return ADVManager::select && adv->SelectPanel(); }, 600));
    driver.Step(2);
    // Reaching the choice ends the announcement.
    EXPECT_TRUE(ADVManager::selJumpScenario.empty());
    SaveFrame("demo_film_night_choice.png");
    auto* back = adv->SelectPanel()->transform()->Find("SelectButton1");
    ASSERT_NE(back, nullptr);
    engine::Vector2 c[4];
    back->GetWorldCorners(c);
    input->Tap((c[0] + c[2]) * 0.5f);
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_EQ(Shown(), "後ろなら、港の灯りも一緒に見えるね。");
    Advance();
    EXPECT_EQ(Shown(), "また来ようね。次はみんなも誘って。");
    Advance();
    EXPECT_TRUE(Ended());
    ASSERT_TRUE(VELQMainSystem::scenarioFinish_Post);
    EXPECT_EQ(VELQMainSystem::scenarioFinish_Post->scenarioID, "sc_c04_002");
}

TEST_F(DemoWorldStoriesTest, HarbourMapOffersTwoPlacesAndThePlaceConfirmedIsPlayedNext) {
    StartAfterTheOnesBefore("sc_c04_003");
    OpenStory();
    EXPECT_EQ(Shown(), "港の地図をもらったよ。今日はどこへ行こうか。");
    input->Tap();
    ASSERT_TRUE(driver.StepUntil([] { return Active("Map"); }, 300));
    driver.Step(2);
    Map* map = engine::GameObject::Find("Map")->GetComponent<Map>();
    ASSERT_NE(map, nullptr);
    // Map 1 with its first and third points, the third with the support icon.
    auto point = [map](int p) { return map->mapData.items[1].selectPoints[static_cast<size_t>(p)]; };
    EXPECT_TRUE(map->mapData.items[1].obj->activeSelf());
    EXPECT_FALSE(map->mapData.items[0].obj->activeSelf());
    for (int p = 0; p < 5; ++p) EXPECT_EQ(point(p).obj->activeSelf(), p == 0 || p == 2) << p;
    EXPECT_TRUE(point(2).supIconObj->activeSelf());
    EXPECT_EQ(engine::EventSystem::current->currentSelectedGameObject(), point(0).obj.get());
    SaveFrame("demo_harbour_map.png");

    // By keys: right to the market, then pick and confirm it.
    driver.PressKey(engine::KeyCode::RightArrow);
    driver.Step(2);
    ASSERT_EQ(engine::EventSystem::current->currentSelectedGameObject(), point(2).obj.get());
    driver.PressKey(engine::KeyCode::Return);
    driver.Step(2);
    EXPECT_EQ(map->decideCount, 1);
    ASSERT_NO_FATAL_FAILURE(ConfirmTheMarket());
    EXPECT_EQ(Shown(), "市場はにぎやかだね。焼きたてのパンのにおいがする。");
    SaveFrame("demo_harbour_map_market.png");
    Advance();
    EXPECT_TRUE(Ended());
}

TEST_F(DemoWorldStoriesTest, AnEnglishPlayerReadsTheEnglishVersionWithEnglishNames) {
    Config::languageType = Config::English;
    StartAfterTheOnesBefore("sc_c04_003");
    OpenStory();
    EXPECT_EQ(Shown(), "I got a map of the harbour. Where shall we go today?");
    EXPECT_EQ(adv->charaname->text, "Haru");
    EXPECT_EQ(ADVManager::scenarioTitle, "The\u00a0Harbour\u00a0Map");  // no-break spaces keep the title whole
    // The cast's own tag still puts Haru on the stage.
    EXPECT_TRUE(driver.StepUntil([this] { return HaruOnStage(); }, 120));
    SaveFrame("demo_harbour_map_english.png");
    input->Tap();
    EXPECT_TRUE(driver.StepUntil([] { return Active("Map"); }, 300));
}

// The place picked on the map is read in the player's language; one without its own version reads the Japanese.
TEST_F(DemoWorldStoriesTest, ThePlacePickedOnTheMapIsReadInThePlayersLanguage) {
    const struct {
        int language;
        const char* first;
        const char* last;
    } kCases[] = {
        {Config::English, "I got a map of the harbour. Where shall we go today?",
         "The market is so lively. I can smell fresh bread."},
        {Config::Japanese, "港の地図をもらったよ。今日はどこへ行こうか。",
         "市場はにぎやかだね。焼きたてのパンのにおいがする。"},
        {Config::Korean, "港の地図をもらったよ。今日はどこへ行こうか。",
         "市場はにぎやかだね。焼きたてのパンのにおいがする。"},
    };
    bool first = true;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.language);
        Config::languageType = c.language;
        if (first)
            StartAfterTheOnesBefore("sc_c04_003");
        else
            StartAsTheStoryScreenDoes("sc_c04_003");
        first = false;
        OpenStory();
        EXPECT_EQ(Shown(), c.first);
        input->Tap();
        ASSERT_TRUE(driver.StepUntil([] { return Active("Map"); }, 300));
        driver.Step(2);
        driver.PressKey(engine::KeyCode::RightArrow);
        driver.Step(2);
        driver.PressKey(engine::KeyCode::Return);
        driver.Step(2);
        ASSERT_NO_FATAL_FAILURE(ConfirmTheMarket());
        EXPECT_EQ(Shown(), c.last);
    }
}

TEST_F(DemoWorldStoriesTest, TwoRoadsHandsOverToTheRouteSelectionAfterItsText) {
    StartAfterTheOnesBefore("sc_c04_004");
    OpenStory();
    EXPECT_EQ(Shown(), "ここから先は、どっちの道を行くか決めないとね。");
    EXPECT_TRUE(story::StoryExit::nextScene.empty());
    SaveFrame("demo_two_roads.png");
    input->Tap();
    ASSERT_TRUE(driver.StepUntil([] { return story::StoryExit::nextScene == "RouteSelect"; }, 300));
    EXPECT_TRUE(story::StoryExit::nowloading);
    // The hub reports the scenario on the way to the route selection.
    ASSERT_TRUE(VELQMainSystem::scenarioFinish_Post);
    EXPECT_EQ(VELQMainSystem::scenarioFinish_Post->scenarioID, "sc_c04_004");
}

// The home screen's main strip offers the techniques shop with a picture of its own.
TEST_F(DemoWorldStoriesTest, HomeBannersOfferTheTechniquesShopWithItsOwnPicture) {
    auto* host = engine::GameObject::Create("Host")->AddComponent<Host>();
    bool done = false;
    host->StartCoroutine(MyWebRequest::Post("banner/get", MyWebRequest::OK, MyWebRequest::LangForm(), true,
                                            std::nullopt, std::nullopt, [&done](bool ok, long) { done = ok; }));
    ASSERT_TRUE(engine::StepFramesUntil([&] { return done; }, 20.0));
    ASSERT_TRUE(VELQMainSystem::bannerGet);
    auto* strip = engine::GameObject::Create("Banners")->AddComponent<BannerManager>();
    std::vector<std::string> tech;
    for (const auto& b : strip->bannerDataList)
        if (home::MainJumpString(b) == "Tech") tech.push_back(b.imagePath);
    ASSERT_EQ(tech, std::vector<std::string>{"banner/bn_tech_01.png"});
    const engine::SpritePtr picture = MyAssetBundleManager::GetAssetBundleBANNER("bn_tech_01");
    ASSERT_TRUE(picture && picture->texture);
    for (const char* other : {"bn_event_01", "bn_gacha_01", "bn_trade_01"}) {
        const engine::SpritePtr o = MyAssetBundleManager::GetAssetBundleBANNER(other);
        ASSERT_TRUE(o && o->texture) << other;
        EXPECT_NE(o->texture->RgbaPixels(), picture->texture->RgbaPixels()) << other;
    }
    engine::Files::CreateDirectories(std::string(VELQ_BINARY_DIR) + "/stage-frames");
    EXPECT_TRUE(engine::ImageCodec::SavePng(*picture->texture,
                                            std::string(VELQ_BINARY_DIR) + "/stage-frames/demo_banner_tech.png"));
}

// The pictures that carry a title: the home banners, the events' cards and banners, their stories' cards and
// their endings' pictures.
constexpr const char* kTitledPictures[] = {
    "bn_event_01",   "bn_gacha_01",       "bn_trade_01",        "bn_link_01",        "bn_tech_01",
    "lantern_list",  "tide_list",         "autumn_list",        "lantern_banner",    "tide_banner",
    "autumn_banner", "lantern_prologue",  "lantern_minato",     "lantern_kai",       "tide_prologue",
    "tide_kai",      "evl_c01_end_happy", "evl_c01_end_normal", "evl_c02_end_happy", "evl_c02_end_normal"};

// Each titled picture is shown in the player's language: the English picture for an English player,
// the Japanese one for a Japanese player and for a language without pictures of its own.
TEST_F(DemoWorldStoriesTest, TitledBannersShowTheirTitleInThePlayersLanguage) {
    const std::string art = std::string(VELQ_BINARY_DIR) + "/stage-art/pack/";
    const struct {
        int language;
        const char* folder;
    } kCases[] = {
        {Config::English, "banner_stage_en"}, {Config::Japanese, "banner_stage"}, {Config::Korean, "banner_stage"}};
    for (const char* name : kTitledPictures)
        for (const auto& c : kCases) {
            Config::languageType = c.language;
            MyAssetBundleManager::LoadedDataCacheClear();  // as the hub does on each pass
            const engine::SpritePtr shown = MyAssetBundleManager::GetAssetBundleBANNER(name);
            ASSERT_TRUE(shown && shown->texture) << name << " in " << c.language;
            const auto bytes = engine::Files::ReadBytes(art + c.folder + "/" + name + ".png");
            ASSERT_TRUE(bytes) << name << " in " << c.folder;
            const auto drawn = engine::ImageCodec::Decode(*bytes, name);
            ASSERT_TRUE(drawn) << name << " in " << c.folder;
            EXPECT_EQ(shown->texture->RgbaPixels(), drawn->rgba) << name << " in " << c.language;
        }
}

// The titled pictures carry their title (white letters on a plate across the middle the home strips show)
// in Japanese and in English, each its own; the rest of the picture is the same drawing.
TEST_F(DemoWorldStoriesTest, EachTitledBannerIsDrawnWithItsTitleInEachLanguage) {
    const std::string art = std::string(VELQ_BINARY_DIR) + "/stage-art/pack/";
    const auto decode = [](const std::string& path) {
        const auto bytes = engine::Files::ReadBytes(path);
        return bytes ? engine::ImageCodec::Decode(*bytes, path) : std::nullopt;
    };
    for (const char* name : kTitledPictures) {
        const auto japanese = decode(art + "banner_stage/" + name + ".png");
        const auto english = decode(art + "banner_stage_en/" + name + ".png");
        ASSERT_TRUE(japanese && english) << name;
        ASSERT_EQ(japanese->width, 1200);
        ASSERT_EQ(japanese->height, 400);
        ASSERT_EQ(japanese->channels, 4);
        ASSERT_EQ(english->channels, 4);
        int whiteJa = 0, whiteEn = 0, differ = 0, differOutside = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 1200; ++x) {
                const size_t at = (static_cast<size_t>(y) * 1200 + static_cast<size_t>(x)) * 4;
                const auto white = [at](const engine::DecodedImage& d) {
                    return d.rgba[at] == 255 && d.rgba[at + 1] == 255 && d.rgba[at + 2] == 255;
                };
                const bool inBand = x >= 250 && x < 950 && y >= 158 && y < 242;
                const bool same = std::equal(japanese->rgba.begin() + static_cast<long>(at),
                                             japanese->rgba.begin() + static_cast<long>(at + 4),
                                             english->rgba.begin() + static_cast<long>(at));
                (inBand ? differ : differOutside) += same ? 0 : 1;
                if (inBand) whiteJa += white(*japanese) ? 1 : 0, whiteEn += white(*english) ? 1 : 0;
            }
        EXPECT_GT(whiteJa, 500) << name << ": no Japanese title";
        EXPECT_GT(whiteEn, 500) << name << ": no English title";
        EXPECT_GT(differ, 500) << name << ": the two titles are the same";
        EXPECT_EQ(differOutside, 0) << name;
    }
}

}  // namespace
