/*
 * Builds cubic curves between nodes and answers queries by curve time or by distance with a sample
 * that can bend vertices. A change to the nodes rebuilds every curve, and each curve measures
 * itself into a table of samples whose last distance is its length. A spline query finds the
 * curve, hands it the local time or distance, and shifts the sample's distance to count from the
 * spline's start. The sample works out its rotations on construction, so bending a vertex only
 * applies them.
 */
#include "geometry/Spline.h"

#include <algorithm>
#include <cmath>

namespace geometry {

namespace {

constexpr float MIN_DERIVATIVE = 1e-6f;

// The up vector made square to the tangent; a world up when the two are parallel.
Vec3 SquareUp(const Vec3& tangent, const Vec3& up) {
    Vec3 side = glm::cross(up, tangent);
    // For a tangent and up both along +y, the forward axis takes over and the frame's up becomes
    // +z. The next line is for a tangent and up that both lie along forward.
    if (glm::dot(side, side) < 1e-12f) side = glm::cross(engine::VEC3_FORWARD, tangent);
    if (glm::dot(side, side) < 1e-12f) side = glm::cross(engine::VEC3_UP, tangent);
    return glm::normalize(glm::cross(tangent, side));
}

}  // namespace

// `bendRotation` is computed from `rotation`, and members are initialized in declaration order, so
// `rotation` must stay declared before it.
CurveSample::CurveSample(const Vec3& location_, const Vec3& tangent_, const Vec3& up_, const Vec2& scale_, float roll_,
                         float distance, float time)
    : location(location_), tangent(tangent_), up(up_), scale(scale_), roll(roll_), distanceInCurve(distance),
      timeInCurve(time), rotation(engine::LookRotation(tangent_, SquareUp(tangent_, up_))),
      rollRotation(engine::AngleAxis(roll_, engine::VEC3_RIGHT)),
      // The curve's frame looks along z: a quarter turn about y brings the source's x onto it.
      bendRotation(rotation * engine::Euler(0, -90, 0)) {}

CurveSample CurveSample::Lerp(const CurveSample& a, const CurveSample& b, float t) {
    Vec3 tangent = glm::mix(a.tangent, b.tangent, t);
    // Opposite tangents blend to nothing; the nearer one stands in.
    tangent = glm::dot(tangent, tangent) > 1e-12f ? glm::normalize(tangent) : (t < 0.5f ? a.tangent : b.tangent);
    // The rotations are not blended; the constructor derives them anew from the blended tangent,
    // up and roll, so they agree with those.
    return CurveSample(glm::mix(a.location, b.location, t), tangent, glm::mix(a.up, b.up, t),
                       glm::mix(a.scale, b.scale, t), a.roll + (b.roll - a.roll) * t,
                       a.distanceInCurve + (b.distanceInCurve - a.distanceInCurve) * t,
                       a.timeInCurve + (b.timeInCurve - a.timeInCurve) * t);
}

void CurveSample::Bend(Vec3& position, Vec3& normal) const {
    // The x is lost here, so the caller must have chosen the sample from it beforehand. With scale
    // (0.5, 3), position (7, 2, 1) becomes (0, 6, 0.5).
    Vec3 p(0, position.y * scale.y, position.z * scale.x);
    p = rollRotation * p;
    // A turn about x leaves x at 0 except for rounding; this puts the vertex exactly in the
    // cross-section.
    p.x = 0;
    position = bendRotation * p + location;
    // The normal takes the turns only, not the scale or location, so it keeps its length.
    normal = bendRotation * (rollRotation * normal);
}

MeshVertex CurveSample::GetBent(const MeshVertex& vertex) const {
    MeshVertex res = vertex;
    Bend(res.position, res.normal);
    return res;
}

CubicBezierCurve::CubicBezierCurve(const SplineNode& n1, const SplineNode& n2) { SetNodes(n1, n2); }

void CubicBezierCurve::SetNodes(const SplineNode& n1, const SplineNode& n2) {
    _n1 = n1;
    _n2 = n2;
    _p0 = n1.position;
    _p1 = n1.direction;
    // A node at x = 4 with its handle at 5 gives a control point at 3, so the curve passes through
    // the node without a kink.
    _p2 = 2.0f * n2.position - n2.direction;  // the arriving handle, mirrored through the node
    _p3 = n2.position;
    // Length and distance queries read the table, so it has to follow every change of the control
    // points.
    ComputeSamples();
}

Vec3 CubicBezierCurve::GetLocation(float t) const {
    const float u = 1 - t;
    return u * u * u * _p0 + 3 * u * u * t * _p1 + 3 * u * t * t * _p2 + t * t * t * _p3;
}

Vec3 CubicBezierCurve::GetTangent(float t) const {
    const float u = 1 - t;
    Vec3 d = 3 * u * u * (_p1 - _p0) + 6 * u * t * (_p2 - _p1) + 3 * t * t * (_p3 - _p2);
    // A shorter derivative has no reliable direction, and a zero one cannot be normalized, so the
    // chords below are tried in turn.
    if (glm::length(d) > MIN_DERIVATIVE) return glm::normalize(d);
    // A handle on its node: the curve leaves towards the next control point.
    d = t < 0.5f ? _p2 - _p0 : _p3 - _p1;
    if (glm::length(d) > MIN_DERIVATIVE) return glm::normalize(d);
    d = _p3 - _p0;
    if (glm::length(d) > MIN_DERIVATIVE) return glm::normalize(d);
    return engine::VEC3_FORWARD;
}

CurveSample CubicBezierCurve::GetSample(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    // The distance at t, from the table (the table's times are evenly spaced).
    const float at = t * STEP_COUNT;
    // For t = 0.55, `at` is 16.5 and the distance lies halfway between entries 16 and 17. At t = 1
    // the limit gives entry 29 with f = 1, so `i + 1` stays inside the table.
    const int i = std::min(static_cast<int>(at), STEP_COUNT - 1);
    const float f = at - static_cast<float>(i);
    const float distance = _samples[static_cast<std::size_t>(i)].distanceInCurve * (1 - f) +
                           _samples[static_cast<std::size_t>(i) + 1].distanceInCurve * f;
    return CurveSample(GetLocation(t), GetTangent(t), glm::mix(_n1.up, _n2.up, t), glm::mix(_n1.scale, _n2.scale, t),
                       _n1.roll + (_n2.roll - _n1.roll) * t, distance, t);
}

CurveSample CubicBezierCurve::GetSampleAtDistance(float d) const {
    // No distance now exceeds the last entry's. The search starts at the second entry, so the one
    // before the result exists even for d = 0.
    d = std::clamp(d, 0.0f, _length);
    // The first table entry at or past d, and the one before it.
    auto it = std::lower_bound(_samples.begin() + 1, _samples.end(), d,
                               [](const CurveSample& s, float v) { return s.distanceInCurve < v; });
    if (it == _samples.end()) return _samples.back();
    const CurveSample& next = *it;
    const CurveSample& previous = *(it - 1);
    const float span = next.distanceInCurve - previous.distanceInCurve;
    // Two table entries on one point (a curve of no length, or a pause in it): no blend.
    if (span <= 0) return previous;
    // Between entries at distances 0.9 and 1.1, d = 1.0 blends them half and half.
    return CurveSample::Lerp(previous, next, (d - previous.distanceInCurve) / span);
}

void CubicBezierCurve::ComputeSamples() {
    _samples.clear();
    _samples.reserve(STEP_COUNT + 1);
    float distance = 0;
    // Starting at the curve's own first point makes the first step add 0, so entry 0 has distance
    // 0.
    Vec3 previous = GetLocation(0);
    for (int i = 0; i <= STEP_COUNT; ++i) {
        const float t = static_cast<float>(i) / STEP_COUNT;
        const Vec3 location = GetLocation(t);
        // Sums the straight chords between neighbouring samples, which never exceed the true arc.
        distance += glm::distance(previous, location);
        previous = location;
        _samples.emplace_back(location, GetTangent(t), glm::mix(_n1.up, _n2.up, t), glm::mix(_n1.scale, _n2.scale, t),
                              _n1.roll + (_n2.roll - _n1.roll) * t, distance, t);
    }
    _length = distance;
}

void Spline::Clear() {
    _nodes.clear();
    _curves.clear();
    // Without this, nodes added after clearing a loop would be overwritten by the first.
    _isLoop = false;
    _length = 0;
}

void Spline::AddNode(const SplineNode& node) {
    _nodes.push_back(node);
    // On a loop the new node's own values are lost to the copy, so place all nodes first and call
    // `SetLoop(true)` last.
    if (_isLoop && _nodes.size() > 1) _nodes.back() = _nodes.front();
    RebuildCurves();
}

void Spline::SetLoop(bool loop) {
    _isLoop = loop;
    if (_isLoop && _nodes.size() > 1) _nodes.back() = _nodes.front();
    RebuildCurves();
}

void Spline::RebuildCurves() {
    // Replaces every curve, so a pointer or reference to an element of `Curves()` must not be used
    // after any change to the nodes.
    _curves.clear();
    _length = 0;
    // Makes one curve fewer than there are nodes. Writing `i + 1` on the left avoids subtracting
    // from an unsigned size of 0.
    for (std::size_t i = 0; i + 1 < _nodes.size(); ++i) {
        _curves.emplace_back(_nodes[i], _nodes[i + 1]);
        _length += _curves.back().Length();
    }
}

CurveSample Spline::GetSample(float t) const {
    // A single node is sampled as a curve from the node to itself, which gives its position, with
    // the tangent towards its handle.
    if (_curves.empty()) return _nodes.empty() ? CurveSample() : CubicBezierCurve(_nodes[0], _nodes[0]).GetSample(0);
    t = std::clamp(t, 0.0f, static_cast<float>(_curves.size()));
    // With 3 curves, t = 1.25 is curve 1 at time 0.25, and t = 3 is curve 2 at time 1 rather than
    // a fourth curve.
    const std::size_t i = std::min(static_cast<std::size_t>(t), _curves.size() - 1);
    CurveSample s = _curves[i].GetSample(t - static_cast<float>(i));
    // Only the distance is shifted to the whole spline; `timeInCurve` stays within the one curve.
    for (std::size_t k = 0; k < i; ++k) s.distanceInCurve += _curves[k].Length();
    return s;
}

CurveSample Spline::GetSampleAtDistance(float d) const {
    if (_curves.empty()) return GetSample(0);
    d = std::clamp(d, 0.0f, _length);
    float start = 0;
    for (std::size_t i = 0; i < _curves.size(); ++i) {
        const float length = _curves[i].Length();
        // With lengths 4 and 6, d = 7 falls in the second curve at 3, and d = 4 still belongs to
        // the first. The last curve takes whatever is left, so rounding in the running sum cannot
        // push d past all of them.
        if (d <= start + length || i + 1 == _curves.size()) {
            CurveSample s = _curves[i].GetSampleAtDistance(d - start);
            s.distanceInCurve += start;  // the distance along the whole spline
            return s;
        }
        start += length;
    }
    return GetSample(0);
}

}  // namespace geometry
