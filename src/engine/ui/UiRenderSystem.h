#pragma once
// Draws the enabled canvases on the RenderSystem's UI layer: canvases by
// SortOrder, each in hierarchy order (parent before children, later siblings
// on top; a DrawAbove lifts a subtree over its ancestor's others). Inactive objects (with what is below them) and disabled graphics
// are skipped; an object without a UiRect draws nothing, and its children are
// placed in its parent's rect. Layouts are applied first.
#include <deque>
#include <optional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas;
class Graphic;
class Renderer;
class SceneObject;

class UiRenderSystem : public EngineSystem {
public:
    struct DrawItem {
        Graphic* Item;
        Canvas* Owner;
        engine::Rect ScreenRect;
        // Pixels per reference unit with every scale, and of the canvas alone.
        Vector2 PixelScale;
        float CanvasScale;
        // UiGroup alpha down to the item.
        float Alpha;
        // The screen rect a RectMask above keeps it within, if any.
        std::optional<engine::Rect> Clip;
    };

    UiRenderSystem();

    // The UI system of the current engine (installed on first use); null without an engine.
    static UiRenderSystem* Get();

    // Every graphic that would be drawn now, in draw order (back to front).
    void CollectDrawOrder(std::vector<DrawItem>& out);
    void ApplyLayouts();
    void Draw(Renderer& renderer);

    // The enabled top-level canvases, back to front.
    std::vector<Canvas*> CanvasesInDrawOrder();

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    int NextEnableSerial() { return ++_serial; }

    // Layouts run even on frames that are not drawn, so positions are right for ray casts.
    void OnRender() override;

private:
    void Collect(SceneObject& object, const struct UiFrame& parent, float parentAlpha, bool isRoot,
                 Canvas* canvas, float canvasScale, std::optional<Rect> clip, size_t depth,
                 std::vector<DrawItem>& out);
    void Layout(SceneObject& object);

    std::vector<Ref<Canvas>> _canvases;
    // The lifted subtrees waiting for the end of the object at each depth of
    // the walk; a deque, so that growing it keeps the lists being filled in place.
    std::deque<std::vector<DrawItem>> _lifted;
    int _serial = 0;
    int _layerId = 0;
};

} // namespace engine
