/*
 * Turns the default world's drawn entities into instanced opaque batches appended to a DrawList.
 * The view planes come from the list's own matrices, and an entity is tested by its own sphere
 * only when its culling block gives no clear answer. Survivors gather in bins keyed by mesh and
 * shade mode, which are copied out at the end so that each batch's instances lie side by side. The
 * scratch vectors are thread-local and outlive a call, so their old contents must be reset before
 * use. The list's camera position must be set too, as batch depth is measured from it.
 */
#include "engine/render/EntityDraw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/ecs/EntityComponents.h"
#include "engine/ecs/EntityWorld.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {

using namespace engine::ecs;

using Planes = std::array<Vec4, 6>;

// A visible point has x, y and z between -w and w in clip space, so each plane is the matrix's
// last row plus or minus another row, its normal pointing into the view. Dividing by the normal's
// length turns dot(normal, point) + w into a world distance that can be compared with a radius.
Planes PlanesOf(const Mat4& viewProjection) {
    auto row = [&](int i) { return Vec4(viewProjection[0][i], viewProjection[1][i], viewProjection[2][i], viewProjection[3][i]); };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    Planes planes{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (Vec4& p : planes) {
        const float len = glm::length(Vec3(p));
        if (len > 0) p /= len;
    }
    return planes;
}

// One plane with the whole sphere behind it is enough. For the plane (1, 0, 0, 1), a centre at x =
// -3 lies at distance -2: radius 1 gives -1 and is outside, radius 2.5 gives 0.5 and is kept. Near
// a corner a sphere can miss the view yet be behind no single plane, so false only means it may be
// visible.
bool SphereOutside(const Planes& planes, const Vec3& center, float radius) {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), center) + p.w + radius < 0) return true;
    return false;
}

bool SphereInside(const Planes& planes, const Vec3& center, float radius) {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), center) + p.w - radius < 0) return false;
    return true;
}

// Partly is also the answer when nothing is known, so that the entity's own bounds decide.
enum class Seen { Outside, Inside, Partly };

// What the view sees of each culling block this frame, worked out on first use. The entities of
// a block lie side by side in storage, so the last block asked about answers most questions.
class BlockCulling {
public:
    // The results are static and depend on the camera, so those of the previous use are dropped
    // here. The planes are held by reference and must outlive this object.
    BlockCulling(EntityManager& em, const Planes& planes) : _em(em), _planes(planes) {
        _groups = em.FindPool<CullGroup>();
        _bounds = em.FindPool<CullBounds>();
        _positions = em.FindPool<Position>();
        _seen.clear();
    }
    Seen Of(std::uint32_t entity) {
        const CullGroup* group = _groups ? _groups->Find(entity) : nullptr;
        if (!group) return Seen::Partly;
        const Entity block = group->block;
        if (_last.first == block.index && _lastValid) return _last.second;
        Seen seen = Seen::Partly;
        auto it = std::find_if(_seen.begin(), _seen.end(), [&](const auto& s) { return s.first == block.index; });
        if (it != _seen.end()) {
            seen = it->second;
        } else {
            // A block that no longer exists, or lacks bounds or a position, stays Partly, and its
            // entities are tested one by one instead of vanishing.
            const CullBounds* b = _em.Exists(block) && _bounds ? _bounds->Find(block.index) : nullptr;
            const Position* at = b && _positions ? _positions->Find(block.index) : nullptr;
            if (at) {
                seen = SphereOutside(_planes, at->value, b->radius) ? Seen::Outside
                       : SphereInside(_planes, at->value, b->radius) ? Seen::Inside
                                                                       : Seen::Partly;
            }
            _seen.emplace_back(block.index, seen);
        }
        _last = {block.index, seen};
        _lastValid = true;
        return seen;
    }

private:
    EntityManager& _em;
    const Planes& _planes;
    ComponentPool<CullGroup>* _groups = nullptr;
    ComponentPool<CullBounds>* _bounds = nullptr;
    ComponentPool<Position>* _positions = nullptr;
    std::pair<std::uint32_t, Seen> _last{0, Seen::Partly};
    // Without this flag the initial pair would pass for a cached answer about the block with index
    // 0.
    bool _lastValid = false;
    // Reused frame to frame.
    static thread_local std::vector<std::pair<std::uint32_t, Seen>> _seen;
};

thread_local std::vector<std::pair<std::uint32_t, Seen>> BlockCulling::_seen;

struct Bin {
    const Mesh* mesh = nullptr;
    std::shared_ptr<const Mesh> shared;
    ShadeMode mode = ShadeMode::Lit;
    std::vector<InstanceData> instances;
    float depth = 0;
};

}  // namespace

void AppendEntityBatches(DrawList& out) {
    EntityManager& em = EntityWorld::Default().Entities();
    static thread_local std::vector<std::uint32_t> drawn;
    em.Collect<RenderMesh, Position>(drawn);
    if (drawn.empty()) return;
    const Planes planes = PlanesOf(out.projection * out.view);
    // The view looks down its negative z axis, so the negated third row is the viewing direction
    // in world space.
    const Vec3 forward = -Vec3(out.view[0][2], out.view[1][2], out.view[2][2]);
    ComponentPool<RenderMesh>& meshes = em.Pool<RenderMesh>();
    ComponentPool<Position>& positions = em.Pool<Position>();
    ComponentPool<Rotation>* rotations = em.FindPool<Rotation>();
    ComponentPool<Scale>* scales = em.FindPool<Scale>();
    ComponentPool<NonUniformScale>* stretches = em.FindPool<NonUniformScale>();
    ComponentPool<RenderBounds>* bounds = em.FindPool<RenderBounds>();
    // Few bins (one per mesh and shading), found by a look along them; reused frame to frame.
    static thread_local std::vector<Bin> bins;
    for (Bin& b : bins) b.instances.clear();
    std::size_t used = 0;
    BlockCulling blocks(em, planes);
    for (std::uint32_t index : drawn) {
        const RenderMesh& r = meshes.Get(index);
        if (!r.mesh || r.mesh->indices.empty()) continue;
        const Seen block = blocks.Of(index);
        if (block == Seen::Outside) continue;
        const Vec3& at = positions.Get(index).value;
        const Rotation* rotation = rotations ? rotations->Find(index) : nullptr;
        const Scale* scale = scales ? scales->Find(index) : nullptr;
        const NonUniformScale* stretch = stretches ? stretches->Find(index) : nullptr;
        Vec3 size = stretch ? stretch->value : Vec3(1.0f);
        if (scale) size *= scale->value;
        // The sphere must cover the longest axis: a stretch of (1, 2, 1) with scale 0.5 gives
        // (0.5, 1, 0.5), so the radius is multiplied by 1.
        const float largest = std::max({std::abs(size.x), std::abs(size.y), std::abs(size.z)});
        if (largest < 1e-6f) continue;  // shrunk to nothing
        // Entities of a block fully inside skip this test, and those without bounds are drawn
        // untested.
        if (const RenderBounds* b = block == Seen::Partly && bounds ? bounds->Find(index) : nullptr) {
            if (SphereOutside(planes, at + b->center * size, b->radius * largest)) continue;
        }
        const ShadeMode mode = r.material ? ShadeModeOf(r.material->Shader()) : ShadeMode::Lit;
        Bin* bin = nullptr;
        // Only the first `used` bins belong to this call; those after them still hold an earlier
        // call's keys.
        for (std::size_t i = 0; i < used; ++i)
            if (bins[i].mesh == r.mesh.get() && bins[i].mode == mode) bin = &bins[i];
        if (!bin) {
            if (used == bins.size()) bins.emplace_back();
            bin = &bins[used++];
            bin->mesh = r.mesh.get();
            bin->shared = r.mesh;
            bin->mode = mode;
            // A reused bin still has its old depth, which the minimum taken below could otherwise
            // keep.
            bin->depth = glm::dot(at - out.cameraPosition, forward);
        }
        InstanceData& data = bin->instances.emplace_back();
        data.model = EntityMatrix(&positions.Get(index), rotation, scale, stretch);
        data.color = r.material ? r.material->GetColor(BASE_COLOR) : Color{1, 1, 1, 1};
        for (Color& c : data.corners) c = data.color;
        bin->depth = std::min(bin->depth, glm::dot(at - out.cameraPosition, forward));
    }
    for (std::size_t i = 0; i < used; ++i) {
        Bin& b = bins[i];
        if (b.instances.empty()) continue;
        MeshBatch batch;
        batch.mesh = b.shared;
        batch.mode = b.mode;
        // Taken before the insert, since the list may already hold instances: with 40 present,
        // bins of 3000 and 200 start at 40 and 3040.
        batch.firstInstance = static_cast<std::uint32_t>(out.instances.size());
        batch.instanceCount = static_cast<std::uint32_t>(b.instances.size());
        batch.depth = b.depth;
        out.instances.insert(out.instances.end(), b.instances.begin(), b.instances.end());
        out.opaque.push_back(std::move(batch));
        // The batch has its own reference by now; keeping this one would hold the mesh in memory
        // after the list lets go of it.
        b.shared.reset();
    }
    out.stats.instances = static_cast<int>(out.instances.size());
}

}  // namespace engine
