/*
 * Builds a flat strip between two radii to show a fill fraction, and passes its colour on to the
 * renderer. Start creates the mesh that the filter then shares, and LateUpdate has Rebuild refill
 * it in place when the fill or colour differs from the last one built.
 */
#include "engine/render/RadialFill.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

void RadialFill::Start() {
    _mesh = std::make_shared<Mesh>();
    if (auto* filter = GetComponent<MeshFilter>()) filter->SetMesh(_mesh);
    Rebuild();
}

void RadialFill::LateUpdate() {
    if (fillAmount != _builtFill || !(color == _builtColor)) Rebuild();
}

void RadialFill::Rebuild() {
    if (!_mesh) return;
    _builtFill = fillAmount;
    _builtColor = color;
    float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    _mesh->Clear();
    // Rounding up and spreading the steps over the arc ends it at the exact fill: 0.3 of 64
    // segments gives 20 steps of 5.4 degrees.
    int steps = static_cast<int>(std::ceil(fill * static_cast<float>(std::max(segments, 3))));
    for (int i = 0; i <= steps && fill > 0; ++i) {
        // Clockwise from +z seen from above: +z towards +x.
        float a = fill * 6.2831853f * static_cast<float>(i) / static_cast<float>(std::max(steps, 1));
        Vec3 d(std::sin(a), 0, std::cos(a));
        _mesh->vertices.push_back(d * innerRadius);
        _mesh->vertices.push_back(d * outerRadius);
        _mesh->normals.insert(_mesh->normals.end(), {VEC3_UP, VEC3_UP});
        float u = static_cast<float>(i) / static_cast<float>(std::max(steps, 1));
        _mesh->uvs.insert(_mesh->uvs.end(), {Vec2(u, 0), Vec2(u, 1)});
        if (i > 0) {
            auto k = static_cast<std::uint32_t>(2 * i);
            // Joins the previous inner and outer pair to this one: for i = 1, triangles 0, 1, 3
            // and 0, 3, 2.
            _mesh->indices.insert(_mesh->indices.end(), {k - 2, k - 1, k + 1, k - 2, k + 1, k});
        }
    }
    _mesh->RecalculateBounds();
    _mesh->Touch();
    if (auto* renderer = GetComponent<MeshRenderer>()) {
        MaterialPropertyBlock block;
        // Read first, so other overrides in the block survive.
        renderer->GetPropertyBlock(block);
        block.SetColor(BASE_COLOR, color);
        renderer->SetPropertyBlock(block);
    }
}

}  // namespace engine
