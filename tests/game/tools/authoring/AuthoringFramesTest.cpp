// Pictures of a list and a form of each authoring kind, kept under
// build/tools-frames/ for a look.
#include <cctype>
#include <ostream>

#include "engine/gfx/ImageCodec.h"
#include "game/tools/EventRoute.h"
#include "game/tools/RouteScenario.h"
#include "game/tools/ShopEntry.h"
#include "tests/game/tools/authoring/AuthoringTestSupport.h"

namespace {

using namespace authoring_test;

// One row describes everything that differs between the authoring kinds, so the single test below
// can store records, open the list, press a row and reach the form for each.
struct Kind {
    const char* name;
    const char* canvas;
    const char* listScene;
    const char* formScene;
    const char* rowPrefix;
    const char* folder;  // below the store
    const char* prefix;
    const char* record;  // with an "%d" for the number
};

// For route and scenario the folder contains the file names of the parent records, and these must
// match the names the test puts into static_dirname. The comment kind shares the shop's canvas,
// folder, row prefix and form; its list scene and record differ.
const Kind kKinds[] = {
    {"event", "Event", "EventList", "EventManager", "eventListObject_", "event", "EventRegistration_",
     R"({"id":"N","management_id":"ev_N","eventName":"Summer festival N"})"},
    {"route", "EventRoute", "EventRoute_List", "EventRoute_Manager", "eventroot_ListObject_",
     "event_route/EventRegistration_1.json", "EventRoute_Registration_",
     R"({"id":"N","management_id":"route_N","type":1,"titleName":"Route N","root01_needPoint":100})"},
    {"scenario", "EventRouteScenario", "EventRoute_Scenario_List", "EventRoute_Scenario_Manager", "storyListObject_",
     "event_route_scenario/EventRegistration_1.json/EventRoute_Registration_1.json",
     "EventRoute_Scenario_Registration_",
     R"({"id":"N","management_id":"1_1_N","title":"Scene N","targetChara":"mio","stage":1,"storyNo":N,)"
     R"("honbun01":"The first passage.\n","honbun01Select":1})"},
    {"shop", "Shop", "ShopList", "ShopManager", "shopListObject_", "shop", "ShopRegistration_",
     R"({"id":"N","management_id":"shop_N","type":1,"itemName":"Gem pack N","item_num":N,"price":120,)"
     R"("setsumei":"Ten gems.\n","ImageURL":"banner.png"})"},
    {"item", "Item", "ItemList", "ItemManager", "itemListObject_", "item", "ItemRegistration_",
     R"({"id":"N","management_id":"item_N","itemName":"Key N","effect":N,"ImageURL":"banner.png"})"},
    {"comment", "Shop", "CommentList", "ShopManager", "shopListObject_", "shop", "ShopRegistration_",
     R"({"id":"N","management_id":"c_N","text_ja":null,"text_en":null,"text_fr":null,"text_de":null})"},
};

// GoogleTest finds this by argument lookup and prints the kind's name for a failing parameter, not
// its raw bytes.
void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

// Replaces each capital N that does not follow a letter. With n = 2, "ev_N" becomes "ev_2" and
// "Summer festival N" ends in 2, while the N in "eventName" and "storyNo" stays, so the keys
// survive.
std::string Numbered(std::string text, int n) {
    for (size_t at = text.find('N'); at != std::string::npos; at = text.find('N', at + 1))
        if (at == 0 || !std::isalpha(static_cast<unsigned char>(text[at - 1]))) text.replace(at, 1, std::to_string(n));
    return text;
}

class AuthoringFramesTest : public AuthoringTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(AuthoringFramesTest, AListAndAForm) {
    const Kind& k = GetParam();
    // The route and scenario lists work below a parent record, so both names are set before a list
    // scene opens.
    tools::CreateEventRoot_List::static_dirname = "EventRegistration_1.json";
    tools::CreateEventRoot_Scenario_List::static_dirname = "EventRoute_Registration_1.json";
    for (int n = 1; n <= 3; ++n)
        Put(std::string(k.folder) + "/" + k.prefix + std::to_string(n) + ".json", Numbered(k.record, n));
    std::vector<uint8_t> rgba(1200 * 400 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        // A gradient from left to right: the column runs from 0 to 1199, and divided by 5 it ends
        // at 239, which fits a byte.
        rgba[i] = static_cast<uint8_t>((i / 4) % 1200 / 5);
        rgba[i + 1] = 120;
        rgba[i + 2] = 200;
        rgba[i + 3] = 255;
    }
    auto png = engine::ImageCodec::EncodePng(1200, 400, rgba);
    ASSERT_TRUE(png);
    ASSERT_TRUE(engine::Files::CreateDirectories(store + "/images"));
    ASSERT_TRUE(engine::Files::WriteBytes(store + "/images/banner.png", *png));

    // Rows count from 0, so index 2 is the third record, and its form must show id 3. Waiting for
    // this row also means that the list picture is not taken before the last record is in.
    const std::string lastRow = Row(k.canvas, k.rowPrefix, 2, rp::kRowEdit);
    ASSERT_TRUE(Open(k.listScene, [&] { return FindAny(lastRow) != nullptr; }));
    Frame(std::string(k.name) + "_list");
    Press(lastRow);
    ASSERT_TRUE(InScene(k.formScene));
    // The form may not exist yet or may still be loading its record; a picture taken then could
    // show it half filled.
    ASSERT_TRUE(StepUntil([&] { return Form(k.formScene) && !Form(k.formScene)->isProcessing; }));
    Driver().Step(5);
    EXPECT_EQ(Text(rp::FormId(k.canvas)), "3");
    Frame(std::string(k.name) + "_form");
}

// The kind names become test name suffixes, so they have to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, AuthoringFramesTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
