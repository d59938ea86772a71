/*
 * Drives a 3D animal's position, rotation, scale and idle animation. SetIsHanging sets the scale
 * and rotation targets, and Update brings the transform closer to them each frame; while the
 * animal hangs, Update places it at the ground point under the touch instead of moving it to its
 * target position. Start finds the animator and launches the idle routine, which runs beside
 * Update and shares only the animator with SetIsHanging.
 */
#include "rescue_centre/Animal3DController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/Transform.h"
#include "engine/core/Time.h"

namespace wildmend {

engine::Transform* Animal3DController::Own() const {
    return GetComponent<engine::Transform>();
}

engine::Vector3 Animal3DController::Position() const {
    auto* t = Own();
    return t ? t->Position() : engine::Vector3::zero;
}

engine::Quaternion Animal3DController::Rotation() const {
    auto* t = Own();
    return t ? t->Rotation() : engine::Quaternion::identity;
}

int Animal3DController::IdleAnimation() const {
    engine::Animator* animator = _animator.Get();
    return animator ? animator->GetInteger("Animation") : 0;
}

void Animal3DController::SetIsHanging(bool hanging) {
    if (hanging == _isHanging) return;
    _isHanging = hanging;
    if (engine::Animator* animator = _animator.Get()) animator->SetBool("Hanging", hanging);
    // The target is set even without an animator, as before Start has run, so the size still
    // follows.
    _targetScale = hanging ? 2.0f : 1.0f;
    // Facing against the camera's forward direction turns the animal towards the viewer. The
    // direction is taken once, at this change, and letting go leaves the rotation target as it is.
    if (hanging)
        if (engine::Camera* camera = engine::Camera::Main())
            if (auto* eye = camera->GetTransform()) _targetRotation = engine::Quaternion::LookRotation(-eye->Forward());
}

void Animal3DController::SetHealed(bool healed) {
    _healed = healed;
    if (engine::MeshRenderer* hurt = HurtFace.Get()) hurt->SetEnabled(!healed);
    if (engine::MeshRenderer* well = HealedFace.Get()) well->SetEnabled(healed);
}

void Animal3DController::Start() {
    _animator = GetSceneObject().GetComponentInChildren<engine::Animator>(true);
    _idle = StartRoutine(IdleRoutine());
}

// Loops without end: a pause of 3 to 5 seconds, an animation number held for 3 seconds, then back
// to 0. The animator is fetched anew after each wait, and a null one just skips that step.
engine::Routine Animal3DController::IdleRoutine() {
    while (true) {
        co_await engine::WaitForSeconds{engine::Random::Range(3.0f, 5.0f)};
        if (engine::Animator* animator = _animator.Get()) animator->SetInteger("Animation", engine::Random::Range(1, 3));
        co_await engine::WaitForSeconds{3.0f};
        if (engine::Animator* animator = _animator.Get()) animator->SetInteger("Animation", 0);
    }
}

void Animal3DController::Update() {
    engine::Transform* t = Own();
    if (!t) return;
    const float dt = engine::Time::DeltaTime();
    if (_isHanging) {
        engine::Camera* camera = engine::Camera::Main();
        if (camera && engine::Input::TouchCount() > 0) {
            engine::Vector2 pointer = engine::Input::GetTouch(0).Position;
            // The offset is given for a picture 1080 pixels high and scales with the real height:
            // a height of 2160 doubles it, 540 halves it.
            pointer.y -= HANG_LIFT * (camera->PixelHeight() / 1080.0f);
            engine::RaycastHit hit;
            // Without ground under the point the hit point is the zero point.
            engine::Physics::Raycast(camera->ScreenPointToRay(pointer), hit, engine::Mathf::Infinity,
                                     engine::PhysicsLayers::LayerBit(engine::PhysicsLayers::MAP_COLLIDER));
            t->SetPosition(hit.Point);
        }
    } else if (engine::Vector3::Distance(t->Position(), _targetPosition) > 0.1f) {
        // The step grows with the frame time, so speed does not depend on the frame rate; a gap of
        // 0.1 or less is left alone.
        t->SetPosition(engine::Vector3::MoveTowards(t->Position(), _targetPosition, MOVE_SPEED * dt));
    }
    // Runs in both states. Each frame covers a share of the angle still left, so the turn slows
    // near its end, and the 0.1 degree limit stops it.
    if (engine::Quaternion::Angle(t->Rotation(), _targetRotation) > 0.1f)
        t->SetRotation(engine::Quaternion::Slerp(t->Rotation(), _targetRotation, TURN_SPEED * dt));
    float scale = t->LocalScale().x;
    if (std::fabs(_targetScale - scale) > 0.05f) {
        float step = SCALE_SPEED * dt;
        // The bound prevents overshooting: from 1.93 towards 2 with a step of 0.1, the sum 2.03 is
        // cut to 2. Only x is read, and all three axes receive the result.
        scale = scale < _targetScale ? std::fmin(scale + step, _targetScale) : std::fmax(scale - step, _targetScale);
        t->SetLocalScale({scale, scale, scale});
    }
}

} // namespace wildmend
