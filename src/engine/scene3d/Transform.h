#pragma once

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace engine {

enum class Space { World, Self };

// Position, rotation and scale of a SceneObject in 3D. The hierarchy is the SceneObject's:
// the parent frame is the nearest ancestor that has a Transform (ancestors without one
// count as the identity).
//
// World values are cached and revalidated on use: each read walks up the ancestors and
// compares their cache stamps, so a change anywhere above (moving, reparenting, a parent
// destroyed) is seen without any notification.
class Transform : public Component {
public:
    Transform() = default;
    explicit Transform(Vector3 localPosition, Quaternion localRotation = Quaternion::identity,
                       Vector3 localScale = Vector3::one);

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position);
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion rotation);
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale);
    // Degrees, each in [0, 360).
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);
    // The world scale as far as a matrix can tell it (skew from rotated non-uniform parents
    // folds into it).
    Vector3 LossyScale() const;

    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const;

    Vector3 TransformPoint(Vector3 point) const { return LocalToWorldMatrix().MultiplyPoint3x4(point); }
    Vector3 InverseTransformPoint(Vector3 point) const { return WorldToLocalMatrix().MultiplyPoint3x4(point); }
    // Rotation only: lengths are kept.
    Vector3 TransformDirection(Vector3 direction) const { return Rotation() * direction; }
    Vector3 InverseTransformDirection(Vector3 direction) const { return Rotation().Inverse() * direction; }
    // Rotation and scale.
    Vector3 TransformVector(Vector3 vector) const { return LocalToWorldMatrix().MultiplyVector(vector); }
    Vector3 InverseTransformVector(Vector3 vector) const { return WorldToLocalMatrix().MultiplyVector(vector); }

    Vector3 Forward() const { return Rotation() * Vector3::forward; }
    Vector3 Right() const { return Rotation() * Vector3::right; }
    Vector3 Up() const { return Rotation() * Vector3::up; }
    // Turns the object so that its forward is direction (world), up kept near Vector3::up.
    void SetForward(Vector3 direction);

    // Points forward at target, keeping the local up as close to worldUp as it can.
    // A target at the object's own position leaves the rotation as it is.
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::up);
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up) { LookAt(target.Position(), worldUp); }
    // Moves by translation, read in the object's own axes (Space::Self) or the world's.
    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    // Turns by Euler degrees (z, then x, then y), about the object's own axes or the world's.
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);

    // The nearest ancestor with a Transform, or nullptr.
    Transform* Parent() const;

private:
    void MarkLocalChanged() { _cacheValid = false; }
    // Brings the cached world values up to date with this transform and its ancestors.
    void Validate() const;

    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::one;

    mutable Matrix4x4 _world;
    mutable Quaternion _worldRotation;
    mutable std::uint64_t _cachedParentId = 0;
    mutable std::uint64_t _cachedParentStamp = 0;
    // Bumped on every recompute, so children can tell that their parent frame moved.
    mutable std::uint64_t _stamp = 0;
    mutable bool _cacheValid = false;
};

} // namespace engine
