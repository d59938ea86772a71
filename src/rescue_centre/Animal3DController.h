#pragma once
// The 3D figure of an animal in the rescue centre. The panel tells it where to
// stand and whether it hangs from the player's finger; it glides, turns and
// scales towards those targets by itself and now and then plays an idle
// animation ("Animation" 1 or 2 for 3 s). From recovery on it wears its healed
// face (no bandage, a happy brow), as the animal's card does.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
class MeshRenderer;
class Transform;
} // namespace engine

namespace wildmend {

class Animal3DController : public engine::Component {
public:
    // Units a second the figure walks, degrees-fraction a second it turns, scale a second.
    static constexpr float MOVE_SPEED = 25.0f;
    static constexpr float TURN_SPEED = 4.0f;
    static constexpr float SCALE_SPEED = 3.0f;
    // How far above the finger the hanging figure is held, in pixels per 1080 of screen height.
    static constexpr float HANG_LIFT = 200.0f;

    // Reading gives where the figure is now; writing sets where it goes.
    engine::Vector3 Position() const;
    void SetPosition(engine::Vector3 target) { _targetPosition = target; }
    engine::Quaternion Rotation() const;
    void SetRotation(engine::Quaternion target) { _targetRotation = target; }
    bool IsHanging() const { return _isHanging; }
    void SetIsHanging(bool hanging);

    engine::Vector3 TargetPosition() const { return _targetPosition; }
    engine::Quaternion TargetRotation() const { return _targetRotation; }
    float TargetScale() const { return _targetScale; }
    // The idle animation playing now (0 none).
    int IdleAnimation() const;

    // The two looks of the figure's face; one of them is drawn.
    engine::Ref<engine::MeshRenderer> HurtFace, HealedFace;
    void SetHealed(bool healed);
    bool IsHealed() const { return _healed; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine IdleRoutine();
    engine::Transform* Own() const;

    engine::Ref<engine::Animator> _animator;
    engine::RoutineHandle _idle;
    engine::Vector3 _targetPosition;
    engine::Quaternion _targetRotation = engine::Quaternion::identity;
    float _targetScale = 1.0f;
    bool _isHanging = false;
    bool _healed = false;
};

} // namespace wildmend
