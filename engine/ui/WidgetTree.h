#pragma once
// Widget trees as data. A screen is one `Node` literal whose indentation is
// the screen; `Build` makes the objects and `Binder` hands the components
// to the code that drives them, by path. The same tree can come from a JSON
// file in the resource store (WidgetTreeJson.h).
//
// Placement, the one convention: a node hangs from its parent by an anchor
// preset, an offset and a size.
//   - The preset names a point of the parent (TopLeft .. BottomRight) and
//     the node's pivot is the same point of the node itself. TopLeft with
//     offset {40, -20} puts the node's top-left corner 40 right of and 20
//     below the parent's top-left corner (y is up); Center with {0, 100}
//     puts the node's centre 100 above the parent's centre.
//   - The Wide presets span the parent's width (at its top, middle or
//     bottom), the Tall ones its height (at its left, centre or right),
//     Fill both. On a spanned axis size is added to the parent's extent
//     (-48 leaves 24 on each side), the pivot is the middle and the offset
//     moves the middle.
// Designated initialisers follow the members' order: name, place, image,
// text, group, active, parts, children.
//
//   ui::Node{.name = "Window", .place = {ui::Anchor::Center, {0, 0}, {800, 400}},
//            .image = ui::ImageSpec{.color = kPanel},
//            .children = {
//                {.name = "Title", .place = {ui::Anchor::TopWide, {0, -20}, {-40, 80}},
//                 .text = ui::TextSpec{.text = "Hello", .size = 40}},
//                {.name = "OK", .place = {ui::Anchor::Bottom, {0, 30}, {300, 90}},
//                 .image = ui::ImageSpec{.color = kButton}, .parts = {ui::ButtonPart{}}},
//            }};
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class Anchor {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
    TopWide,
    MiddleWide,
    BottomWide,
    LeftTall,
    CenterTall,
    RightTall,
    Fill
};

struct Place {
    Anchor anchor = Anchor::Center;
    Vector2 offset{0, 0};
    Vector2 size{0, 0};
};

struct ImageSpec {
    Color color = Color::white();
    bool raycast = true;  // takes taps (a shade under a window must)
    std::string sprite;  // a picture in the resource store; none draws the colour
    Image::Type type = Image::Type::Simple;
};

// Texts never take taps, so a caption over a button leaves the tap to it.
struct TextSpec {
    std::string text;
    int size = 30;
    Color color = Color::white();
    TextAnchor align = TextAnchor::MiddleLeft;
    float lineSpacing = 1.0f;
    bool bestFit = false;
    int minSize = 10, maxSize = 40;
};

struct GroupSpec {
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool interactable = true;
};

// A root canvas scaled with the screen from its reference size.
struct CanvasPart {
    Vector2 reference{1920, 1080};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;
};
// The node's image is the button's face.
struct ButtonPart {};
struct TogglePart {
    std::string checkmark = "Checkmark";  // child path of the check mark
    bool isOn = false;
    bool inParentGroup = false;  // joins the parent's ToggleGroup
};
struct ToggleGroupPart {};
struct SliderPart {
    std::string fill;  // child paths; empty for none
    std::string handle;
    float value = 0;
};
struct InputFieldPart {
    std::string text = "Text";
    std::string placeholder = "Placeholder";
    bool password = false;
    int characterLimit = 0;
};
struct LayoutPart {
    bool vertical = true;
    int padding = 0;
    float spacing = 0;
    bool expandWidth = true, expandHeight = true;
    bool controlWidth = true, controlHeight = true;  // false keeps the children's own sizes
};
struct LayoutElementPart {
    float preferredWidth = -1, preferredHeight = -1;
};
struct SizeFitterPart {
    bool horizontal = false, vertical = true;  // fit the preferred size on these axes
};
struct MaskPart {
    bool rectangle = false;  // RectMask2D instead of a graphic mask
};
struct ScrollPart {
    std::string content = "Content";
    bool horizontal = false, vertical = true;
};
struct OutlinePart {
    Color color{0, 0, 0, 0.5f};
    bool enabled = true;
};
// The node blocks the screen below for keys and pad too (ModalLayer.h).
struct ModalPart {
    std::string first;  // child path of the control selected on opening; empty: the first in tree order
};

using Part = std::variant<CanvasPart, ButtonPart, TogglePart, ToggleGroupPart, SliderPart, InputFieldPart, LayoutPart,
                          LayoutElementPart, SizeFitterPart, MaskPart, ScrollPart, OutlinePart, ModalPart>;

struct Node {
    std::string name;
    Place place;
    std::optional<ImageSpec> image;
    std::optional<TextSpec> text;
    std::optional<GroupSpec> group;
    bool active = true;
    std::vector<Part> parts;
    std::vector<Node> children;
};

// Makes node and its children under parent (null: a free object) and
// returns the node's object. Parts that refer to children by path are wired
// after the children exist; nodes marked inactive are switched off last. The
// components wake (Awake, OnEnable) when the outermost build scope closes:
// a caller that wires more components holds its own engine::BuildScope.
GameObject* Build(const Node& node, RectTransform* parent);
// The same as a root object of scene.
GameObject* Build(const Node& node, Scene& scene);
// Applies a placement to an existing transform.
void Apply(const Place& place, RectTransform* t);

// Finds the objects and components of a built tree by path ("Window/OK");
// every miss is logged with the path and the root's name, and gives null.
class Binder {
public:
    explicit Binder(GameObject* root) : root_(root) {}

    GameObject* Object(std::string_view path) const;
    template <class T>
    T* Get(std::string_view path) const {
        GameObject* go = Object(path);
        if (!go) return nullptr;
        T* c = go->GetComponent<T>();
        if (!c) Miss(path, TypeLabel<T>());
        return c;
    }
    // False once anything asked for was missing.
    bool complete() const { return misses_ == 0; }
    GameObject* root() const { return root_; }

private:
    template <class T>
    static std::string TypeLabel() {
        return Demangle(typeid(T).name());
    }
    static std::string Demangle(const char* name);
    void Miss(std::string_view path, const std::string& what) const;

    GameObject* root_;
    mutable int misses_ = 0;
};

// Joins path parts with "/", skipping empty ones.
std::string Join(std::string_view a, std::string_view b);

}  // namespace engine::ui
