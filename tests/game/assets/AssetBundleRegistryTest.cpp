/*
 * Drives the archive registry through its stages on real archive files: initial load, registration
 * of the list, lookups and cache clear. The fixture writes built-in copies and downloads; tests
 * that need downloaded manifests add them. LoadInitialAssetBundle comes first, then LaterPass
 * clears, registers the list and reads the manifests. The registry's state is static: names by
 * category, manifests, open archives and loaded sprites, so each stage builds on the one before
 * and tests read the results there. The last test feeds the manifest parser plain text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/Routine.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/core/VELQMainSystem.h"
#include "tests/game/assets/AssetsFixture.h"

using namespace assets_test;
using M = MyAssetBundleManager;

namespace {

bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}
// The name lists may hold a name more than once, and some tests check exactly how often.
long Count(const std::vector<std::string>& v, const std::string& s) { return std::count(v.begin(), v.end(), s); }

// A content set of every category: built-in copies in the resource folder,
// downloads in the cache (some under enciphered names), with manifests.
class RegistryTest : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        for (int i = 1; i <= 10; ++i) {
            char name[8];
            // Gives bt_c01 to bt_c10. Six characters and the closing zero fit the eight bytes.
            std::snprintf(name, sizeof name, "bt_c%02d", i);
            ASSERT_TRUE(Archive(BuiltIn(name + std::string("_android")),
                                {{"bt/" + std::string(name) + "_icon.png", Png(2, 2, 10)}}));
        }
        // Not in the archive list below: the initial load opens it by its fixed name.
        ASSERT_TRUE(Archive(BuiltIn("bgm00_android"), {{"bgm/bgm_title.wav", Wav(400)}}));
        // Built-in copies of listed picture archives.
        ASSERT_TRUE(Archive(BuiltIn("bg01_android"), {{"bg/bg_room.png", Png(4, 2, 1)}}));
        ASSERT_TRUE(Archive(BuiltIn("banner01_android"), {{"banner/bn_top.png", Png(3, 1, 2)}}));
        // Downloads.
        ASSERT_TRUE(Archive(CachePlain("bg02"), {{"bg/bg_street.png", Png(2, 2, 3)}}));
        // cg01 and se01 lie in the cache under enciphered names only, so finding them shows that a
        // lookup tries that name as well as the plain one.
        ASSERT_TRUE(Archive(CacheEnciphered("cg01"), {{"cg/cg_a.png", Png(2, 2, 4)}}));
        ASSERT_TRUE(Archive(CachePlain("cg02"), {{"cg/cg_b.png", Png(2, 2, 5)}}));
        // Both language archives hold the same picture name, at widths 5 and 7, so the width tells
        // which of them answered.
        ASSERT_TRUE(Archive(CachePlain("banner_en"), {{"banner/bn_lang.png", Png(5, 5, 6)}}));
        ASSERT_TRUE(Archive(CachePlain("banner_ja"), {{"banner/bn_lang.png", Png(7, 7, 7)}}));
        ASSERT_TRUE(Archive(CachePlain("ui01"), {{"ui/chara_01.png", Png(2, 2, 8)}}));
        ASSERT_TRUE(Archive(CachePlain("adv01"), {{"bt/btn_extra.png", Png(2, 2, 9)}}));
        ASSERT_TRUE(Archive(CachePlain("bgm01"), {{"bgm/bgm_event.wav", Wav(300)}}));
        ASSERT_TRUE(Archive(CacheEnciphered("se01"), {{"se/se_door.wav", Wav(200)}}));
        ASSERT_TRUE(Archive(CachePlain("sysse01"), {{"sysse/sysse_ok.wav", Wav(100)}}));
        ASSERT_TRUE(Archive(CachePlain("voice01"), {{"voice/v_c01_001.wav", Wav(250)}}));
        // Its category, "movie", has no name list in the registry.
        ASSERT_TRUE(Archive(CachePlain("movie01"), {{"mv/op.txt", Text("x")}}));
        // voice02 is listed but has no file anywhere. bg01 and banner01 are listed although the
        // initial load already takes their built-in copies, so registration names them a second
        // time.
        list_ = {{"bg01", "bg"},         {"bg02", "bg"},          {"cg01", "cg"},          {"cg02", "cg"},
                 {"banner01", "banner"}, {"banner_en", "banner"}, {"banner_ja", "banner"}, {"ui01", "ui"},
                 {"adv01", "adv_bt"},    {"bgm01", "bgm"},        {"se01", "se"},          {"sysse01", "sysse"},
                 {"voice01", "voice"},   {"voice02", "voice"},    {"movie01", "movie"}};
        ASSERT_TRUE(ListArchive(BuiltIn("assetbundlelist_android"), list_));
        ASSERT_TRUE(ManifestArchive(BuiltIn("bg_assetbundlemanifestlist_android"), {{"bg01", {"bg/bg_room.png"}}}));
        // An empty manifest, while "ui" gets no built-in manifest at all: the initial load has to
        // cope with both.
        ASSERT_TRUE(ManifestArchive(BuiltIn("cg_assetbundlemanifestlist_android"), {}));
        ASSERT_TRUE(
            ManifestArchive(BuiltIn("banner_assetbundlemanifestlist_android"), {{"banner01", {"banner/bn_top.png"}}}));
    }

    // The downloaded manifests (bg02 and cg02 get none: the probe finds them).
    void DownloadManifests() {
        ASSERT_TRUE(ManifestArchive(CachePlain("bg_assetbundlemanifestlist"), {{"bg01", {"bg/bg_room.png"}}}));
        ASSERT_TRUE(ManifestArchive(CacheEnciphered("cg_assetbundlemanifestlist"), {{"cg01", {"cg/cg_a.png"}}}));
        // Both language archives need an entry here, because a banner lookup does not open an
        // archive that has none.
        ASSERT_TRUE(
            ManifestArchive(CachePlain("banner_assetbundlemanifestlist"), {{"banner01", {"banner/bn_top.png"}},
                                                                           {"banner_en", {"banner/bn_lang.png"}},
                                                                           {"banner_ja", {"banner/bn_lang.png"}}}));
        ASSERT_TRUE(ManifestArchive(CachePlain("ui_assetbundlemanifestlist"), {{"ui01", {"ui/chara_01.png"}}}));
    }

    // Returns as soon as the routine first waits, which lets a test look at archives that are
    // still opening.
    static engine::Coroutine Run(engine::Routine r) { return engine::RoutineScheduler::Start(std::move(r), nullptr); }
    static void RunToEnd(engine::Routine r) {
        auto c = Run(std::move(r));
        // A routine that never ends fails here after the limit. The assertion leaves only this
        // helper, and the test goes on.
        ASSERT_TRUE(velq::testing::TestDriver().StepUntil([&] { return !c.IsRunning(); }, 20));
    }

    // The loading scene's later pass, as far as this registry goes.
    void LaterPass() {
        // The clear comes before the registration, as it repeats the initial load and sets the
        // name lists back to the built-in names. In the other order the registered names would be
        // lost.
        M::CacheClear();
        M::LoadedDataCacheClear();
        RunToEnd(M::RegisterAssetBundleList());
        RunToEnd(M::BG_AssetBundleManifestLoadAsync());
        RunToEnd(M::CG_AssetBundleManifestLoadAsync());
        RunToEnd(M::BANNER_AssetBundleManifestLoadAsync());
        RunToEnd(M::UI_AssetBundleManifestLoadAsync());
        // The registration routine can end while archives are still opening; isDone turns true
        // once the last of them has finished.
        velq::testing::TestDriver().StepUntil([] { return M::isDone; }, 20);
    }

    // Kept after SetUp so that tests can compare the number of entries read with the number
    // written.
    std::vector<std::pair<std::string, std::string>> list_;
};

TEST_F(RegistryTest, InitialLoadOpensTheBuiltInCopiesInOrder) {
    M::LoadInitialAssetBundle();
    EXPECT_EQ(M::bundleName_BGM, std::vector<std::string>{"bgm00"});
    ASSERT_EQ(M::bundleName_ADVBT.size(), 10u);
    EXPECT_EQ(M::bundleName_ADVBT.front(), "bt_c01");
    EXPECT_EQ(M::bundleName_ADVBT.back(), "bt_c10");
    EXPECT_EQ(M::bundleName_BG, std::vector<std::string>{"bg01"});  // bg02 has no built-in copy
    EXPECT_EQ(M::bundleName_BANNER, std::vector<std::string>{"banner01"});
    // "cg" has a built-in manifest but no built-in archive, "ui" and "voice" have neither, so none
    // of them gets a name before registration.
    EXPECT_TRUE(M::bundleName_CG.empty() && M::bundleName_UI.empty() && M::bundleName_VOICE.empty());
    ASSERT_TRUE(VELQMainSystem::assetBundleList);
    EXPECT_EQ(VELQMainSystem::assetBundleList->list.size(), list_.size());
    // The file's name ends in _android, but the archive is registered under the bare name.
    EXPECT_TRUE(M::IsOpen(M::assetBundleDic["assetbundlelist"]));
    EXPECT_TRUE(M::IsOpen(M::assetBundleDic["bgm00"]));
    EXPECT_TRUE(M::IsOpen(M::assetBundleDic["bt_c01"]) && M::IsOpen(M::assetBundleDic["bt_c10"]));
    // Off the clearing list, so a cache clear leaves it open.
    EXPECT_FALSE(Has(M::assetBundleNameList, "bgm00"));
    // The manifest line for bg/bg_room.png is cut down to the bare name, which is what lookups ask
    // for.
    EXPECT_EQ(M::assetBundleManifestDic_BG.at("bg01"), std::vector<std::string>{"bg_room"});
    EXPECT_TRUE(M::assetBundleManifestDic_UI.empty());
    EXPECT_EQ(M::addStrBG, "_android");
    EXPECT_EQ(M::addStrUI, "");
    // Before the loading scene registers the list, only built-in content answers.
    EXPECT_TRUE(M::GetAssetBundleBG("bg_room"));
    EXPECT_TRUE(M::GetAssetBundleBGM("bgm_title"));
    // Its archive is already in the cache, but no list has named it yet and a sound lookup goes by
    // the names.
    EXPECT_FALSE(M::GetAssetBundleVOICE("v_c01_001"));
}

TEST_F(RegistryTest, RegistrationSortsByCategoryAndOpensOnlySounds) {
    DownloadManifests();
    M::LoadInitialAssetBundle();
    M::CacheClear();
    M::LoadedDataCacheClear();
    // Started but not run to its end, unlike in LaterPass, so that the count of archives being
    // opened can be read while they are under way.
    auto reg = Run(M::RegisterAssetBundleList());
    // Every Load started in this frame; voice02 is not in the cache and is
    // done at once.
    EXPECT_EQ(M::count, 5);  // bgm01, se01, sysse01, voice01, movie01
    EXPECT_FALSE(M::isDone);
    EXPECT_EQ(M::bundleName_BG, (std::vector<std::string>{"bg01", "bg01", "bg02"}));  // built-in, then listed
    EXPECT_EQ(M::bundleName_BGM, (std::vector<std::string>{"bgm00", "bgm01"}));
    EXPECT_EQ(M::bundleName_VOICE, (std::vector<std::string>{"voice01", "voice02"}));
    // Listed names go behind the ten built-in ones.
    EXPECT_EQ(M::bundleName_ADVBT.back(), "adv01");
    velq::testing::TestDriver().StepUntil([] { return M::isDone; }, 10);
    EXPECT_TRUE(M::isDone);
    EXPECT_EQ(M::count, 0);
    EXPECT_TRUE(M::IsOpen(M::assetBundleDic["se01"]));  // found under its enciphered name
    EXPECT_TRUE(M::IsOpen(M::assetBundleDic["movie01"]));  // unknown category: opened, in no list
    // An archive that isn't found leaves no entry. count() is used because reading with [] would
    // add the name.
    EXPECT_FALSE(M::assetBundleDic.count("voice02"));
    EXPECT_FALSE(M::assetBundleDic.count("ui01"));  // pictures wait for their first lookup
    EXPECT_FALSE(M::assetBundleDic.count("bg02"));
    for (auto* l :
         {&M::bundleName_BG, &M::bundleName_CG, &M::bundleName_BANNER, &M::bundleName_UI, &M::bundleName_ADVBT,
          &M::bundleName_BGM, &M::bundleName_SE, &M::bundleName_SYSSE, &M::bundleName_VOICE})
        EXPECT_FALSE(Has(*l, "movie01"));

    // The folder and the ending are taken off the name before the search, so a full path finds the
    // same clip as the bare name.
    auto voice = M::GetAssetBundleVOICE("voice/v_c01_001.wav");
    ASSERT_TRUE(voice);
    EXPECT_EQ(voice->samples(), 250);
    EXPECT_FALSE(M::GetAssetBundleVOICE("v_missing"));
    // A routine has no return value; it puts the clip into this shared slot, which outlives it.
    auto clip = std::make_shared<engine::AudioClipPtr>();
    RunToEnd(M::GetAssetBundleSEAsync("se_door", clip));
    ASSERT_TRUE(*clip);
    EXPECT_EQ((*clip)->samples(), 200);
}

TEST_F(RegistryTest, PictureArchivesOpenOnFirstUseAndStayCached) {
    DownloadManifests();
    M::LoadInitialAssetBundle();
    LaterPass();
    EXPECT_FALSE(M::assetBundleDic.count("ui01"));
    auto chara = M::GetAssetBundleUI("chara_01");
    ASSERT_TRUE(chara);
    EXPECT_TRUE(M::IsOpen(M::assetBundleDic["ui01"]));
    EXPECT_FALSE(Has(M::assetBundleNameList, "ui01"));  // stays open for the whole run
    // The same sprite object, so the picture was not decoded a second time.
    EXPECT_EQ(M::GetAssetBundleUI("chara_01"), chara);  // from the cache

    // "bg" without a manifest entry: found by the probe, cached.
    auto street = M::GetAssetBundleBG("bg_street");
    ASSERT_TRUE(street);
    EXPECT_TRUE(M::assetBundleLoadedDataDic_BG.count("bg_street"));
    // Opening by a lookup puts a "bg" archive on the clearing list, while the "ui" archive above
    // stayed off it.
    EXPECT_TRUE(Has(M::assetBundleNameList, "bg02"));
    EXPECT_EQ(M::GetAssetBundleBG("bg_street"), street);

    // Manifest-listed, archive already open: answered, cache not written.
    EXPECT_TRUE(M::GetAssetBundleBG("bg_room"));
    // Asked twice to show that a repeated lookup does not write the cache either.
    EXPECT_TRUE(M::GetAssetBundleBG("bg_room"));
    EXPECT_FALSE(M::assetBundleLoadedDataDic_BG.count("bg_room"));

    // "cg" from an enciphered download through its manifest.
    EXPECT_TRUE(M::GetAssetBundleCG("cg_a"));
    EXPECT_TRUE(M::GetAssetBundleCG("cg_b"));  // probe of cg02
    // One picture comes from a listed archive that this lookup has to open, the next from an
    // archive open since the initial load.
    EXPECT_TRUE(M::GetAssetBundleADVBT("btn_extra"));
    EXPECT_TRUE(M::GetAssetBundleADVBT("bt_c03_icon"));
}

TEST_F(RegistryTest, LanguageVariantsFollowTheCurrentLanguage) {
    DownloadManifests();
    M::LoadInitialAssetBundle();
    LaterPass();
    Config::languageType = Config::English;
    auto en = M::GetAssetBundleBANNER("bn_lang");
    ASSERT_TRUE(en);
    EXPECT_EQ(en->size().x, 5);
    EXPECT_TRUE(M::GetAssetBundleBANNER("bn_top"));  // no language suffix: every language

    // Loaded sprites are kept by name alone, with no language in the key. Without this clear the
    // English picture would answer the Japanese lookup.
    M::LoadedDataCacheClear();
    Config::languageType = Config::Japanese;
    auto ja = M::GetAssetBundleBANNER("bn_lang");
    ASSERT_TRUE(ja);
    EXPECT_EQ(ja->size().x, 7);

    M::LoadedDataCacheClear();
    Config::languageType = Config::Unknown;  // "": every suffixed archive is passed over
    EXPECT_EQ(Config::GetLanguage(), "");
    EXPECT_FALSE(M::GetAssetBundleBANNER("bn_lang"));
    // A name with a language ending belongs to another language when the current one is empty; a
    // name without an ending belongs to all.
    EXPECT_TRUE(M::IsOtherLanguage("cg01_en"));
    EXPECT_FALSE(M::IsOtherLanguage("bg"));
}

TEST_F(RegistryTest, LookupRulesOfTheCategories) {
    DownloadManifests();
    M::LoadInitialAssetBundle();
    LaterPass();
    // The check after the lookup is for a line that must be absent, so lines left by the loading
    // have to go first.
    engine::Log::ClearRecent();
    // Gives nothing and does so quietly: the log line naming the file is left out for this name.
    EXPECT_FALSE(M::GetAssetBundleCG("ev"));
    EXPECT_FALSE(engine::Log::Contains("filename = ev"));
    // Banner lookups never probe an archive without a manifest entry.
    ASSERT_TRUE(Archive(CachePlain("banner_x"), {{"banner/bn_hidden.png", Png(1, 1, 1)}}));
    M::bundleName_BANNER.push_back("banner_x");
    EXPECT_FALSE(M::GetAssetBundleBANNER("bn_hidden"));
    // Listed by the first archive's manifest, held only by the second: nothing.
    M::assetBundleManifestDic_CG["cg01"].push_back("cg_b");
    EXPECT_FALSE(M::GetAssetBundleCG("cg_b"));
    // A sound lookup never opens an archive: voice02 is listed but absent.
    EXPECT_FALSE(M::GetAssetBundleVOICE("v_c01_001x"));
    EXPECT_FALSE(M::assetBundleDic.count("voice02"));
}

TEST_F(RegistryTest, StoryButtonsTurnToBuiltInCopiesOnceACacheCopyIsMissing) {
    M::LoadInitialAssetBundle();
    // adv_a is in neither cache place; adv_b is in the cache but also has a
    // built-in copy holding another picture.
    ASSERT_TRUE(Archive(CachePlain("adv_b"), {{"bt/btn_b.png", Png(3, 3, 1)}}));
    ASSERT_TRUE(Archive(BuiltIn("adv_b"), {{"bt/btn_b.png", Png(6, 6, 1)}}));
    // The order matters: the walk meets adv_a first, finds no cache copy and from then on takes
    // built-in copies, so adv_b gives the picture of width 6 although its cache copy exists.
    M::bundleName_ADVBT.push_back("adv_a");
    M::bundleName_ADVBT.push_back("adv_b");
    auto sprite = M::GetAssetBundleADVBT("btn_b");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->size().x, 6);  // the built-in copy
    auto again = std::make_shared<engine::SpritePtr>();
    RunToEnd(M::GetAssetBundleADVBTAsync("btn_b", again));
    EXPECT_EQ(*again, sprite);  // cached under the name as passed
    // With an extension the routine misses the cache, loads by the bare name
    // and finds the archive that the first walk opened.
    RunToEnd(M::GetAssetBundleADVBTAsync("btn_b.png", again));
    ASSERT_TRUE(*again);
    EXPECT_EQ((*again)->size().x, 6);
}

TEST_F(RegistryTest, CacheClearUnloadsAndRepeatsTheInitialLoad) {
    DownloadManifests();
    M::LoadInitialAssetBundle();
    LaterPass();
    auto street = M::GetAssetBundleBG("bg_street");
    // Held to the end of the test, so its address cannot be given to the new sprite and the last
    // comparison means something.
    ASSERT_TRUE(street);
    // Kept to show that the clear leaves this very archive in place, not a new one under its name.
    auto bgm00 = M::assetBundleDic["bgm00"];
    engine::Log::ClearRecent();
    M::CacheClear();
    // bg02 was put on the clearing list by the lookup above; bgm00 never was.
    EXPECT_TRUE(engine::Log::Contains("bg02 : アンロード"));
    EXPECT_FALSE(engine::Log::Contains("bgm00 : アンロード"));
    EXPECT_EQ(M::assetBundleDic["bgm00"], bgm00);
    EXPECT_TRUE(M::IsOpen(bgm00));
    EXPECT_EQ(M::bundleName_ADVBT.front(), "bt_c01");
    // The registered bgm01 is gone: the repeated initial load starts the name lists afresh.
    EXPECT_EQ(M::bundleName_BGM, std::vector<std::string>{"bgm00"});
    // The cached sprite of the unloaded archive is a miss now; the probe
    // opens the archive again.
    EXPECT_FALSE(M::assetBundleLoadedDataDic_BG.at("bg_street").IsLive());
    // The repeated initial load does not name bg02, which has no built-in copy, so the name is put
    // back by hand in place of a new registration.
    M::bundleName_BG.push_back("bg02");
    auto fresh = M::GetAssetBundleBG("bg_street");
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, street);
}

TEST_F(RegistryTest, AnEncipheredListIsRegisteredAndUnloadedUnderThatName) {
    std::string enc = Encrypt_Decrypt::EncryptionString("assetbundlelist");
    // One entry against the fifteen of the built-in list: the size shows that the download is
    // preferred.
    ASSERT_TRUE(ListArchive(CacheEnciphered("assetbundlelist"), {{"bg02", "bg"}}));
    M::LoadInitialAssetBundle();
    // The dictionary key is the name the file was found by, and the unloading message below uses
    // the same key.
    EXPECT_TRUE(M::IsOpen(M::assetBundleDic[enc]));
    EXPECT_FALSE(M::assetBundleDic.count("assetbundlelist"));
    ASSERT_EQ(VELQMainSystem::assetBundleList->list.size(), 1u);
    engine::Log::ClearRecent();
    M::CacheClear();
    EXPECT_TRUE(engine::Log::Contains(enc + " : アンロード"));
}

TEST_F(RegistryTest, TheAsyncListLoadReadsTheCacheOnly) {
    RunToEnd(M::AssetBundleListLoadAsync());
    // The built-in list exists, yet this routine leaves the list unset: it has no fallback of its
    // own.
    EXPECT_FALSE(VELQMainSystem::assetBundleList);
    EXPECT_TRUE(
        engine::Log::Contains("AssetBundleListLoadAsync : " + Encrypt_Decrypt::EncryptionString("assetbundlelist")));
    ASSERT_TRUE(ListArchive(CachePlain("assetbundlelist"), {{"voice01", "voice"}}));
    M::LoadInitialAssetBundle();
    // The initial load has already read the list. Dropping it makes the registration take the path
    // that fetches the list itself.
    VELQMainSystem::assetBundleList.reset();
    RunToEnd(M::RegisterAssetBundleList());  // reads the list first, as none is held
    ASSERT_TRUE(VELQMainSystem::assetBundleList);
    EXPECT_EQ(M::bundleName_VOICE, std::vector<std::string>{"voice01"});
}

// --- damaged input ---------------------------------------------------------

TEST_F(RegistryTest, ADamagedDownloadedListFallsBackOnTheBuiltInList) {
    // Starts with the two letters of a zip header but holds no archive, so it fails on opening and
    // not for want of a file.
    ASSERT_TRUE(engine::Files::WriteText(CachePlain("assetbundlelist"), "PK this is no archive"));
    M::LoadInitialAssetBundle();
    ASSERT_TRUE(VELQMainSystem::assetBundleList);
    EXPECT_EQ(VELQMainSystem::assetBundleList->list.size(), list_.size());
    EXPECT_TRUE(engine::Log::Contains("falling back on the built-in list"));
}

TEST_F(RegistryTest, AnUnreadableListGivesAnEmptyListAndALogLine) {
    // Replaces the fixture's built-in list. The archive itself opens; the text inside breaks off,
    // and no download is there to take its place.
    ASSERT_TRUE(Archive(BuiltIn("assetbundlelist_android"), {{"AssetBundleList.json", Text("{\"list\": [ broken")}}));
    M::LoadInitialAssetBundle();
    // An empty list and not a null one, so code that walks the entries has nothing to check for.
    ASSERT_TRUE(VELQMainSystem::assetBundleList);
    EXPECT_TRUE(VELQMainSystem::assetBundleList->list.empty());
    EXPECT_TRUE(engine::Log::Contains("no archive list could be read"));
    // The lookups still answer from the fixed built-in archives.
    EXPECT_TRUE(M::GetAssetBundleADVBT("bt_c01_icon"));
}

TEST_F(RegistryTest, DamagedArchivesAndManifestsGiveNothingAndLoseNothing) {
    DownloadManifests();
    // Four kinds of damage: a manifest, a picture archive and a sound archive that do not open,
    // and a good archive whose picture cannot be decoded.
    ASSERT_TRUE(engine::Files::WriteText(CachePlain("bg_assetbundlemanifestlist"), "garbage"));
    ASSERT_TRUE(engine::Files::WriteText(CachePlain("ui01"), "garbage"));
    ASSERT_TRUE(Archive(CachePlain("bg02"), {{"bg/bg_street.png", Text("not a png")}}));
    ASSERT_TRUE(engine::Files::WriteText(CachePlain("voice01"), "garbage"));
    M::LoadInitialAssetBundle();
    LaterPass();
    EXPECT_TRUE(engine::Log::Contains("bg_assetbundlemanifestlist could not be opened"));
    // The built-in manifest's entries do not come back in place of the damaged download's.
    EXPECT_TRUE(M::assetBundleManifestDic_BG.empty());
    // The "bg" probe still reaches the built-in archive; the damaged picture is nothing.
    EXPECT_TRUE(M::GetAssetBundleBG("bg_room"));
    EXPECT_FALSE(M::GetAssetBundleBG("bg_street"));
    // A listed archive that does not open ends its lookup with nothing.
    EXPECT_FALSE(M::GetAssetBundleUI("chara_01"));
    EXPECT_TRUE(engine::Log::Contains("ui01 listing chara_01 cannot be opened"));
    EXPECT_FALSE(M::GetAssetBundleVOICE("v_c01_001"));
    // A sound archive that fails to open still counts as finished; otherwise the wait for isDone
    // would never end.
    EXPECT_TRUE(M::isDone);
    // The damaged files are left where they were.
    EXPECT_EQ(*engine::Files::ReadText(CachePlain("ui01")), "garbage");
}

TEST_F(RegistryTest, ArchiveNamesThatWouldLeaveTheirFolderAreRefused) {
    ASSERT_TRUE(
        ListArchive(BuiltIn("assetbundlelist_android"),
                    {{"../../evil", "bg"}, {"a/b", "voice"}, {"..", "se"}, {"/etc/passwd", "cg"}, {"bg01", "bg"}}));
    // A real archive outside the content folders, with the "bg" ending on its name, so that the
    // missing picture at the end is not merely due to a missing file.
    ASSERT_TRUE(Archive(work_ + "/evil_android", {{"bg/bg_evil.png", Png(1, 1, 1)}}));
    M::LoadInitialAssetBundle();
    RunToEnd(M::RegisterAssetBundleList());
    EXPECT_TRUE(engine::Log::Contains("refused archive name \"../../evil\""));
    EXPECT_TRUE(engine::Log::Contains("refused archive name \"a/b\""));
    EXPECT_TRUE(engine::Log::Contains("refused archive name \"/etc/passwd\""));
    // Once from the initial load and once from the list, with no refused name between.
    EXPECT_EQ(M::bundleName_BG, (std::vector<std::string>{"bg01", "bg01"}));
    EXPECT_TRUE(M::bundleName_VOICE.empty() && M::bundleName_SE.empty() && M::bundleName_CG.empty());
    // A refused name gives an empty path, while an accepted one gives the full path in the
    // resource folder.
    EXPECT_EQ(M::GetAssetBundlePath("../x"), "");
    EXPECT_EQ(M::GetAssetBundlePath("bg01_android"), BuiltIn("bg01_android"));
    EXPECT_FALSE(M::GetAssetBundleBG("bg_evil"));
}

TEST_F(RegistryTest, ADuplicateSoundEntryKeepsTheOpenArchive) {
    ASSERT_TRUE(ListArchive(BuiltIn("assetbundlelist_android"), {{"voice01", "voice"}, {"voice01", "voice"}}));
    M::LoadInitialAssetBundle();
    RunToEnd(M::RegisterAssetBundleList());
    velq::testing::TestDriver().StepUntil([] { return M::isDone; }, 10);
    // The name is kept twice, but both entries share one key in the dictionary of open archives.
    // The second entry must neither close the archive nor put an unusable one in its place.
    EXPECT_EQ(Count(M::bundleName_VOICE, "voice01"), 2);
    EXPECT_TRUE(M::IsOpen(M::assetBundleDic["voice01"]));
    EXPECT_TRUE(M::GetAssetBundleVOICE("v_c01_001"));
}

TEST_F(RegistryTest, ReadingAManifestTwiceListsItTwiceForClearing) {
    M::LoadInitialAssetBundle();
    // The initial load has read this manifest once already, so this is the second reading.
    M::BG_AssetBundleManifestLoad();
    EXPECT_EQ(Count(M::assetBundleNameList, "bg_assetbundlemanifestlist"), 2);
    // The entries are keyed by archive name, so reading again replaces bg01's entry and does not
    // add one.
    EXPECT_EQ(M::assetBundleManifestDic_BG.size(), 1u);
}

TEST(ManifestTextTest, AssetNamesFromLines) {
    struct Case {
        const char* text;
        bool removeQuotes;
        std::vector<std::string> names;
    };
    // The name runs from the last slash to the last dot, so b.c.png gives b.c. A closing quote
    // after the ending is cut off with it, and bn_top comes out the same with or without
    // removeQuotes; noext has no dot, so its quote stays. Lines may end in either return character
    // or both, lines without an asset path are passed over, and a name listed twice is given
    // twice.
    const Case cases[] = {
        {"- Assets/Content/bg/bg_room.png\n- Assets/Content/bg/bg_night.jpg", false, {"bg_room", "bg_night"}},
        {"  - \"Assets/Content/banner/bn_top.png\"", true, {"bn_top"}},
        {"  - \"Assets/Content/banner/bn_top.png\"", false, {"bn_top"}},
        {"  - \"Assets/Content/bg/noext\"", false, {"noext\""}},
        {"- Assets/a/b.c.png", false, {"b.c"}},
        {"a\r\n- Assets/x/one.png\r- Assets/x/two.png\n\nHash: 12\n", false, {"one", "two"}},
        {"- Assets/x/dup.png\n- Assets/y/dup.png", false, {"dup", "dup"}},
        {"no asset lines\n", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        // Names the failing case by its text, as all cases share one check.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(M::ParseManifestText(c.text, c.removeQuotes), c.names);
    }
}

}  // namespace
