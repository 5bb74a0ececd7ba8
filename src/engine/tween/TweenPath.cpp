/*
 * Samples the waypoints into a polyline once, in the constructor, then drives a setter along it.
 * Beside the points it keeps a table of running lengths with the same indices. Apply turns eased
 * time into a distance and PointAt searches the table for it, so equal eased steps cover equal
 * lengths however unevenly the samples are spaced.
 */
#include "engine/tween/TweenPath.h"

#include <algorithm>

namespace engine::tween_detail {

Vec3 CatmullRomPoint(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float u) {
    float u2 = u * u;
    float u3 = u2 * u;
    return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

std::vector<Vec3> SampleCatmullRom(const std::vector<Vec3>& waypoints, int subdivisions) {
    std::vector<Vec3> points;
    if (waypoints.empty()) return points;
    // A negative count could become a huge size in the reserve below; 3 waypoints at 4
    // subdivisions give 2 * 4 + 1 = 9 points.
    subdivisions = std::max(1, subdivisions);
    std::size_t last = waypoints.size() - 1;
    points.reserve(last * static_cast<std::size_t>(subdivisions) + 1);
    for (std::size_t i = 0; i < last; ++i) {
        const Vec3& p0 = waypoints[i == 0 ? 0 : i - 1];
        const Vec3& p1 = waypoints[i];
        const Vec3& p2 = waypoints[i + 1];
        const Vec3& p3 = waypoints[std::min(i + 2, last)];
        points.push_back(p1);
        for (int s = 1; s < subdivisions; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(subdivisions);
            points.push_back(CatmullRomPoint(p0, p1, p2, p3, u));
        }
    }
    points.push_back(waypoints[last]);
    return points;
}

PathPlugin::PathPlugin(std::function<void(Vec3)> setter, const std::vector<Vec3>& waypoints, int subdivisions)
    : _setter(std::move(setter)), _points(SampleCatmullRom(waypoints, subdivisions)) {
    _length.reserve(_points.size());
    float total = 0.0f;
    for (std::size_t i = 0; i < _points.size(); ++i) {
        if (i > 0) total += glm::length(_points[i] - _points[i - 1]);
        _length.push_back(total);
    }
}

Vec3 PathPlugin::PointAt(float distance) const {
    // The first point at or past `distance`; zero-length stretches (repeated waypoints) are
    // stepped over.
    auto it = std::lower_bound(_length.begin(), _length.end(), distance);
    std::size_t i = static_cast<std::size_t>(it - _length.begin());
    // Nothing lies before the first point, so i - 1 below would wrap around.
    if (i == 0) return _points.front();
    if (i >= _points.size()) return _points.back();
    // With lengths 0, 2, 6 and distance 3, i is 2, span is 4 and u is 0.25.
    float span = _length[i] - _length[i - 1];
    float u = span > 0.0f ? (distance - _length[i - 1]) / span : 1.0f;
    return _points[i - 1] * (1.0f - u) + _points[i] * u;
}

void PathPlugin::Apply(float t, const EaseShape& ease, int cycle) {
    if (!_setter || _points.empty()) return;
    // The path cannot overshoot its ends; incremental loops move the whole path on by its span.
    float e = std::clamp(ease(t), 0.0f, 1.0f);
    // A path from x = 0 to x = 4 is moved by 8 in cycle 2; a closed path gets no shift.
    Vec3 shift = (_points.back() - _points.front()) * static_cast<float>(cycle);
    Vec3 p = e <= 0.0f ? _points.front() : e >= 1.0f ? _points.back() : PointAt(e * Length());
    _setter(cycle == 0 ? p : p + shift);
}

}  // namespace engine::tween_detail
