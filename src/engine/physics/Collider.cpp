/*
 * Ties a collider's life and its setters to the physics world: enabling adds it, disabling removes
 * it, and a changed shape setting goes through ShapeChanged() for a rebuild.
 */
#include "engine/physics/Collider.h"

#include "engine/SceneObject.h"
#include "engine/physics/Footprint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

void Collider::OnEnable() { PhysicsWorld::Get().Impl().AddCollider(*this); }

void Collider::OnDisable() { PhysicsWorld::Get().Impl().RemoveCollider(*this); }

void Collider::ShapeChanged() {
    _warnedEmpty = false;
    // Without a record the collider is attached to no body, so there is nothing to rebuild.
    if (_record) PhysicsWorld::Get().Impl().RebuildCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
    _center = center;
    ShapeChanged();
}

Bounds Collider::Bounds() const {
    const Node& n = GetNode();
    detail::BoundsBuilder box;
    DescribeShape(n.LocalToWorldMatrix(), n.LossyScale(), box);
    // A shape that described nothing gets a zero-size box at the node's position.
    if (box.empty) return engine::Bounds{n.Position(), Vec3(0.0f)};
    return engine::Bounds::FromMinMax(box.min, box.max);
}

Rigidbody* Collider::AttachedRigidbody() const { return _record ? _record->rigidbody : nullptr; }

}  // namespace engine
