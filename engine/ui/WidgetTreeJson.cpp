/*
 * Reads JSON text into a ui::Node tree by recursive descent: NodeOf takes one object and calls the
 * spec and part readers, and itself for children, while Each hands a member to the handler that
 * stores it. Readers get the value together with its member path, so a fault can be thrown from
 * deep inside and still say where it was found. ParseTree catches it and turns it into an error
 * string and a null result. LoadTree adds the resource store and the log, and RegisterTreeTemplate
 * keeps a parsed tree for building later. Members left out keep the defaults of their structs.
 */
#include "engine/ui/WidgetTreeJson.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine::ui {
namespace {

using Json = nlohmann::json;

// Reports the first fault with the member path it was found at.
struct Fault {
    // An empty where stands for the root value; ParseTree then reports what alone.
    std::string where, what;
};

// Never returns, so a reader can end with it and needs no dummy value after it.
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw Fault{where, what}; }

// At("", "image") gives "image" and At("image", "color") gives "image.color": the root adds no
// leading dot.
std::string At(const std::string& where, const std::string& key) { return where.empty() ? key : where + "." + key; }

// The position of a name in the table becomes the enum value, so a table must list its names in
// the order of the enumerators, counted from 0. The match is exact, case included: with
// kImageTypes "Tiled" gives 2 and "tiled" fails.
template <class E, size_t N>
E Named(const Json& j, const std::string& where, const std::array<const char*, N>& names) {
    if (!j.is_string()) Fail(where, "expected a name");
    const std::string s = j.get<std::string>();
    for (size_t i = 0; i < N; ++i)
        if (s == names[i]) return static_cast<E>(i);
    Fail(where, "unknown name \"" + s + "\"");
}

// Indexed by Anchor value: "Center" is 4 and "Fill" is 15. A name put in the middle shifts all
// later ones, so the enum and this table have to change together.
constexpr std::array<const char*, 16> kAnchors = {
    "TopLeft",     "Top",     "TopRight",   "Left",       "Center",   "Right",      "BottomLeft", "Bottom",
    "BottomRight", "TopWide", "MiddleWide", "BottomWide", "LeftTall", "CenterTall", "RightTall",  "Fill"};
// Three rows of three, so the value is row * 3 + column: "MiddleRight" is 1 * 3 + 2 = 5.
constexpr std::array<const char*, 9> kAligns = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                "LowerLeft",  "LowerCenter",  "LowerRight"};
constexpr std::array<const char*, 4> kImageTypes = {"Simple", "Sliced", "Tiled", "Filled"};

float Number(const Json& j, const std::string& where) {
    if (!j.is_number()) Fail(where, "expected a number");
    const double v = j.get<double>();
    // Written as a negated <= so that a NaN, which fails any comparison, is refused too. The
    // limits themselves pass.
    if (!(std::fabs(v) <= 1e7)) Fail(where, "out of range");
    return static_cast<float>(v);
}
int Integer(const Json& j, const std::string& where) {
    // The JSON library keeps 36.0 as a floating-point number, so it is refused here although its
    // value is whole.
    if (!j.is_number_integer()) Fail(where, "expected a whole number");
    const auto v = j.get<int64_t>();
    // Tested on the 64-bit value, before the cast, so that narrowing to int cannot change it.
    if (v < -1000000 || v > 1000000) Fail(where, "out of range");
    return static_cast<int>(v);
}
bool Flag(const Json& j, const std::string& where) {
    if (!j.is_boolean()) Fail(where, "expected true or false");
    return j.get<bool>();
}
std::string String(const Json& j, const std::string& where) {
    if (!j.is_string()) Fail(where, "expected a string");
    return j.get<std::string>();
}
// Braces evaluate left to right, so x is checked before y, and a bad element is reported with its
// index, as in "offset[1]".
Vector2 Pair(const Json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 2) Fail(where, "expected [x, y]");
    return {Number(j[0], where + "[0]"), Number(j[1], where + "[1]")};
}

// Value of one hex digit in either case, or -1 for any other character, which ColorOf turns into a
// fault.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Array components are stored as written, while hex pairs are scaled from 0..255 to 0..1.
Color ColorOf(const Json& j, const std::string& where) {
    if (j.is_array()) {
        if (j.size() != 3 && j.size() != 4) Fail(where, "expected [r, g, b] or [r, g, b, a]");
        // Alpha starts at 1, so a colour given with three components is opaque; the hex form below
        // does the same.
        float c[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < j.size(); ++i) c[i] = Number(j[i], where + "[" + std::to_string(i) + "]");
        return Color(c[0], c[1], c[2], c[3]);
    }
    // A value that is no string becomes an empty one and fails the length test, so one message
    // covers both faults.
    const std::string s = j.is_string() ? j.get<std::string>() : "";
    if (s.size() != 7 && s.size() != 9) Fail(where, "expected \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
    float c[4] = {0, 0, 0, 1};
    // Length 7 gives three passes and length 9 four. Both lengths are odd, so the second digit of
    // a pair is always inside the string. For "#ff8000" the pass i = 1 reads '8' and '0': 8 * 16 +
    // 0 = 128, stored as 128 / 255, about 0.502.
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        const int hi = Hex(s[1 + i * 2]), lo = Hex(s[2 + i * 2]);
        if (s[0] != '#' || hi < 0 || lo < 0) Fail(where, "bad colour \"" + s + "\"");
        c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color(c[0], c[1], c[2], c[3]);
}

// Walks an object's members with a handler per known key.
using Members = std::map<std::string, std::function<void(const Json&, const std::string&)>>;
// Members come in the library's key order, not in the order of the text, so a handler must not
// rely on another having run before it. That order also decides which of several faults is
// reported. Members that are absent simply run no handler.
void Each(const Json& j, const std::string& where, const Members& members) {
    if (!j.is_object()) Fail(where, "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        auto m = members.find(it.key());
        if (m == members.end()) Fail(At(where, it.key()), "unknown member");
        m->second(it.value(), At(where, it.key()));
    }
}

// The handlers hold s by reference, which is sound because Each has run them all before s is
// returned. The sprite is kept as a name and not looked up here.
ImageSpec ImageOf(const Json& j, const std::string& where) {
    ImageSpec s;
    Each(j, where,
         {{"color", [&](const Json& v, const std::string& w) { s.color = ColorOf(v, w); }},
          {"raycast", [&](const Json& v, const std::string& w) { s.raycast = Flag(v, w); }},
          {"sprite", [&](const Json& v, const std::string& w) { s.sprite = String(v, w); }},
          {"type", [&](const Json& v, const std::string& w) { s.type = Named<Image::Type>(v, w, kImageTypes); }}});
    return s;
}

// The sizes must be whole numbers, while lineSpacing may have a fraction.
TextSpec TextOf(const Json& j, const std::string& where) {
    TextSpec s;
    Each(j, where,
         {{"text", [&](const Json& v, const std::string& w) { s.text = String(v, w); }},
          {"size", [&](const Json& v, const std::string& w) { s.size = Integer(v, w); }},
          {"color", [&](const Json& v, const std::string& w) { s.color = ColorOf(v, w); }},
          {"align", [&](const Json& v, const std::string& w) { s.align = Named<TextAnchor>(v, w, kAligns); }},
          {"lineSpacing", [&](const Json& v, const std::string& w) { s.lineSpacing = Number(v, w); }},
          {"bestFit", [&](const Json& v, const std::string& w) { s.bestFit = Flag(v, w); }},
          {"minSize", [&](const Json& v, const std::string& w) { s.minSize = Integer(v, w); }},
          {"maxSize", [&](const Json& v, const std::string& w) { s.maxSize = Integer(v, w); }}});
    return s;
}

GroupSpec GroupOf(const Json& j, const std::string& where) {
    GroupSpec s;
    Each(j, where,
         {{"alpha", [&](const Json& v, const std::string& w) { s.alpha = Number(v, w); }},
          {"blocksRaycasts", [&](const Json& v, const std::string& w) { s.blocksRaycasts = Flag(v, w); }},
          {"interactable", [&](const Json& v, const std::string& w) { s.interactable = Flag(v, w); }}});
    return s;
}

// Makes one Members entry whose handler runs expr with the value as v and its path as w. Locals
// are captured by reference, so expr can assign to the struct being filled. A comma outside
// parentheses would split the macro's arguments, which is why the "name" entry in NodeOf wraps its
// two assignments.
#define VELQ_FIELD(key, expr)                                   \
    {                                                           \
        key, [&](const Json& v, const std::string& w) { expr; } \
    }

// The single key picks the kind and its value holds that kind's members. For the second entry of a
// root's list, {"slider": {"value": 2}}, w0 is "parts[1].slider", and faults inside it extend that
// path. A new kind of part needs its own branch here.
Part PartOf(const Json& j, const std::string& where) {
    // Exactly one member is required before begin() is read, since an empty object has no first
    // key.
    if (!j.is_object() || j.size() != 1) Fail(where, "expected one part like {\"button\": {}}");
    const std::string kind = j.begin().key();
    const Json& v0 = j.begin().value();
    const std::string w0 = At(where, kind);
    if (kind == "canvas") {
        CanvasPart p;
        Each(v0, w0,
             {VELQ_FIELD("reference", p.reference = Pair(v, w)),
              VELQ_FIELD("matchWidthOrHeight", p.matchWidthOrHeight = Number(v, w)),
              VELQ_FIELD("sortingOrder", p.sortingOrder = Integer(v, w))});
        return p;
    }
    if (kind == "button") {
        // With no known members, {} is the only value that passes.
        Each(v0, w0, {});
        return ButtonPart{};
    }
    if (kind == "toggle") {
        TogglePart p;
        Each(v0, w0,
             {VELQ_FIELD("checkmark", p.checkmark = String(v, w)), VELQ_FIELD("isOn", p.isOn = Flag(v, w)),
              VELQ_FIELD("inParentGroup", p.inParentGroup = Flag(v, w))});
        return p;
    }
    if (kind == "toggleGroup") {
        Each(v0, w0, {});
        return ToggleGroupPart{};
    }
    if (kind == "slider") {
        SliderPart p;
        // fill and handle are stored as text and not resolved against the tree, so a path that
        // matches no child still parses.
        Each(v0, w0,
             {VELQ_FIELD("fill", p.fill = String(v, w)), VELQ_FIELD("handle", p.handle = String(v, w)),
              VELQ_FIELD("value", p.value = Number(v, w))});
        return p;
    }
    if (kind == "inputField") {
        InputFieldPart p;
        Each(v0, w0,
             {VELQ_FIELD("text", p.text = String(v, w)), VELQ_FIELD("placeholder", p.placeholder = String(v, w)),
              VELQ_FIELD("password", p.password = Flag(v, w)),
              VELQ_FIELD("characterLimit", p.characterLimit = Integer(v, w))});
        return p;
    }
    if (kind == "layout") {
        LayoutPart p;
        Each(v0, w0,
             {VELQ_FIELD("vertical", p.vertical = Flag(v, w)), VELQ_FIELD("padding", p.padding = Integer(v, w)),
              VELQ_FIELD("spacing", p.spacing = Number(v, w)), VELQ_FIELD("expandWidth", p.expandWidth = Flag(v, w)),
              VELQ_FIELD("expandHeight", p.expandHeight = Flag(v, w)),
              VELQ_FIELD("controlWidth", p.controlWidth = Flag(v, w)),
              VELQ_FIELD("controlHeight", p.controlHeight = Flag(v, w))});
        return p;
    }
    if (kind == "layoutElement") {
        LayoutElementPart p;
        Each(v0, w0,
             {VELQ_FIELD("preferredWidth", p.preferredWidth = Number(v, w)),
              VELQ_FIELD("preferredHeight", p.preferredHeight = Number(v, w))});
        return p;
    }
    if (kind == "sizeFitter") {
        SizeFitterPart p;
        Each(v0, w0,
             {VELQ_FIELD("horizontal", p.horizontal = Flag(v, w)), VELQ_FIELD("vertical", p.vertical = Flag(v, w))});
        return p;
    }
    if (kind == "mask") {
        MaskPart p;
        Each(v0, w0, {VELQ_FIELD("rectangle", p.rectangle = Flag(v, w))});
        return p;
    }
    if (kind == "scroll") {
        ScrollPart p;
        Each(v0, w0,
             {VELQ_FIELD("content", p.content = String(v, w)), VELQ_FIELD("horizontal", p.horizontal = Flag(v, w)),
              VELQ_FIELD("vertical", p.vertical = Flag(v, w))});
        return p;
    }
    if (kind == "modal") {
        ModalPart p;
        Each(v0, w0, {VELQ_FIELD("first", p.first = String(v, w))});
        return p;
    }
    if (kind == "outline") {
        OutlinePart p;
        Each(v0, w0, {VELQ_FIELD("color", p.color = ColorOf(v, w)), VELQ_FIELD("enabled", p.enabled = Flag(v, w))});
        return p;
    }
    // Reached when no branch matched; w0 already ends with the unknown kind.
    Fail(w0, "unknown part");
}

// The root has depth 0 and a child its parent's depth plus 1, so depth 64 is the last one
// accepted. The path grows with the recursion: the third child of the root reads its size as
// "children[2].size".
Node NodeOf(const Json& j, const std::string& where, int depth) {
    // Content is outside input: a deep tree must not exhaust the stack.
    if (depth > 64) Fail(where, "nested more than 64 deep");
    Node n;
    // Kept apart from the string itself, so that an empty name counts as given and only an absent
    // one is a fault.
    bool named = false;
    // The two lists test for an array before indexing, because v[i] on another type throws the
    // library's own exception, which ParseTree does not catch. List order is kept in parts and
    // children.
    Each(j, where, {
        VELQ_FIELD("name", (n.name = String(v, w), named = true)),
            VELQ_FIELD("anchor", n.place.anchor = Named<Anchor>(v, w, kAnchors)),
            VELQ_FIELD("offset", n.place.offset = Pair(v, w)), VELQ_FIELD("size", n.place.size = Pair(v, w)),
            VELQ_FIELD("image", n.image = ImageOf(v, w)), VELQ_FIELD("text", n.text = TextOf(v, w)),
            VELQ_FIELD("group", n.group = GroupOf(v, w)), VELQ_FIELD("active", n.active = Flag(v, w)),
            VELQ_FIELD("parts", if (!v.is_array()) Fail(w, "expected a list");
                       for (size_t i = 0; i < v.size(); ++i)
                           n.parts.push_back(PartOf(v[i], w + "[" + std::to_string(i) + "]"))),
            VELQ_FIELD("children", if (!v.is_array()) Fail(w, "expected a list");
                       for (size_t i = 0; i < v.size(); ++i)
                           n.children.push_back(NodeOf(v[i], w + "[" + std::to_string(i) + "]", depth + 1)))
    });
    // Tested after the walk, so a fault in a member that is present is reported ahead of a missing
    // name.
    if (!named) Fail(At(where, "name"), "missing");
    return n;
}

#undef VELQ_FIELD

}  // namespace

std::optional<Node> ParseTree(std::string_view json, std::string& error) {
    // The last argument turns the library's exceptions off: bad text gives a discarded value,
    // tested next, instead of a throw.
    Json j = Json::parse(json.begin(), json.end(), nullptr, false);
    if (j.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    try {
        // The empty path makes reported paths start at a member of the root. On success error is
        // left as it was.
        return NodeOf(j, "", 0);
    } catch (const Fault& f) {
        error = (f.where.empty() ? "" : f.where + ": ") + f.what;
    }
    return std::nullopt;
}

std::optional<Node> LoadTree(const std::string& path) {
    std::optional<std::string> text = Resources::LoadText(path);
    if (!text) {
        Log::Error("ui: widget tree \"" + path + "\" is not in the resource store");
        return std::nullopt;
    }
    std::string error;
    std::optional<Node> node = ParseTree(*text, error);
    if (!node) Log::Error("ui: widget tree \"" + path + "\": " + error);
    return node;
}

// LoadTree has already logged the reason when this returns false.
bool RegisterTreeTemplate(const std::string& templatePath, const std::string& treePath) {
    std::optional<Node> node = LoadTree(treePath);
    if (!node) return false;
    // Shared and const: copies of the factory below refer to one tree, which lives as long as any
    // of them, and building an instance only reads it.
    auto tree = std::make_shared<const Node>(std::move(*node));
    Resources::RegisterTemplate(templatePath, [tree](RectTransform* parent) { return Build(*tree, parent); });
    return true;
}

}  // namespace engine::ui
