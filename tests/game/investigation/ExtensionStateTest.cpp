// The extension's state: the jump label, variables, parameter readers,
// recipes, equipment and the host's skip test.
#include <gtest/gtest.h>

#include "InvestigationFixture.h"
#include "engine/ui/Graphic.h"
#include "game/investigation/ADVManagerEx.h"
#include "game/investigation/ADVMoveButton.h"
#include "game/investigation/ADVPickupImage.h"
#include "game/investigation/ADVTouchArea.h"

namespace {

using investigation_test::InvestigationTest;
using Dic = ScenarioParser::Dic;

// The star goes in front of a label that lacks one, and is not doubled. An empty label stays
// empty, because that is how "no jump" is told from a jump.
TEST_F(InvestigationTest, LabelJumpGetsItsStar) {
    ADVManagerEx& ex = *this->ex;
    const std::pair<const char*, const char*> cases[] = {{"next", "*next"}, {"*next", "*next"}, {"", ""}, {"*", "*"}};
    for (auto [set, got] : cases) {
        ex.SetLabelJump(set);
        EXPECT_EQ(ex.LabelJump(), got) << set;
    }
}

TEST_F(InvestigationTest, VariablesAndConditions) {
    ADVManagerEx& ex = *this->ex;
    EXPECT_FALSE(ex.IsExistDicValueDic("a"));
    EXPECT_EQ(ex.GetDicValue("a"), std::nullopt);
    ex.SetValue("a", "b");
    // A variable set without a value still exists, and a condition reads it as 0. One that was not
    // set does not exist at all.
    ex.SetValue("empty", std::nullopt);
    EXPECT_TRUE(ex.IsExistDicValueDic("a"));
    EXPECT_TRUE(ex.IsExistDicValueDic("empty"));
    EXPECT_FALSE(ex.IsExistDicValueDic("A"));
    EXPECT_EQ(ex.GetDicValue("a"), "b");
    EXPECT_TRUE(ex.IsCompare("a==b"));
    EXPECT_TRUE(ex.IsCompare("empty==0"));
    ex.SetValue("a", "c");
    EXPECT_FALSE(ex.IsCompare("a==b"));
}

// Three cases must be kept apart. A missing key gives the caller's default, a bare word without
// "=" gives no value or 0 and not the default, and a text that is no number gives 0. The default
// of 7 or 9 shows which path was taken.
TEST_F(InvestigationTest, ParameterReaders) {
    ADVManagerEx& ex = *this->ex;
    ex.SetValue("life", "42");
    ex.SetValue("word", "x");
    const Dic dic = ScenarioParser::GetParseCommand("[c bare n=12 f=1.5 t=abc v=life w=word neg=-3]");
    EXPECT_EQ(ADVManagerEx::GetData(dic, "t", "d"), "abc");
    EXPECT_EQ(ADVManagerEx::GetData(dic, "bare", "d"), std::nullopt);
    EXPECT_EQ(ADVManagerEx::GetData(dic, "none", "d"), "d");
    // v holds "life", which names a variable, so its value 42 is read. In the next line "abc"
    // names none, so the text itself comes back.
    EXPECT_EQ(ex.GetDataEx(dic, "v", ""), "42");
    EXPECT_EQ(ex.GetDataEx(dic, "t", ""), "abc");
    EXPECT_EQ(ex.GetParamValue(dic, "v", 7), 42);
    EXPECT_EQ(ex.GetParamValue(dic, "n", 7), 12);
    EXPECT_EQ(ex.GetParamValue(dic, "w", 7), 0);  // the variable holds a text
    EXPECT_EQ(ex.GetParamValue(dic, "none", 7), 7);
    EXPECT_EQ(ex.GetParamValue(dic, "bare", 7), 0);
    EXPECT_FLOAT_EQ(ADVManagerEx::GetValue(dic, "f", 9), 1.5f);
    EXPECT_FLOAT_EQ(ADVManagerEx::GetValue(dic, "t", 9), 0);
    EXPECT_FLOAT_EQ(ADVManagerEx::GetValue(dic, "bare", 9), 0);
    EXPECT_FLOAT_EQ(ADVManagerEx::GetValue(dic, "none", 9), 9);
    EXPECT_FLOAT_EQ(ADVManagerEx::GetValue(dic, "v", 9), 0);  // no variable look-up
    EXPECT_EQ(ADVManagerEx::GetValueInt(dic, "neg", 9), -3);
    // "1.5" is not a whole number, so the integer reader gives 0 and does not cut it down to 1.
    EXPECT_EQ(ADVManagerEx::GetValueInt(dic, "f", 9), 0);
    // The C library's float parser accepts "nan" and "inf" as numbers. Here they have to end as 0,
    // so that they cannot spread into later sums.
    EXPECT_EQ(ADVManagerEx::GetValueInt(std::optional<std::string>("nan"), 5), 0);
    EXPECT_FLOAT_EQ(ADVManagerEx::GetValue(std::optional<std::string>("nan"), 5), 0);
    EXPECT_FLOAT_EQ(ADVManagerEx::GetValue(std::optional<std::string>("inf"), 5), 0);
}

// Both parts are needed and the order is free: rope with hook matches either way, rope twice does
// not. Ids are compared with their case.
TEST(ADVManagerExState, RecipesMatchInEitherOrder) {
    const ADVManagerEx::CraftInfo recipe("rope", "hook", "grapple", "made");
    EXPECT_TRUE(recipe.IsCraft("rope", "hook"));
    EXPECT_TRUE(recipe.IsCraft("hook", "rope"));
    EXPECT_FALSE(recipe.IsCraft("rope", "rope"));
    EXPECT_FALSE(recipe.IsCraft("Rope", "hook"));
    EXPECT_EQ(recipe.Result(), "grapple");
    EXPECT_EQ(recipe.Label(), "made");
}

// One matching line among several is enough to stop a skip. The command has to fill its line,
// apart from blanks or a carriage return around it, so "say [guide]" does not count. The name is
// matched whole and with its case, which rules out "selectwaitx" and "Guide".
TEST(ADVManagerExState, BlockSkipCommands) {
    const std::pair<const char*, bool> cases[] = {
        {"text\n[guide x=1 y=2]\nmore", true},
        {"[selectwait]", true},
        {"  [item get id=a]  \r\nx", true},
        {"[toucharea add]\n[value set name=a data=b]", false},
        {"say [guide]", false},
        {"[selectwaitx]", false},
        {"[Guide]", false},
        {"", false},
    };
    for (auto [text, blocks] : cases) EXPECT_EQ(ADVManagerEx::IsExistBlockSkipCommand(text), blocks) << text;
}

// The equipment button of the layers: the empty slot's mark (not a white box,
// not a blank button) until something is equipped, then the item's picture.
TEST_F(InvestigationTest, EquipmentButtonShowsNoPictureUntilSomethingIsEquipped) {
    // The check on the empty mark uses activeInHierarchy, which is true only when the parents are
    // active as well, so the button has to be shown first.
    ex->ShowItemEquipButton(true);
    auto* image = Find(adv_paths::kEquipPicture)->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->enabled());
    engine::GameObject* empty = Find(adv_paths::kEquipEmpty);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->activeInHierarchy());
    ASSERT_NE(empty->GetComponent<SpriteAtlasManager>(), nullptr);
    EXPECT_EQ(empty->GetComponent<SpriteAtlasManager>()->filename, "icon_equip");
    VELQMainSystem::StoryItemData key;
    key.id = "key";
    key.icon = "icon_key";
    // The item must be in the list before its id is equipped, because the icon name comes from the
    // list entry.
    ex->listItemData.push_back(key);
    ex->SetEquipItemId("key");
    EXPECT_TRUE(image->enabled());
    ASSERT_NE(image->activeSprite(), nullptr);
    EXPECT_EQ(image->activeSprite()->name, "icon_key");
    EXPECT_FALSE(empty->activeSelf());
    // An id that names no item counts as an empty slot for the picture, so the mark comes back.
    ex->SetEquipItemId("unknown");
    EXPECT_TRUE(empty->activeSelf());
}

TEST_F(InvestigationTest, EquipmentShowsTheItemIcon) {
    auto* equip = engine::GameObject::Create("Equip", canvas->transform());
    equip->AddComponent<engine::Image>();
    // Puts a bare object in place of the button's picture, so this test does not depend on how the
    // layers are built.
    ex->imageSpriteEquipItem = equip->AddComponent<SpriteAtlasManager>();
    VELQMainSystem::StoryItemData key;
    key.id = "key";
    key.icon = "icon_key";
    ex->listItemData.push_back(key);
    EXPECT_EQ(ex->GetItemData("nope"), nullptr);
    ASSERT_NE(ex->GetItemData("key"), nullptr);

    ex->SetEquipItemId("key");
    EXPECT_EQ(ex->GetEquipItemId(), "key");
    // The equipped id is also written to a variable, which lets a scenario line test it, as in
    // "_selectItemId==key". The presented item goes to a variable of its own further down.
    EXPECT_EQ(ex->GetDicValue("_selectItemId"), "key");
    auto* image = equip->GetComponent<engine::Image>();
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->name, "icon_key");
    EXPECT_TRUE(image->enabled());

    ex->SetEquipItemId("unknown");
    EXPECT_FALSE(image->enabled());  // no picture for an id that names no item

    ex->SetSelectAttackItemId("key");
    EXPECT_EQ(ex->GetDicValue("_attackItemId"), "key");
}

}  // namespace

namespace {

TEST_F(InvestigationTest, StartingClosesEveryGate) {
    // These gates are static, so they are shared by all managers and keep their value from test to
    // test. They are opened here so that finding them closed proves that the start did it.
    ADVTouchArea::IsEnable = ADVMoveButton::IsEnable = ADVPickupImage::IsEnable = true;
    auto* button = engine::GameObject::Create("ItemList", canvas->transform());
    // A second manager is needed because the first one already had its first frame in SetUp. It is
    // given the first one's touch layer, so its start has to hide that very layer.
    auto* other = engine::GameObject::Create("Controller2")->AddComponent<ADVManagerEx>();
    other->buttonItemList = button;
    other->advTouchLayer = ex->advTouchLayer;
    ex->advTouchLayer->SetActive(true);
    driver.Step(1);
    EXPECT_FALSE(ADVTouchArea::IsEnable || ADVMoveButton::IsEnable || ADVPickupImage::IsEnable);
    EXPECT_FALSE(ex->advTouchLayer->activeSelf());
    EXPECT_FALSE(button->activeSelf());
}

}  // namespace
