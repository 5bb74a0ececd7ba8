#pragma once
// ChainCollider: a wall along a line of points on the ice (the node's local space; their
// heights are ignored), open or closed into a loop: one smooth surface however many points it
// has, so a puck sliding along it or bouncing off it never feels the joins between its
// segments, as it would between the separate pieces of a mesh collider. The wall has one
// face: it stops what comes from the right of the way its points run, seen from above (x to
// the right, z up the picture), and lets through what comes from the left. So a loop wound
// clockwise keeps things in, one wound anticlockwise keeps them out. Fewer than two points
// (after points closer than the physics' weld distance are merged) give no wall; a loop needs
// three.
//
// Queries (casts, overlaps) see each segment; the bounds and the level check's pictures see
// the line as thin capsules.
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class ChainCollider final : public Collider {
public:
    const std::vector<Vec3>& Points() const { return _points; }
    bool Loop() const { return _loop; }
    void SetChain(std::vector<Vec3> points, bool loop);
    // The points in the frame `toFrame` leads to, as the physics builds the wall from them.
    std::vector<Vec3> PointsIn(const Mat4& toFrame) const;
    void DescribeShape(const Mat4& toFrame, const Vec3& lossyScale, ShapeSink& sink) const override;
    bool HasGeometry() const override { return _points.size() >= 2; }
    static void RegisterType();

private:
    std::vector<Vec3> _points;
    bool _loop = false;
};

}  // namespace engine
