#pragma once
// Collision: the contact record handed to OnCollisionEnter / Stay / Exit, and RaycastHit, the
// answer of a query. Both are in 3D world space on the ice plane (y = 0).
//
// The record is written from the point of view of the object receiving it: `collider` is the
// other collider, and each contact normal points from the other collider towards this one (the
// direction in which this object is pushed). The pointers are valid during the callback; keep
// a Ref to hold on to anything longer.
#include <array>
#include <cstddef>
#include <string>

#include "engine/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

struct ContactPoint {
    Vec3 point{0, 0, 0};   // on the plane, y = 0
    Vec3 normal{0, 0, 0};  // unit, horizontal, from the other collider towards this one
    float separation = 0;  // negative while the shapes overlap
};

struct Collision {
    static constexpr std::size_t MAX_CONTACTS = 4;

    Collider* collider = nullptr;          // the other collider
    SceneObject* sceneObject = nullptr;    // the other collider's object
    Rigidbody* rigidbody = nullptr;        // the other collider's body; null for a static collider
    Collider* thisCollider = nullptr;      // the receiving side's own collider
    // Velocity of the other body minus this one's, when the contact began for Enter (before the
    // bounce), after the step for Stay and Exit.
    Vec3 relativeVelocity{0, 0, 0};
    std::array<ContactPoint, MAX_CONTACTS> contacts{};
    std::size_t contactCount = 0;  // 0 for Exit

    const ContactPoint& GetContact(std::size_t i) const { return contacts[i]; }
    // The tag of the other collider's object.
    const std::string& Tag() const;
    // The first contact's normal, or zero when there is no contact point (Exit).
    Vec3 Normal() const { return contactCount ? contacts[0].normal : Vec3(0.0f); }
};

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body; null for a static collider
    Vec3 point{0, 0, 0};              // on the plane, y = 0
    Vec3 normal{0, 0, 0};             // unit, horizontal, the surface normal at the point
    float distance = 0;               // along the query's direction, on the plane
};

}  // namespace engine
