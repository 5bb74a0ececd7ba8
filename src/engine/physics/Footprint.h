#pragma once
// Footprint: turns a collider's 3D shape into Box2D shapes on the plane (its outline seen from
// above), and measures the 3D box around it. Used by the physics sources only.
#include <variant>
#include <vector>

#include <box2d/box2d.h>

#include "engine/Math.h"
#include "engine/physics/Collider.h"

namespace engine::detail {

using PlaneShape = std::variant<b2CircleShape, b2PolygonShape>;

// Collects Box2D shapes, in the frame the collider describes itself in.
class FootprintBuilder final : public ShapeSink {
public:
    void Sphere(const Vec3& center, float radius) override;
    void Capsule(const Vec3& a, const Vec3& b, float radius) override;
    void ConvexHull(const Vec3* points, std::size_t count) override;
    void Triangle(const Vec3& a, const Vec3& b, const Vec3& c) override;

    std::vector<PlaneShape> shapes;

private:
    void Circle(const b2Vec2& center, float radius);
    void Polygon(std::vector<b2Vec2> points);
};

// Grows a 3D box around everything described to it.
class BoundsBuilder final : public ShapeSink {
public:
    void Sphere(const Vec3& center, float radius) override;
    void Capsule(const Vec3& a, const Vec3& b, float radius) override;
    void ConvexHull(const Vec3* points, std::size_t count) override;
    void Triangle(const Vec3& a, const Vec3& b, const Vec3& c) override;

    bool empty = true;
    Vec3 min{0, 0, 0}, max{0, 0, 0};

private:
    void Add(const Vec3& p, float inflate);
};

// Convex hull of points on the plane, counter-clockwise, with points closer than Box2D's weld
// distance merged and collinear points dropped. Fewer than 3 points: degenerate.
std::vector<b2Vec2> PlaneHull(std::vector<b2Vec2> points);

}  // namespace engine::detail
