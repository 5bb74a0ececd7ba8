#pragma once
// Internal: path tweens. The waypoints are joined by a uniform Catmull-Rom curve (each segment
// from waypoint i to i + 1 shaped by its neighbours, the end waypoints doubled as their own
// neighbours), sampled into a polyline that the tween walks at an even speed along its length.
#include <vector>

#include "engine/tween/TweenManager.h"

namespace engine::tween_detail {

// The point at u (0..1) of the segment from p1 to p2, p0 and p3 being the neighbours.
Vec3 CatmullRomPoint(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float u);

// `subdivisions` (at least 1) points per segment; every waypoint is in the result exactly, at
// index i * subdivisions, the last waypoint last.
std::vector<Vec3> SampleCatmullRom(const std::vector<Vec3>& waypoints, int subdivisions);

class PathPlugin final : public Plugin {
public:
    PathPlugin(std::function<void(Vec3)> setter, const std::vector<Vec3>& waypoints, int subdivisions);

    void Apply(float t, const EaseShape& ease, int cycle) override;
    float Length() const { return _length.empty() ? 0.0f : _length.back(); }

private:
    Vec3 PointAt(float distance) const;

    std::function<void(Vec3)> _setter;
    std::vector<Vec3> _points;
    std::vector<float> _length;  // running length up to each point
};

}  // namespace engine::tween_detail
