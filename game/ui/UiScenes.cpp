#include "game/ui/UiScenes.h"

#include <memory>

#include "game/core/services/IKeptBars.h"
#include "game/ui/Birthday.h"
#include "game/ui/CharaIntroduction.h"
#include "game/ui/HeaderFooterBars.h"
#include "game/ui/Help.h"
#include "game/ui/MenuScript.h"
#include "game/ui/MyPageScene.h"
#include "game/ui/Profile.h"
#include "game/ui/RecommendedLinks.h"

namespace ui {

void RegisterUiScenes() {
    // Start-up makes the kept header and footer after the scenes are registered.
    KeptBarsService::Bind(std::make_shared<home::KeptHeaderFooter>());
    home::RegisterMyPageScene();
    RegisterMenuScene();
    RegisterCharaIntroductionScene();
    // Common screens.
    RegisterBirthdayScene();
    RegisterProfileScene();
    RegisterHelpScenes();
    RegisterRecommendedLinksScene();
}

}  // namespace ui
