/*
 * Couples the Box2D world to the scene nodes: node poses go into the bodies before a step, and
 * simulated poses go back to the nodes after it. Each body's record holds the pose last exchanged
 * and the node's pose version, which is how a move made by scene code is told from one made by the
 * simulation. A step syncs, simulates, writes back, sweeps bullets through triggers and
 * dispatches, in that order. The public class only forwards to an implementation object, which
 * Reset replaces as a whole.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/SessionState.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// ---- The public face ------------------------------------------------------------------------

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld world;
    return world;
}

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<detail::PhysicsWorldImpl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float seconds) { _impl->Step(seconds); }
// The sync needs a step length because it turns a pending kinematic move into a velocity by
// dividing by it.
void PhysicsWorld::SyncTransforms() { _impl->SyncBeforeStep(static_cast<float>(FIXED_DELTA_TIME)); }
std::size_t PhysicsWorld::BodyCount() const { return _impl->BodyCount(); }
b2World& PhysicsWorld::Box2D() { return _impl->World(); }

namespace {
const SessionState::Member physicsWorldState("PhysicsWorld", SessionState::Stage::Engine,
                                             [] { PhysicsWorld::Get().Reset(); });
}  // namespace

void PhysicsWorld::Reset() {
    // Replacing the implementation now would destroy the object whose Step is still running.
    if (_impl->Stepping()) {
        spdlog::error("the physics world cannot be reset during its own step; refused");
        return;
    }
    // The components are taken out of the old world before it is destroyed, then added to the new
    // one: rigidbodies first, then colliders, then joints. References that have become empty are
    // passed over.
    std::vector<Ref<Rigidbody>> rbs;
    std::vector<Ref<Collider>> cols;
    std::vector<Ref<HingeJoint>> joints;
    _impl->ReleaseAll(rbs, cols, joints);
    _impl = std::make_unique<detail::PhysicsWorldImpl>();
    for (auto& rb : rbs)
        if (rb) _impl->AddRigidbody(*rb);
    for (auto& c : cols)
        if (c) _impl->AddCollider(*c);
    for (auto& j : joints)
        if (j) _impl->AddJoint(*j);
}

namespace detail {

// Takes the heading of the forward axis on the plane. When that axis is nearly vertical
// (horizontal length 1e-4 or less) its heading means nothing, so the right axis is used; for a
// plain turn both agree: at 90 degrees right is (0, 0, -1), and atan2(1, 0) is 90 degrees.
float YawOf(const Quat& q) {
    Vec3 f = q * VEC3_FORWARD;
    if (f.x * f.x + f.z * f.z > 1e-8f) return std::atan2(f.x, f.z);
    Vec3 r = q * VEC3_RIGHT;
    return std::atan2(-r.z, r.x);
}

namespace {

// Compares the upper three rows only, as the last row of an affine matrix is constant. The
// tolerance keeps rounding noise from causing a rebuild.
bool NearlyEqual(const Mat4& a, const Mat4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            if (std::abs(a[c][r] - b[c][r]) > 1e-5f) return false;
    return true;
}

// Makes a turn take the short way round: from 170 to -170 degrees the raw difference is -340,
// which becomes +20.
float WrapAngle(float a) {
    while (a > b2_pi) a -= 2.0f * b2_pi;
    while (a < -b2_pi) a += 2.0f * b2_pi;
    return a;
}

}  // namespace

// ---- Records --------------------------------------------------------------------------------

PhysicsWorldImpl::PhysicsWorldImpl() : _world(b2Vec2(0.0f, 0.0f)) {
    _world.SetContactListener(this);
    _world.SetContactFilter(this);
    _world.SetDestructionListener(this);
    // A default definition gives a static body at the origin. It has no record, so BodyCount
    // leaves it out.
    b2BodyDef def;
    _ground = _world.CreateBody(&def);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    _world.SetContactListener(nullptr);
    _world.SetDestructionListener(nullptr);
}

std::size_t PhysicsWorldImpl::BodyCount() const {
    return static_cast<std::size_t>(std::count_if(_records.begin(), _records.end(), [](auto& r) { return r != nullptr; }));
}

BodyRecord* PhysicsWorldImpl::CreateRecord(Node& node, b2BodyType type, Rigidbody* rb, Collider* staticCollider) {
    // Records are held by pointer because the body keeps the record's address as user data, which
    // must stay valid when _records grows.
    auto rec = std::make_unique<BodyRecord>();
    BodyRecord* r = rec.get();
    r->node = &node;
    r->rigidbody = rb;
    r->staticCollider = staticCollider;
    b2BodyDef def;
    def.type = type;
    def.position = ToPlane(node.Position());
    def.angle = ToBox2DAngle(YawOf(node.Rotation()));
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(r);
    r->body = _world.CreateBody(&def);
    // Marks the starting pose as already exchanged, so the next sync does not teleport the new
    // body.
    r->seenPose = node.PoseVersion();
    r->syncedPosition = def.position;
    r->syncedAngle = def.angle;
    r->stepStart = def.position;
    _records.push_back(std::move(rec));
    return r;
}

void PhysicsWorldImpl::DestroyRecord(BodyRecord* r) {
    // Box2D ends the touching contacts (EndContact) and says goodbye to the joints.
    _world.DestroyBody(r->body);
    // The slot is emptied, not erased, so the indices of the other records hold; CompactRecords
    // closes the gaps at the start of the next sync.
    for (auto& slot : _records)
        if (slot.get() == r) {
            slot.reset();
            _recordsHoles = true;
            break;
        }
}

void PhysicsWorldImpl::CompactRecords() {
    if (!_recordsHoles) return;
    _records.erase(std::remove(_records.begin(), _records.end(), nullptr), _records.end());
    _recordsHoles = false;
}

void PhysicsWorldImpl::TeleportToNode(BodyRecord& r) {
    Node& n = *r.node;
    b2Vec2 pos = ToPlane(n.Position());
    float angle = ToBox2DAngle(YawOf(n.Rotation()));
    r.body->SetTransform(pos, angle);
    if (r.body->GetType() == b2_dynamicBody) {
        r.body->SetAwake(true);
    } else {
        // A fixed or kinematic body is left asleep (awake, each one costs Box2D an island per
        // step), but the bodies it may now push into must wake up to notice it.
        for (b2ContactEdge* e = r.body->GetContactList(); e; e = e->next)
            if (e->other->GetType() == b2_dynamicBody && !e->other->IsAwake()) e->other->SetAwake(true);
    }
    // Records what was just sent, so WriteBack does not take the teleport for simulated motion and
    // the next sync does not repeat it.
    r.syncedPosition = pos;
    r.syncedAngle = angle;
    r.seenPose = n.PoseVersion();
    // Joints pin bodies to points in the world; those points move with the body.
    if (r.freezeJoint) ApplyFreeze(r);
    for (HingeJoint* j : _joints) {
        if (!j->_joint || (j->_joint->GetBodyA() != r.body && j->_joint->GetBodyB() != r.body)) continue;
        _world.DestroyJoint(j->_joint);
        // Box2D does not tell the destruction listener about a joint destroyed by a direct call,
        // so the pointer must be cleared here.
        j->_joint = nullptr;
        TryCreateJoint(*j);
    }
}

// ---- The step -------------------------------------------------------------------------------

void PhysicsWorldImpl::SyncBeforeStep(float dt) {
    CompactRecords();
    std::vector<Collider*> moved;
    for (std::size_t i = 0; i < _records.size(); ++i) {
        BodyRecord* r = _records[i].get();
        if (!r) continue;
        if (r->node->PoseVersion() != r->seenPose) TeleportToNode(*r);
        for (Collider* c : r->colliders) {
            int layer = c->GetSceneObject().Layer();
            // Box2D keeps its filter decision for an existing contact until told otherwise;
            // Refilter makes it ask again under the new layer.
            if (layer != c->_layer) {
                c->_layer = layer;
                for (b2Fixture* f : c->_fixtures) f->Refilter();
            }
            Node& n = c->GetNode();
            if (n.PoseVersion() == c->_seenPose) continue;
            c->_seenPose = n.PoseVersion();
            // Reparented under another body (or out from under this one)?
            if ((!r->rigidbody || &n != r->node) && FindRigidbodyFor(*c) != r->rigidbody) {
                // Only noted here and moved after the loop, so no collider changes body while the
                // collider lists are being walked.
                moved.push_back(c);
                continue;
            }
            if (&n == r->node) {
                // On its body's own node the footprint changes only with the node's scale or
                // tilt, not when it moves or turns about the vertical (the moving obstacles).
                Quat turn = n.Rotation() * glm::inverse(c->_builtRotation);
                // A turn purely about the vertical has zero x and z in its quaternion; a 10 degree
                // tilt about x gives x = sin(5 degrees), about 0.087, and goes on to the matrix
                // comparison.
                if (std::abs(turn.x) < 1e-6f && std::abs(turn.z) < 1e-6f && n.LossyScale() == c->_builtScale) continue;
            }
            if (!NearlyEqual(RelativeToBody(*c, *r), c->_builtRelative)) RebuildCollider(*c);
        }
        if (r->hasMoveTarget) {
            b2Body* b = r->body;
            if (b->GetType() == b2_kinematicBody && r->rigidbody && r->rigidbody->_isKinematic) {
                // The velocity that covers the distance in one step: 0.1 units at dt = 0.02 gives
                // 5 units per second. Contacts thus see a moving body, not a jump.
                b->SetLinearVelocity((1.0f / dt) * (r->movePosition - b->GetPosition()));
                b->SetAngularVelocity(WrapAngle(r->moveAngle - b->GetAngle()) / dt);
                b->SetAwake(true);
            } else {
                // Other bodies jump at once. The synced pose is deliberately left stale, so that
                // WriteBack, which skips static bodies, sees a difference and passes the jump on
                // to the node.
                r->hasMoveTarget = false;
                b->SetTransform(r->movePosition, r->moveAngle);
                b->SetAwake(true);
            }
        }
    }
    for (Collider* c : moved) {
        DetachCollider(*c);
        AttachCollider(*c);
    }
    CreatePendingJoints();
    // Taken after all teleports and jumps, so a bullet's path for this step starts where the
    // simulation starts and does not include them.
    for (auto& r : _records)
        if (r && r->body->IsBullet()) r->stepStart = r->body->GetPosition();
}

void PhysicsWorldImpl::WriteBack() {
    for (auto& slot : _records) {
        BodyRecord* r = slot.get();
        if (!r || r->body->GetType() == b2_staticBody) continue;
        b2Body* b = r->body;
        if (r->hasMoveTarget) {
            // The kinematic body arrives exactly where it was sent and stops there.
            r->hasMoveTarget = false;
            b->SetLinearVelocity(b2Vec2_zero);
            b->SetAngularVelocity(0);
            b->SetTransform(r->movePosition, r->moveAngle);
        }
        const b2Vec2 p = b->GetPosition();
        const float a = b->GetAngle();
        // An exact comparison is enough, as a body that did not move keeps the same values;
        // skipping it leaves the node's pose version alone.
        if (p == r->syncedPosition && a == r->syncedAngle) continue;
        Node& n = *r->node;
        Vec3 wp = n.Position();
        // The plane's second axis is the world's z; the node's height stays as it was.
        wp.x = p.x;
        wp.z = p.y;
        if (a != r->syncedAngle) {
            // Only the turn about the vertical changes; the node's tilt is kept.
            Quat turn = glm::angleAxis(-(a - r->syncedAngle), VEC3_UP);
            // Applies only the change since the last exchange, with its sign reversed: from 0.5 to
            // 0.7 the node turns by -0.2. Multiplying from the left turns it about the world's
            // vertical, not the node's own axis.
            n.SetPositionAndRotation(wp, turn * n.Rotation());
        } else {
            n.SetPosition(wp);
        }
        r->syncedPosition = p;
        r->syncedAngle = a;
        // Read again after the write, which itself changes the version; otherwise the next sync
        // would take it for a move by scene code. Colliders on child nodes moved along, so theirs
        // are refreshed too.
        r->seenPose = n.PoseVersion();
        for (Collider* c : r->colliders) c->_seenPose = c->GetNode().PoseVersion();
    }
}

void PhysicsWorldImpl::Step(float dt) {
    // The flag stays set until Dispatch returns, so a Step or Reset called from there is refused
    // as well.
    if (_stepping) {
        spdlog::error("a physics step was asked for during a physics step; refused");
        return;
    }
    _stepping = true;
    SyncBeforeStep(dt);
    _world.Step(dt, 8, 3);
    WriteBack();
    // This and Dispatch follow WriteBack, so the nodes already hold the new poses when they run.
    SweepBulletsThroughTriggers();
    Dispatch();
    _stepping = false;
}

}  // namespace detail
}  // namespace engine
