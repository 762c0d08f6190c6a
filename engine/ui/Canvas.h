#pragma once
// Canvases, their scaling to the screen, canvas groups, and the drawing pass.
//
// World coordinates of the UI are screen pixels, y up from the bottom edge.
// A root canvas's transform is sized to the screen divided by its scale
// factor and scaled by it, so its children are laid out in canvas units.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Renderer;
class RectTransform;
class GameObject;

// The size of the output in pixels; the app sets it from its window.
struct Screen {
    static inline int width = 1920;
    static inline int height = 1080;
};

enum class RenderMode { ScreenSpaceOverlay };

class Canvas : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Canvases draw by ascending sorting order, then in hierarchy order;
    // later ones are on top and take hits first.
    int sortingOrder = 0;

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // Scale from canvas units to screen pixels (from the CanvasScaler).
    float scaleFactor() const { return scaleFactor_; }
    // Sizes the root transform to the screen (no effect on nested canvases).
    void UpdateRoot();

    // Enabled root canvases in drawing order.
    static std::vector<Canvas*> SortedRootCanvases();
    static void UpdateAll();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float scaleFactor_ = 1.0f;
};

class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;  // ConstantPixelSize
    Vector2 referenceResolution{800, 600};  // ScaleWithScreenSize
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;  // 0 width, 1 height

    float ComputeScale(int screenWidth, int screenHeight) const;
};

// Multiplies the alpha of everything below it and can make it
// non-interactable or transparent to hits.
class CanvasGroup : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of the enabled groups on obj and its ancestors.
    static float AlphaFor(const GameObject* obj);
    static bool AllowsInteraction(const GameObject* obj);
    static bool BlocksRaycasts(const GameObject* obj);
};

// The canvas drawing pass and the renderer it draws to.
class UI {
public:
    // The renderer the Render hook draws every frame to (nullptr: none).
    static void SetRenderer(Renderer* renderer);
    static Renderer* GetRenderer();
    static inline Color clearColor = Color::black();

    // Registers the frame hooks (idempotent; canvases and event systems do it).
    static void Install();
    // Updates canvas roots and rebuilds changed layouts, as before drawing.
    static void PrepareFrame();
    // Draws every canvas into renderer, which must be between BeginFrame and EndFrame.
    static void DrawCanvases(Renderer& renderer);
    // Runs before every DrawCanvases: pictures drawn from trees of their own
    // (render-to-texture cameras) bring themselves up to date for the draw.
    static void AddBeforeDraw(std::function<void()> fn);
    // Draws one object and its children as the canvas pass would (render-to-texture cameras).
    static void DrawTree(RectTransform* root, Renderer& renderer, float alpha = 1.0f);
    // A whole frame on the installed renderer: begin, draw, end.
    static void RenderFrame();
    // Number of quads sent to the renderer in the last drawing pass.
    static inline int lastQuadCount = 0;
};

}  // namespace engine
