/*
 * Checks the first-time flag and one-time hint of DialogHelper, then the Assert functions that
 * throw. The dialog tests are sequences: an earlier call changes the stored flag that a later call
 * reads, so their lines cannot be reordered.
 */
#include <gtest/gtest.h>

#include "ClientTestSupport.h"
#include "CoreTestSupport.h"
#include "engine/data/PlayerPrefs.h"
#include "game/core/Assert.h"
#include "game/core/Config.h"
#include "game/core/DialogHelper.h"

using engine::PlayerPrefs;

namespace {

class DialogHelperTest : public FreshStoreTest {};

TEST_F(DialogHelperTest, CheckOnlyNeverMarks) {
    EXPECT_TRUE(DialogHelper::IsFirstCheck("velq_tutorial_pop_gacha", true));
    EXPECT_TRUE(DialogHelper::IsFirstCheck("velq_tutorial_pop_gacha", true));
    // The first call with false still answers true, but it also marks the key, so the same
    // question on the next line answers false.
    EXPECT_TRUE(DialogHelper::IsFirstCheck("velq_tutorial_pop_gacha", false));
    EXPECT_FALSE(DialogHelper::IsFirstCheck("velq_tutorial_pop_gacha", false));
    EXPECT_FALSE(DialogHelper::IsFirstCheck("velq_tutorial_pop_gacha", true));
}

class HintDialogTest : public ClientTest {};

TEST_F(HintDialogTest, HintShownOnceAcrossScreensOnTheCommonDialog) {
    SystemTextManager::SystemLanguage entry;
    entry.ja = SystemTextManager::SystemText{"題", "ヒント"};
    Config::languageType = Config::Japanese;
    const MyDialog::POPSIZE panel = MyDialog::SS;
    EXPECT_TRUE(DialogHelper::ShowTutorialDialog("velq_tutorial_pop_event", entry, panel));
    EXPECT_TRUE(dialog->ClosePanel(panel).obj->activeSelf());
    EXPECT_EQ(dialog->ClosePanel(panel).text->text, "ヒント");
    EXPECT_FALSE(DialogHelper::ShowTutorialDialog("velq_tutorial_pop_event", entry, panel)) << "shown once only";
    // The reset writes 0 to the tutorial keys instead of deleting them: an absent key would return
    // the default of -1 in the loop below.
    DialogHelper::ResetTutorialFlag();
    for (const char* key : DialogHelper::kTutorialKeys) EXPECT_EQ(PlayerPrefs::GetInt(key, -1), 0) << key;
    EXPECT_TRUE(DialogHelper::ShowTutorialDialog("velq_tutorial_pop_event", entry, panel));
}

TEST(AssertTest, FailuresThrowWithTheMessage) {
    try {
        Assert::NonNull(static_cast<int*>(nullptr));
        // Reached when NonNull returns without throwing, which would otherwise pass unnoticed.
        FAIL();
    } catch (const AssertException& e) {
        EXPECT_STREQ(e.what(), "Assertに失敗しました。");
    }
    EXPECT_THROW(Assert::Check(false, "custom"), AssertException);
    EXPECT_THROW(Assert::Fail(), AssertException);
    // An empty std::function has nothing to call; it has to surface as AssertException and not as
    // std::bad_function_call.
    EXPECT_THROW(Assert::Check(std::function<bool()>{}), AssertException);
    int x = 0;
    EXPECT_NO_THROW(Assert::NonNull(&x));
    EXPECT_NO_THROW(Assert::Null(static_cast<int*>(nullptr)));
    EXPECT_NO_THROW(Assert::Check([] { return true; }));
}

}  // namespace
