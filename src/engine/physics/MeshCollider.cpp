/*
 * Holds a vertex and index list and describes it to a sink, either as one convex hull or triangle
 * by triangle.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/Log.h"
#include "engine/data/ComponentRegistry.h"

namespace engine {

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
    _vertices = std::move(vertices);
    _triangles = std::move(triangles);
    // Cleared before ShapeChanged(), so that bad indices in the new mesh are reported even if the
    // old mesh had already been warned about.
    _warnedIndices = false;
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    _convex = convex;
    ShapeChanged();
}

void MeshCollider::DescribeShape(const Mat4& toFrame, const Vec3&, ShapeSink& sink) const {
    std::vector<Vec3> world;
    world.reserve(_vertices.size());
    for (const Vec3& v : _vertices) world.push_back(Vec3(toFrame * Vec4(v, 1.0f)));
    // The hull takes every vertex, including those no triangle uses; the index list is not read.
    if (_convex) {
        sink.ConvexHull(world.data(), world.size());
        return;
    }
    const int n = static_cast<int>(world.size());
    bool refused = false;
    // Only whole triples are read: with 7 indices the loop runs at 0 and 3, and the last one is
    // ignored.
    for (std::size_t i = 0; i + 2 < _triangles.size(); i += 3) {
        int a = _triangles[i], b = _triangles[i + 1], c = _triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
            refused = true;
            continue;
        }
        sink.Triangle(world[static_cast<std::size_t>(a)], world[static_cast<std::size_t>(b)],
                      world[static_cast<std::size_t>(c)]);
    }
    // The shape can be described many times, by Bounds() for one, so the warning is given once per
    // mesh and after the loop, not for each bad triangle.
    if (refused && !_warnedIndices) {
        _warnedIndices = true;
        spdlog::warn("mesh collider of '{}' has triangle indices outside its {} vertices; those are dropped", Name(), n);
    }
}

void MeshCollider::RegisterType() {
    auto b = data::ComponentRegistry::Get().Add<MeshCollider>("MeshCollider");
    AddColliderFields(b);
    b.Field("vertices", &MeshCollider::_vertices)
        .Field("triangles", &MeshCollider::_triangles)
        .Field("convex", &MeshCollider::_convex);
}

}  // namespace engine
