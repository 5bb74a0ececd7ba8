/*
 * Turns a mesh and its transforms into the vertex and triangle lists that the bender reads, and
 * writes bent lists back into a mesh. Each transform call copies the description, changes one
 * transform and runs `BuildData`, which starts again from the untouched mesh. `UpdateMesh` is the
 * other end: it takes the lists a fill produced and makes them consistent before they replace the
 * result's.
 */
#include "geometry/SourceMesh.h"

#include <algorithm>
#include <limits>

#include "engine/render/Mesh.h"

namespace geometry {

SourceMesh SourceMesh::Build(const std::shared_ptr<const engine::Mesh>& mesh) {
    SourceMesh s;
    s._mesh = mesh;
    s.BuildData();
    return s;
}

// The value replaces any earlier translation rather than adding to it. As `BuildData` starts from
// the mesh each time, the order of the three calls makes no difference.
SourceMesh SourceMesh::Translate(const Vec3& translation) const {
    SourceMesh s = *this;
    s._translation = translation;
    s.BuildData();
    return s;
}

SourceMesh SourceMesh::Rotate(const Quat& rotation) const {
    SourceMesh s = *this;
    s._rotation = rotation;
    s.BuildData();
    return s;
}

SourceMesh SourceMesh::Scale(const Vec3& scale) const {
    SourceMesh s = *this;
    s._scale = scale;
    s.BuildData();
    return s;
}

bool SourceMesh::operator==(const SourceMesh& other) const {
    // Without a mesh a description equals nothing, not even itself.
    return _mesh == other._mesh && _mesh && _mesh->Version() == other._mesh->Version() &&
           _translation == other._translation && _rotation == other._rotation && _scale == other._scale;
}

void SourceMesh::BuildData() {
    // The lists arrive filled when this runs on a copy, so they are emptied first.
    _vertices.clear();
    _triangles.clear();
    _minX = 0;
    _length = 0;
    if (!_mesh) return;
    const engine::Mesh& m = *_mesh;
    _vertices.reserve(m.vertices.size());
    float minX = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
        MeshVertex v;
        // Scale works on the axes after the turn: a factor of 2 in x lengthens the piece along the
        // curve, whichever side the rotation has brought onto x.
        v.position = _rotation * m.vertices[i] * _scale + _translation;
        if (i < m.normals.size()) {
            // Normals follow the inverse scale, so that they stay square to a stretched face.
            Vec3 n = (_rotation * m.normals[i]) / _scale;
            // A zero normal is kept as it is, since normalizing it would divide by zero.
            v.normal = glm::dot(n, n) > 0 ? glm::normalize(n) : n;
        }
        if (i < m.uvs.size()) v.uv = m.uvs[i];
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        _vertices.push_back(v);
    }
    if (!_vertices.empty()) {
        _minX = minX;
        _length = maxX - minX;
    }
    _triangles = m.indices;
    // One mirrored axis flips the winding, so triangle (0, 1, 2) becomes (0, 2, 1). Two mirrored
    // axes amount to a half turn and need no change.
    const int negatives = (_scale.x < 0) + (_scale.y < 0) + (_scale.z < 0);
    if (negatives % 2 == 1)
        for (std::size_t i = 0; i + 2 < _triangles.size(); i += 3) std::swap(_triangles[i + 1], _triangles[i + 2]);
}

void UpdateMesh(engine::Mesh& result, const SourceMesh& source, std::vector<std::uint32_t> triangles,
                std::vector<Vec3> positions, std::vector<Vec3> normals, std::optional<std::vector<Vec2>> uvs) {
    // Taken before the positions are moved away, because the checks further down still need the
    // count.
    const std::size_t n = positions.size();
    std::vector<std::uint32_t> kept;
    kept.reserve(triangles.size());
    // Stopping at `i + 2` also leaves out an incomplete triple at the end of the list.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
        if (triangles[i] < n && triangles[i + 1] < n && triangles[i + 2] < n)
            kept.insert(kept.end(), triangles.begin() + static_cast<std::ptrdiff_t>(i),
                        triangles.begin() + static_cast<std::ptrdiff_t>(i) + 3);
    result.vertices = std::move(positions);
    result.indices = std::move(kept);
    if (normals.size() == n) {
        result.normals = std::move(normals);
    } else {
        result.normals.clear();
        for (const MeshVertex& v : source.Vertices()) result.normals.push_back(v.normal);
        // Cuts the source's normals to n or fills up with +y, so there is one for each vertex.
        result.normals.resize(n, Vec3(0, 1, 0));
    }
    if (uvs && uvs->size() == n) {
        result.uvs = std::move(*uvs);
    } else {
        result.uvs.clear();
        for (const MeshVertex& v : source.Vertices()) result.uvs.push_back(v.uv);
        result.uvs.resize(n, Vec2(0, 0));
    }
    result.RecalculateBounds();
    result.Touch();
}

}  // namespace geometry
