#include "engine/render/PropMeshes.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"

namespace engine {

namespace meshbuild {

void Append(Mesh& into, const Mesh& part, const Mat4& m) {
    auto base = static_cast<std::uint32_t>(into.vertices.size());
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    for (std::size_t i = 0; i < part.vertices.size(); ++i) {
        into.vertices.push_back(Vec3(m * Vec4(part.vertices[i], 1.0f)));
        Vec3 n = i < part.normals.size() ? normalMatrix * part.normals[i] : Vec3(0);
        into.normals.push_back(glm::length(n) > 0 ? Normalize(n) : n);
        into.uvs.push_back(i < part.uvs.size() ? part.uvs[i] : Vec2(0));
    }
    for (std::uint32_t index : part.indices) into.indices.push_back(base + index);
}

std::shared_ptr<Mesh> Torus(float radius, float tube, float from, float to, int segments, int sides) {
    auto m = std::make_shared<Mesh>();
    for (int s = 0; s <= segments; ++s) {
        float a = from + (to - from) * static_cast<float>(s) / static_cast<float>(segments);
        Vec3 out(std::cos(a), std::sin(a), 0);
        for (int k = 0; k <= sides; ++k) {
            float b = 6.2831853f * static_cast<float>(k) / static_cast<float>(sides);
            Vec3 n = out * std::cos(b) + Vec3(0, 0, std::sin(b));
            m->vertices.push_back(out * radius + n * tube);
            m->normals.push_back(n);
            m->uvs.push_back({static_cast<float>(s) / segments, static_cast<float>(k) / sides});
        }
    }
    auto at = [sides](int s, int k) { return static_cast<std::uint32_t>(s * (sides + 1) + k); };
    for (int s = 0; s < segments; ++s)
        for (int k = 0; k < sides; ++k) {
            std::uint32_t quad[4] = {at(s, k), at(s + 1, k), at(s + 1, k + 1), at(s, k + 1)};
            for (std::uint32_t tri : {0u, 2u}) {
                std::uint32_t a = quad[0], b = quad[tri == 0 ? 1 : 2], c = quad[tri == 0 ? 2 : 3];
                // Front faces wind clockwise seen from outside (the engine's left-handed rule).
                Vec3 face = glm::cross(m->vertices[c] - m->vertices[a], m->vertices[b] - m->vertices[a]);
                if (glm::dot(face, m->normals[a] + m->normals[b] + m->normals[c]) < 0) std::swap(b, c);
                m->indices.insert(m->indices.end(), {a, b, c});
            }
        }
    m->RecalculateBounds();
    return m;
}

void FitToBox(Mesh& mesh, const Vec3& size) {
    if (mesh.vertices.empty()) return;
    // (v - lo) / (hi - lo) maps the extremes to exactly 0 and 1, so the bounds come out ±size/2
    // to the last bit.
    Vec3 lo = mesh.vertices.front(), hi = lo;
    for (const Vec3& v : mesh.vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    Vec3 range = glm::max(hi - lo, Vec3(1e-6f)), half = size * 0.5f;
    for (Vec3& v : mesh.vertices) v = -half + (v - lo) / range * size;
    Vec3 stretch = glm::max(size, Vec3(1e-6f)) / range;
    for (Vec3& n : mesh.normals)
        if (glm::length(n) > 0) n = Normalize(n / stretch);
    mesh.RecalculateBounds();
}

}  // namespace meshbuild

namespace {

using meshbuild::Append;

Mat4 At(const Vec3& p) { return glm::translate(Mat4(1.0f), p); }

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> mesh, const Vec3& size) {
    meshbuild::FitToBox(*mesh, size);
    mesh->closed = true;
    return mesh;
}

}  // namespace

std::shared_ptr<Mesh> BuildKeyMesh(const Vec3& size) {
    // Modelled a metre long: the ring of the bow, a collar, the shaft, and a bit of two teeth.
    auto mesh = std::make_shared<Mesh>();
    Append(*mesh, *meshbuild::Torus(0.17f, 0.06f, 0, 6.2831853f), At({-0.3f, 0, 0}));
    Append(*mesh, *Mesh::Box({0.06f, 0.16f, 0.12f}), At({-0.1f, 0, 0}));
    Append(*mesh, *Mesh::Box({0.56f, 0.09f, 0.09f}), At({0.16f, 0, 0}));
    Append(*mesh, *Mesh::Box({0.08f, 0.16f, 0.09f}), At({0.4f, -0.1f, 0}));
    Append(*mesh, *Mesh::Box({0.07f, 0.1f, 0.09f}), At({0.27f, -0.07f, 0}));
    return Finish(mesh, size);
}

std::shared_ptr<Mesh> BuildCupMesh(const Vec3& size) {
    // A trophy a metre tall: a flat foot, a stem with a knob, a bowl open at the top whose
    // inside shows, and two handles.
    auto mesh = std::make_shared<Mesh>();
    const std::vector<Vec2> body{{0, -0.5f},     {0.3f, -0.5f},   {0.3f, -0.5f},  {0.3f, -0.42f}, {0.3f, -0.42f},
                                 {0.1f, -0.36f}, {0.06f, -0.26f}, {0.1f, -0.16f}, {0.06f, -0.08f}, {0.08f, -0.02f},
                                 {0.3f, 0.08f},  {0.37f, 0.28f},  {0.38f, 0.5f},  {0.38f, 0.5f},  {0.33f, 0.5f},
                                 {0.33f, 0.5f},  {0.32f, 0.3f},   {0.24f, 0.16f}, {0, 0.12f}};
    Append(*mesh, *Mesh::Lathe(body, 24), Mat4(1.0f));
    for (float side : {-1.0f, 1.0f}) {
        // Half a ring on the outside of the bowl, from its lower to its upper end.
        float from = side > 0 ? -1.5707964f : 1.5707964f;
        Append(*mesh, *meshbuild::Torus(0.13f, 0.035f, from, from + 3.1415927f), At({side * 0.36f, 0.27f, 0}));
    }
    return Finish(mesh, size);
}

std::shared_ptr<Mesh> BuildCoinMesh(const Vec3& size) {
    // A coin on its axis (y): a raised rim round a sunken face, with a boss in the middle.
    const float rim = 0.06f, face = 0.035f, boss = 0.05f;
    const std::vector<Vec2> profile{{0, -boss},   {0.16f, -boss}, {0.16f, -boss}, {0.16f, -face}, {0.16f, -face},
                                    {0.32f, -face}, {0.32f, -face}, {0.34f, -rim},  {0.34f, -rim},  {0.4f, -rim},
                                    {0.4f, -rim},   {0.4f, rim},    {0.4f, rim},    {0.34f, rim},   {0.34f, rim},
                                    {0.32f, face},  {0.32f, face},  {0.16f, face},  {0.16f, face},  {0.16f, boss},
                                    {0.16f, boss},  {0, boss}};
    auto mesh = Mesh::Lathe(profile, 28);
    return Finish(mesh, size);
}

}  // namespace engine
