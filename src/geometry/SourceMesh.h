#pragma once
// SourceMesh: a mesh described for bending. Its vertices are moved, turned and scaled once
// (rotation, then scale, then translation), and its extent along x is measured: `MinX` is where
// the bend starts and `Length` how far along the curve the mesh reaches.
//
//   SourceMesh s = SourceMesh::Build(piece).Translate({0, 0.5f, 0}).Rotate(Euler(0, 90, 0));
//
// Each call gives a new description; the mesh itself is never changed. A scale that mirrors the
// mesh (an odd number of negative factors) also turns its triangles round, so they keep
// facing out.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "geometry/Spline.h"

namespace engine {
class Mesh;
}

namespace geometry {

class SourceMesh {
public:
    SourceMesh() = default;
    static SourceMesh Build(const std::shared_ptr<const engine::Mesh>& mesh);

    SourceMesh Translate(const Vec3& translation) const;
    SourceMesh Rotate(const Quat& rotation) const;
    SourceMesh Scale(const Vec3& scale) const;

    const std::shared_ptr<const engine::Mesh>& Mesh() const { return _mesh; }
    const std::vector<MeshVertex>& Vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& Triangles() const { return _triangles; }
    // 0 for a mesh without vertices.
    float MinX() const { return _minX; }
    float Length() const { return _length; }

    bool operator==(const SourceMesh& other) const;

private:
    void BuildData();

    std::shared_ptr<const engine::Mesh> _mesh;
    Vec3 _translation{0, 0, 0};
    Quat _rotation{1, 0, 0, 0};
    Vec3 _scale{1, 1, 1};
    std::vector<MeshVertex> _vertices;
    std::vector<std::uint32_t> _triangles;
    float _minX = 0;
    float _length = 0;
};

// Writes bent geometry into `result`: the triangles and positions given, the normals and
// texture coordinates where given (else the source's, when it has as many vertices), then the
// bounds. An index outside the vertices drops its triangle.
void UpdateMesh(engine::Mesh& result, const SourceMesh& source, std::vector<std::uint32_t> triangles,
                std::vector<Vec3> positions, std::vector<Vec3> normals, std::optional<std::vector<Vec2>> uvs = {});

}  // namespace geometry
