/*
 * Builds triangle meshes for the basic shapes and derives normals and bounds from vertex lists.
 * Flat shapes are put together from AddFace quads with given normals, while round ones describe a
 * profile that Lathe spins about y and then smooths with RecalculateNormals. Make picks the
 * builder for a MeshKind, and SharedPrimitive keeps one result per kind and size. The vertex lists
 * are public, so code that edits them directly has to call Touch or a method that does, or Version
 * will not show the change.
 */
#include "engine/render/Mesh.h"

#include <map>
#include <tuple>

#include <cmath>

#include "engine/render/FigureMesh.h"
#include "engine/render/PropMeshes.h"

namespace engine {

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        _bounds = {};
        return;
    }
    Vec3 lo = vertices[0], hi = vertices[0];
    for (const Vec3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    _bounds = Bounds::FromMinMax(lo, hi);
    Touch();
}

// Sums the face normals at each vertex and normalises at the end. The cross product's length is
// twice the triangle's area, so large triangles weigh more. Only corners with the same index are
// smoothed together; vertices duplicated at one position keep separate normals, which is how hard
// edges survive. Every index must be below the vertex count.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vec3(0));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vec3 a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
        // Front faces wind clockwise seen from outside in our left-handed world (as AddFace
        // winds them), so the outward normal is (c - a) x (b - a).
        Vec3 n = glm::cross(c - a, b - a);
        for (int k = 0; k < 3; ++k) normals[indices[i + k]] += n;
    }
    for (Vec3& n : normals) n = Normalize(n);
    Touch();
}

// Splits each quad along its a-c diagonal and keeps the winding: 0, 1, 2, 3 becomes 0, 1, 2 and 0,
// 2, 3. One to three leftover indices are dropped. Normals and bounds are not updated here. The
// argument must not be the mesh's own index list, which is cleared first.
void Mesh::SetQuads(const std::vector<std::uint32_t>& quads) {
    indices.clear();
    for (std::size_t i = 0; i + 3 < quads.size(); i += 4) {
        std::uint32_t a = quads[i], b = quads[i + 1], c = quads[i + 2], d = quads[i + 3];
        indices.insert(indices.end(), {a, b, c, a, c, d});
    }
    Touch();
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uvs.clear();
    indices.clear();
    RecalculateBounds();
}

namespace {
// Appends one quad with four vertices of its own, so neighbouring faces never share normals. `u`
// and `v` are half extents from the centre. Either order of them works because the winding is
// chosen from the sign of (u x v) . normal: Box passes the same pair for +x and -x, and the two
// faces take different branches.
void AddFace(Mesh& m, Vec3 center, Vec3 u, Vec3 v, Vec3 normal) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {center - u - v, center + u - v, center + u + v, center - u + v});
    m.normals.insert(m.normals.end(), 4, normal);
    m.uvs.insert(m.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // Wind so that the face is front-facing seen from `normal` in a left-handed world.
    if (glm::dot(glm::cross(u, v), normal) > 0)
        m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    else
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

// The profile has to run from bottom to top for the faces to point outwards, and needs at least
// two points since v is divided by rings - 1.
std::shared_ptr<Mesh> Mesh::Lathe(const std::vector<Vec2>& profile, int segments) {
    auto m = std::make_shared<Mesh>();
    int rings = static_cast<int>(profile.size());
    for (int r = 0; r < rings; ++r) {
        // Runs one step past the last segment: the first column is repeated at the full turn so
        // that u can reach 1 there instead of wrapping back to 0. Each ring therefore has segments
        // + 1 vertices, the stride used for the indices below.
        for (int s = 0; s <= segments; ++s) {
            float a = 6.2831853f * static_cast<float>(s) / static_cast<float>(segments);
            Vec3 dir(std::sin(a), 0, std::cos(a));
            m->vertices.push_back(dir * profile[r].x + Vec3(0, profile[r].y, 0));
            m->uvs.push_back({static_cast<float>(s) / segments, static_cast<float>(r) / (rings - 1)});
        }
    }
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            auto i0 = static_cast<std::uint32_t>(r * (segments + 1) + s);
            auto i1 = i0 + 1, i2 = i0 + static_cast<std::uint32_t>(segments + 1), i3 = i2 + 1;
            m->indices.insert(m->indices.end(), {i0, i2, i1, i1, i2, i3});
        }
    m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::Box(const Vec3& size) {
    auto m = std::make_shared<Mesh>();
    Vec3 h = size * 0.5f;
    AddFace(*m, {h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0}, {1, 0, 0});
    AddFace(*m, {-h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0}, {-1, 0, 0});
    AddFace(*m, {0, h.y, 0}, {h.x, 0, 0}, {0, 0, h.z}, {0, 1, 0});
    AddFace(*m, {0, -h.y, 0}, {h.x, 0, 0}, {0, 0, h.z}, {0, -1, 0});
    AddFace(*m, {0, 0, h.z}, {h.x, 0, 0}, {0, h.y, 0}, {0, 0, 1});
    AddFace(*m, {0, 0, -h.z}, {h.x, 0, 0}, {0, h.y, 0}, {0, 0, -1});
    m->RecalculateBounds();
    return m;
}

// The profile is a half circle from the bottom pole to the top one. With 16 segments it has 8
// steps, so 9 rings of 17 vertices.
std::shared_ptr<Mesh> Mesh::Sphere(float diameter, int segments) {
    std::vector<Vec2> profile;
    float r = diameter * 0.5f;
    int rings = std::max(segments / 2, 2);
    for (int i = 0; i <= rings; ++i) {
        float a = 3.1415927f * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({std::sin(a) * r, -std::cos(a) * r});
    }
    return Lathe(profile, segments);
}

std::shared_ptr<Mesh> Mesh::Cylinder(float diameter, float height, int segments) {
    float r = diameter * 0.5f, h = height * 0.5f;
    // The rim points are doubled to keep caps and side apart: the zero-area quads between twin
    // rings add nothing to the normals, so each ring is shaded from its own side only.
    return Lathe({{0, -h}, {r, -h}, {r, -h}, {r, h}, {r, h}, {0, h}}, segments);
}

std::shared_ptr<Mesh> Mesh::Capsule(float diameter, float height, int segments) {
    float r = diameter * 0.5f;
    // Half the length of the straight part. Diameter 1 and height 2 give 0.5, with the poles at y
    // = -1 and 1; a height below the diameter gives 0, so the result is a ball taller than asked.
    float body = std::max(height * 0.5f - r, 0.0f);
    std::vector<Vec2> profile;
    int caps = std::max(segments / 4, 2);
    for (int i = 0; i <= caps; ++i) {
        float a = 1.5707964f * static_cast<float>(i) / static_cast<float>(caps);
        profile.push_back({std::sin(a) * r, -body - std::cos(a) * r});
    }
    for (int i = 0; i <= caps; ++i) {
        float a = 1.5707964f * static_cast<float>(i) / static_cast<float>(caps);
        profile.push_back({std::cos(a) * r, body + std::sin(a) * r});
    }
    return Lathe(profile, segments);
}

std::shared_ptr<Mesh> Mesh::Plane(const Vec2& size) {
    auto m = std::make_shared<Mesh>();
    AddFace(*m, {0, 0, 0}, {size.x * 0.5f, 0, 0}, {0, 0, size.y * 0.5f}, {0, 1, 0});
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::Quad(const Vec2& size) {
    auto m = std::make_shared<Mesh>();
    AddFace(*m, {0, 0, 0}, {size.x * 0.5f, 0, 0}, {0, size.y * 0.5f, 0}, {0, 0, -1});
    m->RecalculateBounds();
    return m;
}

// Round shapes read only part of `size`: the sphere takes its diameter from x, the cylinder and
// capsule take diameter from x and height from y. Plane and Quad are open sheets, so they are not
// marked closed.
std::shared_ptr<Mesh> Mesh::Make(MeshKind kind, const Vec3& size) {
    auto solid = [](std::shared_ptr<Mesh> m) {
        m->closed = true;
        return m;
    };
    switch (kind) {
        case MeshKind::Box: return solid(Box(size));
        case MeshKind::Sphere: return solid(Sphere(size.x));
        case MeshKind::Cylinder: return solid(Cylinder(size.x, size.y));
        case MeshKind::Capsule: return solid(Capsule(size.x, size.y));
        case MeshKind::Plane: return Plane({size.x, size.z});
        case MeshKind::Quad: return Quad({size.x, size.y});
        case MeshKind::Figure: return BuildFigureMesh(size);
        case MeshKind::Key: return BuildKeyMesh(size);
        case MeshKind::Cup: return BuildCupMesh(size);
        case MeshKind::Coin: return BuildCoinMesh(size);
        case MeshKind::BossFigure: return BuildBossFigureMesh(size);
        case MeshKind::None:
        case MeshKind::Custom: break;
    }
    return std::make_shared<Mesh>();
}

std::shared_ptr<Mesh> Mesh::SharedPrimitive(MeshKind kind, const Vec3& size) {
    // These kinds start empty for the caller to fill, so a cached one would mix the vertices of
    // unrelated owners.
    if (kind == MeshKind::None || kind == MeshKind::Custom) return Make(kind, size);
    struct Key {
        MeshKind kind;
        float x, y, z;
        bool operator<(const Key& o) const { return std::tie(kind, x, y, z) < std::tie(o.kind, o.x, o.y, o.z); }
    };
    static std::map<Key, std::shared_ptr<Mesh>> cache;
    // Sizes are compared exactly, so two that differ in the last bit get separate meshes. A new
    // key inserts a null pointer, which the next line fills.
    auto& mesh = cache[Key{kind, size.x, size.y, size.z}];
    if (!mesh) mesh = Make(kind, size);
    return mesh;
}

}  // namespace engine
