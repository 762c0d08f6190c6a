#pragma once
// The real stage with the dialog a quick load asks through: play to a block,
// remember it, and quick load back to it once every fade has ended.
#include <string>

#include "engine/core/Resources.h"
#include "game/assets/FileManager.h"
#include "game/core/MyDialog.h"
#include "tests/game/stage/StageFixture.h"

class QuickLoadStageTest : public StageTest {
protected:
    engine::Ref<MyDialog> dialog;

    void SetUp() override {
        StageTest::SetUp();
        MyDialog::RegisterTemplate();
        engine::GameObject* root = engine::Instantiate(*engine::Resources::LoadTemplate(MyDialog::kTemplatePath));
        engine::DontDestroyOnLoad(root);
        dialog = root->GetComponent<MyDialog>();
        FileManager::myDialog = dialog;
    }

    // Waits for the block and for every fade to end.
    void Settle() {
        ASSERT_TRUE(driver.StepUntil([this] { return StepUntilWaiting(1) && !adv->inputDisable; }, 600));
        driver.Step(90);
    }

    struct Saved {
        int line, block;
    };
    Saved Here() const { return {ADVManager::saveloadline, ADVManager::loadblock}; }

    void QuickLoad(Saved p) {
        ADVManager::quickloadscenario = ADVManager::scenario;
        ADVManager::quickloadline = p.line;
        ADVManager::quick_loadblock = p.block;
        dialog = FileManager::myDialog;  // the file store may have made its own
        adv->StartCoroutine(adv->QuickLoad());
        ASSERT_TRUE(driver.StepUntil([this] { return dialog->GetShowDialog(); }, 60));
        driver.Step(1);
        dialog->DecideYESNO(true);
        ASSERT_TRUE(driver.StepUntil([this] { return adv->inputDisable; }, 60));
        Settle();
    }
};
