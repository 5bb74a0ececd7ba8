#pragma once
// MeshCollider: the footprint of a triangle mesh given as a vertex list and a triangle index
// list (three indices per triangle) in the node's local space.
//
//   convex    the convex hull of every vertex seen from above: one solid outline, cheap and
//             smooth to slide along; right for the obstacles of the game
//   otherwise each triangle seen from above is a piece of the footprint (triangles seen edge-on
//             are dropped), so hollows and concave outlines are kept; many small pieces cost
//             more and a puck sliding along their seams may feel the joins
//
// Indices outside the vertex list are refused (logged) and their triangle dropped.
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider final : public Collider {
public:
    const std::vector<Vec3>& Vertices() const { return _vertices; }
    const std::vector<int>& Triangles() const { return _triangles; }
    void SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles);
    bool Convex() const { return _convex; }
    void SetConvex(bool convex);
    void DescribeShape(const Mat4& toFrame, const Vec3& lossyScale, ShapeSink& sink) const override;
    bool HasGeometry() const override { return !_vertices.empty(); }
    static void RegisterType();

private:
    std::vector<Vec3> _vertices;
    std::vector<int> _triangles;
    bool _convex = false;
    mutable bool _warnedIndices = false;
};

}  // namespace engine
