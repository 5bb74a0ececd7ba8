#include "engine/physics/Footprint.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

// Shapes thinner than this on the plane have no footprint (a wall seen edge-on).
constexpr float MIN_EXTENT = 2.0f * b2_linearSlop;
constexpr float MIN_RADIUS = b2_linearSlop;

b2Vec2 ToB2(const Vec3& v) { return b2Vec2(v.x, v.z); }

float Cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

float Area(const std::vector<b2Vec2>& hull) {
    float a = 0;
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const b2Vec2& p = hull[i];
        const b2Vec2& q = hull[(i + 1) % hull.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return 0.5f * a;
}

}  // namespace

std::vector<b2Vec2> PlaneHull(std::vector<b2Vec2> pts) {
    // Andrew's monotone chain. Box2D would weld and hull again in b2PolygonShape::Set, but it
    // quietly turns a degenerate outline into a 1 x 1 box, so degenerate input is caught here.
    std::sort(pts.begin(), pts.end(), [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    const float weld = 0.5f * b2_linearSlop;
    std::vector<b2Vec2> unique;
    for (const b2Vec2& p : pts) {
        bool near = false;
        for (const b2Vec2& u : unique)
            if (b2DistanceSquared(p, u) < weld * weld) {
                near = true;
                break;
            }
        if (!near) unique.push_back(p);
    }
    if (unique.size() < 3) return {};
    std::vector<b2Vec2> hull(2 * unique.size());
    std::size_t k = 0;
    for (const b2Vec2& p : unique) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    for (std::size_t i = unique.size() - 1, t = k + 1; i-- > 0;) {
        const b2Vec2& p = unique[i];
        while (k >= t && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    hull.resize(k - 1);
    if (hull.size() < 3) return {};
    // Too thin to be a solid outline: the smallest width must exceed MIN_EXTENT.
    float area = Area(hull);
    float perimeter = 0;
    for (std::size_t i = 0; i < hull.size(); ++i) perimeter += b2Distance(hull[i], hull[(i + 1) % hull.size()]);
    if (area <= 0 || 2.0f * area / perimeter < 0.5f * MIN_EXTENT) return {};
    return hull;
}

void FootprintBuilder::Circle(const b2Vec2& center, float radius) {
    if (!(radius >= MIN_RADIUS)) return;
    b2CircleShape s;
    s.m_p = center;
    s.m_radius = radius;
    shapes.emplace_back(s);
}

void FootprintBuilder::Polygon(std::vector<b2Vec2> points) {
    std::vector<b2Vec2> hull = PlaneHull(std::move(points));
    if (hull.empty()) return;
    // Box2D polygons hold at most b2_maxPolygonVertices: a longer outline is cut into a fan of
    // convex pieces that share the first vertex.
    const std::size_t maxN = b2_maxPolygonVertices;
    for (std::size_t start = 1; start + 1 < hull.size(); start += maxN - 2) {
        std::vector<b2Vec2> piece{hull[0]};
        for (std::size_t i = start; i < hull.size() && piece.size() < maxN; ++i) piece.push_back(hull[i]);
        if (piece.size() < 3) break;
        if (PlaneHull(piece).empty()) continue;
        b2PolygonShape s;
        s.Set(piece.data(), static_cast<int32>(piece.size()));
        shapes.emplace_back(s);
    }
}

void FootprintBuilder::Sphere(const Vec3& center, float radius) { Circle(ToB2(center), radius); }

void FootprintBuilder::Capsule(const Vec3& a3, const Vec3& b3, float radius) {
    b2Vec2 a = ToB2(a3), b = ToB2(b3);
    b2Vec2 d = b - a;
    float len = d.Length();
    if (len < MIN_EXTENT) {
        Circle(0.5f * (a + b), radius);
        return;
    }
    // The stadium seen from above: a box between the two end circles.
    b2Vec2 n(-d.y / len * radius, d.x / len * radius);
    Polygon({a + n, b + n, b - n, a - n});
    Circle(a, radius);
    Circle(b, radius);
}

void FootprintBuilder::ConvexHull(const Vec3* points, std::size_t count) {
    std::vector<b2Vec2> pts;
    pts.reserve(count);
    for (std::size_t i = 0; i < count; ++i) pts.push_back(ToB2(points[i]));
    Polygon(std::move(pts));
}

void FootprintBuilder::Triangle(const Vec3& a, const Vec3& b, const Vec3& c) { Polygon({ToB2(a), ToB2(b), ToB2(c)}); }

void BoundsBuilder::Add(const Vec3& p, float r) {
    Vec3 lo = p - Vec3(r), hi = p + Vec3(r);
    if (empty) {
        min = lo;
        max = hi;
        empty = false;
        return;
    }
    min = glm::min(min, lo);
    max = glm::max(max, hi);
}

void BoundsBuilder::Sphere(const Vec3& center, float radius) { Add(center, radius); }

void BoundsBuilder::Capsule(const Vec3& a, const Vec3& b, float radius) {
    Add(a, radius);
    Add(b, radius);
}

void BoundsBuilder::ConvexHull(const Vec3* points, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) Add(points[i], 0);
}

void BoundsBuilder::Triangle(const Vec3& a, const Vec3& b, const Vec3& c) {
    Add(a, 0);
    Add(b, 0);
    Add(c, 0);
}

}  // namespace engine::detail
