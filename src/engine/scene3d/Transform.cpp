/*
 * Places an object relative to its nearest ancestor with a Transform, and derives world values
 * only when they are asked for. The local position, rotation and scale are the source, and the
 * world matrix and rotation are a cache that Validate refreshes before a read. World-space setters
 * convert into the parent's frame and end in the SetLocal methods.
 */
#include "engine/scene3d/Transform.h"

#include "engine/core/SceneObject.h"

namespace engine {

Transform::Transform(Vector3 localPosition, Quaternion localRotation, Vector3 localScale)
    : _localPosition(localPosition), _localRotation(localRotation.Normalized()), _localScale(localScale) {}

void Transform::SetLocalPosition(Vector3 position) {
    _localPosition = position;
    MarkLocalChanged();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    _localRotation = rotation.Normalized();
    MarkLocalChanged();
}

void Transform::SetLocalScale(Vector3 scale) {
    _localScale = scale;
    MarkLocalChanged();
}

// Ancestors without a Transform are skipped, so they do not break the chain.
Transform* Transform::Parent() const {
    for (SceneObject* o = GetSceneObject().Parent(); o; o = o->Parent())
        if (auto* t = o->GetComponent<Transform>()) return t;
    return nullptr;
}

// Brings the ancestors up to date first, so even a cached read walks the chain to the root.
void Transform::Validate() const {
    const Transform* parent = Parent();
    std::uint64_t parentId = 0;
    std::uint64_t parentStamp = 0;
    if (parent) {
        parent->Validate();
        // Instance ids are never reused, so a new parent at an old address still counts as new.
        parentId = parent->InstanceId();
        parentStamp = parent->_stamp;
    }
    // If a parent's stamp goes from 4 to 5, a child that remembers 4 recomputes and raises its own
    // stamp, which passes the change on to its children.
    if (_cacheValid && parentId == _cachedParentId && parentStamp == _cachedParentStamp) return;
    Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    if (parent) {
        _world = parent->_world * local;
        // Carried beside the matrix so that scale cannot disturb it, and normalised to stop
        // rounding error growing down the chain.
        _worldRotation = (parent->_worldRotation * _localRotation).Normalized();
    } else {
        _world = local;
        _worldRotation = _localRotation;
    }
    _cachedParentId = parentId;
    _cachedParentStamp = parentStamp;
    ++_stamp;
    _cacheValid = true;
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    Validate();
    return _world;
}

Matrix4x4 Transform::WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

Vector3 Transform::Position() const { return LocalToWorldMatrix().GetPosition(); }

Quaternion Transform::Rotation() const {
    Validate();
    return _worldRotation;
}

Vector3 Transform::LossyScale() const { return LocalToWorldMatrix().LossyScale(); }

void Transform::SetPosition(Vector3 position) {
    if (const Transform* parent = Parent())
        SetLocalPosition(parent->WorldToLocalMatrix().MultiplyPoint3x4(position));
    else
        SetLocalPosition(position);
}

void Transform::SetRotation(Quaternion rotation) {
    if (const Transform* parent = Parent())
        SetLocalRotation(parent->Rotation().Inverse() * rotation.Normalized());
    else
        SetLocalRotation(rotation);
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

void Transform::SetForward(Vector3 direction) {
    // A direction shorter than about 1e-6 defines no facing, so the rotation stays as it was.
    if (direction.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, Vector3::up));
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 direction = target - Position();
    if (direction.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
    // Only the rotation is applied, so the distance moved is in world units whatever the scale.
    if (relativeTo == Space::Self) translation = Rotation() * translation;
    SetPosition(Position() + translation);
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    Quaternion turn = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * turn);
    else
        SetRotation(turn * Rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
    if (axis.SqrMagnitude() < 1e-12f) return;
    Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * turn);
    else
        SetRotation(turn * Rotation());
}

} // namespace engine
