#pragma once
// Splines: chains of cubic Bézier curves through designer-placed nodes, sampled by distance
// along them or by curve time, and the curve samples that bend a vertex into their frame.
//
//   Spline s;
//   s.AddNode(SplineNode({0, 0, 0}, {1, 0, 0}));
//   s.AddNode(SplineNode({4, 0, 0}, {5, 0, 0}));
//   CurveSample at = s.GetSampleAtDistance(2.5f);   // location, tangent, up, rotation ...
//   MeshVertex bent = at.GetBent(vertex);            // the vertex carried into that frame
//
// A node has a position and a direction handle: the curve leaving it heads for the handle, and
// the curve arriving at it comes from the handle mirrored through the node. Each pair of
// consecutive nodes makes one curve; a looping spline adds the curve from the last node back to
// the first. Lengths are measured once when a curve changes, from a table of samples at evenly
// spaced curve times, so sampling by distance is a search in that table and a blend of the two
// neighbouring samples (Bézier curves have no closed form for their length).
//
// The bend reads the source mesh's x as the distance along the curve (the caller picks the
// sample for it) and its y-z plane as the cross-section: +y stays up, +z lies to the left of
// the way the curve runs (our world is left-handed), so a straight curve along +x from the
// origin carries a vertex onto itself.
#include <memory>
#include <vector>

#include "engine/Math.h"

namespace geometry {

using engine::Quat;
using engine::Vec2;
using engine::Vec3;

// A vertex of a mesh being bent: position, normal and texture coordinate.
struct MeshVertex {
    Vec3 position{0, 0, 0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0, 0};
};

struct SplineNode {
    Vec3 position{0, 0, 0};
    Vec3 direction{0, 0, 1};  // the handle, a point in the same space as the position
    Vec3 up{0, 1, 0};
    Vec2 scale{1, 1};         // x scales the cross-section's width (z), y its height (y)
    float roll = 0;           // degrees about the curve's tangent

    SplineNode() = default;
    SplineNode(const Vec3& p, const Vec3& d) : position(p), direction(d) {}
    bool operator==(const SplineNode&) const = default;
};

class CubicBezierCurve;

// One point of a curve and the frame there.
struct CurveSample {
    Vec3 location{0, 0, 0};
    Vec3 tangent{0, 0, 1};  // unit length
    Vec3 up{0, 1, 0};
    Vec2 scale{1, 1};
    float roll = 0;
    float distanceInCurve = 0;
    float timeInCurve = 0;
    Quat rotation{1, 0, 0, 0};  // looks along the tangent with the up vector as up
    // The bend's two turns, worked out once per sample rather than once per vertex: the roll
    // about the source's x axis, and the rotation with the quarter turn that brings the
    // source's x onto the tangent.
    Quat rollRotation{1, 0, 0, 0};
    Quat bendRotation{1, 0, 0, 0};

    CurveSample() = default;
    CurveSample(const Vec3& location, const Vec3& tangent, const Vec3& up, const Vec2& scale, float roll,
                float distanceInCurve, float timeInCurve);

    // Blends two samples of one curve (t from 0 to 1).
    static CurveSample Lerp(const CurveSample& a, const CurveSample& b, float t);
    // The vertex carried into this sample's frame: its y and z scaled by the sample's scale and
    // turned by its roll, its x dropped (the sample stands for it), then turned by the rotation
    // and moved to the location.
    MeshVertex GetBent(const MeshVertex& vertex) const;
    // The same bend on a bare position and normal, in place (the parallel fill uses it).
    void Bend(Vec3& position, Vec3& normal) const;
};

class CubicBezierCurve {
public:
    // Samples in the length table: enough that a quarter circle's measured length is within
    // a thousandth of the true one.
    static constexpr int STEP_COUNT = 30;

    CubicBezierCurve(const SplineNode& n1, const SplineNode& n2);

    const SplineNode& Node1() const { return _n1; }
    const SplineNode& Node2() const { return _n2; }
    void SetNodes(const SplineNode& n1, const SplineNode& n2);
    float Length() const { return _length; }

    Vec3 GetLocation(float t) const;
    // The unit direction of travel at time t. Where the derivative vanishes (a handle placed on
    // its node, or the whole curve on one point) the chord stands in, and +z for a point.
    Vec3 GetTangent(float t) const;
    // Time from 0 (first node) to 1 (second node); clamped.
    CurveSample GetSample(float t) const;
    // Distance from 0 to Length(); clamped. A curve of zero length gives its first sample.
    CurveSample GetSampleAtDistance(float d) const;

private:
    void ComputeSamples();

    SplineNode _n1, _n2;
    Vec3 _p0, _p1, _p2, _p3;  // the Bézier control points
    std::vector<CurveSample> _samples;
    float _length = 0;
};

class Spline {
public:
    const std::vector<SplineNode>& Nodes() const { return _nodes; }
    const std::vector<CubicBezierCurve>& Curves() const { return _curves; }
    bool IsLoop() const { return _isLoop; }
    float Length() const { return _length; }

    void Clear();
    void AddNode(const SplineNode& node);
    // Looping binds the last node to the first: from then on the last node is a copy of the
    // first, so the spline closes on itself.
    void SetLoop(bool loop);

    // Time from 0 to the number of curves: the integer part picks the curve. Clamped.
    CurveSample GetSample(float t) const;
    // Distance from 0 to Length(); clamped. An empty spline gives a default sample.
    CurveSample GetSampleAtDistance(float d) const;

private:
    void RebuildCurves();

    std::vector<SplineNode> _nodes;
    std::vector<CubicBezierCurve> _curves;
    bool _isLoop = false;
    float _length = 0;
};

}  // namespace geometry
