#pragma once
// The root of a screen-space UI: scales the 1080 x 1920 reference layout to
// the display, letterboxed and centred (scale = min(w / 1080, h / 1920)).
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas : public Component {
public:
    static constexpr float REFERENCE_WIDTH = 1080.0f;
    static constexpr float REFERENCE_HEIGHT = 1920.0f;

    // Canvases draw in rising SortOrder (higher on top); equal ones in the
    // order they were enabled.
    int SortOrder = 0;

    // Screen pixels per reference unit.
    float ScaleFactor() const;
    // The letterboxed reference area on screen, in pixels.
    engine::Rect ScreenRect() const;
    Vector2 ScreenToCanvas(Vector2 screenPoint) const;
    Vector2 CanvasToScreen(Vector2 canvasPoint) const;

    // The drawable's size in pixels (the display's; 1080 x 1920 without one).
    static Vector2 ScreenSize();

    // Order among the enabled canvases, for ties of SortOrder.
    int EnableSerial() const { return _enableSerial; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int _enableSerial = 0;
};

} // namespace engine
