#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Footprint.h"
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
void PhysicsWorld::SyncTransforms() { _impl->SyncBeforeStep(static_cast<float>(FIXED_DELTA_TIME)); }
std::size_t PhysicsWorld::BodyCount() const { return _impl->BodyCount(); }
b2World& PhysicsWorld::Box2D() { return _impl->World(); }

void PhysicsWorld::Reset() {
    if (_impl->Stepping()) {
        spdlog::error("the physics world cannot be reset during its own step; refused");
        return;
    }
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

float YawOf(const Quat& q) {
    Vec3 f = q * VEC3_FORWARD;
    if (f.x * f.x + f.z * f.z > 1e-8f) return std::atan2(f.x, f.z);
    Vec3 r = q * VEC3_RIGHT;
    return std::atan2(-r.z, r.x);
}

namespace {

bool NearlyEqual(const Mat4& a, const Mat4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            if (std::abs(a[c][r] - b[c][r]) > 1e-5f) return false;
    return true;
}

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
    r.syncedPosition = pos;
    r.syncedAngle = angle;
    r.seenPose = n.PoseVersion();
    // Joints pin bodies to points in the world; those points move with the body.
    if (r.freezeJoint) ApplyFreeze(r);
    for (HingeJoint* j : _joints) {
        if (!j->_joint || (j->_joint->GetBodyA() != r.body && j->_joint->GetBodyB() != r.body)) continue;
        _world.DestroyJoint(j->_joint);
        j->_joint = nullptr;
        TryCreateJoint(*j);
    }
}

// ---- Rigid bodies ---------------------------------------------------------------------------

void PhysicsWorldImpl::AddRigidbody(Rigidbody& rb) {
    if (rb._record) return;
    SceneObject& obj = rb.GetSceneObject();
    if (_rigidbodies.count(&obj)) {
        spdlog::warn("'{}' has a second rigid body; only the first one is simulated", obj.Name());
        return;
    }
    BodyRecord* r = CreateRecord(rb.GetNode(), rb._isKinematic ? b2_kinematicBody : b2_dynamicBody, &rb, nullptr);
    rb._record = r;
    _rigidbodies[&obj] = &rb;
    r->body->SetLinearVelocity(b2Vec2(rb._velocity.x, rb._velocity.z));
    r->body->SetAngularVelocity(rb._angularVelocity);
    ApplyRigidbody(rb);
    // Colliders of the subtree whose nearest body this now is move over to it.
    for (Collider* c : obj.GetComponentsInChildren<Collider>())
        if (c->_record && c->_record != r && FindRigidbodyFor(*c) == &rb) {
            DetachCollider(*c);
            AttachCollider(*c);
        }
    CreatePendingJoints();
}

void PhysicsWorldImpl::RemoveRigidbody(Rigidbody& rb) {
    BodyRecord* r = rb._record;
    if (!r) return;
    _rigidbodies.erase(&rb.GetSceneObject());
    std::vector<Collider*> cols = r->colliders;
    for (Collider* c : cols) {
        c->_fixtures.clear();  // they go with the body
        c->_record = nullptr;
    }
    r->colliders.clear();
    rb._record = nullptr;
    // A body that comes back starts at rest.
    rb._velocity = Vec3(0.0f);
    rb._angularVelocity = 0;
    DestroyRecord(r);
    // Colliders that stay in the world fall back to a body further up, or become static.
    for (Collider* c : cols) {
        SceneObject& o = c->GetSceneObject();
        if (c->_wantsWorld && !o.IsDestroying() && o.ActiveInHierarchy()) AttachCollider(*c);
    }
}

void PhysicsWorldImpl::ApplyRigidbody(Rigidbody& rb) {
    BodyRecord* r = rb._record;
    if (!r) return;
    b2Body* b = r->body;
    const RigidbodyConstraints k = rb._constraints;
    bool frozenAll = HasConstraint(k, RigidbodyConstraints::FreezePositionX) &&
                     HasConstraint(k, RigidbodyConstraints::FreezePositionZ) &&
                     HasConstraint(k, RigidbodyConstraints::FreezeRotationY);
    b2BodyType type = rb._isKinematic || frozenAll ? b2_kinematicBody : b2_dynamicBody;
    if (b->GetType() != type) b->SetType(type);
    if (frozenAll) {
        b->SetLinearVelocity(b2Vec2_zero);
        b->SetAngularVelocity(0);
    }
    b->SetBullet(rb._collisionDetection != CollisionDetectionMode::Discrete);
    b->SetLinearDamping(rb._drag);
    b->SetAngularDamping(rb._angularDrag);
    b->SetSleepingAllowed(rb._canSleep);
    b->SetFixedRotation(HasConstraint(k, RigidbodyConstraints::FreezeRotationY));
    ApplyFreeze(*r);
    ApplyMass(*r);
}

void PhysicsWorldImpl::ApplyFreeze(BodyRecord& r) {
    if (r.freezeJoint) {
        _world.DestroyJoint(r.freezeJoint);
        r.freezeJoint = nullptr;
    }
    Rigidbody* rb = r.rigidbody;
    if (!rb || r.body->GetType() != b2_dynamicBody) return;
    const RigidbodyConstraints k = rb->_constraints;
    bool fx = HasConstraint(k, RigidbodyConstraints::FreezePositionX);
    bool fz = HasConstraint(k, RigidbodyConstraints::FreezePositionZ);
    bool fr = HasConstraint(k, RigidbodyConstraints::FreezeRotationY);
    if (!fx && !fz) return;  // rotation alone is Box2D's fixed rotation
    b2Vec2 at = r.body->GetPosition();
    if (fx && fz) {
        b2RevoluteJointDef d;
        d.Initialize(_ground, r.body, at);
        r.freezeJoint = _world.CreateJoint(&d);
        return;
    }
    // Frozen x leaves world z (Box2D y) free, and the other way round.
    b2Vec2 axis = fx ? b2Vec2(0.0f, 1.0f) : b2Vec2(1.0f, 0.0f);
    if (fr) {
        b2PrismaticJointDef d;
        d.Initialize(_ground, r.body, at, axis);
        r.freezeJoint = _world.CreateJoint(&d);
    } else {
        b2WheelJointDef d;  // no spring, no motor: free along the axis, free to turn
        d.Initialize(_ground, r.body, at, axis);
        r.freezeJoint = _world.CreateJoint(&d);
    }
}

void PhysicsWorldImpl::ApplyMass(BodyRecord& r) {
    Rigidbody* rb = r.rigidbody;
    if (!rb || r.body->GetType() != b2_dynamicBody) return;
    b2Body* b = r.body;
    b->ResetMassData();
    bool weighed = false;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) weighed |= f->GetDensity() > 0;
    b2MassData md;
    b->GetMassData(&md);
    if (weighed && md.mass > 0) {
        float factor = rb->_mass / md.mass;
        md.I *= factor;  // about the body origin, so the centre stays where the shapes put it
    } else {
        md.center = b2Vec2_zero;
        md.I = 0;
    }
    md.mass = rb->_mass;
    b->SetMassData(&md);
}

Rigidbody* PhysicsWorldImpl::FindRigidbodyFor(const Collider& c) const {
    for (const Node* n = &c.GetNode(); n; n = n->Parent()) {
        auto it = _rigidbodies.find(&n->Owner());
        if (it != _rigidbodies.end()) return it->second;
    }
    return nullptr;
}

// ---- Colliders ------------------------------------------------------------------------------

void PhysicsWorldImpl::AddCollider(Collider& c) {
    c._wantsWorld = true;
    if (!c._record) AttachCollider(c);
}

void PhysicsWorldImpl::RemoveCollider(Collider& c) {
    c._wantsWorld = false;
    if (c._record) DetachCollider(c);
}

void PhysicsWorldImpl::AttachCollider(Collider& c) {
    Rigidbody* rb = FindRigidbodyFor(c);
    BodyRecord* r = rb ? rb->_record : CreateRecord(c.GetNode(), b2_staticBody, nullptr, &c);
    c._record = r;
    r->colliders.push_back(&c);
    BuildFixtures(c);
    ApplyMass(*r);
}

void PhysicsWorldImpl::DetachCollider(Collider& c) {
    BodyRecord* r = c._record;
    DestroyFixtures(c);
    r->colliders.erase(std::remove(r->colliders.begin(), r->colliders.end(), &c), r->colliders.end());
    c._record = nullptr;
    if (r->staticCollider == &c)
        DestroyRecord(r);
    else
        ApplyMass(*r);
}

void PhysicsWorldImpl::RebuildCollider(Collider& c) {
    if (!c._record) return;
    DestroyFixtures(c);
    BuildFixtures(c);
    ApplyMass(*c._record);
}

Mat4 PhysicsWorldImpl::RelativeToBody(const Collider& c, const BodyRecord& r) const {
    const b2Transform& xf = r.body->GetTransform();
    float yaw = -xf.q.GetAngle();
    Vec3 origin(xf.p.x, r.node->Position().y, xf.p.y);
    Mat4 frameInverse = glm::mat4_cast(glm::angleAxis(-yaw, VEC3_UP)) * glm::translate(Mat4(1.0f), -origin);
    return frameInverse * c.GetNode().LocalToWorldMatrix();
}

void PhysicsWorldImpl::BuildFixtures(Collider& c) {
    BodyRecord& r = *c._record;
    // Shapes are placed relative to the body, so the body must be where its node is first.
    if (r.node->PoseVersion() != r.seenPose) TeleportToNode(r);
    Node& node = c.GetNode();
    Mat4 rel = RelativeToBody(c, r);
    c._builtRelative = rel;
    c._builtRotation = node.Rotation();
    c._builtScale = node.LossyScale();
    c._seenPose = node.PoseVersion();
    c._layer = c.GetSceneObject().Layer();
    FootprintBuilder shapes;
    c.DescribeShape(rel, node.LossyScale(), shapes);
    for (const PlaneShape& s : shapes.shapes) {
        b2FixtureDef d;
        d.shape = std::visit([](const auto& shape) -> const b2Shape* { return &shape; }, s);
        d.density = c._isTrigger ? 0.0f : 1.0f;
        d.friction = c._material.friction;
        d.restitution = c._material.bounciness;
        d.isSensor = c._isTrigger;
        d.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
        c._fixtures.push_back(r.body->CreateFixture(&d));
    }
    if (shapes.shapes.empty() && c.HasGeometry() && !c._warnedEmpty) {
        c._warnedEmpty = true;
        spdlog::warn("a collider of '{}' has no footprint on the ice; it touches nothing", c.Name());
    }
}

void PhysicsWorldImpl::DestroyFixtures(Collider& c) {
    for (b2Fixture* f : c._fixtures) c._record->body->DestroyFixture(f);  // EndContact for touching ones
    c._fixtures.clear();
}

void PhysicsWorldImpl::RefilterAll() {
    for (auto& r : _records)
        if (r)
            for (Collider* c : r->colliders)
                for (b2Fixture* f : c->_fixtures) f->Refilter();
}

void PhysicsWorldImpl::ReleaseAll(std::vector<Ref<Rigidbody>>& rbs, std::vector<Ref<Collider>>& cols,
                                  std::vector<Ref<HingeJoint>>& joints) {
    for (auto& r : _records) {
        if (!r) continue;
        if (r->rigidbody) {
            rbs.emplace_back(r->rigidbody);
            r->rigidbody->_record = nullptr;
        }
        for (Collider* c : r->colliders) {
            cols.emplace_back(c);
            c->_record = nullptr;
            c->_fixtures.clear();
        }
    }
    for (HingeJoint* j : _joints) {
        joints.emplace_back(j);
        j->_joint = nullptr;
    }
    _joints.clear();
}

// ---- Joints ---------------------------------------------------------------------------------

void PhysicsWorldImpl::AddJoint(HingeJoint& j) {
    j._wantsWorld = true;
    if (std::find(_joints.begin(), _joints.end(), &j) == _joints.end()) _joints.push_back(&j);
    TryCreateJoint(j);
}

void PhysicsWorldImpl::RemoveJoint(HingeJoint& j) {
    j._wantsWorld = false;
    if (j._joint) {
        _world.DestroyJoint(j._joint);
        j._joint = nullptr;
    }
    _joints.erase(std::remove(_joints.begin(), _joints.end(), &j), _joints.end());
}

void PhysicsWorldImpl::TryCreateJoint(HingeJoint& j) {
    if (j._joint || !j._wantsWorld) return;
    Rigidbody* rb = j.GetSceneObject().GetComponent<Rigidbody>();
    if (!rb || !rb->_record) return;  // waits for its body
    b2Body* other = _ground;
    if (Rigidbody* connected = j._connectedBody.Get()) {
        if (!connected->_record || connected == rb) return;
        other = connected->_record->body;
    }
    BodyRecord& r = *rb->_record;
    if (r.node->PoseVersion() != r.seenPose) TeleportToNode(r);
    b2RevoluteJointDef d;
    d.Initialize(other, r.body, ToPlane(j.GetNode().TransformPoint(j._anchor)));
    d.collideConnected = false;
    d.userData.pointer = reinterpret_cast<std::uintptr_t>(&j);
    j._joint = _world.CreateJoint(&d);
}

void PhysicsWorldImpl::CreatePendingJoints() {
    for (std::size_t i = 0; i < _joints.size(); ++i)
        if (!_joints[i]->_joint) TryCreateJoint(*_joints[i]);
}

void PhysicsWorldImpl::SayGoodbye(b2Joint* joint) {
    // A body went and took its joints with it: hinges wait for their bodies to come back.
    if (auto* j = reinterpret_cast<HingeJoint*>(joint->GetUserData().pointer)) {
        j->_joint = nullptr;
        return;
    }
    for (auto& r : _records)
        if (r && r->freezeJoint == joint) r->freezeJoint = nullptr;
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
            if (layer != c->_layer) {
                c->_layer = layer;
                for (b2Fixture* f : c->_fixtures) f->Refilter();
            }
            Node& n = c->GetNode();
            if (n.PoseVersion() == c->_seenPose) continue;
            c->_seenPose = n.PoseVersion();
            // Reparented under another body (or out from under this one)?
            if ((!r->rigidbody || &n != r->node) && FindRigidbodyFor(*c) != r->rigidbody) {
                moved.push_back(c);
                continue;
            }
            if (&n == r->node) {
                // On its body's own node the footprint changes only with the node's scale or
                // tilt, not when it moves or turns about the vertical (the moving obstacles).
                Quat turn = n.Rotation() * glm::inverse(c->_builtRotation);
                if (std::abs(turn.x) < 1e-6f && std::abs(turn.z) < 1e-6f && n.LossyScale() == c->_builtScale) continue;
            }
            if (!NearlyEqual(RelativeToBody(*c, *r), c->_builtRelative)) RebuildCollider(*c);
        }
        if (r->hasMoveTarget) {
            b2Body* b = r->body;
            if (b->GetType() == b2_kinematicBody && r->rigidbody && r->rigidbody->_isKinematic) {
                b->SetLinearVelocity((1.0f / dt) * (r->movePosition - b->GetPosition()));
                b->SetAngularVelocity(WrapAngle(r->moveAngle - b->GetAngle()) / dt);
                b->SetAwake(true);
            } else {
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
        if (p == r->syncedPosition && a == r->syncedAngle) continue;
        Node& n = *r->node;
        Vec3 wp = n.Position();
        wp.x = p.x;
        wp.z = p.y;
        if (a != r->syncedAngle) {
            // Only the turn about the vertical changes; the node's tilt is kept.
            Quat turn = glm::angleAxis(-(a - r->syncedAngle), VEC3_UP);
            n.SetPositionAndRotation(wp, turn * n.Rotation());
        } else {
            n.SetPosition(wp);
        }
        r->syncedPosition = p;
        r->syncedAngle = a;
        r->seenPose = n.PoseVersion();
        for (Collider* c : r->colliders) c->_seenPose = c->GetNode().PoseVersion();
    }
}

void PhysicsWorldImpl::Step(float dt) {
    if (_stepping) {
        spdlog::error("a physics step was asked for during a physics step; refused");
        return;
    }
    _stepping = true;
    SyncBeforeStep(dt);
    _world.Step(dt, 8, 3);
    WriteBack();
    SweepBulletsThroughTriggers();
    Dispatch();
    _stepping = false;
}

}  // namespace detail
}  // namespace engine
