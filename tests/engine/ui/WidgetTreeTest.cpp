/*
 * Builds widget trees from node descriptions, written in C++ or read from JSON, and checks the
 * objects that come out. ui::Build turns a node into objects under the fixture's parent,
 * ui::Binder then finds them by slash-separated path, and Describe flattens a tree to text so that
 * two trees can be compared as strings. The JSON tests also check what is reported for bad input
 * and how a tree file becomes a template. The log and the resources path are shared by the whole
 * process, so a test sets or clears them before it relies on them.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "UiTestUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetTree.h"
#include "engine/ui/WidgetTreeJson.h"

using namespace engine;
using uitest::Frame;

namespace {

// A 1000 x 500 parent pinned at the canvas origin, so world corners read as parent coordinates.
class WidgetTreeTest : public ::testing::Test {
protected:
    // The log is emptied first because some tests end by asserting that nothing was logged.
    void SetUp() override {
        Log::ClearRecent();
        canvas = uitest::MakeCanvas("Canvas");
        parent = GameObject::Create("Parent", canvas->transform());
        RectTransform* t = parent->transform();
        // With both anchors and the pivot at zero, the parent's bottom-left corner sits on the
        // canvas's bottom-left corner, and sizeDelta below is its plain size.
        t->anchorMin = t->anchorMax = t->pivot = {0, 0};
        t->anchoredPosition = {0, 0};
        t->sizeDelta = {1000, 500};
        // Corners are measured in world space, so a canvas scale other than 1 would multiply the
        // expected numbers. The tests of this fixture step no frames after this.
        canvas->transform()->localScale = {1, 1, 1};
    }
    // Bottom-left and top-right corners relative to the parent's bottom-left.
    std::pair<Vector2, Vector2> Corners(GameObject* go) const {
        // Index 0 is read as the bottom-left corner and index 2 as the top-right. Subtracting p[0]
        // from both removes the parent's own place in the world.
        Vector2 c[4], p[4];
        go->transform()->GetWorldCorners(c);
        parent->transform()->GetWorldCorners(p);
        return {{c[0].x - p[0].x, c[0].y - p[0].y}, {c[2].x - p[0].x, c[2].y - p[0].y}};
    }
    GameObject* canvas = nullptr;
    GameObject* parent = nullptr;
};

// One row of the placement table: anchor, offset and size go into the node, and the two corners
// are what Corners must return inside the 1000 x 500 parent.
struct PlaceCase {
    ui::Anchor anchor;
    Vector2 offset, size;
    Vector2 bottomLeft, topRight;
};

// Worked example for TopLeft: the parent's corner (0, 500) plus offset (40, -20) puts the node's
// top-left at (40, 480), and a 100 x 50 size gives corners (40, 430) and (140, 480). For TopWide
// the width is 1000 - 40 = 960, centred from 20 to 980; the offset puts the top at 490 and the
// height of 80 puts the bottom at 410.
TEST_F(WidgetTreeTest, EveryAnchorPresetPlacesTheNodeAsDocumented) {
    const PlaceCase cases[] = {
        // Corner presets: offset moves the node's own matching corner.
        {ui::Anchor::TopLeft, {40, -20}, {100, 50}, {40, 430}, {140, 480}},
        {ui::Anchor::Top, {0, -20}, {100, 50}, {450, 430}, {550, 480}},
        {ui::Anchor::TopRight, {-40, 0}, {100, 50}, {860, 450}, {960, 500}},
        {ui::Anchor::Left, {10, 0}, {100, 50}, {10, 225}, {110, 275}},
        {ui::Anchor::Center, {0, 100}, {100, 50}, {450, 325}, {550, 375}},
        {ui::Anchor::Right, {0, 0}, {100, 50}, {900, 225}, {1000, 275}},
        {ui::Anchor::BottomLeft, {5, 5}, {100, 50}, {5, 5}, {105, 55}},
        {ui::Anchor::Bottom, {0, 30}, {300, 90}, {350, 30}, {650, 120}},
        {ui::Anchor::BottomRight, {0, 0}, {100, 50}, {900, 0}, {1000, 50}},
        // Spanned axes: size is added to the parent's extent, centred.
        {ui::Anchor::TopWide, {0, -10}, {-40, 80}, {20, 410}, {980, 490}},
        {ui::Anchor::MiddleWide, {0, 0}, {0, 100}, {0, 200}, {1000, 300}},
        {ui::Anchor::BottomWide, {0, 0}, {-100, 60}, {50, 0}, {950, 60}},
        {ui::Anchor::LeftTall, {0, 0}, {40, 0}, {0, 0}, {40, 500}},
        {ui::Anchor::CenterTall, {0, 0}, {40, -100}, {480, 50}, {520, 450}},
        {ui::Anchor::RightTall, {0, 0}, {40, 0}, {960, 0}, {1000, 500}},
        {ui::Anchor::Fill, {0, 0}, {-48, 0}, {24, 0}, {976, 500}},
        {ui::Anchor::Fill, {10, 0}, {0, 0}, {10, 0}, {1010, 500}},
    };
    for (const PlaceCase& c : cases) {
        // Nodes from earlier rows stay under the same parent. They don't disturb later rows, since
        // the parent has no layout group and a node's place depends on the parent's rectangle
        // alone.
        GameObject* go = ui::Build({.name = "N", .place = {c.anchor, c.offset, c.size}}, parent->transform());
        auto [bl, tr] = Corners(go);
        // The rows share the same four checks, so the preset's number in the message is what tells
        // them apart. The checks don't stop the loop, so one run shows each wrong preset.
        const std::string what = "anchor " + std::to_string(static_cast<int>(c.anchor));
        EXPECT_NEAR(bl.x, c.bottomLeft.x, 0.01f) << what;
        EXPECT_NEAR(bl.y, c.bottomLeft.y, 0.01f) << what;
        EXPECT_NEAR(tr.x, c.topRight.x, 0.01f) << what;
        EXPECT_NEAR(tr.y, c.topRight.y, 0.01f) << what;
    }
}

const Color kPanel{0.2f, 0.4f, 0.6f, 1};

// A tree that uses many kinds of part, for the build and binder tests. Paths inside a part, such
// as the slider's "Fill Area/Fill", start at the node that holds the part, not at the root. Other
// parts name no child: the input field, toggle and scroll parts are linked to children called
// Text, Placeholder, Checkmark and Content, so renaming one of these here breaks the wiring
// checks.
ui::Node Form() {
    using namespace ui;
    // Designated initialisers must follow the order in which the members are declared, and members
    // left out keep their defaults.
    return Node{
        .name = "Form",
        .place = {Anchor::Fill},
        .image = ImageSpec{.color = kPanel, .raycast = false},
        .group = GroupSpec{.alpha = 0.5f, .blocksRaycasts = false},
        .children = {
            {.name = "Title",
             .place = {Anchor::TopWide, {0, -10}, {-40, 80}},
             .text = TextSpec{.text = "Keeper", .size = 40, .align = TextAnchor::MiddleCenter}},
            {.name = "OK",
             .place = {Anchor::Bottom, {0, 30}, {300, 90}},
             .image = ImageSpec{.color = Color(1, 0.8f, 0)},
             .parts = {ButtonPart{}},
             .children = {{.name = "Text", .place = {Anchor::Fill}, .text = TextSpec{.text = "OK"}}}},
            {.name = "Name",
             .place = {Anchor::TopLeft, {20, -120}, {400, 80}},
             .image = ImageSpec{},
             .parts = {InputFieldPart{.password = true, .characterLimit = 12}},
             .children = {{.name = "Text", .place = {Anchor::Fill, {0, 0}, {-48, 0}}, .text = TextSpec{}},
                          {.name = "Placeholder", .place = {Anchor::Fill}, .text = TextSpec{.text = "name"}}}},
            {.name = "Volume",
             .place = {Anchor::Center, {0, 0}, {400, 40}},
             .image = ImageSpec{.color = Color(0.1f, 0.1f, 0.1f)},
             .parts = {SliderPart{.fill = "Fill Area/Fill", .handle = "Handle Area/Handle", .value = 0.25f}},
             .children = {{.name = "Fill Area",
                           .place = {Anchor::Fill},
                           .children = {{.name = "Fill", .place = {Anchor::LeftTall}, .image = ImageSpec{}}}},
                          {.name = "Handle Area",
                           .place = {Anchor::Fill},
                           .children = {{.name = "Handle",
                                         .place = {Anchor::LeftTall, {0, 0}, {40, 0}},
                                         .image = ImageSpec{}}}}}},
            {.name = "Options",
             .place = {Anchor::BottomLeft, {0, 0}, {300, 60}},
             .parts = {ToggleGroupPart{}},
             .children = {{.name = "A",
                           .place = {Anchor::Left, {0, 0}, {60, 60}},
                           .image = ImageSpec{},
                           .parts = {TogglePart{.isOn = true, .inParentGroup = true}},
                           .children = {{.name = "Checkmark", .place = {Anchor::Fill}, .image = ImageSpec{}}}}}},
            {.name = "List",
             .place = {Anchor::Right, {0, 0}, {200, 300}},
             .image = ImageSpec{},
             .parts = {MaskPart{.rectangle = true}, ScrollPart{}},
             .children = {{.name = "Content",
                           .place = {Anchor::TopWide},
                           .parts = {LayoutPart{.spacing = 8, .expandHeight = false}, SizeFitterPart{}}}}},
            {.name = "Hidden", .active = false, .children = {{.name = "Inside"}}},
        }};
}

TEST_F(WidgetTreeTest, BuildWiresEveryPartToTheNamedChildren) {
    GameObject* form = ui::Build(Form(), parent->transform());
    // Paths are relative to the form, so the empty path used below means the form itself.
    ui::Binder bind(form);
    auto* image = bind.Get<Image>("");
    // Pointers are asserted before use, so a missing part ends the test with a failure and not
    // with a null access.
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->raycastTarget);
    auto* group = bind.Get<CanvasGroup>("");
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_FALSE(group->blocksRaycasts);

    auto* title = bind.Get<Text>("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "Keeper");
    EXPECT_EQ(title->fontSize, 40);
    EXPECT_EQ(title->alignment, TextAnchor::MiddleCenter);
    EXPECT_FALSE(title->raycastTarget);  // texts never take taps

    auto* ok = bind.Get<Button>("OK");
    ASSERT_NE(ok, nullptr);
    // ButtonPart names no graphic; the button takes the Image on its own node.
    EXPECT_EQ(ok->targetGraphic.get(), bind.Get<Image>("OK"));

    auto* field = bind.Get<InputField>("Name");
    ASSERT_NE(field, nullptr);
    // The text and placeholder are found by child name, as the part in Form() gives no paths for
    // them.
    EXPECT_EQ(field->textComponent.get(), bind.Get<Text>("Name/Text"));
    EXPECT_EQ(field->placeholder.get(), bind.Get<Text>("Name/Placeholder"));
    EXPECT_EQ(field->contentType, InputField::ContentType::Password);
    EXPECT_EQ(field->characterLimit, 12);

    auto* slider = bind.Get<Slider>("Volume");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->fillRect.get(), bind.Object("Volume/Fill Area/Fill")->transform());
    EXPECT_EQ(slider->handleRect.get(), bind.Object("Volume/Handle Area/Handle")->transform());
    // The handle's image is the slider's target graphic, although the Volume node has an Image of
    // its own.
    EXPECT_EQ(slider->targetGraphic.get(), bind.Get<Image>("Volume/Handle Area/Handle"));
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);

    auto* toggle = bind.Get<Toggle>("Options/A");
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(toggle->graphic.get(), bind.Get<Image>("Options/A/Checkmark"));
    // inParentGroup joins the toggle to the ToggleGroup on the node directly above it.
    EXPECT_EQ(toggle->group(), bind.Get<ToggleGroup>("Options"));

    auto* scroll = bind.Get<ScrollRect>("List");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->content.get(), bind.Object("List/Content")->transform());
    // A ScrollPart with default values scrolls vertically only.
    EXPECT_FALSE(scroll->horizontal);
    // The rectangle flag of MaskPart is what selects a RectMask2D.
    EXPECT_NE(bind.Get<RectMask2D>("List"), nullptr);
    auto* layout = bind.Get<VerticalLayoutGroup>("List/Content");
    ASSERT_NE(layout, nullptr);
    EXPECT_FLOAT_EQ(layout->spacing, 8);
    EXPECT_FALSE(layout->childForceExpandHeight);
    EXPECT_NE(bind.Get<ContentSizeFitter>("List/Content"), nullptr);

    // Inactive nodes are switched off but still found; their children stay active themselves.
    GameObject* hidden = bind.Object("Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_TRUE(bind.Object("Hidden/Inside")->activeSelf());
    EXPECT_FALSE(bind.Object("Hidden/Inside")->activeInHierarchy());
    // A single failed lookup turns this false, so it must come after the lookups it vouches for.
    EXPECT_TRUE(bind.complete());
    // SetUp emptied the log, so an entry here would come from building or binding this form.
    EXPECT_TRUE(Log::Recent().empty());
}

// Covers the two ways a lookup can fail, a path that leads nowhere and an object without the
// wanted component, and then a binder with no root at all.
TEST_F(WidgetTreeTest, BinderLogsTheMissingPathAndTheWantedComponent) {
    GameObject* form = ui::Build(Form(), parent->transform());
    ui::Binder bind(form);
    // The OK node exists but its one child is called Text, so the search fails at the last step.
    // The message carries the full path and the root's name.
    EXPECT_EQ(bind.Object("OK/Caption"), nullptr);
    EXPECT_TRUE(Log::Contains("\"OK/Caption\""));
    EXPECT_TRUE(Log::Contains("under \"Form\""));
    EXPECT_FALSE(bind.complete());
    // Emptied so that the next match can only come from the Slider lookup.
    Log::ClearRecent();
    EXPECT_EQ(bind.Get<Slider>("Title"), nullptr);
    // Title exists but carries a Text, so the message names the component type as well as the
    // path.
    EXPECT_TRUE(Log::Contains("no engine::Slider at \"Title\""));
    // A null root is accepted: the lookup returns null and the binder counts as incomplete.
    ui::Binder none(nullptr);
    EXPECT_EQ(none.Get<Text>("Title"), nullptr);
    EXPECT_FALSE(none.complete());
}

// One line per object: name, active flag, layout values and component kinds.
std::string Describe(GameObject* go, int depth = 0) {
    std::ostringstream out;
    RectTransform* t = go->transform();
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << go->name << (go->activeSelf() ? "" : " (off)") << " a"
        << t->anchorMin.x << "," << t->anchorMin.y << "-" << t->anchorMax.x << "," << t->anchorMax.y << " p"
        << t->pivot.x << "," << t->pivot.y << " @" << t->anchoredPosition.x << "," << t->anchoredPosition.y << " s"
        << t->sizeDelta.x << "," << t->sizeDelta.y;
    // Component details are added only where the component exists, so a component present in just
    // one of two trees makes their lines differ.
    if (auto* img = go->GetComponent<Image>())
        out << " image(" << img->color.r << "," << img->color.g << "," << img->color.b << "," << img->color.a << ","
            << img->raycastTarget << ")";
    if (auto* txt = go->GetComponent<Text>())
        out << " text(" << txt->text << "," << txt->fontSize << "," << static_cast<int>(txt->alignment) << ","
            << txt->color.g << ")";
    if (auto* g = go->GetComponent<CanvasGroup>()) out << " group(" << g->alpha << "," << g->blocksRaycasts << ")";
    if (go->GetComponent<Button>()) out << " button";
    // The fill reference is printed as 0 or 1, because its address would differ between two equal
    // trees.
    if (auto* s = go->GetComponent<Slider>()) out << " slider(" << s->value() << "," << bool(s->fillRect) << ")";
    out << "\n";
    for (RectTransform* c : t->children()) out << Describe(c->gameObject(), depth + 1);
    return out.str();
}

TEST_F(WidgetTreeTest, AJsonTreeInTheResourceStoreBuildsLikeTheSameTreeInCode) {
    using namespace ui;
    // Tree paths are looked up below this folder and carry no file extension.
    Paths::SetResourcesPath(std::string(VELQ_SOURCE_DIR) + "/tests/engine/ui/fixtures");
    std::optional<Node> fromJson = LoadTree("ui/card");
    ASSERT_TRUE(fromJson.has_value());
    // Colour channels are written as a byte over 255 to match hex colours: 0x33 gives 0.2 and 0xcc
    // gives 0.8. A change to the card fixture must be repeated here, or the two descriptions drift
    // apart.
    const Node inCode{
        .name = "Card",
        .place = {Anchor::TopLeft, {40, -20}, {600, 400}},
        .image = ImageSpec{.color = Color(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1), .raycast = false},
        .group = GroupSpec{.alpha = 0.5f, .blocksRaycasts = false},
        .children = {
            {.name = "Title",
             .place = {Anchor::TopWide, {0, -10}, {-40, 80}},
             .text =
                 TextSpec{
                     .text = "Keeper", .size = 40, .color = Color(1, 0.5f, 0, 1), .align = TextAnchor::MiddleCenter}},
            {.name = "OK",
             .place = {Anchor::Bottom, {0, 30}, {300, 90}},
             .image = ImageSpec{.color = Color(1, 0xcc / 255.0f, 0, 1)},
             .parts = {ButtonPart{}},
             .children = {{.name = "Text", .place = {Anchor::Fill}, .text = TextSpec{.text = "OK", .size = 36}}}},
            {.name = "Volume",
             .place = {Anchor::Center, {0, 0}, {400, 40}},
             .image = ImageSpec{.color = Color(0x20 / 255.0f, 0x20 / 255.0f, 0x20 / 255.0f, 1)},
             .parts = {SliderPart{.fill = "Fill Area/Fill", .handle = "Handle Area/Handle", .value = 0.25f}},
             .children = {{.name = "Fill Area",
                           .place = {Anchor::Fill},
                           .children = {{.name = "Fill", .place = {Anchor::LeftTall}, .image = ImageSpec{}}}},
                          {.name = "Handle Area",
                           .place = {Anchor::Fill},
                           .children = {{.name = "Handle",
                                         .place = {Anchor::LeftTall, {0, 0}, {40, 0}},
                                         .image = ImageSpec{}}}}}},
            {.name = "Hidden", .place = {Anchor::BottomRight, {0, 0}, {10, 10}}, .active = false},
        }};
    // Both trees go under the same parent. That cannot affect the comparison, as Describe prints
    // each object's own layout values and not its world position.
    const std::string a = Describe(Build(*fromJson, parent->transform()));
    const std::string b = Describe(Build(inCode, parent->transform()));
    EXPECT_EQ(a, b);
    // Equality alone would also hold if both builds dropped the same thing. These two lines make
    // sure that the slider kept its value with its fill linked, and that the inactive node is
    // there.
    EXPECT_NE(a.find("slider(0.25,1)"), std::string::npos) << a;
    EXPECT_NE(a.find("Hidden (off)"), std::string::npos) << a;
    EXPECT_TRUE(Log::Recent().empty());
}

// Each row pairs an input with the part of the message that must appear. The message starts with
// the path to the fault: in a list of two children whose second has the name 7, it reads
// "children[1].name".
TEST(WidgetTreeJson, BadContentGivesAnErrorNamingWhereNotACrash) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {"{\"name\": \"A\", ", "not valid JSON"},
        {"[1, 2]", "expected an object"},
        {"{\"size\": [1, 2]}", "name: missing"},
        {"{\"name\": \"A\", \"colour\": \"#fff\"}", "colour: unknown member"},
        {"{\"name\": \"A\", \"anchor\": \"Middle\"}", "anchor: unknown name \"Middle\""},
        {"{\"name\": \"A\", \"size\": [1]}", "size: expected [x, y]"},
        {"{\"name\": \"A\", \"offset\": [1, \"2\"]}", "offset[1]: expected a number"},
        {"{\"name\": \"A\", \"image\": {\"color\": \"#12345g\"}}", "image.color: bad colour"},
        {"{\"name\": \"A\", \"text\": {\"size\": 3.5}}", "text.size: expected a whole number"},
        {"{\"name\": \"A\", \"active\": 1}", "active: expected true or false"},
        {"{\"name\": \"A\", \"children\": [{\"name\": \"B\"}, {\"name\": 7}]}", "children[1].name: expected a string"},
        {"{\"name\": \"A\", \"parts\": [{\"buton\": {}}]}", "parts[0].buton: unknown part"},
        {"{\"name\": \"A\", \"parts\": [{\"button\": {}, \"slider\": {}}]}", "parts[0]: expected one part"},
        {"{\"name\": \"A\", \"parts\": [{\"slider\": {\"value\": \"x\"}}]}",
         "parts[0].slider.value: expected a number"},
        {"{\"name\": \"A\", \"text\": {\"size\": 99999999999}}", "text.size: out of range"},
        {"{\"name\": \"A\", \"size\": [1e300, 2]}", "size[0]: out of range"},
    };
    // The text is matched as a substring, so words around it may change, but the path and the
    // reason may not.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ui::ParseTree(c.json, error).has_value()) << c.json;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " gave: " << error;
    }
    // Deep nesting is refused instead of recursing without bound.
    std::string deep;
    // Each round opens one object and one array, and the closing loop below ends them in the same
    // number. The text is therefore valid JSON, and its depth is the one reason left to refuse it:
    // 200 levels against a limit of 64.
    for (int i = 0; i < 200; ++i) deep += "{\"name\": \"n\", \"children\": [";
    deep += "{\"name\": \"leaf\"}";
    for (int i = 0; i < 200; ++i) deep += "]}";
    std::string error;
    EXPECT_FALSE(ui::ParseTree(deep, error).has_value());
    EXPECT_NE(error.find("nested more than 64 deep"), std::string::npos) << error;
}

TEST(WidgetTreeJson, AMissingOrDamagedFileIsLoggedWithItsPath) {
    // Errors are expected here, so their output is silenced; Log::Contains still finds them.
    Log::SetQuiet(true);
    // This test has no fixture to empty the log for it.
    Log::ClearRecent();
    Paths::SetResourcesPath(std::string(VELQ_SOURCE_DIR) + "/tests/engine/ui/fixtures");
    EXPECT_FALSE(ui::LoadTree("ui/absent").has_value());
    EXPECT_TRUE(Log::Contains("\"ui/absent\" is not in the resource store"));
    const std::string dir = Paths::MakeTempFolder("widget-tree");
    std::FILE* f = std::fopen((dir + "/broken.json").c_str(), "w");
    ASSERT_NE(f, nullptr);
    // Well-formed JSON with three numbers where a size takes two, so the failure comes from
    // reading the tree and not from the JSON syntax.
    std::fputs("{\"name\": \"Broken\", \"size\": [1, 2, 3]}", f);
    // The file must be closed before it is loaded, since the text may still sit in the stream's
    // buffer.
    std::fclose(f);
    Paths::SetResourcesPath(dir);
    Log::ClearRecent();
    EXPECT_FALSE(ui::LoadTree("broken").has_value());
    // The logged line is the store path followed by the same error text that ParseTree gives.
    EXPECT_TRUE(Log::Contains("ui: widget tree \"broken\": size: expected [x, y]"));
}

}  // namespace

namespace {

// A tree file is registered under a template name of its own, fetched by that name like other
// templates, and instantiated twice.
TEST(WidgetTreeJson, ATreeFileBecomesAnObjectTemplate) {
    Log::SetQuiet(true);
    Paths::SetResourcesPath(std::string(VELQ_SOURCE_DIR) + "/tests/engine/ui/fixtures");
    ASSERT_TRUE(ui::RegisterTreeTemplate("Prefab/Card", "ui/card"));
    const Template* templ = Resources::LoadTemplate("Prefab/Card");
    ASSERT_NE(templ, nullptr);
    GameObject* canvas = uitest::MakeCanvas("Canvas");
    GameObject* a = Instantiate(*templ, canvas->transform());
    GameObject* b = Instantiate(*templ, canvas->transform());
    ASSERT_NE(a, nullptr);
    // Each call must give a separate tree; the lookups below check parts in both copies.
    ASSERT_NE(a, b);
    ui::Binder bind(a);
    EXPECT_EQ(bind.Get<Text>("Title")->text, "Keeper");
    EXPECT_NE(bind.Get<Button>("OK"), nullptr);
    EXPECT_FALSE(bind.Object("Hidden")->activeSelf());
    EXPECT_NE(ui::Binder(b).Get<Slider>("Volume"), nullptr);
    // A bad file registers nothing.
    EXPECT_FALSE(ui::RegisterTreeTemplate("Prefab/None", "ui/absent"));
    // A failed registration leaves the name free, so the lookup gives null and not an empty
    // template.
    EXPECT_EQ(Resources::LoadTemplate("Prefab/None"), nullptr);
}

}  // namespace
