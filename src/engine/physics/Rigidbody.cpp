/*
 * Keeps the settings of a moving body and passes them to the physics world. Enabling and disabling
 * put the body into that world and take it out; in between, `_record` leads to its Box2D body.
 * Setters store their value first and then go through `Apply`, so a value set while the body is
 * out of the world is kept. Velocities go straight to Box2D, while move targets wait in the record
 * for the next step.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {
detail::PhysicsWorldImpl& Impl() { return PhysicsWorld::Get().Impl(); }
}  // namespace

void Rigidbody::OnEnable() { Impl().AddRigidbody(*this); }
void Rigidbody::OnDisable() { Impl().RemoveRigidbody(*this); }

void Rigidbody::Apply() {
    if (_record) Impl().ApplyRigidbody(*this);
}

void Rigidbody::SetMass(float mass) {
    // Written as a negated test so that NaN is refused along with zero and negative values; the
    // old mass then stays.
    if (!(mass > 0)) {
        spdlog::error("mass {} of '{}' refused: it must be positive", mass, Name());
        return;
    }
    _mass = mass;
    Apply();
}

void Rigidbody::SetDrag(float drag) {
    _drag = drag;
    Apply();
}

void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = drag;
    Apply();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    _isKinematic = kinematic;
    Apply();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    _constraints = constraints;
    Apply();
}

void Rigidbody::SetCollisionDetection(CollisionDetectionMode mode) {
    _collisionDetection = mode;
    Apply();
}

void Rigidbody::SetCanSleep(bool canSleep) {
    _canSleep = canSleep;
    Apply();
}

Vec3 Rigidbody::Velocity() const {
    if (!_record) return _velocity;
    Vec3 v = detail::FromPlane(_record->body->GetLinearVelocity());
    // A joint holds a frozen axis to within the solver's tolerance; it reads as frozen.
    if (HasConstraint(_constraints, RigidbodyConstraints::FreezePositionX)) v.x = 0;
    if (HasConstraint(_constraints, RigidbodyConstraints::FreezePositionZ)) v.z = 0;
    return v;
}

// The height component is dropped and frozen axes are zeroed before storing, so `_velocity` never
// holds motion along an axis frozen at the time of the call.
void Rigidbody::SetVelocity(const Vec3& velocity) {
    Vec3 v(velocity.x, 0.0f, velocity.z);
    if (HasConstraint(_constraints, RigidbodyConstraints::FreezePositionX)) v.x = 0;
    if (HasConstraint(_constraints, RigidbodyConstraints::FreezePositionZ)) v.z = 0;
    _velocity = v;
    // A body frozen still is kinematic inside: a velocity would move it.
    if (_record && (_record->body->GetType() == b2_dynamicBody || _isKinematic))
        _record->body->SetLinearVelocity(detail::ToPlane(v));
}

// Box2D's angle runs opposite to the yaw, hence the minus sign: setting y = 2 stores -2, and
// reading turns it back into 2.
Vec3 Rigidbody::AngularVelocity() const {
    if (HasConstraint(_constraints, RigidbodyConstraints::FreezeRotationY)) return Vec3(0.0f);
    float w = _record ? _record->body->GetAngularVelocity() : _angularVelocity;
    return Vec3(0.0f, -w, 0.0f);
}

void Rigidbody::SetAngularVelocity(const Vec3& radiansPerSecond) {
    float w = HasConstraint(_constraints, RigidbodyConstraints::FreezeRotationY) ? 0.0f : -radiansPerSecond.y;
    _angularVelocity = w;
    if (_record && (_record->body->GetType() == b2_dynamicBody || _isKinematic)) _record->body->SetAngularVelocity(w);
}

// The node and the body agree after every step; between steps the node is the truth (a body
// whose node was moved follows it at the next step).
Vec3 Rigidbody::Position() const { return GetNode().Position(); }
Quat Rigidbody::Rotation() const { return GetNode().Rotation(); }

// Out of the world there is no step to wait for, so the node moves at once and keeps its height.
void Rigidbody::MovePosition(const Vec3& position) {
    if (!_record) {
        GetNode().SetPosition(Vec3(position.x, GetNode().Position().y, position.z));
        return;
    }
    // One flag covers both position and angle, so the first call fills in the other half from the
    // body's present pose. Without this a lone `MovePosition` would also turn the body to a stale
    // angle. When `MoveRotation` has already set a target, its angle is kept.
    if (!_record->hasMoveTarget) _record->moveAngle = _record->body->GetAngle();
    _record->hasMoveTarget = true;
    _record->movePosition = detail::ToPlane(position);
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    if (!_record) {
        GetNode().SetRotation(rotation);
        return;
    }
    if (!_record->hasMoveTarget) _record->movePosition = _record->body->GetPosition();
    _record->hasMoveTarget = true;
    _record->moveAngle = detail::ToBox2DAngle(detail::YawOf(rotation));
}

void Rigidbody::Sleep() {
    if (_record && _record->body->GetType() != b2_staticBody) _record->body->SetAwake(false);
}

void Rigidbody::WakeUp() {
    if (_record && _record->body->GetType() != b2_staticBody) _record->body->SetAwake(true);
}

// A body outside the world reports false, not asleep.
bool Rigidbody::IsSleeping() const { return _record && !_record->body->IsAwake(); }

// Only the settings are registered; the record and the velocities belong to the running body.
void Rigidbody::RegisterType() {
    data::ComponentRegistry::Get()
        .Add<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::_mass)
        .Field("drag", &Rigidbody::_drag)
        .Field("angularDrag", &Rigidbody::_angularDrag)
        .Field("isKinematic", &Rigidbody::_isKinematic)
        .Field("constraints", &Rigidbody::_constraints)
        .Field("collisionDetection", &Rigidbody::_collisionDetection)
        .Field("canSleep", &Rigidbody::_canSleep);
}

}  // namespace engine
