// The contact half of the physics world: filtering, the listener that counts touching fixture
// contacts per pair of colliders while Box2D steps, the sweep of bullets through triggers, and
// the delivery of Enter / Stay / Exit to components once Box2D has finished.
#include <algorithm>
#include <typeinfo>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/TypeName.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

const std::string& Collision::Tag() const {
    static const std::string none;
    return sceneObject ? sceneObject->Tag() : none;
}

namespace detail {

namespace {

// Box2D gives user data through non-const fixtures only.
Collider* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

enum class EventKind { Enter, Stay, Exit };

struct Event {
    EventKind kind;
    bool trigger;
    Ref<Collider> first, second;
    ContactSnapshot contact;
};

}  // namespace

bool PhysicsWorldImpl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    // Triggers see every layer; the matrix only keeps solid things apart.
    if (a->IsSensor() || b->IsSensor()) return true;
    return !Physics::Layers().Ignores(ColliderOf(a)->_layer, ColliderOf(b)->_layer);
}

PairState* PhysicsWorldImpl::FindPair(Collider* a, Collider* b) {
    if (a->GetInstanceId() > b->GetInstanceId()) std::swap(a, b);
    auto it = _pairs.find({a->GetInstanceId(), b->GetInstanceId()});
    return it == _pairs.end() ? nullptr : &it->second;
}

PairState& PhysicsWorldImpl::PairFor(Collider* a, Collider* b) {
    if (a->GetInstanceId() > b->GetInstanceId()) std::swap(a, b);
    auto [it, added] = _pairs.try_emplace({a->GetInstanceId(), b->GetInstanceId()});
    if (added) {
        it->second.first = Ref<Collider>(a);
        it->second.second = Ref<Collider>(b);
    }
    return it->second;
}

void PhysicsWorldImpl::Capture(b2Contact* contact, const PairState& pair, ContactSnapshot& out) const {
    const b2Fixture* fa = contact->GetFixtureA();
    const b2Fixture* fb = contact->GetFixtureB();
    bool flipped = ColliderOf(fa) != pair.first.Get();
    out.count = 0;
    int n = contact->GetManifold()->pointCount;
    if (n > 0) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        // Box2D's normal points from fixture A to fixture B; the snapshot's from first to second.
        b2Vec2 normal = flipped ? -wm.normal : wm.normal;
        for (int i = 0; i < n && out.count < Collision::MAX_CONTACTS; ++i)
            out.points[out.count++] = ContactPoint{FromPlane(wm.points[i]), FromPlane(normal), wm.separations[i]};
    }
    const b2Body* first = (flipped ? fb : fa)->GetBody();
    const b2Body* second = (flipped ? fa : fb)->GetBody();
    out.velocityFirst = first->GetLinearVelocity();
    out.velocitySecond = second->GetLinearVelocity();
}

void PhysicsWorldImpl::BeginContact(b2Contact* contact) {
    // Inside Box2D's step (or one of our own changes to it): only bookkeeping here.
    PairState& p = PairFor(ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB()));
    if (p.contacts.empty() && !p.haveEnter) {
        Capture(contact, p, p.enter);
        p.haveEnter = true;
    }
    p.contacts.push_back(contact);
}

void PhysicsWorldImpl::EndContact(b2Contact* contact) {
    PairState* p = FindPair(ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB()));
    if (!p) return;
    p->contacts.erase(std::remove(p->contacts.begin(), p->contacts.end(), contact), p->contacts.end());
}

void PhysicsWorldImpl::PreSolve(b2Contact* contact, const b2Manifold*) {
    // Each surface's material says how it combines with the other one (PhysicsMaterial.h).
    const PhysicsMaterial& a = ColliderOf(contact->GetFixtureA())->Material();
    const PhysicsMaterial& b = ColliderOf(contact->GetFixtureB())->Material();
    contact->SetFriction(CombineMaterialValues(a.friction, a.frictionCombine, b.friction, b.frictionCombine));
    contact->SetRestitution(CombineMaterialValues(a.bounciness, a.bounceCombine, b.bounciness, b.bounceCombine));
}

void PhysicsWorldImpl::SweepBulletsThroughTriggers() {
    // Box2D keeps bullets from passing through solid shapes but tests triggers only where the
    // body is at each step: a fast puck could jump a coin. Sweep each bullet's shapes along the
    // way it went during the step and count a trigger it passed through as entered and left.
    for (auto& slot : _records) {
        BodyRecord* r = slot.get();
        if (!r || !r->body->IsBullet() || r->body->GetType() != b2_dynamicBody) continue;
        b2Vec2 travel = r->body->GetPosition() - r->stepStart;
        if (travel.LengthSquared() < b2_linearSlop * b2_linearSlop) continue;
        b2Transform from(r->stepStart, r->body->GetTransform().q);
        for (Collider* mover : r->colliders) {
            if (mover->_isTrigger) continue;
            for (b2Fixture* f : mover->_fixtures) {
                b2AABB a0, a1;
                f->GetShape()->ComputeAABB(&a0, from, 0);
                f->GetShape()->ComputeAABB(&a1, r->body->GetTransform(), 0);
                b2AABB swept;
                swept.Combine(a0, a1);
                struct Query : b2QueryCallback {
                    std::vector<b2Fixture*> found;
                    bool ReportFixture(b2Fixture* fx) override {
                        if (fx->IsSensor()) found.push_back(fx);
                        return true;
                    }
                } query;
                _world.QueryAABB(&query, swept);
                for (b2Fixture* s : query.found) {
                    Collider* trigger = ColliderOf(s);
                    if (s->GetBody() == r->body || !trigger->_record) continue;
                    if (PairState* p = FindPair(mover, trigger); p && (!p->contacts.empty() || p->reported || p->crossed))
                        continue;
                    b2ShapeCastInput in;
                    in.proxyA.Set(s->GetShape(), 0);
                    in.proxyB.Set(f->GetShape(), 0);
                    in.transformA = s->GetBody()->GetTransform();
                    in.transformB = from;
                    in.translationB = travel;
                    b2ShapeCastOutput out;
                    if (!b2ShapeCast(&out, &in) || out.lambda > 1.0f) continue;
                    // Still inside at the end: Box2D itself begins that contact at the next step.
                    if (b2TestOverlap(s->GetShape(), 0, f->GetShape(), 0, in.transformA, r->body->GetTransform()))
                        continue;
                    PairFor(mover, trigger).crossed = true;
                }
            }
        }
    }
}

// A list kept from one fixed step to the next, so that a step with contacts allocates nothing.
// It is taken out while in use (a step started from a callback gets one of its own) and given
// back, emptied, when the step's dispatch ends.
namespace {
template <class T>
class ReusedList {
public:
    explicit ReusedList(std::vector<T>& spare) : _spare(spare), list(std::move(spare)) { list.clear(); }
    ~ReusedList() {
        list.clear();
        if (list.capacity() > _spare.capacity()) _spare = std::move(list);
    }
    ReusedList(const ReusedList&) = delete;
    ReusedList& operator=(const ReusedList&) = delete;

private:
    std::vector<T>& _spare;

public:
    std::vector<T> list;
};
}  // namespace

void PhysicsWorldImpl::Dispatch() {
    // Decide everything first, then deliver: callbacks may change the pairs as they run.
    static thread_local std::vector<Event> spareEvents;
    static thread_local std::vector<Ref<Component>> spareReceivers;
    ReusedList<Event> reusedEvents(spareEvents);
    std::vector<Event>& events = reusedEvents.list;
    for (auto it = _pairs.begin(); it != _pairs.end();) {
        PairState& p = it->second;
        Collider* a = p.first.Get();
        Collider* b = p.second.Get();
        if (!a || !b) {  // a destroyed collider ends its pairs silently
            it = _pairs.erase(it);
            continue;
        }
        bool touching = !p.contacts.empty();
        bool trigger = a->_isTrigger || b->_isTrigger;
        if (p.reported && (!touching || p.reportedTrigger != trigger)) {
            Event e{EventKind::Exit, p.reportedTrigger, p.first, p.second, {}};
            if (a->_record) e.contact.velocityFirst = a->_record->body->GetLinearVelocity();
            if (b->_record) e.contact.velocitySecond = b->_record->body->GetLinearVelocity();
            events.push_back(e);
            p.reported = false;
        }
        if (touching) {
            Event e{p.reported ? EventKind::Stay : EventKind::Enter, trigger, p.first, p.second, {}};
            if (e.kind == EventKind::Enter && p.haveEnter && !trigger)
                e.contact = p.enter;
            else
                Capture(p.contacts.front(), p, e.contact);
            // Two resting bodies that Box2D put to sleep have nothing new to say.
            bool awake = p.contacts.front()->GetFixtureA()->GetBody()->IsAwake() ||
                         p.contacts.front()->GetFixtureB()->GetBody()->IsAwake();
            if (e.kind == EventKind::Enter || awake) events.push_back(e);
            p.reported = true;
            p.reportedTrigger = trigger;
        } else if (p.crossed) {
            events.push_back(Event{EventKind::Enter, true, p.first, p.second, {}});
            events.push_back(Event{EventKind::Exit, true, p.first, p.second, {}});
        }
        p.haveEnter = false;
        p.crossed = false;
        if (!touching && !p.reported)
            it = _pairs.erase(it);
        else
            ++it;
    }
    if (events.empty()) return;

    ReusedList<Ref<Component>> reusedReceivers(spareReceivers);
    std::vector<Ref<Component>>& receivers = reusedReceivers.list;
    auto deliver = [&](const Event& e, Collider& self, Collider& other, bool selfIsFirst) {
        Collision col;
        if (!e.trigger) {
            col.collider = &other;
            col.sceneObject = &other.GetSceneObject();
            col.rigidbody = other.AttachedRigidbody();
            col.thisCollider = &self;
            b2Vec2 vSelf = selfIsFirst ? e.contact.velocityFirst : e.contact.velocitySecond;
            b2Vec2 vOther = selfIsFirst ? e.contact.velocitySecond : e.contact.velocityFirst;
            col.relativeVelocity = FromPlane(vOther - vSelf);
            col.contactCount = e.kind == EventKind::Exit ? 0 : e.contact.count;
            for (std::size_t i = 0; i < col.contactCount; ++i) {
                col.contacts[i] = e.contact.points[i];
                // Snapshot normals point from first to second; the receiver's from the other to itself.
                if (selfIsFirst) col.contacts[i].normal = -col.contacts[i].normal;
            }
        }
        SceneObject* objects[2] = {&self.GetSceneObject(), nullptr};
        if (Rigidbody* rb = self.AttachedRigidbody(); rb && &rb->GetSceneObject() != objects[0])
            objects[1] = &rb->GetSceneObject();
        receivers.clear();
        for (SceneObject* o : objects)
            if (o && o->ActiveInHierarchy())
                for (auto& c : o->Components()) receivers.emplace_back(c.get());
        Ref<Collider> otherAlive(&other);
        for (auto& ref : receivers) {
            Component* c = ref.Get();
            if (!c || c->IsDestroying() || !c->GetSceneObject().ActiveInHierarchy() || !otherAlive) continue;
            try {
                switch (e.kind) {
                    case EventKind::Enter:
                        if (e.trigger) c->OnTriggerEnter(other); else c->OnCollisionEnter(col);
                        break;
                    case EventKind::Stay:
                        if (e.trigger) c->OnTriggerStay(other); else c->OnCollisionStay(col);
                        break;
                    case EventKind::Exit:
                        if (e.trigger) c->OnTriggerExit(other); else c->OnCollisionExit(col);
                        break;
                }
            } catch (const std::exception& ex) {
                spdlog::error("contact callback of {} on '{}' failed: {}", TypeNameOf(typeid(*c)), c->Name(), ex.what());
            }
        }
    };
    for (const Event& e : events) {
        if (Collider* a = e.first.Get(); a && e.second) deliver(e, *a, *e.second.Get(), true);
        if (Collider* b = e.second.Get(); b && e.first) deliver(e, *b, *e.first.Get(), false);
    }
}

}  // namespace detail
}  // namespace engine
