// The parts tables of the common bodies: the body picture and the names of
// the per-face layers, row by row.
#include <vector>

#include "tests/game/stage/BustUpFixture.h"

using namespace stage;
using namespace bustup_test;

using Names = std::vector<std::string>;

TEST(PartsTable, LinesEndAtEveryKindOfLineEnd) {
    const auto rows = ReadPartsTable("a,b\r\nc,d\re\nf,,g\n");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (Names{"a", "b"}));
    EXPECT_EQ(rows[1], (Names{"c", "d"}));
    EXPECT_EQ(rows[2], (Names{"e"}));
    EXPECT_EQ(rows[3], (Names{"f", "", "g"}));
    EXPECT_TRUE(ReadPartsTable("").empty());
    EXPECT_EQ(ReadPartsTable("a\n\nb").size(), 3u);  // an empty line inside is a row
}

class CommonBodyTest : public BustUpTest {
protected:
    void SetUp() override {
        BustUpTest::SetUp();
        WritePicture("base/mob_pic", engine::Color(1, 1, 0, 1));
        WritePicture("charaimage/gaya_pic", engine::Color(0, 1, 1, 1));
        Look(Mob, "通常", "正面");
        Look(Gaya, "通常", "正面");
    }
    engine::GameObject* ShowMob(const std::string& table) {
        WriteStoreText("characsv/common_typeA_モブ_通常_正面.txt", table);
        return Show(Mob)[0];
    }
    engine::GameObject* ShowGaya(const std::string& table) {
        WriteStoreText("characsv/common_typeB_ガヤ_通常_正面.txt", table);
        return Show(Gaya)[0];
    }
    static Names Layer(engine::GameObject* body, const std::string& path) {
        auto* layer = Child(body, path)->GetComponent<ChangeEXTRAParts>();
        return layer ? layer->parts2 : Names{};
    }
    static std::string Picture(engine::GameObject* body) {
        return SpriteName(Child(body, "base")->GetComponent<engine::Image>());
    }
};

TEST_F(CommonBodyTest, TheKaoTableSetsThePictureAndTheNamesRowByRow) {
    const struct {
        const char* table;
        Names kao;
        const char* picture;
    } cases[] = {
        // Two rows for five faces: the rest take face 0's name.
        {"mob_pic,k0\nx,k1\n", {"k0", "k1", "k0", "k0", "k0"}, "mob_pic"},
        {"mob_pic,k0\r\nx,k1\rx,k2\r\n", {"k0", "k1", "k2", "k0", "k0"}, "mob_pic"},
        // A row without field 1 leaves that face's name as it was.
        {"mob_pic,k0\nx\nx,k2", {"k0", "t1", "k2", "k0", "k0"}, "mob_pic"},
        // Only as many rows as the layer has faces.
        {"mob_pic,k0\n,k1\n,k2\n,k3\n,k4\n,k5\n", {"k0", "k1", "k2", "k3", "k4"}, "mob_pic"},
        // An empty first field: the table is ignored.
        {",k0\nx,k1\n", {"t0", "t1", "t2", "t3", "t4"}, "common_body"},
        {"", {"t0", "t1", "t2", "t3", "t4"}, "common_body"},
    };
    for (const auto& c : cases) {
        engine::GameObject* mob = ShowMob(c.table);
        ASSERT_TRUE(mob) << c.table;
        EXPECT_EQ(Layer(mob, "base/face/layer/kao"), c.kao) << c.table;
        EXPECT_EQ(Picture(mob), c.picture) << c.table;
    }
}

TEST_F(CommonBodyTest, WithoutATableTheBodyKeepsItsTemplate) {
    engine::GameObject* mob = Show(Mob)[0];
    ASSERT_TRUE(mob);
    EXPECT_EQ(Layer(mob, "base/face/layer/kao"), (Names{"t0", "t1", "t2", "t3", "t4"}));
    EXPECT_EQ(Picture(mob), "common_body");
}

TEST_F(CommonBodyTest, APictureNoSourceHoldsLeavesTheBaseWithoutOne) {
    engine::GameObject* mob = ShowMob("missing_pic,k0\n");
    ASSERT_TRUE(mob);
    EXPECT_EQ(Child(mob, "base")->GetComponent<engine::Image>()->sprite, nullptr);
}

TEST_F(CommonBodyTest, TheFiveLayerTableNamesEachLayerAndSwitchesOffTheUnused) {
    // No row reaches fields 4 and 5: layer04 and layer05 go off.
    engine::GameObject* gaya = ShowGaya("gaya_pic,A0,B0,C0\nx,A1,B1\n");
    ASSERT_TRUE(gaya);
    EXPECT_EQ(Picture(gaya), "gaya_pic");  // from "charaimage/"
    // A missing field leaves the name; the exhausted table gives face 0's names.
    EXPECT_EQ(Layer(gaya, "base/face/layer/layer01"), (Names{"A0", "A1", "A0"}));
    EXPECT_EQ(Layer(gaya, "base/face/layer/layer03"), (Names{"C0", "c1", "C0"}));
    EXPECT_EQ(Layer(gaya, "base/face/layer/layer04"), (Names{"d0", "d1", "d0"}));
    // Only layer01's three faces are read; layer02's last two keep theirs.
    EXPECT_EQ(Layer(gaya, "base/face/layer/layer02"), (Names{"B0", "B1", "B0", "b3", "b4"}));
    for (const char* on : {"layer01", "layer02", "layer03"})
        EXPECT_TRUE(Child(gaya, std::string("base/face/layer/") + on)->activeSelf()) << on;
    for (const char* off : {"layer04", "layer05"})
        EXPECT_FALSE(Child(gaya, std::string("base/face/layer/") + off)->activeSelf()) << off;
}

TEST_F(CommonBodyTest, AFieldInAnyRowKeepsItsLayerOn) {
    // Field 5 only in the last row read, field 4 present but empty.
    engine::GameObject* gaya = ShowGaya("gaya_pic,A0\nx,A1\nx,A2,,,,E2\n,A3,,,,E3\n");
    ASSERT_TRUE(gaya);
    EXPECT_EQ(Layer(gaya, "base/face/layer/layer05"), (Names{"e0", "e1", "E2"}));
    EXPECT_EQ(Layer(gaya, "base/face/layer/layer04"), (Names{"d0", "d1", ""}));
    for (const char* on : {"layer01", "layer02", "layer03", "layer04", "layer05"})
        EXPECT_TRUE(Child(gaya, std::string("base/face/layer/") + on)->activeSelf()) << on;
}

TEST_F(CommonBodyTest, AFiveLayerTableWithAnEmptyFirstFieldIsIgnored) {
    engine::GameObject* gaya = ShowGaya(",A0,B0,C0,D0,E0\n");
    ASSERT_TRUE(gaya);
    EXPECT_EQ(Picture(gaya), "common_body");
    EXPECT_EQ(Layer(gaya, "base/face/layer/layer01"), (Names{"a0", "a1", "a2"}));
    for (const char* on : {"layer01", "layer02", "layer03", "layer04", "layer05"})
        EXPECT_TRUE(Child(gaya, std::string("base/face/layer/") + on)->activeSelf()) << on;
}

TEST_F(CommonBodyTest, TheLayerShowsTheNameOfTheFaceNumber) {
    bustup_test::CachedSprite("k1", engine::Color(1, 0, 1, 1));
    engine::GameObject* mob = ShowMob("mob_pic,k0\nx,k1\n");
    BustUp::SetFaceType(mob, 1);
    driver.Step(1);
    EXPECT_EQ(SpriteName(Child(mob, "base/face/layer/kao")->GetComponent<engine::Image>()), "k1");
}
