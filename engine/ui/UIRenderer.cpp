/*
 * Runs the UI part of a frame: canvases are updated, changed layouts rebuilt, registered steps
 * called, and then each root canvas is drawn depth first, parents before children. Alpha is passed
 * down the recursion, while clipping lives on the renderer's stack. The renderer pointer and the
 * installed flag are shared by the whole process, and no frame is rendered until a renderer is
 * set.
 */
#include <utility>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace engine {
namespace {

Renderer* g_renderer = nullptr;
bool g_installed = false;

// A static inside the function is built on first use, so steps can be added even during static
// initialisation.
std::vector<std::function<void()>>& BeforeDraw() {
    static std::vector<std::function<void()>> steps;
    return steps;
}

bool HasEnabledMask(const GameObject* go, bool* hideGraphic) {
    bool any = false;
    *hideGraphic = false;
    if (auto* m = go->GetComponent<Mask>(); m && m->enabled()) {
        any = true;
        *hideGraphic = !m->showMaskGraphic;
    }
    if (auto* m = go->GetComponent<RectMask2D>(); m && m->enabled()) any = true;
    return any;
}

void DrawNode(RectTransform* t, Renderer& r, float alpha) {
    GameObject* go = t->gameObject();
    // Returning here skips the whole subtree, so activeSelf is enough for the descendants.
    if (!go->activeSelf() || go->IsDestroyRequested()) return;
    for (auto* g : go->GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        // A group at 0.5 under an alpha of 0.5 gives 0.25, or 0.5 if it ignores its parents.
        alpha = g->ignoreParentGroups ? Clamp01(g->alpha) : alpha * Clamp01(g->alpha);
    }
    bool hideGraphic = false;
    bool masked = HasEnabledMask(go, &hideGraphic);
    if (!hideGraphic) {
        UIDrawContext ctx{&r, alpha};
        for (auto* g : go->GetComponents<Graphic>())
            if (g->enabled()) g->Draw(ctx);
    }
    // Has to come before the clip is pushed, or this return would leave it on the stack.
    if (t->children().empty()) return;
    // Pushed after the node's own graphics, so the mask clips only its children.
    if (masked) {
        Vector2 c[4];
        t->GetWorldCorners(c);
        r.PushClipQuad({c[0], c[1], c[2], c[3]});
    }
    for (RectTransform* child : t->children()) DrawNode(child, r, alpha);
    if (masked) r.PopClip();
}

}  // namespace

void UI::SetRenderer(Renderer* renderer) {
    Install();
    g_renderer = renderer;
}

Renderer* UI::GetRenderer() { return g_renderer; }

void UI::Install() {
    // A second call would otherwise add the hooks twice and render each frame twice.
    if (g_installed) return;
    g_installed = true;
    FrameLoop::AddServiceHook(
        FramePhase::BeginFrame, [] { Canvas::UpdateAll(); }, -500);
    FrameLoop::AddServiceHook(
        FramePhase::Render, [] { RenderFrame(); }, 0);
}

void UI::PrepareFrame() {
    Canvas::UpdateAll();
    LayoutRebuilder::RebuildChanged();
}

void UI::AddBeforeDraw(std::function<void()> fn) { BeforeDraw().push_back(std::move(fn)); }

void UI::DrawCanvases(Renderer& renderer) {
    for (const auto& step : BeforeDraw()) step();
    // Reset after the steps and before the nodes add to it, so the count covers this pass only.
    lastQuadCount = 0;
    for (Canvas* c : Canvas::SortedRootCanvases()) DrawNode(c->transform(), renderer, 1.0f);
}

void UI::DrawTree(RectTransform* root, Renderer& renderer, float alpha) {
    if (root) DrawNode(root, renderer, alpha);
}

void UI::RenderFrame() {
    if (!g_renderer) return;
    PrepareFrame();
    g_renderer->BeginFrame(Screen::width, Screen::height, clearColor);
    DrawCanvases(*g_renderer);
    g_renderer->EndFrame();
}

}  // namespace engine
