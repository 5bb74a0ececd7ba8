/*
 * Stores a line of points and describes it to a sink as thin capsules, one per segment, while
 * PointsIn() gives the same points without thickness.
 */
#include "engine/physics/ChainCollider.h"

#include "engine/data/ComponentRegistry.h"

namespace engine {

namespace {
// How thick the line is drawn in the bounds and pictures (the wall itself has no thickness).
constexpr float DRAWN_RADIUS = 0.05f;
}  // namespace

void ChainCollider::SetChain(std::vector<Vec3> points, bool loop) {
    _points = std::move(points);
    _loop = loop;
    ShapeChanged();
}

std::vector<Vec3> ChainCollider::PointsIn(const Mat4& toFrame) const {
    std::vector<Vec3> out;
    out.reserve(_points.size());
    for (const Vec3& p : _points) out.push_back(Vec3(toFrame * Vec4(p, 1.0f)));
    return out;
}

void ChainCollider::DescribeShape(const Mat4& toFrame, const Vec3&, ShapeSink& sink) const {
    const std::vector<Vec3> points = PointsIn(toFrame);
    // Writing i + 1 < size keeps an empty list from wrapping the unsigned count.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) sink.Capsule(points[i], points[i + 1], DRAWN_RADIUS);
    // The closing segment needs a third point, as with two it would repeat the first. Four looped
    // points give 3 + 1 = 4 capsules.
    if (_loop && points.size() > 2) sink.Capsule(points.back(), points.front(), DRAWN_RADIUS);
}

void ChainCollider::RegisterType() {
    auto b = data::ComponentRegistry::Get().Add<ChainCollider>("ChainCollider");
    AddColliderFields(b);
    b.Field("points", &ChainCollider::_points).Field("loop", &ChainCollider::_loop);
}

}  // namespace engine
