#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/scene3d/Ray.h"

#include <vector>

namespace engine {

class Transform;

// A perspective camera on an object with a Transform; it looks along the transform's
// forward (+z), with up its up. Its viewport is the whole display.
//
// Screen points are in pixels with the origin at the top left and y down; viewport points
// are the same divided by the pixel size (0..1, y down). A screen point's z is the depth in
// world units along the camera's forward: positive in front, negative behind.
class Camera : public Component {
public:
    static constexpr float DEFAULT_PIXEL_WIDTH = 540.0f;
    static constexpr float DEFAULT_PIXEL_HEIGHT = 960.0f;

    // Vertical, in degrees.
    float FieldOfView = 60.0f;
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000.0f;
    Color BackgroundColor = Color::FromHex("#BFE6F5");
    // Main() prefers a camera marked main.
    bool IsMain = false;

    // The first active and enabled camera marked main, else the first active and enabled
    // camera (in the order they were enabled), else nullptr.
    static Camera* Main();
    static const std::vector<Camera*>& AllCameras() { return Registry(); }

    // The display size this camera draws into: the size set here, else the size of the
    // renderer the 3D render system last drew with, else DEFAULT_PIXEL_WIDTH x HEIGHT.
    float PixelWidth() const;
    float PixelHeight() const;
    void SetPixelSize(float width, float height);
    void ClearPixelSize() { _fixedSize = false; }
    float Aspect() const;

    // World to view (the camera's rigid frame inverted; its scale is ignored).
    Matrix4x4 WorldToCameraMatrix() const;
    // View to clip space (see Matrix4x4's camera convention).
    Matrix4x4 ProjectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // screen.z is the depth along the camera's forward; 0 gives the camera position.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // From the near plane through the screen point, with a unit direction.
    Ray ScreenPointToRay(Vector2 screen) const;
    Ray ViewportPointToRay(Vector2 viewport) const;

    Transform* GetTransform() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static std::vector<Camera*>& Registry();
    // View-space point at depth z through the viewport point.
    Vector3 ViewportToView(Vector2 viewport, float depth) const;

    float _fixedWidth = 0.0f;
    float _fixedHeight = 0.0f;
    bool _fixedSize = false;
};

} // namespace engine
