#pragma once
// PhysicsWorld: the one Box2D world of the engine, stepped by the Loop once per fixed step
// (0.02 s), right after the FixedUpdate of components and systems.
//
// The game plays on the ice plane y = 0. Box2D simulates that plane and the 3D nodes keep
// everything else:
//
//   world (x, y, z)   ->  Box2D (x, z); the height y is left to the node
//   world yaw θ       ->  Box2D angle -θ, in radians
//                         (yaw is measured from +z towards +x, and the world is left-handed,
//                         so a positive yaw is clockwise seen from above, while Box2D's angles
//                         are counter-clockwise in its own x-y plane)
//
// One step:
//   1. sync: bodies whose nodes were moved since the last step (Node::PoseVersion) are
//      teleported to them (static and kinematic ones without waking them up: Box2D would
//      otherwise simulate each as an island of its own every step; what they now touch is
//      woken instead); colliders whose node moved relative to their body, was scaled or
//      tilted, or whose object changed layer get new fixtures or filters; waiting joints are
//      made; MovePosition targets become velocities
//   2. Box2D steps (8 velocity and 3 position iterations)
//   3. dynamic and moving kinematic bodies write their pose back to their nodes (the new
//      PoseVersion is recorded, so it does not count as a move)
//   4. bullets are swept against the triggers they passed through within the step
//   5. contacts and trigger entries found during the step are delivered: Enter / Exit when a
//      pair of colliders starts or stops touching, Stay every step in between, in the order of
//      the colliders' creation
//
// Callbacks run after Box2D has finished (nothing is changed inside Box2D's own callbacks), so
// they may set velocities, move, deactivate or destroy objects, or add and remove colliders;
// anything they change takes effect at once, and touching that ends because of it is reported
// at the next step. Each pair is delivered to every component of the objects of both colliders
// (and of the objects holding their bodies, when different), enabled or not, as long as the
// object is active. A pair that ends because a collider was destroyed ends silently.
//
// Same inputs give the same results: Box2D runs on one thread, bodies are synced and written
// back in creation order and contacts are delivered in the colliders' creation order.
#include <cstddef>
#include <memory>

#include "engine/Time.h"

class b2World;

namespace engine {

namespace detail {
class PhysicsWorldImpl;
}

class PhysicsWorld {
public:
    static PhysicsWorld& Get();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One step of `seconds` (the Loop passes FIXED_DELTA_TIME). Not re-entrant: a callback
    // that asks for a step is refused (logged).
    void Step(float seconds = static_cast<float>(FIXED_DELTA_TIME));
    // The sync part of a step on its own, so that queries see nodes moved since the last step.
    void SyncTransforms();
    // A fresh Box2D world. Components still in the world are put back into it, so call it after
    // World::Get().Clear() to start from nothing (tests do). The layer matrix is kept.
    void Reset();

    std::size_t BodyCount() const;
    b2World& Box2D();
    detail::PhysicsWorldImpl& Impl() { return *_impl; }

private:
    PhysicsWorld();
    std::unique_ptr<detail::PhysicsWorldImpl> _impl;
};

}  // namespace engine
