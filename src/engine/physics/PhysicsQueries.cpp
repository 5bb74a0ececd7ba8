// Queries of the physics world on Box2D's own: ray casts, AABB queries with exact overlap
// tests, and shape casts.
#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine::detail {

namespace {

// Box2D gives user data through non-const fixtures only.
Collider* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

bool Selected(const b2Fixture* f, std::uint32_t layerMask, bool includeTriggers) {
    if (f->IsSensor() && !includeTriggers) return false;
    int layer = ColliderOf(f)->GetSceneObject().Layer();
    return (layerMask & LayerBit(LayerBit(layer) ? layer : DEFAULT_LAYER)) != 0;  // as the matrix counts it
}

// The direction on the plane, normalised; false for one with no horizontal part.
bool PlaneDirection(const Vec3& direction, b2Vec2& out) {
    out = ToPlane(direction);
    float len = out.Length();
    if (!(len > NORMALIZE_EPSILON)) return false;
    out *= 1.0f / len;
    return true;
}

float QueryLength(float maxDistance) { return std::min(std::max(maxDistance, 0.0f), 100000.0f); }

RaycastHit MakeHit(Collider* c, const b2Vec2& point, const b2Vec2& normal, float distance) {
    RaycastHit hit;
    hit.collider = c;
    hit.rigidbody = c->AttachedRigidbody();
    hit.point = FromPlane(point);
    hit.normal = FromPlane(normal);
    hit.distance = distance;
    return hit;
}

// The shapes whose fat boxes overlap `box`, in the order Box2D's tree gives them: a fixture and
// one of its children (a chain has one for each of its segments, each with its own box in the
// tree, so only the segments near the query are tested).
struct Candidate {
    b2Fixture* fixture;
    int32 child;
};

std::vector<Candidate> Candidates(const b2World& world, const b2AABB& box, std::uint32_t layerMask, bool includeTriggers) {
    const b2BroadPhase& tree = world.GetContactManager().m_broadPhase;
    struct Query {
        const b2BroadPhase* tree;
        std::uint32_t mask;
        bool triggers;
        std::vector<Candidate> found;
        bool QueryCallback(int32 proxyId) {
            const auto* proxy = static_cast<const b2FixtureProxy*>(tree->GetUserData(proxyId));
            if (Selected(proxy->fixture, mask, triggers)) found.push_back({proxy->fixture, proxy->childIndex});
            return true;
        }
    } q{&tree, layerMask, includeTriggers, {}};
    tree.Query(&q, box);
    return std::move(q.found);
}

// Whether a circle of `radius` moved from `p` by `d` can touch a shape inside `box`: the segment
// from p to p + d passes through the box grown by the radius. Cheaper than the exact cast, and
// most of a long cast's candidates (the segments of the boards it passes) fail it.
bool SweepCanTouch(const b2AABB& box, const b2Vec2& p, const b2Vec2& d, float radius) {
    const float lower[2] = {box.lowerBound.x - radius, box.lowerBound.y - radius};
    const float upper[2] = {box.upperBound.x + radius, box.upperBound.y + radius};
    const float from[2] = {p.x, p.y}, along[2] = {d.x, d.y};
    float enter = 0, leave = 1;
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(along[axis]) < 1e-12f) {
            if (from[axis] < lower[axis] || from[axis] > upper[axis]) return false;
            continue;
        }
        float t1 = (lower[axis] - from[axis]) / along[axis], t2 = (upper[axis] - from[axis]) / along[axis];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
        if (enter > leave) return false;
    }
    return true;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorldImpl::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                    std::uint32_t layerMask, bool includeTriggers) const {
    b2Vec2 d;
    float length = QueryLength(maxDistance);
    if (!PlaneDirection(direction, d) || length <= 0) return std::nullopt;
    struct Cast : b2RayCastCallback {
        std::uint32_t mask;
        bool triggers;
        b2Fixture* best = nullptr;
        b2Vec2 point, normal;
        float fraction = 1;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
            if (!Selected(f, mask, triggers)) return -1;  // ignore, go on
            // Equal distances: the collider created first, so the answer does not depend on
            // the order of Box2D's tree.
            if (best && fr == fraction && ColliderOf(f)->GetInstanceId() > ColliderOf(best)->GetInstanceId()) return fr;
            best = f;
            point = p;
            normal = n;
            fraction = fr;
            return fr;  // clip the ray: only nearer hits from here on
        }
    } cast;
    cast.mask = layerMask;
    cast.triggers = includeTriggers;
    b2Vec2 p1 = ToPlane(origin);
    _world.RayCast(&cast, p1, p1 + length * d);
    if (!cast.best) return std::nullopt;
    return MakeHit(ColliderOf(cast.best), cast.point, cast.normal, cast.fraction * length);
}

std::vector<Collider*> PhysicsWorldImpl::OverlapCircle(const Vec3& center, float radius, std::uint32_t layerMask,
                                                       bool includeTriggers) const {
    std::vector<Collider*> out;
    if (!(radius > 0)) return out;
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform at(ToPlane(center), b2Rot(0));
    b2AABB box;
    circle.ComputeAABB(&box, at, 0);
    for (const Candidate& k : Candidates(_world, box, layerMask, includeTriggers)) {
        Collider* c = ColliderOf(k.fixture);
        if (std::find(out.begin(), out.end(), c) != out.end()) continue;
        if (b2TestOverlap(&circle, 0, k.fixture->GetShape(), k.child, at, k.fixture->GetBody()->GetTransform()))
            out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->GetInstanceId() < b->GetInstanceId(); });
    return out;
}

std::optional<RaycastHit> PhysicsWorldImpl::CircleCast(const Vec3& origin, float radius, const Vec3& direction,
                                                       float maxDistance, std::uint32_t layerMask,
                                                       bool includeTriggers) const {
    b2Vec2 d;
    float length = QueryLength(maxDistance);
    if (!PlaneDirection(direction, d) || !(radius > 0)) return std::nullopt;
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform start(ToPlane(origin), b2Rot(0));
    b2Transform end(start.p + length * d, b2Rot(0));
    b2AABB a0, a1, box;
    circle.ComputeAABB(&a0, start, 0);
    circle.ComputeAABB(&a1, end, 0);
    box.Combine(a0, a1);

    std::optional<RaycastHit> best;
    auto take = [&](Collider* c, const b2Vec2& point, const b2Vec2& normal, float distance) {
        if (best && (distance > best->distance ||
                     (distance == best->distance && c->GetInstanceId() > best->collider->GetInstanceId())))
            return;
        best = MakeHit(c, point, normal, distance);
    };
    for (const Candidate& k : Candidates(_world, box, layerMask, includeTriggers)) {
        b2Fixture* f = k.fixture;
        if (!SweepCanTouch(f->GetAABB(k.child), start.p, length * d, radius)) continue;
        Collider* c = ColliderOf(f);
        const b2Transform& xf = f->GetBody()->GetTransform();
        if (b2TestOverlap(&circle, 0, f->GetShape(), k.child, start, xf)) {
            take(c, start.p, -d, 0.0f);  // starts inside: hit at once, facing back along the cast
            continue;
        }
        b2ShapeCastInput in;
        in.proxyA.Set(f->GetShape(), k.child);
        in.proxyB.Set(&circle, 0);
        in.transformA = xf;
        in.transformB = start;
        in.translationB = length * d;
        b2ShapeCastOutput out;
        if (!b2ShapeCast(&out, &in) || out.lambda > 1.0f) continue;
        b2Vec2 normal = out.normal;
        if (b2Dot(normal, d) > 0) normal = -normal;  // the surface faces the caster
        take(c, out.point, normal, out.lambda * length);
    }
    return best;
}

}  // namespace engine::detail
