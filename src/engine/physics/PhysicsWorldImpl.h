#pragma once
// The inside of the physics world, shared by the physics sources only (it brings in Box2D).
//
// Bodies: one record per enabled Rigidbody, and one per static collider (a collider without a
// body of its own gets a fixed Box2D body at its node). Records are kept in creation order;
// a removed record leaves a null slot until the start of the next step, so that loops over them
// never see the vector shift.
//
// Contacts: Box2D reports touching per pair of fixtures; a collider may own several fixtures
// (a capsule lying down, a concave mesh), so the listener counts touching fixture contacts per
// pair of colliders. What is delivered comes from comparing that count with what was delivered
// before: a pair that starts touching is entered, one that stops is exited, one that keeps
// touching stays. A fixture rebuilt between two steps therefore neither exits nor re-enters.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsLayers.h"

namespace engine {

class Collider;
class Rigidbody;
class HingeJoint;
class Node;
class SceneObject;

namespace detail {

// World <-> Box2D plane (see PhysicsWorld.h).
inline b2Vec2 ToPlane(const Vec3& v) { return b2Vec2(v.x, v.z); }
inline Vec3 FromPlane(const b2Vec2& v, float y = 0.0f) { return Vec3(v.x, y, v.y); }
// The yaw of a rotation in radians, from +z towards +x (taken from where it turns the forward
// axis, or the right axis when the forward axis points straight up or down).
float YawOf(const Quat& rotation);
inline float ToBox2DAngle(float yawRadians) { return -yawRadians; }

struct BodyRecord {
    b2Body* body = nullptr;
    Rigidbody* rigidbody = nullptr;       // null for a static collider's own body
    Collider* staticCollider = nullptr;   // that collider
    Node* node = nullptr;
    std::uint64_t seenPose = 0;           // node pose version the body was last synced with
    b2Vec2 syncedPosition{0, 0};          // body pose at that sync
    float syncedAngle = 0;
    std::vector<Collider*> colliders;
    b2Joint* freezeJoint = nullptr;       // pins frozen axes (Rigidbody constraints)
    bool hasMoveTarget = false;           // MovePosition / MoveRotation for the next step
    b2Vec2 movePosition{0, 0};
    float moveAngle = 0;
    b2Vec2 stepStart{0, 0};               // bullets: position when Box2D began the step
};

struct ContactSnapshot {
    std::array<ContactPoint, Collision::MAX_CONTACTS> points{};  // normals from first to second
    std::size_t count = 0;
    b2Vec2 velocityFirst{0, 0};
    b2Vec2 velocitySecond{0, 0};
};

// Two colliders that touch or were reported as touching; `first` was created first.
struct PairState {
    Ref<Collider> first, second;
    std::vector<b2Contact*> contacts;  // touching fixture contacts
    bool reported = false;             // Enter delivered, Exit not yet
    bool reportedTrigger = false;      // ... as a trigger entry rather than a collision
    bool haveEnter = false;            // `enter` holds the contact as it began in this step
    ContactSnapshot enter;
    bool crossed = false;              // a bullet went through this trigger within the step
};

using PairKey = std::pair<InstanceId, InstanceId>;

class PhysicsWorldImpl : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
public:
    PhysicsWorldImpl();
    ~PhysicsWorldImpl() override;

    // Components coming and going (main thread, never inside Box2D's step).
    void AddRigidbody(Rigidbody& rb);
    void RemoveRigidbody(Rigidbody& rb);
    void ApplyRigidbody(Rigidbody& rb);  // type, flags, damping, constraints, mass
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void RebuildCollider(Collider& c);
    void AddJoint(HingeJoint& j);
    void RemoveJoint(HingeJoint& j);
    void RefilterAll();
    // Detaches every component without touching Box2D (the world is about to be dropped) and
    // returns them so that they can be put back into a fresh world.
    void ReleaseAll(std::vector<Ref<Rigidbody>>& rbs, std::vector<Ref<Collider>>& cols, std::vector<Ref<HingeJoint>>& joints);

    void Step(float dt);
    void SyncBeforeStep(float dt);
    std::size_t BodyCount() const;

    // Queries (see Physics.h).
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                      std::uint32_t layerMask, bool includeTriggers) const;
    std::vector<Collider*> OverlapCircle(const Vec3& center, float radius, std::uint32_t layerMask,
                                         bool includeTriggers) const;
    std::optional<RaycastHit> CircleCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                         std::uint32_t layerMask, bool includeTriggers) const;

    b2World& World() { return _world; }

    // Box2D callbacks.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture*) override {}

private:
    BodyRecord* CreateRecord(Node& node, b2BodyType type, Rigidbody* rb, Collider* staticCollider);
    void DestroyRecord(BodyRecord* record);
    void CompactRecords();
    void AttachCollider(Collider& c);
    void DetachCollider(Collider& c);
    void BuildFixtures(Collider& c);
    void DestroyFixtures(Collider& c);
    void ApplyMass(BodyRecord& r);
    void ApplyFreeze(BodyRecord& r);
    void TeleportToNode(BodyRecord& r);
    Rigidbody* FindRigidbodyFor(const Collider& c) const;
    Mat4 RelativeToBody(const Collider& c, const BodyRecord& r) const;
    void TryCreateJoint(HingeJoint& j);
    void CreatePendingJoints();
    void WriteBack();
    void SweepBulletsThroughTriggers();
    void Dispatch();
    PairState& PairFor(Collider* a, Collider* b);
    PairState* FindPair(Collider* a, Collider* b);
    void Capture(b2Contact* contact, const PairState& pair, ContactSnapshot& out) const;

    b2World _world;
    b2Body* _ground = nullptr;  // the fixed point joints pin bodies to
    std::vector<std::unique_ptr<BodyRecord>> _records;
    bool _recordsHoles = false;
    std::unordered_map<const SceneObject*, Rigidbody*> _rigidbodies;  // enabled, in the world
    std::vector<HingeJoint*> _pendingJoints;
    std::vector<HingeJoint*> _joints;
    std::map<PairKey, PairState> _pairs;
    bool _stepping = false;

public:
    bool Stepping() const { return _stepping; }
};

}  // namespace detail
}  // namespace engine
