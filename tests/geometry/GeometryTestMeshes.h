#pragma once
// Meshes and curves the geometry tests bend: a bar (a rectangular tube along x, cut into
// cross-sections so that it can follow a bend) and curves whose shape is known exactly.
#include <cmath>
#include <memory>

#include "engine/render/Mesh.h"
#include "geometry/Spline.h"

namespace geometrytest {

using engine::Vec3;

// A tube from x = x0 to x0 + length, y from 0 to height, z from -width/2 to width/2, with
// `sections` cross-sections of four vertices, each side's normal pointing out.
inline std::shared_ptr<engine::Mesh> Bar(float x0, float length, int sections, float height = 1, float width = 0.5f) {
    auto m = std::make_shared<engine::Mesh>();
    const float hz = width / 2;
    for (int i = 0; i < sections; ++i) {
        const float x = x0 + length * static_cast<float>(i) / static_cast<float>(sections - 1);
        for (const Vec3& p : {Vec3(x, 0, -hz), Vec3(x, height, -hz), Vec3(x, height, hz), Vec3(x, 0, hz)}) {
            m->vertices.push_back(p);
            m->normals.push_back(engine::Normalize(Vec3(0, p.y > 0 ? 1.0f : -1.0f, p.z > 0 ? 1.0f : -1.0f)));
            m->uvs.push_back({static_cast<float>(i), p.y});
        }
    }
    for (std::uint32_t i = 0; i + 1 < static_cast<std::uint32_t>(sections); ++i)
        for (std::uint32_t j = 0; j < 4; ++j) {
            const std::uint32_t c = 4 * i + j, next = 4 * i + (j + 1) % 4;
            m->indices.insert(m->indices.end(), {c, next, next + 4, c, next + 4, c + 4});
        }
    m->RecalculateBounds();
    return m;
}

// A straight curve along +x from the origin.
inline geometry::CubicBezierCurve Straight(float length) {
    return geometry::CubicBezierCurve(geometry::SplineNode({0, 0, 0}, {length / 3, 0, 0}),
                                      geometry::SplineNode({length, 0, 0}, {length * 4 / 3, 0, 0}));
}

// A quarter circle of `radius` round the origin, from (radius, 0, 0) to (0, 0, radius).
inline geometry::CubicBezierCurve QuarterCircle(float radius) {
    const float k = 4.0f / 3.0f * std::tan(3.14159265f / 8) * radius;
    return geometry::CubicBezierCurve(geometry::SplineNode({radius, 0, 0}, {radius, 0, k}),
                                      geometry::SplineNode({0, 0, radius}, {-k, 0, radius}));
}

}  // namespace geometrytest
