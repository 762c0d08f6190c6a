/*
 * Turns a Node tree into live objects. Build opens a BuildScope, and BuildNode then places each
 * object, adds the components that need only that object, creates the children and finally wires
 * the parts that look up children by path through a Binder. Inactive nodes are collected on the
 * way and switched off once the whole tree exists. A path that finds nothing is logged and yields
 * null, so the build goes on with that link unset.
 */
#include "engine/ui/WidgetTree.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "engine/gfx/SpriteLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {

// Anchor point per preset; a negative component spans that axis.
Vector2 AnchorPoint(Anchor a) {
    switch (a) {
        case Anchor::TopLeft: return {0, 1};
        case Anchor::Top: return {0.5f, 1};
        case Anchor::TopRight: return {1, 1};
        case Anchor::Left: return {0, 0.5f};
        case Anchor::Center: return {0.5f, 0.5f};
        case Anchor::Right: return {1, 0.5f};
        case Anchor::BottomLeft: return {0, 0};
        case Anchor::Bottom: return {0.5f, 0};
        case Anchor::BottomRight: return {1, 0};
        case Anchor::TopWide: return {-1, 1};
        case Anchor::MiddleWide: return {-1, 0.5f};
        case Anchor::BottomWide: return {-1, 0};
        case Anchor::LeftTall: return {0, -1};
        case Anchor::CenterTall: return {0.5f, -1};
        case Anchor::RightTall: return {1, -1};
        case Anchor::Fill: return {-1, -1};
    }
    // Reached only by a value outside the enumeration; it is treated as Center.
    return {0.5f, 0.5f};
}

// Turns one component into anchors and pivot. For TopWide, x is -1 and gives anchors 0 to 1 with
// pivot 0.5, while y is 1 and sets all three to 1.
void AxisFrom(float point, float& min, float& max, float& pivot) {
    if (point < 0) {
        min = 0, max = 1, pivot = 0.5f;
    } else {
        min = max = pivot = point;
    }
}

void AddImage(GameObject* go, const ImageSpec& style) {
    auto* img = go->AddComponent<Image>();
    img->color = style.color;
    img->raycastTarget = style.raycast;
    img->type = style.type;
    if (!style.sprite.empty()) {
        img->sprite = LoadSpriteResource(style.sprite);
        // A missing picture is reported but not fatal; the Image stays, with its colour and no
        // sprite.
        if (!img->sprite)
            Log::Error("ui: \"" + go->name + "\" wants the picture \"" + style.sprite + "\", which is missing");
    }
}

void AddText(GameObject* go, const TextSpec& style) {
    auto* t = go->AddComponent<Text>();
    t->text = style.text;
    t->fontSize = style.size;
    t->color = style.color;
    t->alignment = style.align;
    t->lineSpacing = style.lineSpacing;
    t->resizeTextForBestFit = style.bestFit;
    t->resizeTextMinSize = style.minSize;
    t->resizeTextMaxSize = style.maxSize;
    t->raycastTarget = false;
}

// Parts that need only the node's own object.
struct OwnPart {
    GameObject* go;
    void operator()(const CanvasPart& p) const {
        go->AddComponent<Canvas>()->sortingOrder = p.sortingOrder;
        auto* scaler = go->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = p.reference;
        scaler->matchWidthOrHeight = p.matchWidthOrHeight;
    }
    // The Image is there already because BuildNode adds it before visiting the parts; a node
    // without one gives a null target.
    void operator()(const ButtonPart&) const { go->AddComponent<Button>()->targetGraphic = go->GetComponent<Image>(); }
    // The empty overloads leave these parts to LinkedPart. With no catch-all here, a new
    // alternative in Part does not compile until this struct handles it.
    void operator()(const TogglePart&) const {}
    void operator()(const ToggleGroupPart&) const { go->AddComponent<ToggleGroup>(); }
    void operator()(const SliderPart&) const {}
    void operator()(const InputFieldPart&) const {}
    void operator()(const LayoutPart& p) const {
        // The cast gives both branches of the conditional a common pointer type.
        HorizontalOrVerticalLayoutGroup* g =
            p.vertical ? static_cast<HorizontalOrVerticalLayoutGroup*>(go->AddComponent<VerticalLayoutGroup>())
                       : go->AddComponent<HorizontalLayoutGroup>();
        g->padding = {p.padding, p.padding, p.padding, p.padding};
        g->spacing = p.spacing;
        g->childForceExpandWidth = p.expandWidth;
        g->childForceExpandHeight = p.expandHeight;
        g->childControlWidth = p.controlWidth;
        g->childControlHeight = p.controlHeight;
    }
    void operator()(const LayoutElementPart& p) const {
        auto* e = go->AddComponent<LayoutElement>();
        e->preferredWidthValue = p.preferredWidth;
        e->preferredHeightValue = p.preferredHeight;
    }
    void operator()(const SizeFitterPart& p) const {
        auto* f = go->AddComponent<ContentSizeFitter>();
        using Fit = ContentSizeFitter::FitMode;
        f->horizontalFit = p.horizontal ? Fit::PreferredSize : Fit::Unconstrained;
        f->verticalFit = p.vertical ? Fit::PreferredSize : Fit::Unconstrained;
    }
    void operator()(const MaskPart& p) const {
        if (p.rectangle)
            go->AddComponent<RectMask2D>();
        else
            go->AddComponent<Mask>();
    }
    void operator()(const ScrollPart&) const {}
    void operator()(const OutlinePart& p) const {
        auto* o = go->AddComponent<Outline>();
        o->effectColor = p.color;
        o->set_enabled(p.enabled);
    }
    void operator()(const ModalPart&) const {}
};

// Parts that refer to children, wired once the children exist.
struct LinkedPart {
    GameObject* go;
    // Paths are relative to this node. It is initialised from go, so go has to stay declared
    // first. BuildNode makes a new LinkedPart for each part, so the miss count is not carried over
    // to the caller.
    Binder binder{go};
    // Ignores the parts OwnPart has dealt with; the overloads below win for their own types. A new
    // part that needs children is silently skipped here until it gets an overload.
    template <class P>
    void operator()(const P&) const {}
    void operator()(const TogglePart& p) const {
        auto* t = go->AddComponent<Toggle>();
        t->targetGraphic = go->GetComponent<Image>();
        // Set before the on state, so the check mark is known when that state is applied.
        if (!p.checkmark.empty()) t->graphic = binder.Get<Graphic>(p.checkmark);
        t->SetIsOnWithoutNotify(p.isOn);
        if (p.inParentGroup) {
            RectTransform* parent = go->transform()->parent();
            // The parent's group exists by now, because a node's own parts are visited before its
            // children are created.
            auto* group = parent ? parent->gameObject()->GetComponent<ToggleGroup>() : nullptr;
            if (group)
                t->set_group(group);
            else
                Log::Error("ui: toggle \"" + go->name + "\" has no ToggleGroup on its parent");
        }
    }
    void operator()(const SliderPart& p) const {
        auto* s = go->AddComponent<Slider>();
        s->targetGraphic = go->GetComponent<Image>();
        if (!p.fill.empty())
            if (GameObject* f = binder.Object(p.fill)) s->fillRect = f->transform();
        if (!p.handle.empty()) {
            if (GameObject* h = binder.Object(p.handle)) {
                s->handleRect = h->transform();
                // The handle's image, if it has one, replaces the node's image as the target
                // graphic.
                if (auto* img = h->GetComponent<Image>()) s->targetGraphic = img;
            }
        }
        // Comes last because Set moves the fill and handle, which must be assigned first. The
        // limits are still the defaults 0 and 1, so a value of 3 would be stored as 1.
        s->SetValueWithoutNotify(p.value);
    }
    void operator()(const InputFieldPart& p) const {
        auto* f = go->AddComponent<InputField>();
        f->targetGraphic = go->GetComponent<Image>();
        // Looked up even when the path is empty, unlike the placeholder. A node without a
        // placeholder needs an empty path, or the default name is logged as a miss.
        f->textComponent = binder.Get<Text>(p.text);
        if (!p.placeholder.empty()) f->placeholder = binder.Get<Graphic>(p.placeholder);
        if (p.password) f->contentType = InputField::ContentType::Password;
        f->characterLimit = p.characterLimit;
    }
    void operator()(const ModalPart& p) const {
        auto* layer = go->AddComponent<ModalLayer>();
        // An empty path leaves firstSelected as ModalLayer set it.
        if (!p.first.empty()) layer->firstSelected = binder.Object(p.first);
    }
    void operator()(const ScrollPart& p) const {
        auto* sr = go->AddComponent<ScrollRect>();
        if (GameObject* c = binder.Object(p.content)) sr->content = c->transform();
        sr->horizontal = p.horizontal;
        sr->vertical = p.vertical;
    }
};

// Works depth first, and the order matters: image and text come before the parts that fetch them,
// and children before the parts that link to them. inactive gathers nodes from the whole tree.
GameObject* BuildNode(const Node& node, GameObject* go, std::vector<GameObject*>& inactive) {
    Apply(node.place, go->transform());
    if (node.image) AddImage(go, *node.image);
    if (node.text) AddText(go, *node.text);
    if (node.group) {
        auto* g = go->AddComponent<CanvasGroup>();
        g->alpha = node.group->alpha;
        g->blocksRaycasts = node.group->blocksRaycasts;
        g->interactable = node.group->interactable;
    }
    for (const Part& p : node.parts) std::visit(OwnPart{go}, p);
    // Children are created in the order listed, which DrawNode follows too, so later siblings are
    // drawn over earlier ones.
    for (const Node& child : node.children) BuildNode(child, GameObject::Create(child.name, go->transform()), inactive);
    for (const Part& p : node.parts) std::visit(LinkedPart{go}, p);
    // Only noted here; Finish switches the objects off after everything is wired.
    if (!node.active) inactive.push_back(go);
    return go;
}

GameObject* Finish(GameObject* go, const std::vector<GameObject*>& inactive) {
    for (GameObject* g : inactive) g->SetActive(false);
    return go;
}

}  // namespace

void Apply(const Place& place, RectTransform* t) {
    Vector2 point = AnchorPoint(place.anchor);
    AxisFrom(point.x, t->anchorMin.x, t->anchorMax.x, t->pivot.x);
    AxisFrom(point.y, t->anchorMin.y, t->anchorMax.y, t->pivot.y);
    t->anchoredPosition = place.offset;
    t->sizeDelta = place.size;
    // The fields above are written directly, so the transform has to be told afterwards.
    t->MarkChanged();
}

GameObject* Build(const Node& node, RectTransform* parent) {
    BuildScope scope;  // the tree's components wake together, once it is whole
    std::vector<GameObject*> inactive;
    GameObject* go = BuildNode(node, GameObject::Create(node.name, parent), inactive);
    // The return value is computed before scope is destroyed, so inactive nodes are already off
    // when the components wake.
    return Finish(go, inactive);
}

GameObject* Build(const Node& node, Scene& scene) {
    // Opened before the root is created, so the root's components wait with the rest.
    BuildScope scope;
    std::vector<GameObject*> inactive;
    GameObject* go = BuildNode(node, scene.CreateRoot(node.name), inactive);
    return Finish(go, inactive);
}

GameObject* Binder::Object(std::string_view path) const {
    // A null root counts as a logged miss instead of being dereferenced.
    if (!root_) {
        Miss(path, "object (no root)");
        return nullptr;
    }
    // An empty path means the root itself and is not a miss.
    if (path.empty()) return root_;
    RectTransform* t = root_->transform()->Find(std::string(path));
    if (!t) {
        Miss(path, "object");
        return nullptr;
    }
    return t->gameObject();
}

std::string Binder::Demangle(const char* name) {
    int status = 0;
    // __cxa_demangle returns memory from malloc, so it is released with free rather than delete.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    // If demangling fails, the raw name still serves for the log.
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}

void Binder::Miss(std::string_view path, const std::string& what) const {
    // misses_ is mutable so that const lookups can count, which makes complete() false for the
    // rest of this Binder's life.
    ++misses_;
    Log::Error("ui: no " + what + " at \"" + std::string(path) + "\" under \"" + (root_ ? root_->name : "") + "\"");
}

// "Window" and "OK" give "Window/OK"; an empty side adds no slash, so a prefix may be left empty.
std::string Join(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    if (b.empty()) return std::string(a);
    return std::string(a) + "/" + std::string(b);
}

}  // namespace engine::ui
