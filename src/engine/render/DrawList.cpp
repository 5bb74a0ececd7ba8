/*
 * Turns what one camera sees into the flat arrays of a DrawList. BuildDrawList clears the list,
 * fills in camera, light and sky, then walks the enabled renderers, culling each and collecting an
 * Item beside its instance data. The items are sorted and merged into batches, and the instances
 * are rewritten in that order, so a batch is just a range of `instances`. Entities, particles,
 * shadows, world text and the interface follow.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/SceneObject.h"
#include "engine/render/Animator.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/EntityDraw.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderables.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

const std::string COLOR_TL = "_ColorTL";
const std::string COLOR_TR = "_ColorTR";
const std::string COLOR_BL = "_ColorBL";
const std::string COLOR_BR = "_ColorBR";
const std::string EMISSION = "_EmissionColor";
const std::string SMOOTHNESS = "_Smoothness";
const std::string HORIZON = "_HorizonColor";
const std::string BASE = BASE_COLOR;

// The six planes of the view, each as (normal, distance) with the inside positive.
using Frustum = std::array<Vec4, 6>;

// A point is in view when its clip coordinates satisfy -w <= x, y, z <= w; each plane is one of
// those six inequalities written as row 3 plus or minus another row. GLM stores columns first,
// hence the [column][row] indexing in `row`.
Frustum FrustumOf(const Mat4& viewProjection) {
    auto row = [&](int i) { return Vec4(viewProjection[0][i], viewProjection[1][i], viewProjection[2][i], viewProjection[3][i]); };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    Frustum f{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (Vec4& p : f) {
        float len = glm::length(Vec3(p));
        // Dividing all four components keeps the plane where it is and turns its last one into a
        // distance in world units.
        if (len > 0) p /= len;
    }
    return f;
}

bool Outside(const Frustum& frustum, const Bounds& b) {
    for (const Vec4& p : frustum) {
        Vec3 n(p);
        // The box's half size measured along the plane's normal. With normal (1, 0, 0), distance 5
        // and centre x = -6, an extent of 0.5 gives -6 + 5 + 0.5 = -0.5, outside; an extent of 2
        // gives 1, so the box is kept.
        float reach = std::abs(n.x) * b.extents.x + std::abs(n.y) * b.extents.y + std::abs(n.z) * b.extents.z;
        if (glm::dot(n, b.center) + p.w + reach < 0) return true;
    }
    // A box near a corner of the view can miss it and still pass all six tests; that costs a
    // needless draw, never a missing figure.
    return false;
}

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The colour of a property: the renderer's override, else its material's, else `fallback`.
Color ColorOf(const MaterialPropertyBlock* block, const Material* material, const std::string& property,
              const Color& fallback) {
    if (block)
        if (auto c = block->GetColor(property)) return *c;
    if (material && material->HasColor(property)) return material->GetColor(property);
    return fallback;
}

// One visible renderer on its way to a batch. `mesh` points at a pointer held elsewhere, so it is
// good only during the build; `instance` indexes the instances in the order they were collected,
// before sorting.
struct Item {
    const std::shared_ptr<Mesh>* mesh;
    ShadeMode mode;
    bool transparent;
    float depth;
    float smoothness;
    int sortingOrder;
    std::uint32_t instance;
};

void SkyColors(DrawList& out, const Camera& camera) {
    const RenderSettings& settings = RenderSettings::Get();
    out.skyTop = camera.backgroundColor;
    if (!settings.skybox.empty()) {
        auto sky = MaterialLibrary::Get(settings.skybox);
        out.skyTop = sky->GetColor(BASE);
        if (sky->HasColor(HORIZON)) {
            out.skyHorizon = sky->GetColor(HORIZON);
            return;
        }
    }
    // Without a horizon colour of its own, the sky fades 55% of the way to white: a channel of 0.2
    // becomes 0.2 + 0.8 * 0.55 = 0.64.
    out.skyHorizon = {out.skyTop.r + (1 - out.skyTop.r) * 0.55f, out.skyTop.g + (1 - out.skyTop.g) * 0.55f,
                      out.skyTop.b + (1 - out.skyTop.b) * 0.55f, 1};
}

}  // namespace

// A disabled animator counts as none: the figure is drawn at rest, not frozen in its last pose.
Mat4 FigurePose(const SceneObject& object) {
    const Animator* animator = object.GetComponent<Animator>();
    return animator && animator->IsActiveAndEnabled() ? animator->PoseMatrix() : Mat4(1.0f);
}

// The match is exact, including case; any other name is drawn as Lit.
ShadeMode ShadeModeOf(const std::string& shader) {
    if (shader == "Unlit") return ShadeMode::Unlit;
    if (shader == "FourColor") return ShadeMode::FourColor;
    if (shader == "Ice") return ShadeMode::Ice;
    if (shader == "Net") return ShadeMode::Net;
    if (shader == "IceLow") return ShadeMode::IceLow;
    return ShadeMode::Lit;
}

// The camera, light and sky fields are left alone here, because BuildDrawList overwrites them each
// time.
void DrawList::Clear() {
    instances.clear();
    opaque.clear();
    transparent.clear();
    particles.clear();
    shadows.clear();
    glyphs.clear();
    uiVertices.clear();
    uiIndices.clear();
    atlas = {};
    pictures = {};
    stats = {};
}

// One call per mesh batch, one for each other kind that has anything in it, and one more that is
// always counted. Four batches with particles and interface give 4 + 1 + 1 + 1 = 7.
int DrawList::DrawCalls() const {
    return static_cast<int>(opaque.size() + transparent.size()) + (particles.empty() ? 0 : 1) +
           (shadows.empty() ? 0 : 1) + (glyphs.empty() ? 0 : 1) + (uiIndices.empty() ? 0 : 1) + 1;
}

void BuildDrawList(const Camera& camera, DrawList& out) {
    out.Clear();
    const RenderSettings& settings = RenderSettings::Get();
    out.view = camera.ViewMatrix();
    out.projection = camera.ProjectionMatrix();
    const Node& cameraNode = camera.GetNode();
    out.cameraPosition = cameraNode.Position();
    Vec3 forward = cameraNode.Forward();
    out.lightDirection = Normalize(settings.lightDirection);
    out.lightColor = settings.lightColor;
    out.ambientSky = settings.ambientSky;
    out.ambientGround = settings.ambientGround;
    SkyColors(out, camera);
    Frustum frustum = FrustumOf(out.projection * out.view);

    // Kept between calls to reuse its memory, one per thread, so it must be emptied before use.
    static thread_local std::vector<Item> items;
    items.clear();
    for (Renderer* renderer : Renderables<Renderer>::All()) {
        // Counts renderers that are skipped below too, so it can exceed culled plus instances.
        ++out.stats.renderers;
        const std::shared_ptr<Mesh>* mesh = renderer->DrawMesh();
        if (!mesh || !*mesh || (*mesh)->indices.empty()) continue;
        const Node& node = renderer->GetNode();
        const Mat4& world = node.LocalToWorldMatrix();
        Bounds bounds = TransformBounds((*mesh)->LocalBounds(), world);
        if (Outside(frustum, bounds)) {
            ++out.stats.culled;
            continue;
        }
        std::shared_ptr<Material> material = renderer->GetSharedMaterial(0);
        const MaterialPropertyBlock* block = renderer->PropertyBlock(0);
        InstanceData data;
        // The pose stands on the right, so it acts in the figure's local space before the node
        // places it in the world. It is asked for only after culling, so figures out of view cost
        // no sampling.
        data.model = world * FigurePose(renderer->GetSceneObject());
        // Shrunk to nothing (an animation's hidden state): nothing to draw, and no inverse for
        // the normals to take.
        if (std::abs(glm::determinant(glm::mat3(data.model))) < 1e-12f) continue;
        data.color = ColorOf(block, material.get(), BASE, {1, 1, 1, 1});
        ShadeMode mode = material ? ShadeModeOf(material->Shader()) : ShadeMode::Lit;
        if (mode == ShadeMode::FourColor) {
            // A corner without its own colour takes the base colour, so a material naming no
            // corners comes out flat.
            data.corners[0] = ColorOf(block, material.get(), COLOR_TL, data.color);
            data.corners[1] = ColorOf(block, material.get(), COLOR_TR, data.color);
            data.corners[2] = ColorOf(block, material.get(), COLOR_BL, data.color);
            data.corners[3] = ColorOf(block, material.get(), COLOR_BR, data.color);
        }
        data.emission = ColorOf(block, material.get(), EMISSION, {0, 0, 0, 0});
        // A fading colour makes even an opaque material transparent: alpha 0.5 moves it to the
        // sorted list.
        bool transparent = (material && material->Transparent()) || data.color.a < 0.999f;
        if (data.color.a <= 0.001f) continue;
        // Distance along the view direction, not straight to the camera.
        float depth = glm::dot(bounds.center - out.cameraPosition, forward);
        float smoothness = material ? material->GetFloat(SMOOTHNESS, 0) : 0;
        // The index is the size before the push below, so nothing may skip the renderer between
        // these two steps.
        items.push_back({mesh, mode, transparent, depth, smoothness, renderer->sortingOrder,
                         static_cast<std::uint32_t>(out.instances.size())});
        out.instances.push_back(data);
    }
    out.stats.instances = static_cast<int>(out.instances.size());

    // Opaque: equal meshes with equal shading become one instanced batch. Transparent: back to
    // front (sorting order first), neighbours with the same mesh and shading merged.
    auto opaqueEnd = std::stable_partition(items.begin(), items.end(), [](const Item& i) { return !i.transparent; });
    // Only equal neighbours are merged later, so this sort is what brings them together; the order
    // of the meshes themselves does not matter.
    std::stable_sort(items.begin(), opaqueEnd, [](const Item& a, const Item& b) {
        if (a.mode != b.mode) return a.mode < b.mode;
        return a.mesh->get() < b.mesh->get();
    });
    // Sorting order outranks depth: items (order 0, depth 5), (0, 9) and (1, 20) are drawn as 9,
    // 5, 20.
    std::stable_sort(opaqueEnd, items.end(), [](const Item& a, const Item& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.depth > b.depth;
    });
    // Instances are rewritten in batch order so each batch reads a contiguous range.
    static thread_local std::vector<InstanceData> ordered;
    ordered.clear();
    ordered.reserve(out.instances.size());
    // Extends the last batch while mesh and shading match, else starts another. Opaque meshes A,
    // A, B give ranges 0-1 and 2; a transparent A then starts its own batch at 3, since it goes to
    // another list.
    auto emit = [&](std::vector<MeshBatch>& batches, auto begin, auto end) {
        for (auto it = begin; it != end; ++it) {
            bool same = !batches.empty() && batches.back().mesh.get() == it->mesh->get() && batches.back().mode == it->mode &&
                        batches.back().firstInstance + batches.back().instanceCount == ordered.size();
            if (!same) {
                MeshBatch batch;
                batch.mesh = *it->mesh;
                batch.mode = it->mode;
                batch.transparent = it->transparent;
                batch.firstInstance = static_cast<std::uint32_t>(ordered.size());
                batch.depth = it->depth;
                batch.smoothness = it->smoothness;
                batches.push_back(std::move(batch));
            }
            MeshBatch& batch = batches.back();
            ++batch.instanceCount;
            // A merged batch keeps the depth of its nearest instance.
            batch.depth = std::min(batch.depth, it->depth);
            ordered.push_back(out.instances[it->instance]);
        }
    };
    emit(out.opaque, items.begin(), opaqueEnd);
    emit(out.transparent, opaqueEnd, items.end());
    // Until this swap the batches' ranges refer to `ordered`, so nothing may use them with
    // out.instances before it. The old storage stays behind for the next build.
    out.instances.swap(ordered);
    AppendEntityBatches(out);

    // Low quality draws every stride-th particle: a stride of 3 over 7 particles would take 0, 3
    // and 6. The simulation is untouched.
    const std::size_t particleStride = settings.highQuality ? 1 : RenderSettings::LOW_QUALITY_PARTICLE_STRIDE;
    for (ParticleSystem* system : Renderables<ParticleSystem>::All()) {
        if (system->ParticleCount() == 0) continue;
        Color tint{1, 1, 1, 1};
        // Without an enabled renderer the tint stays white and particles keep their own colours.
        if (auto* renderer = system->GetComponent<Renderer>(); renderer && renderer->Enabled())
            tint = renderer->EffectiveColor(BASE, 0);
        const std::vector<Particle>& particles = system->Particles();
        for (std::size_t i = 0; i < particles.size(); i += particleStride) {
            const Particle& p = particles[i];
            out.particles.push_back({p.position, p.size, Multiply(p.color, tint)});
        }
    }

    // Low quality leaves the shadow list empty, which also takes its call out of DrawCalls().
    if (settings.highQuality)
        for (BlobShadow* shadow : Renderables<BlobShadow>::All()) {
            if (shadow->opacity <= 0.001f) continue;  // faded out with what cast it
            Vec3 at = shadow->GetNode().Position();
            at.y = shadow->groundHeight;
            out.shadows.push_back({at, shadow->radius, shadow->opacity});
        }

    AppendWorldText(out);
    // The interface as it stands at the end of the frame (screens animate in their updates).
    ui::UiSystem::Layout();
    ui::UiSystem::AppendTo(out);
}

}  // namespace engine
