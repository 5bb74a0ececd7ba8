// The bodies half of the physics world: rigid bodies, colliders and their fixtures, joints.
// Everything here runs on the main thread outside Box2D's step.
#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/physics/ChainCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Footprint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {

// ---- Rigid bodies ---------------------------------------------------------------------------

void PhysicsWorldImpl::AddRigidbody(Rigidbody& rb) {
    if (rb._record) return;
    SceneObject& obj = rb.GetSceneObject();
    // The refused body keeps a null _record, so RemoveRigidbody on it returns at once and leaves
    // the first body's entry in _rigidbodies alone.
    if (_rigidbodies.count(&obj)) {
        spdlog::warn("'{}' has a second rigid body; only the first one is simulated", obj.Name());
        return;
    }
    BodyRecord* r = CreateRecord(rb.GetNode(), rb._isKinematic ? b2_kinematicBody : b2_dynamicBody, &rb, nullptr);
    rb._record = r;
    // Record and map entry must both be set before the colliders below are moved: FindRigidbodyFor
    // reads the map and AttachCollider then uses _record unchecked.
    _rigidbodies[&obj] = &rb;
    // Velocities go in before ApplyRigidbody, which zeroes them again if every axis is frozen.
    r->body->SetLinearVelocity(b2Vec2(rb._velocity.x, rb._velocity.z));
    r->body->SetAngularVelocity(rb._angularVelocity);
    ApplyRigidbody(rb);
    // Colliders of the subtree whose nearest body this now is move over to it.
    for (Collider* c : obj.GetComponentsInChildren<Collider>())
        if (c->_record && c->_record != r && FindRigidbodyFor(*c) == &rb) {
            // A collider that was static owned its body, and detaching destroys that record;
            // attaching then finds this rigid body. Colliders with a nearer rigid body in between
            // stay where they are.
            DetachCollider(*c);
            AttachCollider(*c);
        }
    // The new body may be either end of a waiting hinge, so the whole list is tried, not only the
    // hinges of this object.
    CreatePendingJoints();
}

void PhysicsWorldImpl::RemoveRigidbody(Rigidbody& rb) {
    BodyRecord* r = rb._record;
    if (!r) return;
    // Erased before the colliders are attached again, or FindRigidbodyFor would hand them the body
    // that is going away.
    _rigidbodies.erase(&rb.GetSceneObject());
    // A copy, because the record and its list are gone by the time the colliders look for a new
    // body.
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

// Pushes all settings to Box2D again and may be called at any time; without a record it does
// nothing. The order matters: the body type decides whether ApplyFreeze and ApplyMass act at all,
// and changing the type or the fixed rotation makes Box2D recompute the mass from the shapes, so
// ApplyMass comes last.
void PhysicsWorldImpl::ApplyRigidbody(Rigidbody& rb) {
    BodyRecord* r = rb._record;
    if (!r) return;
    b2Body* b = r->body;
    const RigidbodyConstraints k = rb._constraints;
    bool frozenAll = HasConstraint(k, RigidbodyConstraints::FreezePositionX) &&
                     HasConstraint(k, RigidbodyConstraints::FreezePositionZ) &&
                     HasConstraint(k, RigidbodyConstraints::FreezeRotationY);
    // With x, z and rotation all frozen nothing may push the body, which is what a kinematic body
    // gives without any joint.
    b2BodyType type = rb._isKinematic || frozenAll ? b2_kinematicBody : b2_dynamicBody;
    if (b->GetType() != type) b->SetType(type);
    // A kinematic body keeps moving at the velocity it has, so one frozen in mid-slide would drift
    // on.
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

// Box2D can't lock a single axis, so position freezes are joints between the ground and the body.
// The old joint is always dropped first: its anchor is where the body was when it was made, and
// the new one holds the body where it is now.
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
    // Both joints keep the body on a line through its present position. The prismatic one also
    // holds its angle, the wheel joint lets it turn. The ground is the first body, so the axis
    // stays fixed in the world and doesn't turn with the body.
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

// Scales what the shapes weigh at density 1 to the mass of the rigid body. Shapes of mass 4 and
// inertia 8 on a body of mass 2 give a factor of 0.5 and so an inertia of 4. It has to run again
// after each change of fixtures, since Box2D then recomputes the mass itself.
void PhysicsWorldImpl::ApplyMass(BodyRecord& r) {
    Rigidbody* rb = r.rigidbody;
    if (!rb || r.body->GetType() != b2_dynamicBody) return;
    b2Body* b = r.body;
    b->ResetMassData();
    bool weighed = false;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) weighed |= f->GetDensity() > 0;
    b2MassData md;
    b->GetMassData(&md);
    // Triggers have density 0, and a chain has density but no area and so no mass; the second test
    // keeps the division below from dividing by zero.
    if (weighed && md.mass > 0) {
        float factor = rb->_mass / md.mass;
        md.I *= factor;  // about the body origin, so the centre stays where the shapes put it
    } else {
        // Nothing here gives a shape to the mass: it sits at the body origin, and zero inertia
        // means that torques don't turn the body.
        md.center = b2Vec2_zero;
        md.I = 0;
    }
    md.mass = rb->_mass;
    b->SetMassData(&md);
}

// The walk starts at the collider's own node, so a body on the same object wins over one further
// up. Null means that the collider is static.
Rigidbody* PhysicsWorldImpl::FindRigidbodyFor(const Collider& c) const {
    for (const Node* n = &c.GetNode(); n; n = n->Parent()) {
        auto it = _rigidbodies.find(&n->Owner());
        if (it != _rigidbodies.end()) return it->second;
    }
    return nullptr;
}

// ---- Colliders ------------------------------------------------------------------------------

void PhysicsWorldImpl::AddCollider(Collider& c) {
    // Kept apart from _record: when a rigid body goes, RemoveRigidbody clears the record and reads
    // this flag to see which colliders to attach again.
    c._wantsWorld = true;
    if (!c._record) AttachCollider(c);
}

void PhysicsWorldImpl::RemoveCollider(Collider& c) {
    c._wantsWorld = false;
    if (c._record) DetachCollider(c);
}

void PhysicsWorldImpl::AttachCollider(Collider& c) {
    Rigidbody* rb = FindRigidbodyFor(c);
    // Without a rigid body above it the collider gets a static body of its own, which
    // DetachCollider destroys along with it.
    BodyRecord* r = rb ? rb->_record : CreateRecord(c.GetNode(), b2_staticBody, nullptr, &c);
    c._record = r;
    r->colliders.push_back(&c);
    BuildFixtures(c);
    ApplyMass(*r);
}

void PhysicsWorldImpl::DetachCollider(Collider& c) {
    BodyRecord* r = c._record;
    // Must come first, as it reaches the Box2D body through _record.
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

// The body's frame holds only position and yaw, so scale and tilt of the nodes stay in the result
// and shape the footprint. The height comes from the body's node. For a body at Box2D (3, 5) with
// angle 0 and its node at height 1, a collider at world (4, 1, 7) lands at (1, 0, 2).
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
    // The state these fixtures were built from, to compare with later when looking for colliders
    // that need new ones.
    c._builtRelative = rel;
    c._builtRotation = node.Rotation();
    c._builtScale = node.LossyScale();
    c._seenPose = node.PoseVersion();
    c._layer = c.GetSceneObject().Layer();
    auto fixtureDef = [&c](const b2Shape* shape) {
        b2FixtureDef d;
        d.shape = shape;
        // Density 1 only sets how the shapes weigh against each other; ApplyMass scales the sum.
        d.density = c._isTrigger ? 0.0f : 1.0f;
        d.friction = c._material.friction;
        d.restitution = c._material.bounciness;
        d.isSensor = c._isTrigger;
        // The contact code gets from a fixture back to its collider through this pointer.
        d.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
        return d;
    };
    // A chain is one Box2D chain shape, not a footprint of pieces: its segments share their
    // ends, so nothing catches at the joins.
    if (const auto* chain = dynamic_cast<const ChainCollider*>(&c)) {
        std::vector<b2Vec2> points;
        for (const Vec3& p : chain->PointsIn(rel)) {
            const b2Vec2 q(p.x, p.z);
            // Box2D doesn't accept chain points closer than its slop, and points that differ only
            // in height fall together here. Each is compared with the last one kept: with a slop
            // of 0.005, x = 0, 0.003, 0.006 keeps 0 and 0.006.
            if (points.empty() || b2DistanceSquared(points.back(), q) > b2_linearSlop * b2_linearSlop) points.push_back(q);
        }
        const bool loop = chain->Loop();
        // CreateLoop joins the last point to the first itself, so A B C D A must become A B C D.
        while (loop && points.size() > 1 && b2DistanceSquared(points.back(), points.front()) <= b2_linearSlop * b2_linearSlop)
            points.pop_back();
        if (points.size() >= (loop ? 3u : 2u)) {
            b2ChainShape shape;
            const auto n = static_cast<int32>(points.size());
            if (loop)
                shape.CreateLoop(points.data(), n);
            else
                shape.CreateChain(points.data(), n, points.front(), points.back());
            const b2FixtureDef d = fixtureDef(&shape);
            c._fixtures.push_back(r.body->CreateFixture(&d));
        } else if (c.HasGeometry() && !c._warnedEmpty) {
            // Fixtures are rebuilt again and again, so each collider warns only once.
            c._warnedEmpty = true;
            spdlog::warn("a chain collider of '{}' has too few distinct points; it touches nothing", c.Name());
        }
        return;
    }
    FootprintBuilder shapes;
    c.DescribeShape(rel, node.LossyScale(), shapes);
    for (const PlaneShape& s : shapes.shapes) {
        const b2FixtureDef d = fixtureDef(std::visit([](const auto& shape) -> const b2Shape* { return &shape; }, s));
        c._fixtures.push_back(r.body->CreateFixture(&d));
    }
    if (shapes.shapes.empty() && c.HasGeometry() && !c._warnedEmpty) {
        c._warnedEmpty = true;
        spdlog::warn("a collider of '{}' has no footprint on the ice; it touches nothing", c.Name());
    }
}

// Box2D calls EndContact from in here, which takes the contacts out of their pairs; a pair left
// without one gets its Exit at the next dispatch.
void PhysicsWorldImpl::DestroyFixtures(Collider& c) {
    for (b2Fixture* f : c._fixtures) c._record->body->DestroyFixture(f);  // EndContact for touching ones
    c._fixtures.clear();
}

// Box2D doesn't ask ShouldCollide again for contacts it already has unless the fixtures are
// marked, so a change of the ignored layers needs this.
void PhysicsWorldImpl::RefilterAll() {
    for (auto& r : _records)
        if (r)
            for (Collider* c : r->colliders)
                for (b2Fixture* f : c->_fixtures) f->Refilter();
}

// Cuts the components loose without destroying anything in Box2D. The pointers must be null, or
// adding the components again would return early and build nothing.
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
        // Box2D calls SayGoodbye only for joints that go with a body, not for this explicit
        // destruction, so the pointer is cleared by hand.
        j._joint = nullptr;
    }
    _joints.erase(std::remove(_joints.begin(), _joints.end(), &j), _joints.end());
}

void PhysicsWorldImpl::TryCreateJoint(HingeJoint& j) {
    if (j._joint || !j._wantsWorld) return;
    Rigidbody* rb = j.GetSceneObject().GetComponent<Rigidbody>();
    if (!rb || !rb->_record) return;  // waits for its body
    // Without a connected body the hinge pins its object to a fixed point of the world.
    b2Body* other = _ground;
    if (Rigidbody* connected = j._connectedBody.Get()) {
        if (!connected->_record || connected == rb) return;
        other = connected->_record->body;
    }
    BodyRecord& r = *rb->_record;
    // Initialize turns the world anchor into a point on the body using the body's present pose; if
    // the node had moved 2 units ahead, the hinge would sit 2 units off.
    if (r.node->PoseVersion() != r.seenPose) TeleportToNode(r);
    b2RevoluteJointDef d;
    d.Initialize(other, r.body, ToPlane(j.GetNode().TransformPoint(j._anchor)));
    d.collideConnected = false;
    // Also tells hinges from freeze joints, which carry no user data, in SayGoodbye.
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
        // The hinge stays in _joints and still wants the world, so CreatePendingJoints can make it
        // again.
        j->_joint = nullptr;
        return;
    }
    for (auto& r : _records)
        if (r && r->freezeJoint == joint) r->freezeJoint = nullptr;
}

}  // namespace engine::detail
