#pragma once
// The map's camera: one-finger pans over the ground, two-finger turns and
// tilts, pinch zooms, and a follow target that pulls the view towards it.
// Gestures only add to pending amounts; each frame spends a share of them and
// keeps _easeRatio of the rest, so the view glides to rest.
//
// Built from two objects: a rig (a pivot on the ground carrying position, yaw
// and pitch) and the camera object, its child at (0, 0, -distance) looking at
// the pivot. The scene builder creates both and hands them in with SetRig,
// with the limits from the map's content (ReadCameraLimits).
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene3d/Plane.h"
#include "flow/MapCameraInput.h"

namespace engine {
class Camera;
class Transform;
} // namespace engine

namespace wildmend {

struct CameraLimits {
    // Pan range of the pivot when fully zoomed in; zoomed out it shrinks
    // towards the laid-out centre (one tenth of the span at the far end).
    float MinXPan = 1000.0f;
    float MaxXPan = 1000.0f;
    float MinZPan = 1000.0f;
    float MaxZPan = 1000.0f;
    // Pitch, degrees.
    float MinXAngle = 0.0f;
    float MaxXAngle = 90.0f;
    // Yaw, degrees, applied with 180 added.
    float MinYAngle = -90.0f;
    float MaxYAngle = 90.0f;
    // Zoom distance from the pivot, map units.
    float MinDistance = 1.0f;
    float MaxDistance = 1000.0f;
};

// Reads the limits from a JSON object with the keys "minXPan", "maxXPan",
// "minZPan", "maxZPan", "minXAngle", "maxXAngle", "minYAngle", "maxYAngle",
// "minDistance", "maxDistance" (each optional). A value that is not a finite
// number keeps its default and adds a line to error; min above max swaps them.
CameraLimits ReadCameraLimits(const nlohmann::ordered_json& object, std::string& error);

// What the view is, for the dump and for the remembered view.
struct CameraView {
    engine::Vector3 Position;
    engine::Quaternion Rotation = engine::Quaternion::identity;
    // From the camera object to the pivot (the negated local z).
    float Distance = 0.0f;
};

class CameraController : public engine::Component, public MapCameraInput {
public:
    static constexpr float EASE_RATIO = 0.85f;
    // Pending amounts below this many pixels are spent.
    static constexpr float REST_THRESHOLD = 0.5f;
    // How hard a follow target pulls, per second.
    static constexpr float FOLLOW_PULL = 10.0f;

    void SetRig(engine::Transform* rig, engine::Transform* cameraTransform, engine::Camera* camera);
    void SetLimits(const CameraLimits& limits) { _limits = limits; }
    const CameraLimits& Limits() const { return _limits; }
    // The ground that pans are measured on (horizontal through the origin by default).
    void SetGroundPlane(engine::Plane plane) { _groundPlane = plane; }

    // Places the pivot, turns it and sets the zoom distance (clamped to the
    // limits) at once, dropping whatever is pending. Before the first frame
    // this lays out the view, whose x and z are the centre of the pan range.
    void SetView(engine::Vector3 pivot, engine::Vector3 eulerDegrees, float distance);
    CameraView View() const;

    // Pixels of finger movement, our screen's y down.
    void Pan(engine::Vector2 deltaPosition) override;
    void Rotate(engine::Vector2 deltaPosition) override;
    // Change of the distance between two fingers, pixels (spreading zooms in).
    void Zoom(float deltaDistance) override;

    // A new target replaces the old one; null stops following.
    void Follow(engine::Transform* followTransform);
    engine::Transform* FollowTarget() const { return _followTransform.Get(); }
    // Whether something is still pending.
    bool IsMoving() const { return _process; }

    engine::Transform* Rig() const { return _cameraRig.Get(); }
    engine::Transform* CameraTransform() const { return _cameraTransform.Get(); }
    engine::Camera* GetCamera() const { return _camera.Get(); }

    // The view the last map camera left with (kept across map scene loads);
    // a fresh game forgets it.
    static CameraView RememberedView();
    static void ForgetView();

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    bool Process();
    void ProcessMovement(engine::Vector2 deltaPosition);
    void ProcessRotation(engine::Vector2 deltaPosition);
    void ProcessZoom(float deltaFingersDistance);
    // The ground point of a ray through the screen point along the camera's
    // forward; false when it misses the ground.
    bool GroundAlongForward(engine::Vector2 screenPoint, engine::Vector3& point, float& distance) const;
    float Distance() const;
    float ScreenWidth() const;
    float ScreenHeight() const;

    engine::Ref<engine::Transform> _cameraRig;
    engine::Ref<engine::Transform> _cameraTransform;
    engine::Ref<engine::Camera> _camera;
    CameraLimits _limits;
    engine::Plane _groundPlane;

    engine::Vector2 _deltaMove;
    engine::Vector2 _deltaRotate;
    float _deltaZoom = 0.0f;
    float _easeRatio = EASE_RATIO;
    bool _process = false;
    float _offsetX = 0.0f;
    float _offsetZ = 0.0f;
    engine::Ref<engine::Transform> _followTransform;

    // NOTE: class-wide, so the view outlives the map scene.
    static inline engine::Vector3 _lastPosition;
    static inline engine::Quaternion _lastRotation = engine::Quaternion::identity;
    static inline float _lastDistance = 0.0f;
};

} // namespace wildmend
