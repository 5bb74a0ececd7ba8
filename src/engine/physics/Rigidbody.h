#pragma once
// Rigidbody: makes its object (and the colliders of its subtree that have no nearer body) one
// body that moves on the ice plane.
//
//   dynamic     moved by the physics world: velocities, contacts, joints; its pose is written
//               back to the node after every step (x and z, and the yaw; the node's height and
//               tilt are kept)
//   kinematic   (`IsKinematic()`) moved only by its node, by MovePosition / MoveRotation or by
//               a velocity set in code; pushes dynamic bodies and is never pushed
//
// Moving the node of any body (a tween, a job, a parent stage shifted along z) teleports the
// body there at the next step: it keeps its velocity, and it does not sweep through what lies
// between. Kinematic obstacles moved by their nodes therefore meet the puck as a wall that is
// where the node is at each step (the puck bounces at its own speed, the game keeps the speed
// up anyway); MovePosition gives a kinematic body a real velocity for the step instead.
//
// The body keeps to the plane: its height and the rotations about x and z are always frozen.
// `Constraints()` can freeze more:
//   rotation y only          Box2D fixed rotation
//   position x and z         pinned to the world where it is (a revolute joint; turns freely
//                            unless rotation y is frozen too)
//   one of position x or z   slides along the other axis only (a wheel joint, or a prismatic
//                            joint when rotation y is frozen too)
//   all of x, z and y        the body stops dead: it becomes a kinematic body at rest (it
//                            still stops other bodies and reports contacts) until unfrozen
// A frozen body is pinned where it is when the constraints are set, and again after each
// teleport. Velocities along frozen axes read and write as zero.
//
// `CollisionDetection()` other than Discrete makes it a Box2D bullet. Every dynamic body is swept
// against static and kinematic ones; a bullet is swept against dynamic bodies too (a swinging
// stick), so a puck at 60 units per second (1.2 units per step, under Box2D's limit of 2) does
// not pass through a stick 0.2 thick. A bullet is also swept against triggers, so it cannot jump
// over a coin within one step either. Teleports are never swept.
//
// Drag is Box2D's linear damping (v /= 1 + dt * drag each step); mass spreads over the
// colliders' areas (triggers weigh nothing). Velocities are in units per second in world space
// (y ignored), angular velocity in radians per second about world y.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

namespace detail {
struct BodyRecord;
class PhysicsWorldImpl;
}  // namespace detail

enum class RigidbodyConstraints : std::int32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<std::int32_t>(set) & static_cast<std::int32_t>(flag)) == static_cast<std::int32_t>(flag);
}

enum class CollisionDetectionMode : std::int32_t { Discrete = 0, Continuous = 1, ContinuousDynamic = 2, ContinuousSpeculative = 3 };

class Rigidbody final : public Component {
public:
    float Mass() const { return _mass; }
    void SetMass(float mass);  // values <= 0 are refused (logged)
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    CollisionDetectionMode CollisionDetection() const { return _collisionDetection; }
    void SetCollisionDetection(CollisionDetectionMode mode);
    // A body that may sleep stops being simulated after half a second at rest; the puck may not.
    bool CanSleep() const { return _canSleep; }
    void SetCanSleep(bool canSleep);

    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& radiansPerSecond);

    // World pose of the body (the node's height); the node's pose when not in the world.
    Vec3 Position() const;
    Quat Rotation() const;
    // Kinematic bodies: travel to the pose during the next step with the velocity that takes
    // them there. Dynamic bodies: teleport there at the next step.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    bool IsInWorld() const { return _record != nullptr; }

    static void RegisterType();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorldImpl;
    void Apply();

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _isKinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    CollisionDetectionMode _collisionDetection = CollisionDetectionMode::Discrete;
    bool _canSleep = true;

    detail::BodyRecord* _record = nullptr;
    Vec3 _velocity{0, 0, 0};        // given before the body exists
    float _angularVelocity = 0;     // Box2D's sign (counter-clockwise in Box2D's plane)
};

}  // namespace engine
