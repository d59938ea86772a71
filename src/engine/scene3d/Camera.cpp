/*
 * Keeps the list of enabled cameras and converts points between world, view, viewport and pixel
 * coordinates. A camera enters the list when enabled and leaves it when disabled; the main camera
 * is looked up there in list order. Projection runs from world to view space, divides by depth and
 * the field-of-view tangent, then scales by the pixel size. Unprojection undoes those steps in
 * reverse, so both directions must keep the same half-angle, aspect and y flip.
 */
#include "engine/scene3d/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/scene3d/Scene3DRenderSystem.h"
#include "engine/scene3d/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::vector<Camera*>& Camera::Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}

void Camera::OnEnable() {
    auto& cameras = Registry();
    // The search keeps a camera from being listed twice. A camera that is disabled and enabled
    // again goes to the back, which can change the fallback Main() picks.
    if (std::find(cameras.begin(), cameras.end(), this) == cameras.end()) cameras.push_back(this);
    if (auto* engine = Engine::Current()) engine->GetOrAddSystem<Scene3DRenderSystem>();
}

void Camera::OnDisable() {
    auto& cameras = Registry();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* camera : Registry()) {
        if (!camera->IsActiveAndEnabled()) continue;
        if (camera->IsMain) return camera;
        if (!first) first = camera;
    }
    return first;
}

void Camera::SetPixelSize(float width, float height) {
    _fixedWidth = width;
    _fixedHeight = height;
    // Both sizes must be positive for either to count: (800, 0) leaves the camera following the
    // renderer's size.
    _fixedSize = width > 0.0f && height > 0.0f;
}

float Camera::PixelWidth() const {
    if (_fixedSize) return _fixedWidth;
    if (auto* engine = Engine::Current())
        if (auto* system = engine->GetSystem<Scene3DRenderSystem>(); system && system->ScreenSize().x > 0.0f)
            return system->ScreenSize().x;
    return DEFAULT_PIXEL_WIDTH;
}

float Camera::PixelHeight() const {
    if (_fixedSize) return _fixedHeight;
    if (auto* engine = Engine::Current())
        if (auto* system = engine->GetSystem<Scene3DRenderSystem>(); system && system->ScreenSize().y > 0.0f)
            return system->ScreenSize().y;
    return DEFAULT_PIXEL_HEIGHT;
}

// The height is positive on each path above, so this never divides by zero; the default size gives
// 540 / 960 = 0.5625.
float Camera::Aspect() const { return PixelWidth() / PixelHeight(); }

Transform* Camera::GetTransform() const { return GetSceneObject().GetComponent<Transform>(); }

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform* transform = GetTransform();
    if (!transform) return Matrix4x4::identity;
    return Matrix4x4::View(transform->Position(), transform->Rotation());
}

Matrix4x4 Camera::ProjectionMatrix() const {
    return Matrix4x4::Perspective(FieldOfView, Aspect(), NearClipPlane, FarClipPlane);
}

namespace {

float HalfTan(float fieldOfView) {
    // The tangent is 0 at 0 degrees and blows up towards 180, so the clamp keeps the divisions by
    // it usable. 60 degrees gives tan(30) = 0.577.
    float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    return std::tan(fov * 0.5f * Mathf::Deg2Rad);
}

} // namespace

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
    float depth = view.z;
    // Keep the divide finite for a point in the camera's own plane.
    float divisor = std::fabs(depth) < 1e-6f ? (depth < 0.0f ? -1e-6f : 1e-6f) : depth;
    float halfTan = HalfTan(FieldOfView);
    // Behind the camera the divisor is negative, so the point comes out mirrored; callers must
    // check the sign of the returned z. With a 60 degree view, a point 1 up at depth 2 has ndcY
    // 0.866 and viewport y 0.067, near the top.
    float ndcX = view.x / (divisor * halfTan * Aspect());
    float ndcY = view.y / (divisor * halfTan);
    return {ndcX * 0.5f + 0.5f, 0.5f - ndcY * 0.5f, depth};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 viewport = WorldToViewportPoint(world);
    return {viewport.x * PixelWidth(), viewport.y * PixelHeight(), viewport.z};
}

Vector3 Camera::ViewportToView(Vector2 viewport, float depth) const {
    float halfTan = HalfTan(FieldOfView);
    float ndcX = viewport.x * 2.0f - 1.0f;
    float ndcY = 1.0f - viewport.y * 2.0f;
    return {ndcX * halfTan * Aspect() * depth, ndcY * halfTan * depth, depth};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Transform* transform = GetTransform();
    Vector3 view = ViewportToView({viewport.x, viewport.y}, viewport.z);
    if (!transform) return view;
    return transform->Position() + transform->Rotation() * view;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint({screen.x / PixelWidth(), screen.y / PixelHeight(), screen.z});
}

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
    const Transform* transform = GetTransform();
    Vector3 through = ViewportToView(viewport, 1.0f);
    // Scaling before normalizing matters: z is still 1 here, so the origin lands on the flat near
    // plane, not on a sphere around the camera.
    Vector3 origin = through * NearClipPlane;
    Vector3 direction = through.Normalized();
    if (!transform) return {origin, direction};
    Quaternion rotation = transform->Rotation();
    return {transform->Position() + rotation * origin, (rotation * direction).Normalized()};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    return ViewportPointToRay({screen.x / PixelWidth(), screen.y / PixelHeight()});
}

} // namespace engine
