// The program's own scenes carry the common components on the screens they
// belong to: each scene is opened as start-up registers it and the
// component is looked up on its object.
#include <functional>

#include "app/ProgramScenes.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/core/Paths.h"
#include "game/album/ChangePageButtonEvent.h"
#include "game/assets/FileManager.h"
#include "game/assets/SpriteCopy.h"
#include "game/assets/SpriteManager.h"
#include "game/core/widgets/FocusAndCursor.h"
#include "game/core/widgets/LoadingDots.h"
#include "game/core/widgets/PlayerFaceConfig.h"
#include "game/core/widgets/ReturnMemory.h"
#include "game/core/widgets/SceneHelpers.h"
#include "game/core/widgets/Sparkle.h"
#include "game/core/widgets/Tips.h"
#include "game/flow/ChangeScene.h"
#include "game/ui/BustUpShow.h"
#include "game/ui/ChangeImageLanguageType.h"
#include "game/ui/Share.h"
#include "game/ui/SizeFitText.h"
#include "game/ui/TapEffect.h"
#include "game/ui/UITransition.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {

// Drives one parameterised test from a table, where a row names a scene, an object path in it and
// a check to run on that object. The test starts the program with its real scenes, loads the row's
// scene, finds the object and hands it to the check. Most rows only ask whether a component is
// present, while the last three look at how the component is wired or what it has done. A new
// placement needs just a new row.
struct Placed {
    const char* scene;
    const char* path;  // from a root of the scene
    const char* component;
    // The check that decides the row; the component string above serves only the test's name and
    // its messages, so the two must be kept in step by hand.
    std::function<bool(engine::GameObject*)> carries;
};

// Builds a presence check for one component type, so a table row can hold it as a plain function
// value.
template <class T>
std::function<bool(engine::GameObject*)> Has() {
    return [](engine::GameObject* go) { return go->GetComponent<T>() != nullptr; };
}

// The face window's switch drives the group on the same object.
bool FollowsTheFaceSwitch(engine::GameObject* go) {
    auto* face = go->GetComponent<PlayerFaceConfig>();
    // The field is tested for null first, so an unset group cannot match an object that has no
    // CanvasGroup.
    return face && face->canvasgroup && face->canvasgroup.get() == go->GetComponent<engine::CanvasGroup>();
}
// The shadow shows the picture its source shows.
bool CopiesASprite(engine::GameObject* go) {
    auto* copy = go->GetComponent<SpriteCopy>();
    // The source must have a sprite, otherwise two empty images would compare equal and pass.
    return copy && copy->image && copy->copyImage && copy->image->sprite &&
           copy->image->sprite == copy->copyImage->sprite;
}
// Every sprite of the list is in the file store's shared cache.
bool RegistersItsSprites(engine::GameObject* go) {
    auto* manager = go->GetComponent<SpriteManager>();
    // An empty list fails here, since the loop below would pass it without checking anything.
    if (!manager || manager->spritesList.empty() || !manager->filemanager) return false;
    for (const auto& sprite : manager->spritesList) {
        auto it = FileManager::spriteDic.find(sprite->name);
        // The cache is keyed by sprite name and must hold this very sprite, so another one stored
        // under the same name fails too.
        if (it == FileManager::spriteDic.end() || it->second != sprite) return false;
    }
    return true;
}

// GoogleTest finds this overload by argument lookup and prints it for a failing parameter instead
// of the struct's raw bytes.
void PrintTo(const Placed& p, std::ostream* os) { *os << p.scene << " " << p.component; }

// Scene and component texts become part of test names, so they may hold only letters, digits and
// underscores.
const Placed kPlaced[] = {
    {"SceneReplayRoom", "SceneReplayRoomCanvas/Grid/bt01", "ChangePageButtonEvent", Has<ChangePageButtonEvent>()},
    {"SceneReplayRoom", "SceneReplayRoomCanvas/Grid/bt18", "ChangePageButtonEvent", Has<ChangePageButtonEvent>()},
    {"Title", "TitlePadCanvas", "ReturnSelectUI", Has<ReturnSelectUI>()},
    {"Top", "TitleCanvas", "CanvasGroupAutoLoadSceneAlpha", Has<CanvasGroupAutoLoadSceneAlpha>()},
    {"Top", "TitleCanvas/SparkleHolder/Sparkle", "kirakira01Animation", Has<kirakira01Animation>()},
    {"Top", "TopManager", "SetFocusButton", Has<SetFocusButton>()},
    {"Loading", "LoadingCanvas/Tips", "TipsScript", Has<TipsScript>()},
    {"Loading", "LoadingCanvas/NowLoading/Dots", "nowloading", Has<nowloading>()},
    {"Stopover", "StopoverCanvas/Tips", "TipsScript", Has<TipsScript>()},
    {"MyDate", "Share", "TwitterAction", Has<TwitterAction>()},
    {"MyDate", "Share", "ShareController", Has<ShareController>()},
    {"MyDate", "MyDataCanvas/Panel/Chara0/Text", "TextAdjustSizeScript", Has<TextAdjustSizeScript>()},
    {"CharacterIntroduction", "CharacterIntroduction", "CommonCharacterBustUpShow", Has<CommonCharacterBustUpShow>()},
    {"Menu", "Menu", "SceneChangeTab", Has<SceneChangeTab>()},
    {"Menu", "MenuCanvas/Entries/LanguageButton", "OnMovePlaySysSEButtonEvent", Has<OnMovePlaySysSEButtonEvent>()},
    {"LanguageSelect", "LanguageSelectCanvas/Button_English", "OnMovePlaySysSEButtonEvent",
     Has<OnMovePlaySysSEButtonEvent>()},
    {"SelectCharacter", "SelectCharacter", "SetFocusButton", Has<SetFocusButton>()},
    {"CharacterIntroduction", "CharacterIntroductionCanvas/Page1/Portrait", "ChangeImageLanguageType",
     Has<ChangeImageLanguageType>()},
    {"CharacterIntroduction", "CharacterIntroductionCanvas/Transition", "UITransition", Has<UITransition>()},
    {"CharacterIntroduction", "CharacterIntroductionCanvas/Transition", "CameraTargetTextureUnLoad",
     Has<CameraTargetTextureUnLoad>()},
    {"CharacterIntroduction", "CharacterIntroductionCanvas/Transition", "GroupFade", Has<GroupFade>()},
    {"Menu", "TapEffect", "TapEffect", Has<TapEffect>()},
    {"Main", "Canvas/MessageWindow/FaceWindow", "PlayerFaceConfig", FollowsTheFaceSwitch},
    {"Main", "Canvas/MessageWindow/FaceWindow/Shadow", "SpriteCopy", CopiesASprite},
    {"Main", "ADVManager", "SpriteManager", RegistersItsSprites},
};

class PlacedComponentsTest : public flow_test::FlowTest, public ::testing::WithParamInterface<Placed> {
protected:
    // Set in the constructor because GoogleTest runs that before SetUp; the test body calls
    // RuntimeInit itself.
    PlacedComponentsTest() { startsWithRuntimeInit = true; }
};

TEST_P(PlacedComponentsTest, TheScreenCarriesItsComponent) {
    const Placed& p = GetParam();
    // The story screen's pictures are the build's, beside the resources.
    engine::Paths::SetResourcesPath(std::string(VELQ_BINARY_DIR) + "/stage-store");
    Startup::RuntimeInit(&app::RegisterProgramScenes);
    flow_test::Driver().Step(2);
    ASSERT_NE(engine::SceneManager::LoadScene(p.scene), nullptr) << p.scene;
    // The scene gets two frames before the lookup, as some checks read state such as a copied
    // sprite or the filled cache.
    flow_test::Driver().Step(2);
    engine::GameObject* go = engine::HeadlessDriver::Find(p.path);
    if (!go) go = engine::GameObject::Find(p.path);
    // Stops here on a missing object, because the checks dereference the pointer they are given.
    ASSERT_NE(go, nullptr) << p.path << " on " << p.scene;
    EXPECT_TRUE(p.carries(go)) << p.component << " is not on " << p.path;
}

INSTANTIATE_TEST_SUITE_P(Screens, PlacedComponentsTest, ::testing::ValuesIn(kPlaced), [](const auto& info) {
    // The row index keeps names unique where scene and component repeat: the first two rows end in
    // ChangePageButtonEvent_0 and ChangePageButtonEvent_1. Inserting a row renumbers those after
    // it.
    return std::string(info.param.scene) + "_" + info.param.component + "_" + std::to_string(info.index);
});

}  // namespace
