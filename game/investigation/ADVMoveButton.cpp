/*
 * Creates move arrows, places each against its screen edge and passes a tap's label to the
 * callback. All arrows share one static gate, IsEnable. Each keeps a local copy of it and redraws
 * when the two differ, so changing the gate shows or hides them on their next update. Arrows are
 * found again for deletion by object name, which is the common prefix plus the direction word.
 */
#include "game/investigation/ADVMoveButton.h"

#include <algorithm>
#include <cctype>

#include "engine/app/World.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Graphic.h"

namespace {

std::string Upper(std::string s) {
    // The character goes through unsigned char because toupper is undefined for negative values
    // other than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

constexpr ADVMoveButton::Dir kDirs[] = {ADVMoveButton::Dir::Up, ADVMoveButton::Dir::Down, ADVMoveButton::Dir::Left,
                                        ADVMoveButton::Dir::Right};

}  // namespace

const char* ADVMoveButton::DirName(Dir dir) {
    switch (dir) {
        case Dir::Up: return "Up";
        case Dir::Down: return "Down";
        case Dir::Left: return "Left";
        case Dir::Right: return "Right";
    }
    return "Up";
}

ADVMoveButton* ADVMoveButton::Create(engine::GameObject* parent, Dir dir, const std::string& labelName,
                                     OnClickSelection callback) {
    const std::string name = DirName(dir);
    // Each direction has a template of its own: Left uses "ADVMoveButtonLeft", while the object is
    // named "ADVMoveButton_Left".
    engine::GameObject* go = investigation::CreateWidget(kTemplate + name, parent, GetObjectName(name));
    auto* arrow = go ? go->GetComponent<ADVMoveButton>() : nullptr;
    if (arrow) arrow->Initialized(parent, dir, labelName, std::move(callback));
    return arrow;
}

void ADVMoveButton::Delete(engine::GameObject* parent, const std::optional<std::string>& name) {
    // A given name is compared in upper case, so "left" matches the object "ADVMoveButton_Left".
    // With no name, the prefix alone decides.
    const std::string wanted = name ? Upper(GetObjectName(*name)) : "";
    investigation::DestroyChildren(
        parent, [&](const std::string& n) { return n.starts_with(NAME_PREFIX) && (!name || Upper(n) == wanted); });
}

ADVMoveButton::Dir ADVMoveButton::GetDir(const std::string& name) {
    for (Dir d : kDirs)
        if (Upper(DirName(d)) == Upper(name)) return d;
    return Dir::Up;
}

void ADVMoveButton::Initialized(engine::GameObject* parent, Dir d, const std::string& label,
                                OnClickSelection callback) {
    labelName = label;
    dir = d;
    onClickSelection = std::move(callback);
    // The arrow starts hidden even if the gate is already open; the next Update then sees the
    // difference and shows it.
    isEnableLocal = false;
    // The size is taken from the parent's own parent where there is one, otherwise from the parent
    // itself.
    engine::RectTransform* canvasSide = parent && parent->transform()->parent() ? parent->transform()->parent()
                                                                                : nullptr;
    const engine::Vector2 screen = investigation::ReferenceSize(canvasSide ? canvasSide->gameObject() : parent);
    const engine::Rect own = transform()->rect();
    const float w = own.width, h = own.height, W = screen.x, H = screen.y;
    engine::Vector2 at{0, 0};
    switch (dir) {
        // Positions count from the centre. With H 720, h 100 and margin 5, Up gives 360 - 50 - 5 =
        // 305, so the arrow's top is at 355, 5 short of the edge at 360. Down gives -305.
        case Dir::Up: at = {0, H / 2 - h / 2 - margin}; break;
        case Dir::Down: at = {0, h / 2 - H / 2 + margin}; break;
        case Dir::Left: at = {w / 2 - W / 2 + margin, 0}; break;
        case Dir::Right: at = {W / 2 - w / 2 - margin, 0}; break;
    }
    investigation::SetLocal(gameObject(), at);
    UpdateImage();
}

// The image and the children are switched rather than the arrow's own object, which stays active
// so that Update can notice the gate opening again.
void ADVMoveButton::UpdateImage() {
    if (auto* image = GetComponent<engine::Image>()) image->set_enabled(isEnableLocal);
    for (engine::RectTransform* c : transform()->children()) c->gameObject()->SetActive(isEnableLocal);
}

void ADVMoveButton::Update() {
    if (IsEnable == isEnableLocal) return;
    isEnableLocal = IsEnable;
    UpdateImage();
}

void ADVMoveButton::OnClick() {
    if (investigation::TakeTap(IsEnable, labelName, static_cast<bool>(onClickSelection))) onClickSelection(labelName);
}

namespace {
// The constant exists for its initialiser, which registers the shared gate with World under the
// class name during static initialisation.
[[maybe_unused]] const bool kGate = engine::World::KeepStatics("ADVMoveButton", ADVMoveButton::IsEnable);
}  // namespace
