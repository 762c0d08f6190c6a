// The blank-picture check on a small screen: one object per case, alone on it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/SceneManager.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/WidgetTree.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/PictureSlot.h"
#include "testing/driver/TestDriver.h"
#include "tests/app/tour/PictureChecks.h"

namespace {

namespace eui = engine::ui;
using namespace screens::nodes;
using engine::Color;

// A two-colour picture: a real one, whatever it shows.
engine::SpritePtr Picture() {
    // Half of the rows stay white and half turn blue. Red alone differs by 0.8 between them, far
    // over the 0.02 that the plain-fill check lets pass.
    auto texture = std::make_shared<engine::Texture>(8, 8, Color::white());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) texture->SetPixel(x, y, Color(0.2f, 0.4f, 0.8f));
    return engine::Sprite::Create(texture);
}
// A sprite is there but has one colour, so it leads to the "plain fill" fault and not to "no
// picture".
engine::SpritePtr Flat() { return engine::Sprite::Create(std::make_shared<engine::Texture>(8, 8, Color(1, 0, 0))); }

// What the test puts on the image after building it; None leaves it without a sprite.
enum class Looks { None, Flat, Picture };

struct Case {
    const char* what;
    eui::Node node;
    Looks looks;
    bool marked;
    std::string fault;  // "" when the case is no fault
};

// No sprite is set here, so the image is blank until a test gives it one. The colour's alpha
// matters too: under 0.9 a square no longer passes for an icon.
eui::Node Image(const char* name, eui::Place place, Color color = Color::white(), std::vector<eui::Node> kids = {}) {
    return {.name = name, .place = place, .image = eui::ImageSpec{.color = color}, .children = std::move(kids)};
}

// After a frame, exactly `fault` is found below root ("" for none).
void ExpectFaults(const engine::GameObject* root, const std::string& fault) {
    // The whole list is compared, so a second fault, or the same one found twice, fails the case
    // as well.
    velq::testing::TestDriver().Step();
    const std::vector<std::string> faults = tour::BlankPictures(root);
    if (fault.empty())
        EXPECT_TRUE(faults.empty()) << faults.front();
    else
        EXPECT_EQ(faults, std::vector<std::string>{fault});
}

std::vector<Case> Cases() {
    // The big place is wider than the 240 limit for icons, so an object there is a slot by its
    // name or its mark alone. The 48 by 48 one is a slot by its shape, whatever its name.
    const eui::Place big = At({100, -100}, {300, 200}), icon = At({100, -100}, {48, 48});
    // The name holds "image" and the shape is no bar, so being a control is what keeps it from
    // counting as a slot.
    eui::Node button = TextButton("ImageAlbumButton", big, "Album");
    // The frame keeps no sprite of its own; the test gives one to its child Art, and that picture
    // below it clears the frame.
    eui::Node withPicture = Image("Banner", big, Color::white(), {Image("Art", At({10, -10}, {200, 100}))});
    eui::Node badge =
        Image("icon_new", icon, Color(0.9f, 0.2f, 0.3f), {Label("Text", {eui::Anchor::Fill}, "!", 30, Color::white())});
    eui::Node hidden = Image("Thumb", big);
    hidden.active = false;
    return {
        {"a marked slot with no picture", Image("Slot", big), Looks::None, true, "Canvas/Slot: no picture"},
        {"a marked slot with a picture", Image("Slot", big), Looks::Picture, true, ""},
        {"an image named as a picture, with none", Image("ItemIcon", big), Looks::None, false,
         "Canvas/ItemIcon: no picture"},
        {"a thumbnail of one colour", Image("Thumbnail", big), Looks::Flat, false,
         "Canvas/Thumbnail: a plain fill for a picture"},
        {"a plain square where an icon goes", Image("Mark", icon, Color(0.4f, 0.8f, 0.9f)), Looks::None, false,
         "Canvas/Mark: no picture"},
        {"a see-through highlight", Image("Select", icon, Color(1, 1, 1, 0.45f)), Looks::None, false, ""},
        {"a bar named as an image", Image("OnImage", At({100, -100}, {300, 8})), Looks::None, false, ""},
        {"a button's own background", button, Looks::None, false, ""},
        {"a slider's handle", SliderTrack("Volume", At({100, -100}, {300, 40})), Looks::None, false, ""},
        {"a frame holding a picture", withPicture, Looks::None, false, ""},
        {"a badge with its own text", badge, Looks::None, false, ""},
        {"a slot switched off", hidden, Looks::None, false, ""},
        {"a slot off the screen", Image("Icon", At({2400, -100}, {48, 48})), Looks::None, false, ""},
    };
}

TEST(PictureChecksTest, BlankSlotsAreFoundAndWhatIsNoPictureOrShowsOneIsNot) {
    if (!engine::SceneManager::IsRegistered("Checks")) engine::SceneManager::Register("Checks", [](engine::Scene&) {});
    for (Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        engine::SceneManager::LoadScene("Checks");
        // Read before the node is moved into the canvas, since a moved-from string has no
        // dependable value.
        const std::string name = c.node.name;
        eui::Binder bind(
            eui::Build(ScreenCanvas("Canvas", {std::move(c.node)}), *engine::SceneManager::GetActiveScene()));
        if (auto* art = bind.Get<engine::Image>(name + "/Art")) art->sprite = Picture();
        auto* image = bind.Get<engine::Image>(name);
        // A case whose object is not found would otherwise pass as having no fault.
        ASSERT_NE(image, nullptr);
        // Without a handle the slider case would pass while testing nothing about handles.
        if (auto* slider = bind.Get<engine::Slider>(name)) {
            ASSERT_NE(slider->handleRect, nullptr);
        }
        if (c.looks == Looks::Flat) image->sprite = Flat();
        if (c.looks == Looks::Picture) image->sprite = Picture();
        // "Slot" holds no picture word and is too wide for an icon, so this mark is what makes it
        // a slot.
        if (c.marked) MarkPictureSlot(bind.Object(name));
        ExpectFaults(bind.root(), c.fault);
    }
}

// Two cards side by side: the left one shows a picture; the right one is built from `right`.
struct TwinCase {
    const char* what;
    eui::Place place;  // of the right card
    std::vector<eui::Node> right;
    std::string fault;
};

TEST(PictureChecksTest, ACardWithoutThePictureItsTwinShowsIsFound) {
    if (!engine::SceneManager::IsRegistered("Checks")) engine::SceneManager::Register("Checks", [](engine::Scene&) {});
    // Both cards are 760 by 515, an area of 391400. A picture counts as the card's own from an
    // eighth of that, 48925: the 400 by 200 thumbnail (80000) does, the 40 by 40 badge (1600) does
    // not.
    const eui::Place twin = At({1000, -300}, {760, 515});
    // Besides its text, the caption gives a card a child; a panel with no children is not taken
    // for a card. In the badge case it also labels the badge, which is then no blank slot itself.
    const auto caption = [] { return Label("Title", At({0, -10}, {760, 60}), "Normal", 40, Color::white()); };
    const std::vector<TwinCase> cases = {
        {"no picture beside a twin's",
         twin,
         {caption()},
         "Canvas/Right: no picture where Canvas/Left/Thumnail shows one"},
        {"a picture of its own", twin, {caption(), Image("Thumnail", At({180, -75}, {400, 200}))}, ""},
        {"a card of another size", At({1000, -300}, {600, 300}), {caption()}, ""},
        {"only a small badge",
         twin,
         {caption(), Image("Icon", At({10, -10}, {40, 40}), Color(1, 0, 0), {caption()})},
         "Canvas/Right: no picture where Canvas/Left/Thumnail shows one"},
    };
    for (const TwinCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine::SceneManager::LoadScene("Checks");
        eui::Node left = Image("Left", At({100, -300}, {760, 515}), Color(0.2f, 0.2f, 0.3f),
                               {caption(), Image("Thumnail", At({180, -75}, {400, 200}))});
        eui::Node right = Image("Right", c.place, Color(0.2f, 0.2f, 0.3f), c.right);
        eui::Binder bind(eui::Build(ScreenCanvas("Canvas", {std::move(left), std::move(right)}),
                                    *engine::SceneManager::GetActiveScene()));
        // The left card needs a real picture, or its thumbnail would be reported as blank in every
        // case.
        bind.Get<engine::Image>("Left/Thumnail")->sprite = Picture();
        // Just one case has a thumbnail on the right; it is filled so that the case tests the pair
        // and not a blank slot.
        if (auto* own = engine::HeadlessDriver::Get<engine::Image>("Canvas/Right/Thumnail")) own->sprite = Picture();
        ExpectFaults(bind.root(), c.fault);
    }
}

TEST(PictureChecksTest, OnlyAPictureOfOneColourThroughoutIsAPlainFill) {
    EXPECT_TRUE(tour::PlainFill(*Flat()));
    EXPECT_FALSE(tour::PlainFill(*Picture()));
    // One odd pixel in a corner is a picture (the grid reaches the edges).
    auto texture = std::make_shared<engine::Texture>(16, 16, Color(1, 0, 0));
    // The last grid step lands on 15 * 8 / 8 = 15, the outermost pixel, and the first on 0, so a
    // corner is sampled whichever way the rows run.
    texture->SetPixel(15, 15, Color(0, 0, 1));
    EXPECT_FALSE(tour::PlainFill(*engine::Sprite::Create(texture)));
}

}  // namespace
