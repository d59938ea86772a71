/*
 * Turns gestures and a follow target into moves of the camera rig, within limits read from JSON.
 * Pan, Rotate and Zoom only add to pending amounts and set _process; Update then lets Process
 * apply each amount and shrink it until it drops below REST_THRESHOLD. SetRig has to come before
 * SetView, and so do the limits, because SetView clamps the distance to them. Start takes the pan
 * centre from the laid-out rig and then restores the view that OnDisable left in the class-wide
 * fields.
 */
#include "map/CameraController.h"

#include <cmath>
#include <utility>

#include "engine/assets/ContentFields.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Transform.h"
#include "flow/GameManager.h"
#include "map/MapController.h"

namespace wildmend {

using engine::Mathf::Clamp;
using engine::Mathf::Lerp;
using engine::Vector2;
using engine::Vector3;

namespace {

// A full-width drag turns by this many degrees, a full-height one tilts by it.
constexpr float TURN_PER_SCREEN = 45.0f;
// Spreading the fingers by the full screen height comes this many units closer.
constexpr float ZOOM_PER_SCREEN = 20.0f;
// Zoomed fully out the pan range is this share of its span (1.1 - 1).
constexpr float ZOOM_RANGE_BASE = 1.1f;

// NOTE: the one place where our y-down screen meets the camera's y-up
// reading. Pans and the follow pull are measured between our own screen
// points, so they need no flip; only the tilt reads "up" from the finger.
Vector2 ScreenUp(Vector2 deltaDown) { return {deltaDown.x, -deltaDown.y}; }

// Euler angles come back in 0..360; pitch below the horizon reads as 270..360.
float SignedAngle(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

// Limits beyond this are a typing error, not a map.
constexpr double LIMIT_RANGE = 1e6;

void AddError(std::string& error, const std::string& line) { error += (error.empty() ? "" : "; ") + line; }

void ReadLimit(const nlohmann::ordered_json& object, const char* key, float& value, std::string& error) {
    if (!object.contains(key)) return;
    std::string problem;
    if (auto number = engine::content::ReadNumber(object, key, problem, -LIMIT_RANGE, LIMIT_RANGE))
        value = static_cast<float>(*number);
    else
        AddError(error, "camera limit " + problem);
}

void ReadRange(const nlohmann::ordered_json& object, const char* minKey, const char* maxKey, float& min,
               float& max, std::string& error) {
    ReadLimit(object, minKey, min, error);
    ReadLimit(object, maxKey, max, error);
    // The check sees defaults as well as values read: minXPan 1200 on its own meets the default
    // maximum of 1000, so the range becomes 1000 to 1200 and an error line is added.
    if (min > max) {
        AddError(error, std::string("camera limit \"") + minKey + "\" is above \"" + maxKey + "\"");
        std::swap(min, max);
    }
}

} // namespace

CameraLimits ReadCameraLimits(const nlohmann::ordered_json& object, std::string& error) {
    CameraLimits limits;
    if (!object.is_object()) {
        error = "camera limits are not an object";
        return limits;
    }
    ReadRange(object, "minXPan", "maxXPan", limits.MinXPan, limits.MaxXPan, error);
    ReadRange(object, "minZPan", "maxZPan", limits.MinZPan, limits.MaxZPan, error);
    ReadRange(object, "minXAngle", "maxXAngle", limits.MinXAngle, limits.MaxXAngle, error);
    ReadRange(object, "minYAngle", "maxYAngle", limits.MinYAngle, limits.MaxYAngle, error);
    ReadRange(object, "minDistance", "maxDistance", limits.MinDistance, limits.MaxDistance, error);
    return limits;
}

void CameraController::SetRig(engine::Transform* rig, engine::Transform* cameraTransform, engine::Camera* camera) {
    _cameraRig = rig;
    _cameraTransform = cameraTransform;
    _camera = camera;
}

void CameraController::SetView(Vector3 pivot, Vector3 eulerDegrees, float distance) {
    _deltaMove = Vector2::zero;
    _deltaRotate = Vector2::zero;
    _deltaZoom = 0.0f;
    _process = false;
    if (_cameraRig) {
        _cameraRig->SetPosition(pivot);
        _cameraRig->SetRotation(engine::Quaternion::Euler(eulerDegrees));
    }
    // The camera sits behind the pivot on the rig's z axis, so a distance of 30 becomes a local z
    // of -30.
    if (_cameraTransform) {
        _cameraTransform->SetLocalPosition({0, 0, -Clamp(distance, _limits.MinDistance, _limits.MaxDistance)});
        _cameraTransform->SetLocalRotation(engine::Quaternion::identity);
    }
}

CameraView CameraController::View() const {
    CameraView view;
    if (_cameraRig) {
        view.Position = _cameraRig->Position();
        view.Rotation = _cameraRig->Rotation();
    }
    view.Distance = Distance();
    return view;
}

void CameraController::Pan(Vector2 deltaPosition) {
    // The player's drag takes the view: the follow would pull it straight back.
    _followTransform = nullptr;
    _deltaMove += deltaPosition;
    _process = true;
}

void CameraController::Rotate(Vector2 deltaPosition) {
    _deltaRotate += deltaPosition;
    _process = true;
}

void CameraController::Zoom(float deltaDistance) {
    _deltaZoom += deltaDistance;
    _process = true;
}

void CameraController::Follow(engine::Transform* followTransform) { _followTransform = followTransform; }

// _lastDistance holds the raw local z, hence the sign change here and none in Start.
CameraView CameraController::RememberedView() { return {_lastPosition, _lastRotation, -_lastDistance}; }

void CameraController::ForgetView() {
    _lastPosition = Vector3::zero;
    _lastRotation = engine::Quaternion::identity;
    _lastDistance = 0.0f;
}

void CameraController::Start() {
    if (GameManager::Exists())
        if (MapController* map = GameManager::Instance()->Map.Get()) map->Camera = this;
    if (!_cameraRig) return;
    // The pan centre must be read before the remembered view moves the rig, or the range would
    // shrink around the last view instead of the laid-out one.
    Vector3 local = _cameraRig->LocalPosition();
    _offsetX = local.x;
    _offsetZ = local.z;
    // Zero and identity mean that nothing is remembered, so after ForgetView the laid-out view
    // stays.
    if (_lastPosition != Vector3::zero) _cameraRig->SetPosition(_lastPosition);
    if (_lastRotation != engine::Quaternion::identity) _cameraRig->SetRotation(_lastRotation);
    if (_lastDistance != 0.0f && _cameraTransform) _cameraTransform->SetLocalPosition({0, 0, _lastDistance});
}

void CameraController::OnDisable() {
    if (!_cameraRig || !_cameraTransform) return;
    _lastPosition = _cameraRig->Position();
    _lastRotation = _cameraRig->Rotation();
    _lastDistance = _cameraTransform->LocalPosition().z;
}

void CameraController::Update() {
    if (!_cameraRig || !_cameraTransform || !_camera) return;
    if (engine::Transform* target = _followTransform.Get()) {
        Vector3 rig = _camera->WorldToScreenPoint(_cameraRig->Position());
        Vector3 aim = _camera->WorldToScreenPoint(target->Position());
        // This acts like a drag from the target to the pivot and replaces the pending move, so the
        // pull does not build up. With the pivot at x 400, the target at 500 and a 0.02 s frame it
        // gives -20 pixels; at that frame time a gap under 2.5 pixels falls below REST_THRESHOLD
        // and is left.
        _deltaMove = Vector2{rig.x - aim.x, rig.y - aim.y} * (FOLLOW_PULL * engine::Time::DeltaTime());
        _process = true;
    }
    if (_process) _process = Process();
}

// Applies each pending amount in full, then keeps _easeRatio of it for the next frame: a 10 pixel
// pan moves by 10, 8.5, 7.225 and so on, so the glide is much longer than the gesture and counts
// frames, not seconds. False means that all amounts are at rest, which clears _process.
bool CameraController::Process() {
    bool moved = false;
    if (_deltaMove.Magnitude() >= REST_THRESHOLD) {
        ProcessMovement(_deltaMove);
        _deltaMove *= _easeRatio;
        moved = true;
    }
    if (_deltaRotate.Magnitude() >= REST_THRESHOLD) {
        ProcessRotation(_deltaRotate);
        _deltaRotate *= _easeRatio;
        moved = true;
    }
    if (std::fabs(_deltaZoom) >= REST_THRESHOLD) {
        ProcessZoom(_deltaZoom);
        // The pan range depends on the zoom: keep the pivot inside it.
        ProcessMovement(Vector2::zero);
        _deltaZoom *= _easeRatio;
        return true;
    }
    return moved;
}

bool CameraController::GroundAlongForward(Vector2 screenPoint, Vector3& point, float& distance) const {
    engine::Ray ray = _camera->ScreenPointToRay(screenPoint);
    // Every ray takes the camera's forward direction, so perspective does not bend the distance
    // between two ground points.
    ray.Direction = _cameraTransform->Forward();
    if (!_groundPlane.Raycast(ray, distance)) return false;
    point = ray.GetPoint(distance);
    return true;
}

void CameraController::ProcessMovement(Vector2 deltaPosition) {
    Vector3 p1;
    Vector3 p2;
    float d = 0.0f;
    float unused = 0.0f;
    // Looking away from the ground there is nothing to drag: skip this step.
    if (!GroundAlongForward(Vector2::zero, p1, d)) return;
    // The minus sign sends the pivot against the finger, and d makes a drag cover more ground from
    // farther away. A zero delta gives p2 equal to p1, which leaves only the clamping below.
    if (!GroundAlongForward(deltaPosition * (-d * 0.5f), p2, unused)) return;

    float span = _limits.MaxDistance - _limits.MinDistance;
    // With a fixed zoom (min == max) the camera counts as fully zoomed in.
    float zoomedOut = span > 0.0f ? (Distance() - _limits.MinDistance) / span : 0.0f;
    // With distances 10 to 50, a centre of 20 and MaxXPan 120, a distance of 30 gives t = 0.6 and
    // maxX = 80, while 50 gives t = 0.1 and maxX = 30.
    float t = ZOOM_RANGE_BASE - zoomedOut;
    float minX = Lerp(_offsetX, _limits.MinXPan, t);
    float maxX = Lerp(_offsetX, _limits.MaxXPan, t);
    float minZ = Lerp(_offsetZ, _limits.MinZPan, t);
    float maxZ = Lerp(_offsetZ, _limits.MaxZPan, t);

    Vector3 rig = _cameraRig->Position();
    Vector3 shift = p2 - p1;
    _cameraRig->SetPosition(
        {Clamp(rig.x + shift.x, minX, maxX), rig.y + shift.y, Clamp(rig.z + shift.z, minZ, maxZ)});
}

void CameraController::ProcessRotation(Vector2 deltaPosition) {
    Vector2 up = ScreenUp(deltaPosition);
    Vector3 euler = _cameraRig->EulerAngles();
    // Without the signed angle a pitch of 350 would clamp to the maximum instead of the minimum.
    // On a screen 800 pixels high, dragging 80 down adds 4.5 degrees.
    float pitch = SignedAngle(euler.x) - up.y * TURN_PER_SCREEN / ScreenHeight();
    float yaw = euler.y + up.x * TURN_PER_SCREEN / ScreenWidth();
    if (yaw < 0.0f) yaw += 360.0f;
    else if (yaw > 360.0f) yaw -= 360.0f;
    // Yaw is wrapped first because the shifted limits are compared with it directly: the default
    // -90 to 90 becomes 90 to 270.
    _cameraRig->SetRotation(engine::Quaternion::Euler(Clamp(pitch, _limits.MinXAngle, _limits.MaxXAngle),
                                                      Clamp(yaw, _limits.MinYAngle + 180.0f, _limits.MaxYAngle + 180.0f),
                                                      0.0f));
}

void CameraController::ProcessZoom(float deltaFingersDistance) {
    // Spreading the fingers by 80 pixels on a screen 800 high brings the camera 2 units closer.
    float distance = Distance() - deltaFingersDistance * ZOOM_PER_SCREEN / ScreenHeight();
    _cameraTransform->SetLocalPosition({0, 0, -Clamp(distance, _limits.MinDistance, _limits.MaxDistance)});
}

float CameraController::Distance() const { return _cameraTransform ? -_cameraTransform->LocalPosition().z : 0.0f; }

float CameraController::ScreenWidth() const { return _camera->PixelWidth(); }

float CameraController::ScreenHeight() const { return _camera->PixelHeight(); }

} // namespace wildmend
