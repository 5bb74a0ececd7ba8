/*
 * Generates ring geometry with no state kept between calls: each segment fills its own block of
 * four vertices and six indices, and bounds are computed last, once the positions are final.
 */
#include "actors/MeshHelper.h"

#include <cmath>

#include "engine/render/Mesh.h"

namespace game {

std::shared_ptr<engine::Mesh> MeshHelper::CreateRing(float innerRadius, float outRadius, int segmentsCount,
                                                     const engine::Vec3& offset) {
    auto mesh = std::make_shared<engine::Mesh>();
    if (segmentsCount < 1) {
        mesh->RecalculateBounds();
        return mesh;
    }
    // The early return above keeps a zero count out of the division and a negative one out of this
    // unsigned cast, where it would become a huge size.
    const auto n = static_cast<std::size_t>(segmentsCount);
    const float step = 360.0f / static_cast<float>(segmentsCount) * engine::DEG2RAD;
    mesh->vertices.resize(4 * n);
    mesh->uvs.resize(4 * n);
    mesh->normals.assign(4 * n, engine::Vec3(0, 0, -1));
    mesh->indices.resize(6 * n);
    for (std::size_t s = 0; s < n; ++s) {
        float a0 = step * static_cast<float>(s);
        float a1 = s + 1 == n ? 0.0f : step * static_cast<float>(s + 1);
        engine::Vec3 d0(std::cos(a0), 0, std::sin(a0));
        engine::Vec3 d1(std::cos(a1), 0, std::sin(a1));
        std::size_t k = 4 * s;
        mesh->vertices[k] = outRadius * d0 + offset;
        mesh->vertices[k + 1] = innerRadius * d0 + offset;
        mesh->vertices[k + 2] = outRadius * d1 + offset;
        mesh->vertices[k + 3] = innerRadius * d1 + offset;
        mesh->uvs[k] = {0, 0};
        mesh->uvs[k + 1] = {0, 1};
        mesh->uvs[k + 2] = {1, 0};
        mesh->uvs[k + 3] = {1, 1};
        // Segment 1 has k = 4 and gives triangles 4, 5, 7 and 4, 7, 6. With inner below outer
        // radius, their edge cross products point to +y, unlike the stored normals.
        auto i = static_cast<std::uint32_t>(k);
        std::uint32_t* t = &mesh->indices[6 * s];
        t[0] = i;
        t[1] = i + 1;
        t[2] = i + 3;
        t[3] = i;
        t[4] = i + 3;
        t[5] = i + 2;
    }
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace game
